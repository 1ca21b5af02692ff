#pragma once
// Where the game's top-level windows appear.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace nibbet {

// Centres the window, frame included, on the free area of its screen.
void CentreOnScreen(QWidget& window);

// Puts a tool window beside its owner window, clear of it: to its right
// where the screen has room, else to its left, else inside the owner's
// right edge; level with the owner's top, inside the screen.
void PlaceBeside(QWidget& window, const QWidget& owner);
// Where PlaceBeside puts the frame's top-left corner, for a frame of this
// size beside the owner's frame on a screen's free area.
QPoint BesidePosition(const QRect& screen, const QRect& ownerFrame, const QSize& frame);

}  // namespace nibbet
