#pragma once
// The player's own keys for the game's actions. The window translates every
// key through them to the virtual-key code the key map expects, so the
// rules never see a binding. Kept in the settings store.

#include <array>
#include <cstdint>
#include <string>

namespace nibbet {

class Platform;
struct MenuItem;

struct KeyAction {
  const char* Key;      // settings key
  const char* Caption;  // as the Controls dialog lists it
  std::array<int16_t, 2> Codes;     // the key map's codes for it (0 = none)
  std::array<int16_t, 2> Defaults;  // the keys bound at first
};

// Every action of the key map, in its order.
inline constexpr KeyAction KeyActions[] = {
    {"StepLeft", "Step left", {37, 100}, {37, 100}},
    {"StepUp", "Step up", {38, 104}, {38, 104}},
    {"StepRight", "Step right", {39, 102}, {39, 102}},
    {"StepDown", "Step down", {40, 98}, {40, 98}},
    {"Action", "Action", {32, 101}, {32, 101}},
    {"UseAbility", "Use the selected ability", {17, 108}, {17, 108}},
    {"Esp", "ESP", {13, 103}, {13, 103}},
    {"TimeFreeze", "Time Freeze", {20, 105}, {20, 105}},
    {"Light", "Light", {45, 99}, {45, 99}},
    {"Laser", "Laser", {97, 0}, {97, 0}},
    {"Bomb", "Drop or pick up a bomb", {96, 0}, {96, 0}},
    {"SelectLaser", "Select Laser", {49, 0}, {49, 0}},
    {"SelectBomb", "Select Bomb", {50, 0}, {50, 0}},
    {"SelectEsp", "Select ESP", {51, 0}, {51, 0}},
    {"SelectFreeze", "Select Time Freeze", {52, 0}, {52, 0}},
    {"SelectLight", "Select Light", {53, 0}, {53, 0}},
    {"Cheat", "Cheat entry", {36, 0}, {36, 0}},
    // Many keyboards have no Pause key: P pauses too.
    {"Pause", "Pause", {19, 0}, {19, 80}},
};
inline constexpr int KeyActionCount = static_cast<int>(std::size(KeyActions));

class KeyBindings {
 public:
  KeyBindings() { RestoreDefaults(); }

  std::array<int16_t, 2> Keys(int action) const { return keys_[action]; }
  // Binds a key to one of an action's two places; the key leaves any other
  // place it had. 0 clears the place.
  void Bind(int action, int slot, int16_t key);
  // The question to ask before key goes to action when another action has
  // it ("A is used by Step left. Use it for Step up instead?"); "" when no
  // other action has it.
  std::string TakingQuestion(int action, int16_t key) const;
  void RestoreDefaults();

  // The code the game gets for a key the player pressed: the key itself
  // when the key map has it for the bound action (or it is bound to nothing
  // and means nothing there), the action's code when it is bound elsewhere,
  // 0 for a key map key whose action now has other keys.
  int16_t Translate(int16_t key) const;

  // Why a key cannot be bound ("" when it can): menu shortcuts stay the menus'.
  static std::string Refusal(int16_t key, const MenuItem& menuBar);

  // "Left", "Keypad 4", "F", "Caps Lock" ...; "" for 0.
  static std::string KeyName(int16_t key);
  // The key named so (as KeyName writes it, case ignored); 0 when none.
  static int16_t KeyFromName(const std::string& name);

  // The settings store: section "Keys", one entry per action, "Left; Keypad 4".
  void Load(Platform& platform);
  void Save(Platform& platform) const;

 private:
  std::array<std::array<int16_t, 2>, KeyActionCount> keys_{};
};

}  // namespace nibbet
