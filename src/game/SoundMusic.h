#pragma once
// Sound effects by number and the room music.

#include <functional>

namespace nibbet {

class frmMain;

class SoundMusic {
 public:
  explicit SoundMusic(frmMain& f) : f_(f) {}

  // Plays sound effect n (the system beep for numbers without a file), when
  // "&Sound Effects" is checked.
  void Playsound(int n);
  // The file of sound n in the sound folder, or nullptr (beep).
  static const char* SoundFile(int n);

  // The room's music when a room is set up.
  void RoomMusic();

  // The "&Music" command: inverts its check mark, then applies the music state.
  void mmusic_Click();

  // Told of every sound number that was played (for the headless runner).
  std::function<void(int)> OnPlaysound;

 private:
  frmMain& f_;
};

}  // namespace nibbet
