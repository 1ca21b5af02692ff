#pragma once
// Sound effects by number and the room music.

namespace nibbet {

class frmMain;

class SoundMusic {
 public:
  explicit SoundMusic(frmMain& f) : f_(f) {}

  // The "&Music" command: inverts its check mark, then applies the music state.
  void mmusic_Click();

 private:
  frmMain& f_;
};

}  // namespace nibbet
