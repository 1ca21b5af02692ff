#include "qt/PictureView.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>

#include "gfx/CPictureDC.h"
#include "gfx/FrameStats.h"
#include "gfx/PictureBox.h"

namespace nibbet {

QImage ScaledPart(const CPictureDC& picture, QRect part, int zoom) {
  part = part.intersected(QRect(0, 0, picture.Width, picture.Height));
  if (part.isEmpty() || zoom < 1) return {};
  // The pixels are 0xFFRRGGBB, which is Qt's RGB32 as it is.
  QImage out(part.width() * zoom, part.height() * zoom, QImage::Format_RGB32);
  ZoomCopy(picture, {part.x(), part.y(), part.width(), part.height()}, zoom, reinterpret_cast<uint32_t*>(out.bits()),
           static_cast<std::size_t>(out.bytesPerLine()) / sizeof(uint32_t));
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
  PictureBox& box = *box_;
  if (box.Dirty.W <= 0 || box.Dirty.H <= 0) return;
  // One update for them all: Qt merges each update into what is pending.
  QRegion region;
  for (const PixelRect& r : box.DirtyRects) region += QRect(r.X * zoom_, r.Y * zoom_, r.W * zoom_, r.H * zoom_);
  box.ClearDirty();
  update(region);
}

namespace {

// The 32-bit image a painter draws on with its origin moved by a whole
// number of pixels (the window's backing store, or an image the view is
// rendered into), or nullptr when it draws on anything else.
QImage* PlainImageOf(QPainter& painter, QPoint& origin) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  if (image->devicePixelRatio() != 1.0) return nullptr;
  const QTransform& transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate) return nullptr;
  origin = QPoint(qRound(transform.dx()), qRound(transform.dy()));
  if (QPointF(transform.dx(), transform.dy()) != QPointF(origin)) return nullptr;
  return image;
}

}  // namespace

void PictureView::paintEvent(QPaintEvent* event) {
  FrameStats::Scope painting(Stats, FrameStats::Paint);
  if (!picture_ || picture_->Width <= 0) return;
  QPainter painter(this);
  QPoint origin;
  QImage* image = PlainImageOf(painter, origin);
  const QRect bounds = image ? image->rect().translated(-origin) : QRect();
  for (const QRect& r : event->region()) {
    // The game pixels under the area, and where they land at the zoom.
    const QRect part(QPoint(r.left() / zoom_, r.top() / zoom_), QPoint(r.right() / zoom_, r.bottom() / zoom_));
    const QRect landed(part.topLeft() * zoom_, part.size() * zoom_);
    if (image && landed == r && bounds.contains(r)) {
      // The pixels are 0xFFRRGGBB, which both 32-bit formats take as they
      // are. Written in place: going through the painter would copy the
      // zoomed picture once more and hand large copies to Qt's threads.
      const std::size_t stride = static_cast<std::size_t>(image->bytesPerLine()) / sizeof(uint32_t);
      auto* pixels = reinterpret_cast<uint32_t*>(const_cast<uchar*>(std::as_const(*image).constBits()));
      const QPoint at = r.topLeft() + origin;
      ZoomCopy(*picture_, {part.x(), part.y(), part.width(), part.height()}, zoom_, pixels + at.y() * stride + at.x(),
               stride);
    } else {
      // An area not on whole game pixels (or another kind of device): the
      // painter clips the whole pixels around it to the area.
      painter.drawImage(landed.topLeft(), ScaledPart(*picture_, part, zoom_));
    }
  }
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
