#include "qt/SoundPlayer.h"

#include "qt/AudioDevice.h"

namespace nibbet {

namespace {
constexpr int Channel = 0;
}  // namespace

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::EnsureOpen() {
  if (state_ == State::Closed) state_ = AudioDevice::Open() ? State::Open : State::Off;
  return state_ == State::Open;
}

void SoundPlayer::Halt() {
  if (state_ != State::Open) return;
  const Mixer* mix = Mixer::Get();
  // The chunk may only be freed once the channel no longer reads it.
  mix->HaltChannel(Channel);
  if (chunk_) mix->FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SoundPlayer::Play(const std::string& path) {
  if (!EnsureOpen()) return;
  Halt();
  const Mixer* mix = Mixer::Get();
  chunk_ = mix->LoadWAV(path.c_str());
  if (chunk_ && mix->PlayChannel(Channel, chunk_, 0) < 0) Halt();
}

bool SoundPlayer::Playing() const { return state_ == State::Open && Mixer::Get()->Playing(Channel) != 0; }

void SoundPlayer::Close() {
  if (state_ != State::Open) return;
  Halt();
  AudioDevice::Close();
  state_ = State::Closed;
}

}  // namespace nibbet
