#pragma once
// Sound effects through SDL_mixer on one channel: a new sound cuts off the
// one playing. SDL_mixer is loaded and the audio device opened on the first
// sound, not at start-up, so the window comes up without waiting for them;
// without the library or a device, sound is simply off. Two seconds after
// the last effect has ended the device is let go (it closes unless a song
// holds it), and the next effect opens it again.

#include <QTimer>
#include <map>
#include <string>

struct Mix_Chunk;

namespace nibbet {

class SoundPlayer {
 public:
  static constexpr int IdleCloseMs = 2000;
  // How often an effect's end is looked for while it plays.
  static constexpr int PlayingPollMs = 250;

  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays the WAV file asynchronously; a missing or unreadable file, or no
  // audio device, is silent (and still ends the sound that was playing).
  void Play(const std::string& path);
  // Stops the sound and releases the device.
  void Close();

  // True while a sound plays.
  bool Playing() const;
  // False once opening the device has failed.
  bool Available() const { return state_ != State::Off; }

 private:
  enum class State { Closed, Open, Off };
  bool EnsureOpen();
  void Halt();
  void Idle();

  State state_ = State::Closed;
  // Each file is read once: the same few effects play over and over.
  std::map<std::string, Mix_Chunk*> loaded_;
  QTimer idle_;
  bool ended_ = false;  // the last effect was seen to have ended
};

}  // namespace nibbet
