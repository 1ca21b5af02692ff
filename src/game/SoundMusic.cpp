#include "game/SoundMusic.h"

#include "game/frmMain.h"
#include "state/ProgramPaths.h"

namespace nibbet {

const char* SoundMusic::SoundFile(int n) {
  switch (n) {
    case 0: return "explode.wav";
    case 1: return "elevdoor.wav";
    case 2: return "bomb.wav";
    case 3: return "key.wav";
    case 4: return "fall.wav";
    case 5: return "Switch.wav";
    case 6: return "Bowlfall.wav";
    case 7: return "Ouch.wav";
    case 8: return "Dead.wav";
    case 9: return "tbomb.wav";
    case 10: return "slug.wav";
    case 11: return "laser.wav";
    case 12: return "soda.wav";
    case 13: return "battery.wav";
    case 16: return "teleport.wav";
    default: return nullptr;
  }
}

void SoundMusic::Playsound(int n) {
  if (!f_.Checked("msound")) return;
  if (const char* file = SoundFile(n))
    f_.platform.PlaySoundFile(JoinPath(f_.ProgramFolder, std::string("sound/") + file));
  else
    f_.platform.Beep();
  if (OnPlaysound) OnPlaysound(n);
}

void SoundMusic::RoomMusic() {}

void SoundMusic::mmusic_Click() {
  if (MenuItem* item = f_.Item("mmusic")) item->SetChecked(!item->Checked);
}

}  // namespace nibbet
