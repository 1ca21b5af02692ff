#pragma once
// Keyboard control and hero movement: the key map, steps and collision, the
// walking frames, and the check after every key (holes, pick-ups, warp
// tiles, the new frame).

#include <cstdint>

namespace nibbet {

class frmMain;
struct GameState;

// Windows virtual-key codes the game listens to.
namespace Vk {
constexpr int16_t Enter = 13, Ctrl = 17, Pause = 19, CapsLock = 20, Escape = 27, Space = 32, Home = 36;
constexpr int16_t Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45;
constexpr int16_t Digit1 = 49, Digit5 = 53;
constexpr int16_t Pad0 = 96, Pad1 = 97, Pad2 = 98, Pad3 = 99, Pad4 = 100, Pad5 = 101, Pad6 = 102, Pad7 = 103,
                  Pad8 = 104, Pad9 = 105, PadSeparator = 108;
}  // namespace Vk

bool IsMovementKey(int16_t keyCode);

class Keyboard {
 public:
  explicit Keyboard(frmMain& f);

  int16_t HeldKey = 0;     // movement key being held; 0 = none
  int16_t HeldShift = 0;   // -1 when a modifier was held at that key press
  uint8_t WalkCounter = 0; // move attempts; the walking frame advances on every second one

  void Form_KeyDown(int16_t keyCode, int16_t shift);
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

  frmMain& f_;
  GameState& g_;
  int16_t pressing_ = 0;           // the key being handled
  bool releasedMidPress_ = false;  // ... was released before its step
};

}  // namespace nibbet
