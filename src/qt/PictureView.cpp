#include "qt/PictureView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "gfx/CPictureDC.h"
#include "gfx/Renderer.h"

namespace nibbet {

QImage ScaledPart(const CPictureDC& picture, QRect part, int zoom) {
  part = part.intersected(QRect(0, 0, picture.Width, picture.Height));
  if (part.isEmpty() || zoom < 1) return {};
  // The pixels are 0xFFRRGGBB, which is Qt's RGB32 as it is.
  QImage out(part.width() * zoom, part.height() * zoom, QImage::Format_RGB32);
  const std::size_t rowBytes = static_cast<std::size_t>(out.width()) * sizeof(uint32_t);
  for (int y = 0; y < part.height(); ++y) {
    const uint32_t* from = picture.Row(part.y() + y) + part.x();
    auto* first = reinterpret_cast<uint32_t*>(out.scanLine(y * zoom));
    for (int x = 0; x < part.width(); ++x) std::fill_n(first + x * zoom, zoom, from[x]);
    for (int k = 1; k < zoom; ++k) std::memcpy(out.scanLine(y * zoom + k), first, rowBytes);
  }
  return out;
}

PictureView::PictureView(const CPictureDC* picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  // Every pixel is painted, so Qt need not clear the background first.
  if (picture_ && picture_->Width > 0) setAttribute(Qt::WA_OpaquePaintEvent);
  Place(0, 0, 1);
}

PictureView::PictureView(PictureBox& box, QWidget* parent, Mirroring mirroring)
    : QWidget(parent), picture_(&box.Picture) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (mirroring == Mirroring::Follow) {
    box_ = &box;
    box.OnChanged = [this] { TakeDirty(); };
  }
  Place(0, 0, 1);
}

PictureView::~PictureView() {
  if (box_) box_->OnChanged = nullptr;
}

void PictureView::Place(int x, int y, int zoom) {
  zoom_ = std::max(1, zoom);
  const int w = picture_ ? picture_->Width : 0;
  const int h = picture_ ? picture_->Height : 0;
  setGeometry(x * zoom_, y * zoom_, w * zoom_, h * zoom_);
}

void PictureView::TakeDirty() {
  const auto dirty = box_->Dirty;
  box_->Dirty = {};
  if (dirty.W > 0 && dirty.H > 0) update(dirty.X * zoom_, dirty.Y * zoom_, dirty.W * zoom_, dirty.H * zoom_);
}

void PictureView::paintEvent(QPaintEvent* event) {
  if (!picture_ || picture_->Width <= 0) return;
  // The game pixels under the exposed rectangle, whole ones.
  const QRect shown = event->rect();
  const int left = shown.left() / zoom_, top = shown.top() / zoom_;
  const QRect part(left, top, shown.right() / zoom_ - left + 1, shown.bottom() / zoom_ - top + 1);
  const QImage image = ScaledPart(*picture_, part, zoom_);
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(part.x() * zoom_, part.y() * zoom_), image);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  if (OnPress) OnPress(*event);
  else QWidget::mousePressEvent(event);
}

}  // namespace nibbet
