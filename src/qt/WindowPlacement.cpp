#include "qt/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace nibbet {

void CentreOnScreen(QWidget& window) {
  const QScreen* s = window.screen();
  if (!s) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace nibbet
