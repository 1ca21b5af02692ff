/*
 * Positions are worked out for whole window frames within the screen's available area, then
 * applied with move(), which also takes the frame's corner; with no screen the window stays put.
 */
#include "qt/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace nibbet {

void CentreOnScreen(QWidget& window) {
  const QScreen* s = window.screen();
  if (!s) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  window.move(frame.topLeft());
}

QPoint BesidePosition(const QRect& screen, const QRect& ownerFrame, const QSize& frame) {
  constexpr int Gap = 4;
  // QRect::right() is the last column inside, hence the + 1: an owner at 100 and 400 wide has
  // right() 499, so left becomes 504.
  int left = ownerFrame.right() + 1 + Gap;
  if (left + frame.width() > screen.right() + 1) {
    left = ownerFrame.left() - Gap - frame.width();
    if (left < screen.left()) left = ownerFrame.right() + 1 - frame.width();
  }
  // The outer max wins, here and for top, so a frame larger than the screen still starts at its
  // left and top edges.
  left = std::max(screen.left(), std::min(left, screen.right() + 1 - frame.width()));
  const int top = std::max(screen.top(), std::min(ownerFrame.top(), screen.bottom() + 1 - frame.height()));
  return {left, top};
}

void PlaceBeside(QWidget& window, const QWidget& owner) {
  const QScreen* s = owner.screen();
  if (!s) return;
  const QRect ownerFrame = owner.frameGeometry();
  // A window not yet shown has no frame of its own: it will get the owner's.
  const QSize decoration = ownerFrame.size() - owner.geometry().size();
  window.move(BesidePosition(s->availableGeometry(), ownerFrame, window.size() + decoration));
}

}  // namespace nibbet
