#pragma once
// What the game window hands on to the game: keys as the virtual-key codes
// the game's key map is written in, modifiers as its mask, mouse positions
// in the game's own pixels.

#include <QPointF>
#include <Qt>
#include <cstdint>

namespace nibbet {

// The virtual-key code of a Qt key, or 0 for a key the game has no code for.
// The keypad modifier tells the keypad's keys from the main ones.
int16_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// Shift 1 | Ctrl 2 | Alt 4.
int16_t ModifierMask(Qt::KeyboardModifiers modifiers);

// The game pixel under a widget position at this zoom: whole numbers, so a
// position in the right half of a zoomed pixel is not rounded into the next.
QPointF GamePixel(QPointF widgetPosition, int zoom);

}  // namespace nibbet
