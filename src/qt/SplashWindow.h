#pragma once
// The start-up splash on screen. SplashView is its inner area at the
// splash's zoom: the window's own drawing with the title picture and its
// captions over it. SplashWindow is the window around it: no title bar and
// no buttons, a thin border, black, centred, of fixed size; it takes no
// input and cannot be closed by the player.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "qt/PictureView.h"

namespace nibbet {

class LabelView;
class frmStart;

class SplashView : public QWidget {
 public:
  SplashView(frmStart& splash, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~SplashView() override;
  SplashView(const SplashView&) = delete;
  SplashView& operator=(const SplashView&) = delete;

  // Sizes the area and its parts for this zoom.
  void Fit(int zoom);
  // Puts the title where the model has it.
  void PlaceTitle();
  QWidget& Title() { return *title_; }

 private:
  frmStart& splash_;
  bool following_;
  PictureView* surface_;
  PictureView* title_;
  // Made when the title first comes into view: their fonts cost the first
  // window a look through every font on the system.
  LabelView* caption_ = nullptr;
  LabelView* version_ = nullptr;
  int zoom_ = 1;
};

class SplashWindow : public QWidget {
 public:
  static constexpr int Border = 1;  // screen pixels, not zoomed

  explicit SplashWindow(frmStart& splash);
  ~SplashWindow() override;

  SplashView& View() { return *view_; }
  // Runs once, after the window has first been shown and painted.
  std::function<void()> OnFirstShown;

  // Shows the window model as it is now.
  void Sync();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmStart& splash_;
  SplashView* view_;
  bool watching_ = false;
  bool shownOnce_ = false;
};

// The splash's inner area at zoom 1, drawn by its widgets off screen.
QImage SplashImage(frmStart& splash);
// The same as a PNG file; false when it could not be written.
bool SaveSplash(frmStart& splash, const std::string& path);

}  // namespace nibbet
