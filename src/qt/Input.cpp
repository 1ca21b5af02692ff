/*
 * Converts Qt's input values into the game's numbers, without keeping any state. Keys go through a
 * table of runs, in which a key's distance from the start of its run is added to the run's first
 * code.
 */
#include "qt/Input.h"

#include <cmath>

namespace nibbet {

namespace {

enum class Pad { Main, Keypad, Either };

// A run of Qt keys with consecutive codes.
struct KeyRun {
  // Both ends belong to the run; a single key has First equal to Last.
  int First, Last;  // Qt keys
  Pad Where;
  int16_t Code;     // the code of First
};

// No key matches two rows for the same pad, so the order of the rows does not matter. The digits
// stand twice, told apart by Where.
constexpr KeyRun Keys[] = {
    {Qt::Key_A, Qt::Key_Z, Pad::Either, 65},
    {Qt::Key_0, Qt::Key_9, Pad::Main, 48},
    {Qt::Key_F1, Qt::Key_F12, Pad::Either, 112},
    {Qt::Key_Left, Qt::Key_Down, Pad::Either, 37},  // Left, Up, Right, Down
    {Qt::Key_Space, Qt::Key_Space, Pad::Either, 32},
    {Qt::Key_Return, Qt::Key_Return, Pad::Either, 13},
    {Qt::Key_Enter, Qt::Key_Enter, Pad::Either, 13},
    {Qt::Key_Shift, Qt::Key_Shift, Pad::Either, 16},
    {Qt::Key_Control, Qt::Key_Control, Pad::Either, 17},
    {Qt::Key_Alt, Qt::Key_Alt, Pad::Either, 18},
    {Qt::Key_Pause, Qt::Key_Pause, Pad::Either, 19},
    {Qt::Key_CapsLock, Qt::Key_CapsLock, Pad::Either, 20},
    {Qt::Key_Escape, Qt::Key_Escape, Pad::Either, 27},
    {Qt::Key_PageUp, Qt::Key_PageUp, Pad::Either, 33},
    {Qt::Key_PageDown, Qt::Key_PageDown, Pad::Either, 34},
    {Qt::Key_End, Qt::Key_End, Pad::Either, 35},
    {Qt::Key_Home, Qt::Key_Home, Pad::Either, 36},
    {Qt::Key_Insert, Qt::Key_Insert, Pad::Either, 45},
    {Qt::Key_Delete, Qt::Key_Delete, Pad::Either, 46},
    {Qt::Key_Backspace, Qt::Key_Backspace, Pad::Either, 8},
    {Qt::Key_Tab, Qt::Key_Tab, Pad::Either, 9},
    {Qt::Key_Backtab, Qt::Key_Backtab, Pad::Either, 9},  // Shift+Tab
    // The keypad with Num Lock on; with it off Qt names the keys by their
    // navigation meaning (above) and keypad 5 is Clear.
    {Qt::Key_0, Qt::Key_9, Pad::Keypad, 96},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, Pad::Keypad, 106},
    {Qt::Key_Plus, Qt::Key_Plus, Pad::Keypad, 107},
    {Qt::Key_Comma, Qt::Key_Comma, Pad::Keypad, 108},
    {Qt::Key_Minus, Qt::Key_Minus, Pad::Keypad, 109},
    {Qt::Key_Period, Qt::Key_Period, Pad::Keypad, 110},
    {Qt::Key_Slash, Qt::Key_Slash, Pad::Keypad, 111},
    {Qt::Key_Clear, Qt::Key_Clear, Pad::Either, 12},
};

}  // namespace

// The main 5 gives 48 + 5 = 53, the keypad 5 with Num Lock 96 + 5 = 101. A plus from the main keys
// matches no row and gives 0.
int16_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  const Pad from = modifiers.testFlag(Qt::KeypadModifier) ? Pad::Keypad : Pad::Main;
  for (const KeyRun& run : Keys)
    if (qtKey >= run.First && qtKey <= run.Last && (run.Where == Pad::Either || run.Where == from))
      return static_cast<int16_t>(run.Code + (qtKey - run.First));
  return 0;
}

// The bits add up, so Shift with Alt gives 5; other modifiers leave the mask alone.
int16_t ModifierMask(Qt::KeyboardModifiers modifiers) {
  int16_t mask = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) mask |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) mask |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) mask |= 4;
  return mask;
}

// At zoom 2, x = 5 gives 2 and x = -1 gives -1. Cutting off the fraction instead of flooring would
// put that last point, left of the widget, into column 0. A zoom below 1 counts as 1, which also
// rules out dividing by zero.
QPointF GamePixel(QPointF widgetPosition, int zoom) {
  const int z = zoom < 1 ? 1 : zoom;
  return QPointF(std::floor(widgetPosition.x() / z), std::floor(widgetPosition.y() / z));
}

}  // namespace nibbet
