#pragma once
// A game controller, by SDL's GameController names, turned into the keys
// of the key map: the d-pad and the left stick walk (held like a held
// key), a = action, b = attack, x = next ability, y = ESP, start = pause,
// back = restart the tower. The real pad and the runner's "pad" command
// both come through here.

#include <cstdint>
#include <string>

namespace nibbet {

class frmMain;

class Gamepad {
 public:
  // Stick values nearer the middle than this are no push.
  static constexpr int DeadZone = 8000;

  explicit Gamepad(frmMain& game) : f_(game) {}

  static bool IsButton(const std::string& name);
  static bool IsAxis(const std::string& name);

  // A button went down or up; false for an unknown name.
  bool Button(const std::string& name, bool down);
  // An axis moved (-32768..32767); false for an unknown name.
  bool Axis(const std::string& name, int value);
  // The movement key the pad holds now, 0 for none.
  int16_t HeldKey() const { return held_; }

 private:
  void UpdateWalk();
  void NextAbility();

  frmMain& f_;
  int16_t dpad_ = 0;  // the d-pad direction pressed last and still down
  int dpadDown_ = 0;  // bit per d-pad button
  int x_ = 0, y_ = 0;
  int16_t held_ = 0;
};

}  // namespace nibbet
