#include "qt/PictureView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>

#include "gfx/CPictureDC.h"
#include "gfx/PictureBox.h"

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
  if (std::max(1, zoom) != zoom_) zoomedValid_ = false;
  zoom_ = std::max(1, zoom);
  const int w = picture_ ? picture_->Width : 0;
  const int h = picture_ ? picture_->Height : 0;
  setGeometry(x * zoom_, y * zoom_, w * zoom_, h * zoom_);
}

void PictureView::Rescale(const QRect& part) {
  const QRect whole(0, 0, picture_->Width, picture_->Height);
  if (!zoomedValid_ || zoomed_.size() != whole.size() * zoom_) {
    zoomed_ = ScaledPart(*picture_, whole, zoom_);
    zoomedValid_ = true;
    return;
  }
  const QRect clipped = part.intersected(whole);
  if (clipped.isEmpty()) return;
  const std::size_t spanBytes = static_cast<std::size_t>(clipped.width()) * zoom_ * sizeof(uint32_t);
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    const uint32_t* from = picture_->Row(y) + clipped.left();
    auto* first = reinterpret_cast<uint32_t*>(zoomed_.scanLine(y * zoom_)) + clipped.left() * zoom_;
    for (int x = 0; x < clipped.width(); ++x) std::fill_n(first + x * zoom_, zoom_, from[x]);
    for (int k = 1; k < zoom_; ++k)
      std::memcpy(reinterpret_cast<uint32_t*>(zoomed_.scanLine(y * zoom_ + k)) + clipped.left() * zoom_, first,
                  spanBytes);
  }
}

void PictureView::TakeDirty() {
  PictureBox& box = *box_;
  if (box.Dirty.W <= 0 || box.Dirty.H <= 0) return;
  // Runs of changed blocks along each row of blocks become rectangles.
  QRegion region;
  const int b = PictureBox::Block;
  for (int by = 0; by < box.BlocksDown; ++by) {
    const uint8_t* row = box.DirtyBlocks.data() + static_cast<std::size_t>(by) * box.BlocksAcross;
    for (int bx = 0; bx < box.BlocksAcross;) {
      if (!row[bx]) {
        ++bx;
        continue;
      }
      const int start = bx;
      while (bx < box.BlocksAcross && row[bx]) ++bx;
      const QRect part(start * b, by * b, (bx - start) * b, b);
      Rescale(part);
      region += QRect(part.topLeft() * zoom_, part.size() * zoom_);
    }
  }
  box.ClearDirty();
  update(region);
}

void PictureView::paintEvent(QPaintEvent* event) {
  if (!picture_ || picture_->Width <= 0) return;
  if (!zoomedValid_ || zoomed_.size() != QSize(picture_->Width, picture_->Height) * zoom_) Rescale({});
  if (!box_) zoomedValid_ = false;  // a fixed picture may be replaced: draw it afresh next time
  QPainter painter(this);
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), zoomed_, r);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  if (OnPress) OnPress(*event);
  else QWidget::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(*event);
  else QWidget::mouseMoveEvent(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  if (OnRelease) OnRelease(*event);
  else QWidget::mouseReleaseEvent(event);
}

}  // namespace nibbet
