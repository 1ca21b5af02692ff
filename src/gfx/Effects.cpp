#include "gfx/Effects.h"

#include "game/frmMain.h"

namespace nibbet {

void Effects::AdjustScreenSettings() {
  Platform& p = f_.platform;
  const double colours = static_cast<double>(1ull << (p.DisplayBitsPerPixel() & 63)) * p.DisplayPlanes();
  if (colours == 16) {
    p.MessageBox(
        "Nibbet 3 is not meant to be run in only 16 colors! We suggest you raise your resolution to at least 256 "
        "colors.");
    f_.g.EffectsSpeed = 1;
  } else if (colours == 256) {
    f_.g.EffectsSpeed = 1;
  } else if (colours == 65536) {
    f_.g.EffectsSpeed = 2;
  } else {
    f_.g.EffectsSpeed = 0;
  }
}

}  // namespace nibbet
