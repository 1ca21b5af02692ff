/*
 * Draws the splash from its model, on screen or into an image. The model calls back on a change: a
 * moved title leads to PlaceTitle, a changed window to Sync, which refits the view, then the
 * frame, then shows or hides it. The callbacks hold bare pointers to the widgets, so the model
 * must outlive them and the destructors take the callbacks out again.
 */
#include "qt/SplashWindow.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "game/frmStart.h"
#include "qt/LabelView.h"
#include "qt/QtText.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

SplashView::SplashView(frmStart& splash, QWidget* parent, Mirroring mirroring)
    : QWidget(parent),
      splash_(splash),
      following_(mirroring == Mirroring::Follow),
      surface_(new PictureView(splash.Surface, this, mirroring)),
      title_(new PictureView(splash.picTitle, this, mirroring)) {
  setObjectName(QStringLiteral("splashView"));
  surface_->setObjectName(QStringLiteral("splashSurface"));
  title_->setObjectName(QStringLiteral("picTitle"));
  if (following_) splash_.TitlePlace.OnChanged = [this] { PlaceTitle(); };
  Fit(1);
}

SplashView::~SplashView() {
  if (following_) splash_.TitlePlace.OnChanged = nullptr;
}

void SplashView::Fit(int zoom) {
  zoom_ = std::max(1, zoom);
  setFixedSize(splash_.Window.ClientWidth * zoom_, splash_.Window.ClientHeight * zoom_);
  surface_->Place(0, 0, zoom_);
  if (caption_) {
    caption_->SetZoom(zoom_);
    version_->SetZoom(zoom_);
  }
  PlaceTitle();
}

void SplashView::PlaceTitle() {
  // Beyond the right edge the title is simply cut off by this area.
  title_->Place(splash_.TitleLeft, 0, zoom_);
  // At a client width of 300 a title at 300 makes no captions yet, one at 299 does.
  if (!caption_ && splash_.TitleLeft < splash_.Window.ClientWidth) {
    const Mirroring mirroring = following_ ? Mirroring::Follow : Mirroring::Once;
    caption_ = new LabelView(splash_.labTitle, title_, mirroring);
    version_ = new LabelView(splash_.labVersion, title_, mirroring);
    // Fit sets the zoom only of captions that exist, so new ones take the current zoom here.
    caption_->SetZoom(zoom_);
    version_->SetZoom(zoom_);
  }
}

SplashWindow::SplashWindow(frmStart& splash)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), splash_(splash), view_(new SplashView(splash, this)) {
  setObjectName(QStringLiteral("frmStart"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_->move(Border, Border);
  splash_.Window.OnChanged = [this] { Sync(); };
  Sync();
}

SplashWindow::~SplashWindow() {
  splash_.Window.OnChanged = nullptr;
  if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

void SplashWindow::Sync() {
  const WindowState& model = splash_.Window;
  // The view goes first because the frame is measured from it: an area of 200 by 100 at zoom 2
  // makes a window of 402 by 202.
  view_->Fit(model.Zoom);
  setFixedSize(view_->width() + 2 * Border, view_->height() + 2 * Border);
  if (model.Visible && !isVisible()) {
    CentreOnScreen(*this);
    show();
    // A top-level widget gets its window handle when it is first shown, so the filter can only go
    // on after show().
    if (!watching_ && windowHandle()) {
      // Its expose events tell when the window is on screen.
      windowHandle()->installEventFilter(this);
      watching_ = true;
    }
  } else if (!model.Visible && isVisible()) {
    hide();
  }
}

void SplashWindow::paintEvent(QPaintEvent* event) {
  // The thin border; the inner area paints itself.
  QPainter painter(this);
  painter.fillRect(event->rect(), QColor(128, 128, 128));
}

void SplashWindow::closeEvent(QCloseEvent* event) {
  // The splash closes itself when the game is ready.
  event->ignore();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
  // A window may be exposed many times; shownOnce_ lets only the first one count. The event is
  // passed on in every case, as Qt needs it to paint.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && !shownOnce_) {
    shownOnce_ = true;
    // Queued, so it runs after Qt has painted the exposed window.
    if (OnFirstShown) QTimer::singleShot(0, this, [this] { OnFirstShown(); });
  }
  return QWidget::eventFilter(watched, event);
}

// With Mirroring::Once the view leaves TitlePlace.OnChanged alone, so a splash on screen that
// follows the same model keeps its callback.
QImage SplashImage(frmStart& splash) {
  SplashView view(splash, nullptr, Mirroring::Once);
  view.Fit(1);
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  view.render(&image);
  return image;
}

bool SaveSplash(frmStart& splash, const std::string& path) {
  const QImage image = SplashImage(splash);
  return !image.isNull() && image.save(ToQt(path), "PNG");
}

}  // namespace nibbet
