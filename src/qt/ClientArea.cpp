#include "qt/ClientArea.h"

#include <QPaintEvent>
#include <QPainter>

#include "qt/PlayField.h"
#include "qt/StatusPanelView.h"
#include "state/Declarations.h"

namespace nibbet {

ClientArea::ClientArea(StatusPanel& panel, QWidget* parent)
    : QWidget(parent), field_(new PlayField(this)), panel_(new StatusPanelView(panel, this)) {
  setObjectName(QStringLiteral("client"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  field_->move(0, 0);
}

void ClientArea::Resize(int width, int height) {
  setFixedSize(width, height);
  panel_->FitTo(height);
}

void ClientArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  painter.setPen(Qt::white);
  // The field's bottom edge, then the panel's left edge down to the bottom.
  painter.drawLine(0, FieldSize, FieldSize - 1, FieldSize);
  painter.drawLine(0, FieldSize, 0, height() - 1);
}

}  // namespace nibbet
