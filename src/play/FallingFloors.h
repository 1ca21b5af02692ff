#pragma once
// Floors that fall away in a spiral.

#include <cstdint>

namespace nibbet {

class frmMain;

class FallingFloors {
 public:
  explicit FallingFloors(frmMain& f) : f_(f) {}

  int16_t SpiralActive = 0;
  int16_t SpiralX = 0;
  int16_t SpiralY = 0;
  int16_t SpiralDir = 0;
  int16_t SpiralLegLeft = 0;
  float SpiralLegLength = 0;
  uint8_t SpiralTicks = 0;

  // The start values when a room with the spiral tag is entered.
  void StartSpiral();
  void ContSpiral(uint8_t myBlock);

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
