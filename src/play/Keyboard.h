#pragma once
// Keyboard control and hero movement.

#include <cstdint>

namespace nibbet {

class frmMain;

class Keyboard {
 public:
  explicit Keyboard(frmMain& f) : f_(f) {}

  int16_t HeldKey = 0;     // movement key being held; 0 = none
  int16_t HeldShift = 0;   // -1 when a modifier was held at that key press
  uint8_t WalkCounter = 0; // move attempts; the walking frame advances on every second one

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
