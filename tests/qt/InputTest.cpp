/*
 * Checks the two functions that turn Qt key values and modifiers into the game's numbers. A table
 * of cases runs through VirtualKey, and a handful of modifier sets through ModifierMask. The key
 * code depends on the key and on whether it came from the keypad, so one Qt key can stand in the
 * table twice with different results; 0 means the key has no code.
 */
#include <gtest/gtest.h>

#include "qt/Input.h"

namespace nibbet {
namespace {

TEST(Input, QtKeysBecomeVirtualKeyCodes) {
  constexpr auto None = Qt::NoModifier;
  constexpr auto Pad = Qt::KeypadModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int16_t code;
  };
  // The keypad flag picks between two codes for one Qt key: Key_0 gives 48 without it and 96 with
  // it, and Key_Asterisk gives 0 without it and 106 with it. Shift, Ctrl and Alt do not change the
  // code: Key_Z with Shift is still 90.
  const Case cases[] = {
      // Main keys.
      {Qt::Key_A, None, 65},        {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_0, None, 48},        {Qt::Key_9, None, 57},
      {Qt::Key_F1, None, 112},      {Qt::Key_F12, None, 123},
      {Qt::Key_Left, None, 37},     {Qt::Key_Up, None, 38},
      {Qt::Key_Right, None, 39},    {Qt::Key_Down, Qt::AltModifier, 40},
      {Qt::Key_Space, None, 32},    {Qt::Key_Return, None, 13},
      {Qt::Key_Shift, None, 16},    {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_Alt, None, 18},      {Qt::Key_Pause, None, 19},
      {Qt::Key_CapsLock, None, 20}, {Qt::Key_Escape, None, 27},
      {Qt::Key_PageUp, None, 33},   {Qt::Key_PageDown, None, 34},
      {Qt::Key_End, None, 35},      {Qt::Key_Home, None, 36},
      {Qt::Key_Insert, None, 45},   {Qt::Key_Delete, None, 46},
      {Qt::Key_Backspace, None, 8}, {Qt::Key_Tab, None, 9},
      // The keypad with Num Lock on.
      {Qt::Key_0, Pad, 96},         {Qt::Key_5, Pad, 101},
      {Qt::Key_9, Pad, 105},        {Qt::Key_Asterisk, Pad, 106},
      {Qt::Key_Plus, Pad, 107},     {Qt::Key_Comma, Pad, 108},
      {Qt::Key_Minus, Pad, 109},    {Qt::Key_Period, Pad, 110},
      {Qt::Key_Slash, Pad, 111},    {Qt::Key_Enter, Pad, 13},
      // The keypad with Num Lock off: navigation keys, and Clear for 5.
      {Qt::Key_Left, Pad, 37},      {Qt::Key_Up, Pad, 38},
      {Qt::Key_Right, Pad, 39},     {Qt::Key_Down, Pad, 40},
      {Qt::Key_Home, Pad, 36},      {Qt::Key_End, Pad, 35},
      {Qt::Key_PageUp, Pad, 33},    {Qt::Key_PageDown, Pad, 34},
      {Qt::Key_Insert, Pad, 45},    {Qt::Key_Delete, Pad, 46},
      {Qt::Key_Clear, Pad, 12},
      // Keys the game has no code for.
      {Qt::Key_Asterisk, None, 0},  {Qt::Key_Period, None, 0},
      {Qt::Key_Meta, None, 0},      {Qt::Key_unknown, None, 0},
  };
  // std::hex stays in force for the rest of the message, so the modifiers come out in hexadecimal
  // too.
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKey(c.key, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.key << " modifiers 0x"
                                                      << c.modifiers.toInt();
}

// Each modifier has a bit of its own, so the three together give 1 + 2 + 4 = 7. Keypad and Meta
// add nothing.
TEST(Input, ModifierMaskIsShiftCtrlAlt) {
  EXPECT_EQ(ModifierMask(Qt::NoModifier), 0);
  EXPECT_EQ(ModifierMask(Qt::ShiftModifier | Qt::KeypadModifier), 1);
  EXPECT_EQ(ModifierMask(Qt::ControlModifier), 2);
  EXPECT_EQ(ModifierMask(Qt::AltModifier | Qt::MetaModifier), 4);
  EXPECT_EQ(ModifierMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

}  // namespace
}  // namespace nibbet
