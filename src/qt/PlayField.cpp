#include "qt/PlayField.h"

#include <QPaintEvent>
#include <QPainter>

#include "state/Declarations.h"

namespace nibbet {

PlayField::PlayField(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("playField"));
  setFixedSize(FieldSize, FieldSize);
  // Every pixel is painted, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlayField::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
}

}  // namespace nibbet
