#pragma once
// The hero's abilities: the selected ability of the Attack menu, ESP, Time
// Freeze, Light, the laser key and the bombs.

#include <cstdint>
#include <functional>

#include "game/Controls.h"

namespace nibbet {

class frmMain;
class CPictureDC;

class Abilities {
 public:
  static constexpr Rgb RestColour = QbColor(9);    // the ability label at rest
  static constexpr Rgb InUseColour = QbColor(12);  // while an ability runs, and while a freeze runs

  explicit Abilities(frmMain& f) : f_(f) {}

  int16_t FreezeActive = 0;      // -1 while Time Freeze runs
  uint8_t FreezeCountdown = 0;   // clock ticks until the freeze costs its next Power point

  // Select an ability (the Attack menu and the keys 1 to 5).
  void mnuLasers_Click();
  void mnuBombs_Click();
  void mnuEsp_Click();
  void mnuFreeze_Click();
  void mnuLight_Click();

  // The ability keys, with the hero on cell (c, r) at the key press. Each
  // paints the ability label red while it runs, and it stays red while a
  // freeze runs. Ctrl and the keypad separator use the checked ability.
  void UseSelected(int c, int r);
  void Esp();
  void TimeFreeze();
  void Light();
  void Laser();
  // Drops a bomb on (c, r) or picks up the one lying there; the label stays
  // as it is (keypad 0 and the action key).
  void ToggleBomb(int c, int r);

  // A square ring that grows out of the hero to the edges of the room, in
  // the colour of the top-left pixel of source, over the room and under the
  // bombs, the enemies, the hero (flying) and the boss.
  void ShowAbilityRing(const CPictureDC* source);

  // Told of every ring as it starts: its centre and colour (for the
  // headless runner).
  std::function<void(int32_t x, int32_t y, Rgb colour)> OnRing;

 private:
  enum class Kind { Laser, Bomb, Esp, Freeze, Light, None };
  // The label red, the ability, the label back.
  void Use(Kind kind, int c, int r);
  void Run(Kind kind, int c, int r);
  void RunEsp();
  void RunFreeze();
  void RunLight();
  Kind Checked();
  void Select(Kind kind, const char* caption);
  frmMain& f_;
};

}  // namespace nibbet
