/*
 * Plays one effect at a time and walks the audio device through its states. Play opens it when
 * needed and starts a single-shot timer, whose Idle polls for the effect's end and later calls
 * Close. A failed opening leads to Off, which is not left again.
 */
#include "qt/SoundPlayer.h"

#include "qt/AudioDevice.h"

namespace nibbet {

namespace {
constexpr int Channel = 0;
}  // namespace

SoundPlayer::SoundPlayer() {
  idle_.setSingleShot(true);
  QObject::connect(&idle_, &QTimer::timeout, [this] { Idle(); });
}

SoundPlayer::~SoundPlayer() { Close(); }

bool SoundPlayer::EnsureOpen() {
  if (state_ == State::Closed) state_ = AudioDevice::Open(AudioDevice::User::Sound) ? State::Open : State::Off;
  return state_ == State::Open;
}

// An effect of 600 ms is found ended by the poll at 750, and Close follows at about 2750.
void SoundPlayer::Idle() {
  if (state_ != State::Open) return;
  if (Playing()) {
    ended_ = false;
    idle_.start(PlayingPollMs);
  } else if (!ended_) {
    ended_ = true;
    idle_.start(IdleCloseMs);
  } else {
    Close();
  }
}

void SoundPlayer::Halt() {
  if (state_ == State::Open) Mixer::Get()->HaltChannel(Channel);
}

void SoundPlayer::Play(const std::string& path) {
  if (!EnsureOpen()) return;
  Halt();
  const Mixer* mix = Mixer::Get();
  auto it = loaded_.find(path);
  // A failed load is kept as null, so the file is not tried again until Close empties the map.
  if (it == loaded_.end()) it = loaded_.emplace(path, mix->LoadWAV(path.c_str())).first;
  if (it->second) mix->PlayChannel(Channel, it->second, 0);
  ended_ = false;
  idle_.start(PlayingPollMs);
}

bool SoundPlayer::Playing() const { return state_ == State::Open && Mixer::Get()->Playing(Channel) != 0; }

void SoundPlayer::Close() {
  if (state_ != State::Open) return;
  Halt();  // a chunk may only be freed once the channel no longer reads it
  for (auto& [path, chunk] : loaded_)
    if (chunk) Mixer::Get()->FreeChunk(chunk);
  loaded_.clear();
  AudioDevice::Release(AudioDevice::User::Sound);
  state_ = State::Closed;
  idle_.stop();
}

}  // namespace nibbet
