#include "play/FallingFloors.h"

#include "game/frmMain.h"

namespace nibbet {

void FallingFloors::StartSpiral() {
  SpiralActive = VbTrue;
  SpiralX = 10;
  SpiralY = 11;
  SpiralDir = 3;
  SpiralLegLeft = 11;
  SpiralLegLength = 11.0f;
}

void FallingFloors::ContSpiral(uint8_t) {}

}  // namespace nibbet
