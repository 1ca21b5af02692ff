/*
 * Translates pressed keys to the key map's codes through keys_, a table with two places for each
 * action, where 0 marks an empty place. Bind clears a key everywhere before placing it, so a
 * nonzero key stands in at most one place and Translate can stop at the first action holding it.
 * Bind checks neither menu shortcuts nor other actions' claims; Refusal and TakingQuestion answer
 * those, so a caller has to ask them first. Load and Save store the table as text, relying on
 * KeyFromName to reverse KeyName.
 */
#include "game/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "platform/ControlModels.h"
#include "platform/Platform.h"

namespace nibbet {

namespace {

const std::string SettingsApp = "Nibbet3";
const std::string SettingsSection = "Keys";

struct NamedKey {
  int16_t Code;
  const char* Name;
};

constexpr NamedKey Names[] = {
    {8, "Backspace"}, {9, "Tab"},        {12, "Clear"},     {13, "Enter"},     {16, "Shift"},
    {17, "Ctrl"},     {18, "Alt"},       {19, "Pause"},     {20, "Caps Lock"}, {27, "Esc"},
    {32, "Space"},    {33, "Page Up"},   {34, "Page Down"}, {35, "End"},       {36, "Home"},
    {37, "Left"},     {38, "Up"},        {39, "Right"},     {40, "Down"},      {45, "Insert"},
    {46, "Delete"},   {106, "Keypad *"}, {107, "Keypad +"}, {108, "Keypad ,"}, {109, "Keypad -"},
    {110, "Keypad ."}, {111, "Keypad /"},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Key 0 never matches, since otherwise it would be found in every empty place.
bool Has(const std::array<int16_t, 2>& codes, int16_t key) {
  return key != 0 && (codes[0] == key || codes[1] == key);
}

// The key of a shortcut without modifiers ("F2"), else 0: a key bound to an
// action may still be used with Ctrl or Shift by a menu.
int16_t PlainShortcutKey(const std::string& shortcut) {
  if (shortcut.find('+') != std::string::npos) return 0;
  return KeyBindings::KeyFromName(shortcut);
}

// Searches depth first, the item itself before its children. An item may list several shortcuts:
// "F2; Ctrl+R" is tried as "F2", then as "Ctrl+R". Expects a nonzero key, as PlainShortcutKey
// gives 0 for a shortcut with a modifier.
const MenuItem* ItemWithShortcut(const MenuItem& item, int16_t key) {
  std::string rest = item.Shortcut;
  while (!rest.empty()) {
    const auto end = rest.find("; ");
    if (PlainShortcutKey(rest.substr(0, end)) == key) return &item;
    rest = end == std::string::npos ? std::string() : rest.substr(end + 2);
  }
  for (const auto& child : item.Items)
    if (const MenuItem* found = ItemWithShortcut(*child, key)) return found;
  return nullptr;
}

std::string Plain(std::string caption) {
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  return caption;
}

}  // namespace

void KeyBindings::RestoreDefaults() {
  for (int a = 0; a < KeyActionCount; ++a) keys_[a] = KeyActions[a].Defaults;
}

// The clearing includes the action's own other place and must come before the store, or it would
// wipe the new key too. With Step left at {37, 100}, binding 100 to slot 0 gives {100, 0}.
void KeyBindings::Bind(int action, int slot, int16_t key) {
  if (action < 0 || action >= KeyActionCount || slot < 0 || slot > 1) return;
  if (key != 0)
    for (auto& keys : keys_)
      for (int16_t& k : keys)
        if (k == key) k = 0;
  keys_[action][slot] = key;
}

// A key already in the action's other place raises no question, although Bind will move it.
std::string KeyBindings::TakingQuestion(int action, int16_t key) const {
  if (key == 0 || action < 0 || action >= KeyActionCount) return {};
  for (int a = 0; a < KeyActionCount; ++a)
    if (a != action && Has(keys_[a], key))
      return KeyName(key) + " is used by " + KeyActions[a].Caption + ". Use it for " + KeyActions[action].Caption +
             " instead?";
  return {};
}

// Bindings win over the key map's own meaning, so they are searched first. By default 80 (P) gives
// Pause's code 19, while 100 stays 100 because Step left knows it. If Step left is rebound to A
// alone, 65 gives 37 and the freed 37 gives 0.
int16_t KeyBindings::Translate(int16_t key) const {
  if (key == 0) return 0;
  for (int a = 0; a < KeyActionCount; ++a)
    if (Has(keys_[a], key)) return Has(KeyActions[a].Codes, key) ? key : KeyActions[a].Codes[0];
  for (const KeyAction& action : KeyActions)
    if (Has(action.Codes, key)) return 0;
  return key;
}

std::string KeyBindings::Refusal(int16_t key, const MenuItem& menuBar) {
  if (key == 27) return "Esc is kept for leaving full screen and test play.";
  const MenuItem* item = ItemWithShortcut(menuBar, key);
  if (!item) return {};
  return KeyName(key) + " is the menu shortcut of \"" + Plain(item->Caption) + "\". Choose another key.";
}

// Every code from 1 to 255 gets a name of its own, if only "Key 186", so that Save never loses a
// key. Ranges are offsets: 96 is "Keypad 0", 112 is "F1" and 135 is "F24".
std::string KeyBindings::KeyName(int16_t key) {
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  if (key >= 96 && key <= 105) return "Keypad " + std::to_string(key - 96);
  if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
  for (const NamedKey& n : Names)
    if (n.Code == key) return n.Name;
  return key == 0 ? std::string() : "Key " + std::to_string(key);
}

int16_t KeyBindings::KeyFromName(const std::string& name) {
  const std::string wanted = Lower(name);
  if (wanted.empty()) return 0;
  // Tries the name of each code instead of parsing, so a change to KeyName is followed here by
  // itself.
  for (int code = 1; code < 256; ++code)
    if (Lower(KeyName(static_cast<int16_t>(code))) == wanted) return static_cast<int16_t>(code);
  return 0;
}

void KeyBindings::Load(Platform& platform) {
  RestoreDefaults();
  for (int a = 0; a < KeyActionCount; ++a) {
    // The marker "\x01" tells a missing entry from a stored "; ", which means that the player
    // emptied both places.
    const std::string value = platform.GetSetting(SettingsApp, SettingsSection, KeyActions[a].Key, "\x01");
    if (value == "\x01") continue;  // never changed: the defaults
    const auto apart = value.find(';');
    std::string second = apart == std::string::npos ? std::string() : value.substr(apart + 1);
    // When only blanks are left find_first_not_of gives npos, and the min turns that into erasing
    // the whole string.
    second.erase(0, std::min(second.find_first_not_of(' '), second.size()));
    const int16_t first = KeyFromName(value.substr(0, apart));
    // Both defaults go first: otherwise a stored "A; " would keep Keypad 4 as Step left's second
    // key. A name that can't be read leaves its place empty.
    Bind(a, 0, 0);
    Bind(a, 1, 0);
    if (first) Bind(a, 0, first);
    if (const int16_t k = KeyFromName(second)) Bind(a, 1, k);
  }
}

// The separator is written even beside an empty name, so {0, 100} becomes "; Keypad 4" and comes
// back in the second place.
void KeyBindings::Save(Platform& platform) const {
  for (int a = 0; a < KeyActionCount; ++a)
    platform.SaveSetting(SettingsApp, SettingsSection, KeyActions[a].Key,
                         KeyName(keys_[a][0]) + "; " + KeyName(keys_[a][1]));
}

}  // namespace nibbet
