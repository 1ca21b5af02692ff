#pragma once
// The music device: MIDI files played by SDL_mixer through FluidSynth.
//
// Commands only record what the game wants; the work (loading the file and
// the synthesiser, starting, pausing) happens on the next turn of the event
// loop, so a song chosen during start-up does not hold up the first window.
// Until then the device reports the state the commands asked for.

#include <QObject>
#include <string>

#include "platform/Platform.h"

struct _Mix_Music;

namespace nibbet {

class MusicPlayer : public MusicDevice {
 public:
  static constexpr int FirstSongDelayMs = 400;

  MusicPlayer() = default;
  ~MusicPlayer() override;
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  std::string FileName() const override { return fileName_; }
  void SetFileName(const std::string& path) override { fileName_ = path; }
  void Command(const std::string& command) override;
  int Mode() const override;
  bool CanPlaySongs() const override;

  // Does now what the commands asked for (normally the event loop does it).
  void Apply();
  // Stops and releases the song.
  void Close();

 private:
  void ScheduleApply();
  void Release();

  std::string fileName_;
  // What the commands asked for.
  bool open_ = false;
  bool wantPlaying_ = false;
  bool rewind_ = false;
  std::string openedName_;  // the file the last "open" named
  // What the mixer holds.
  _Mix_Music* music_ = nullptr;
  bool attempted_ = false;  // the opened file has been loaded (or tried)
  bool failed_ = false;     // it could not be: stay silent
  bool scheduled_ = false;
  QObject owner_;  // a pending apply dies with the player
};

}  // namespace nibbet
