#pragma once
// Cheat codes and the modes they switch.

#include <cstdint>

namespace nibbet {

class frmMain;

class Cheats {
 public:
  explicit Cheats(frmMain& f) : f_(f) {}

  int16_t DizzyMode = 0;
  int16_t InfiniteLife = 0;
  int16_t InfinitePower = 0;

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
