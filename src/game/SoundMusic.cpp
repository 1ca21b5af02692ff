#include "game/SoundMusic.h"

#include "game/frmMain.h"

namespace nibbet {

void SoundMusic::mmusic_Click() {
  if (MenuItem* item = f_.Item("mmusic")) item->SetChecked(!item->Checked);
}

}  // namespace nibbet
