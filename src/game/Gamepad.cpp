/*
 * Turns pad buttons and stick moves into key presses and releases on the game window. The d-pad
 * and the stick only store their state, and UpdateWalk then settles on one direction and sends the
 * change. The other buttons go straight to a key, the next ability or a menu command.
 */
#include "game/Gamepad.h"

#include <cstdlib>
#include <iterator>

#include "game/frmMain.h"

namespace nibbet {

namespace {

struct PadKey {
  const char* Name;
  int16_t Key;  // the key it stands for (a direction for the d-pad)
};

constexpr PadKey DPad[] = {{"dpleft", Vk::Left}, {"dpup", Vk::Up}, {"dpright", Vk::Right}, {"dpdown", Vk::Down}};
constexpr PadKey Keys[] = {{"a", Vk::Space}, {"b", Vk::Ctrl}, {"y", Vk::Enter}, {"start", Vk::Pause}};
constexpr const char* AbilityItems[] = {"mnuLasers", "mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight"};

template <std::size_t N>
const PadKey* Find(const PadKey (&table)[N], const std::string& name) {
  for (const PadKey& k : table)
    if (name == k.Name) return &k;
  return nullptr;
}

}  // namespace

bool Gamepad::IsButton(const std::string& name) {
  return Find(DPad, name) || Find(Keys, name) || name == "x" || name == "back";
}

bool Gamepad::IsAxis(const std::string& name) { return name == "leftx" || name == "lefty"; }

bool Gamepad::Button(const std::string& name, bool down) {
  if (const PadKey* d = Find(DPad, name)) {
    // The bit is the entry's place in DPad: "dpright" is entry 2, so its bit is 4.
    const int bit = 1 << (d - DPad);
    if (down) {
      dpadDown_ |= bit;
      dpad_ = d->Key;
    } else {
      dpadDown_ &= ~bit;
      // Another direction still held takes over.
      dpad_ = 0;
      // The last held entry in table order wins: with left and down still held, down is taken.
      for (const PadKey& k : DPad)
        if (dpadDown_ & (1 << (&k - DPad))) dpad_ = k.Key;
    }
    UpdateWalk();
  } else if (const PadKey* k = Find(Keys, name)) {
    if (down) f_.Form_KeyDown(k->Key, 0);
    else f_.Form_KeyUp(k->Key, 0);
  } else if (name == "x") {
    if (down) NextAbility();
  } else if (name == "back") {
    if (down) f_.RunMenu("mnew");
  } else {
    return false;
  }
  return true;
}

bool Gamepad::Axis(const std::string& name, int value) {
  if (name == "leftx") x_ = value;
  else if (name == "lefty") y_ = value;
  else return false;
  UpdateWalk();
  return true;
}

void Gamepad::UpdateWalk() {
  int16_t want = dpad_;
  // The stick counts only while no d-pad direction is down.
  if (!want) {
    const int ax = std::abs(x_), ay = std::abs(y_);
    const int16_t horizontal = x_ < 0 ? Vk::Left : Vk::Right, vertical = y_ < 0 ? Vk::Up : Vk::Down;
    if (ax > DeadZone || ay > DeadZone) {
      // A diagonal walks along the axis pushed further; on an exact
      // diagonal the way already walked stays.
      if (ax == ay) want = held_ == vertical ? vertical : horizontal;
      else want = ax > ay ? horizontal : vertical;
    }
  }
  if (want == held_) return;
  const int16_t old = held_;
  // The old key goes up before the new one goes down, so the pad holds at most one direction.
  held_ = want;
  if (old) f_.Form_KeyUp(old, 0);
  if (want) f_.Form_KeyDown(want, 0);
}

void Gamepad::NextAbility() {
  int current = 0;
  for (int i = 0; i < static_cast<int>(std::size(AbilityItems)); ++i)
    if (f_.Checked(AbilityItems[i])) current = i;
  // The step wraps round: from index 4 it goes to 0, which is Digit1. With nothing checked,
  // current stays 0 and Digit2 is pressed.
  const auto key = static_cast<int16_t>(Vk::Digit1 + (current + 1) % 5);
  f_.Form_KeyDown(key, 0);
  f_.Form_KeyUp(key, 0);
}

}  // namespace nibbet
