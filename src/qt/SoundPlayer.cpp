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
  if (state_ == State::Open) Mixer::Get()->HaltChannel(Channel);
}

void SoundPlayer::Play(const std::string& path) {
  if (!EnsureOpen()) return;
  Halt();
  const Mixer* mix = Mixer::Get();
  auto it = loaded_.find(path);
  if (it == loaded_.end()) it = loaded_.emplace(path, mix->LoadWAV(path.c_str())).first;
  if (it->second) mix->PlayChannel(Channel, it->second, 0);
}

bool SoundPlayer::Playing() const { return state_ == State::Open && Mixer::Get()->Playing(Channel) != 0; }

void SoundPlayer::Close() {
  if (state_ != State::Open) return;
  Halt();  // a chunk may only be freed once the channel no longer reads it
  for (auto& [path, chunk] : loaded_)
    if (chunk) Mixer::Get()->FreeChunk(chunk);
  loaded_.clear();
  AudioDevice::Close();
  state_ = State::Closed;
}

}  // namespace nibbet
