#pragma once
// The hero's abilities: the selected ability of the Attack menu, ESP, Time
// Freeze, Light, the laser key and the bombs.

#include <cstdint>
#include <functional>

#include "platform/ControlModels.h"

namespace nibbet {

class CPictureDC;
struct GameState;
class Laser;
class Renderer;
class SpriteBank;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class Abilities {
 public:
  static constexpr Rgb RestColour = QbColor(9);    // the ability label at rest
  static constexpr Rgb InUseColour = QbColor(12);  // while an ability runs, and while a freeze runs

  // The Attack menu's check marks say which ability is selected; the laser
  // key fires the enemies' laser.
  Abilities(GameState& g, WindowVars& vars, MenuItem& menu, WindowCommands& commands, StatusPanel& panel,
            Renderer& renderer, const SpriteBank& sprites, nibbet::Laser& laser)
      : g_(g),
        vars_(vars),
        menu_(menu),
        commands_(commands),
        panel_(panel),
        renderer_(renderer),
        sprites_(sprites),
        laser_(laser) {}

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
  GameState& g_;
  WindowVars& vars_;
  MenuItem& menu_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  const SpriteBank& sprites_;
  nibbet::Laser& laser_;  // the class, not the key above
};

}  // namespace nibbet
