#include "qt/MusicPlayer.h"

#include <QTimer>

#include "qt/AudioDevice.h"

namespace nibbet {

MusicPlayer::~MusicPlayer() { Release(); }

void MusicPlayer::Command(const std::string& command) {
  if (command == "open") {
    open_ = !fileName_.empty();
    openedName_ = fileName_;
    attempted_ = false;
    wantPlaying_ = false;
    rewind_ = true;
  } else if (command == "close") {
    open_ = false;
    wantPlaying_ = false;
  } else if (command == "Play" || command == "play") {
    wantPlaying_ = open_;
  } else if (command == "Stop" || command == "stop") {
    wantPlaying_ = false;
  } else if (command == "Prev" || command == "prev" || command == "Seek" || command == "seek") {
    rewind_ = true;
  } else {
    return;
  }
  ScheduleApply();
}

void MusicPlayer::ScheduleApply() {
  if (scheduled_) return;
  scheduled_ = true;
  // The first song waits until the window is up: loading the synthesiser
  // and its sound font takes a noticeable moment.
  const int delay = AudioDevice::IsOpen() ? 0 : FirstSongDelayMs;
  QTimer::singleShot(delay, &owner_, [this] { Apply(); });
}

bool MusicPlayer::CanPlaySongs() const { return !AudioDevice::SoundFont().empty(); }

int MusicPlayer::Mode() const {
  if (!open_) return ModeNotReady;
  if (scheduled_ || failed_ || !music_) return wantPlaying_ && !failed_ ? ModePlaying : ModeStopped;
  const Mixer* mix = Mixer::Get();
  // A song that reached its end is stopped, whatever was asked.
  return mix->PlayingMusic() && !mix->PausedMusic() ? ModePlaying : ModeStopped;
}

void MusicPlayer::Release() {
  if (!music_) return;
  const Mixer* mix = Mixer::Get();
  mix->HaltMusic();
  mix->FreeMusic(music_);
  music_ = nullptr;
}

void MusicPlayer::Apply() {
  scheduled_ = false;
  if (!open_) {
    Release();
    return;
  }
  if (!music_ && !wantPlaying_) return;  // nothing is loaded before the first play
  if (!attempted_) {
    // Load what the last "open" named, once: a missing or unreadable song,
    // or no audio device, stays silent.
    attempted_ = true;
    Release();
    if (AudioDevice::Open()) music_ = Mixer::Get()->LoadMUS(openedName_.c_str());
    failed_ = music_ == nullptr;
  }
  if (!music_) return;
  const Mixer* mix = Mixer::Get();
  if (rewind_) {
    mix->HaltMusic();  // the next play starts from the beginning
    rewind_ = false;
  }
  if (wantPlaying_) {
    if (mix->PausedMusic() && mix->PlayingMusic()) mix->ResumeMusic();
    else if (!mix->PlayingMusic()) mix->PlayMusic(music_, 0);
  } else if (mix->PlayingMusic() && !mix->PausedMusic()) {
    mix->PauseMusic();
  }
}

void MusicPlayer::Close() {
  open_ = false;
  wantPlaying_ = false;
  Release();
}

}  // namespace nibbet
