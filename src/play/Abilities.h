#pragma once
// The hero's abilities: the selected ability of the Attack menu, ESP, Time
// Freeze, Light and the bombs.

#include <cstdint>

namespace nibbet {

class frmMain;

class Abilities {
 public:
  explicit Abilities(frmMain& f) : f_(f) {}

  int16_t FreezeActive = 0;      // -1 while Time Freeze runs
  uint8_t FreezeCountdown = 0;   // clock ticks until the freeze costs its next Power point

  void mnuLasers_Click();
  void mnuBombs_Click();
  void mnuEsp_Click();
  void mnuFreeze_Click();
  void mnuLight_Click();

  // The ability keys. ESP, Time Freeze and Light cost power.
  void UseSelected(int c, int r);
  void Esp();
  void TimeFreeze();
  void Light();
  void Laser();
  // Drops a bomb on (c, r) or picks up the one lying there.
  void ToggleBomb(int c, int r);

 private:
  void Select(const char* item, const char* caption);
  frmMain& f_;
};

}  // namespace nibbet
