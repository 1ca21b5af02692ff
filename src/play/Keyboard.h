#pragma once
// Keyboard control and hero movement: the key map, steps and collision, the
// walking frames, and the check after every key (holes, pick-ups, warp
// tiles, the new frame).

#include <cstdint>
#include <functional>
#include <map>

namespace nibbet {

class Abilities;
class CellInteractions;
class Damage;
struct GameState;
struct MenuItem;
class Platform;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

// Windows virtual-key codes the game listens to.
namespace Vk {
constexpr int16_t Enter = 13, Ctrl = 17, Pause = 19, CapsLock = 20, Escape = 27, Space = 32, Home = 36;
constexpr int16_t Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45;
constexpr int16_t Digit1 = 49, Digit5 = 53;
constexpr int16_t F1 = 112;  // F2 ... F12 follow
constexpr int16_t Pad0 = 96, Pad1 = 97, Pad2 = 98, Pad3 = 99, Pad4 = 100, Pad5 = 101, Pad6 = 102, Pad7 = 103,
                  Pad8 = 104, Pad9 = 105, PadSeparator = 108;
}  // namespace Vk

bool IsMovementKey(int16_t keyCode);

class Keyboard {
 public:
  // The keys reach the cells, the abilities and, through the menu, the
  // cheat box and the pop-up menus; a step may lead out of the room.
  Keyboard(GameState& g, WindowVars& vars, Platform& platform, MenuItem& menu, WindowCommands& commands,
           StatusPanel& panel, Renderer& renderer, CellInteractions& cells, Abilities& abilities, Damage& damage);

  void Form_KeyDown(int16_t keyCode, int16_t shift);

  // The keys pressed and the game each went down in (what a key held
  // through a new game is told by); a game put back takes them with it.
  const std::map<int16_t, uint64_t>& KeysDown() const { return pressedIn_; }
  void SetKeysDown(std::map<int16_t, uint64_t> keys) { pressedIn_ = std::move(keys); }

  // Told when the Pause key's pause begins (true) and ends (false).
  std::function<void(bool)> OnPause;
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  // Right button on the hero's own cell opens the Secret menu.
  void Form_MouseDown(int16_t button, int16_t shift, double x, double y);
  // The hero's portrait opens the Attack menu.
  void Image1_MouseDown();

  // May the hero stand on cell (x, y) of the current room? Also advances the
  // walking frame and hurts the hero who walks into an enemy.
  bool CanHeroEnter(int x, int y);
  // False for a solid cell of the current room; true outside the room.
  bool CanLaserPass(int x, int y) const;
  void AfterKeyCheck();

 private:
  void Step(int16_t keyCode, int dx, int dy, int16_t pose);
  void ShowPopup(const char* menuName, int x, int y, bool alignRight, const char* defaultItem);

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  MenuItem& menu_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  CellInteractions& cells_;
  Abilities& abilities_;
  Damage& damage_;
  // The keys that are down, each with the game it was pressed in (the
  // window's GameCount). A key held through a death, restart, load or tower
  // change does nothing until it is released and pressed again: its
  // auto-repeat would walk the hero on in a game it was not pressed for.
  std::map<int16_t, uint64_t> pressedIn_;
  int16_t pressing_ = 0;           // the key being handled
  bool releasedMidPress_ = false;  // ... was released before its step
};

}  // namespace nibbet
