#include "qt/ClientArea.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "game/frmMain.h"
#include "qt/Input.h"
#include "qt/StatusPanelView.h"
#include "state/Declarations.h"

namespace nibbet {

ClientArea::ClientArea(frmMain& game, QWidget* parent, Mirroring mirroring)
    : QWidget(parent),
      game_(game),
      field_(new PictureView(game.renderer.PlayField, this, mirroring)),
      panel_(new StatusPanelView(game.panel, this, mirroring,
                                  mirroring == Mirroring::Follow ? &game.sound : nullptr)) {
  setObjectName(QStringLiteral("client"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  field_->setObjectName(QStringLiteral("playField"));
  field_->OnPress = [this](QMouseEvent& event) {
    int16_t button = 0;
    if (event.button() == Qt::LeftButton) button = 1;
    if (event.button() == Qt::RightButton) button = 2;
    if (button == 0) return;
    const QPointF at = GamePixel(event.position(), zoom_);
    game_.Form_MouseDown(button, ModifierMask(event.modifiers()), at.x(), at.y());
  };
  panel_->Portrait().OnPress = [this](QMouseEvent&) { game_.Image1_MouseDown(); };
  Fit(FieldSize, StatusPanel::WindowHeight, 1);
}

void ClientArea::Fit(int width, int height, int zoom, QSize stage) {
  zoom_ = std::max(1, zoom);
  height_ = height;
  const QSize client(width * zoom_, height * zoom_);
  if (stage.isValid()) {
    // Full screen: the area takes what the window has; a fixed size would
    // keep the window manager from making the window full screen.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    stage = client;
    setFixedSize(client);
  }
  origin_ = QPoint((stage.width() - client.width()) / 2, (stage.height() - client.height()) / 2);
  field_->Place(0, 0, zoom_);
  panel_->Fit(height, zoom_);
  if (!origin_.isNull()) {
    field_->move(field_->pos() + origin_);
    panel_->move(panel_->pos() + origin_);
  }
}

void ClientArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  // The field's bottom edge along y = 320, then the panel's left edge down
  // to the bottom; a game pixel is zoom x zoom.
  const int z = zoom_;
  painter.translate(origin_);
  painter.fillRect(0, FieldSize * z, FieldSize * z, z, Qt::white);
  painter.fillRect(0, FieldSize * z, z, (height_ - FieldSize) * z, Qt::white);
}

}  // namespace nibbet
