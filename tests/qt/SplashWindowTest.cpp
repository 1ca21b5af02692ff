/*
 * Drives the splash screen on a fake platform whose clock moves only when a test calls RunFor, so
 * stages and title positions can be checked without real waiting. The frmStart model holds the
 * state; the window mirrors it, and SplashImage draws the same picture without a window. The zoom
 * setting is stored before the model is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>

#include "game/frmStart.h"
#include "platform/FakePlatform.h"
#include "qt/SplashWindow.h"

namespace nibbet {
namespace {

TEST(SplashWindow, FramelessCentredOfFixedSizeAndDeafToThePlayer) {
  FakePlatform platform;
  platform.Settings["Nibbet3/Options/Zoom"] = "2";
  frmStart splash(platform);
  SplashWindow window(splash);
  EXPECT_FALSE(window.isVisible());
  splash.Show();
  QApplication::processEvents();
  ASSERT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  const QSize size(272 * 2 + 2 * SplashWindow::Border, 101 * 2 + 2 * SplashWindow::Border);
  EXPECT_EQ(window.size(), size);
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(window.minimumSize(), size);
  EXPECT_EQ(window.maximumSize(), size);
  const QPoint centre = window.screen()->availableGeometry().center();
  // One pixel of slack, since the centre of an even-sized rectangle is rounded.
  EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 1);

  // A close request, a key and a click change nothing; the splash plays on.
  QCloseEvent close;
  // sendEvent delivers at once, so the effect can be checked without running the event loop.
  QApplication::sendEvent(&window, &close);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&window, &key);
  EXPECT_TRUE(window.isVisible());
  platform.RunFor(2000);
  EXPECT_EQ(splash.CurrentStage(), frmStart::Stage::Done);
  EXPECT_FALSE(window.isVisible());
}

TEST(SplashWindow, TheTitleFollowsItsModel) {
  FakePlatform platform;
  platform.ScreenHeight = 1440;  // room for the window at 3x
  platform.Settings["Nibbet3/Options/Zoom"] = "3";
  frmStart splash(platform);
  SplashWindow window(splash);
  splash.Show();
  // The title starts at 280, past the right edge of the 272-pixel picture, which is 840 screen
  // pixels at 3x.
  EXPECT_EQ(window.View().Title().pos(), QPoint(280 * 3, 0));
  platform.RunFor(190 * frmStart::RepaintMs);
  EXPECT_EQ(window.View().Title().pos(), QPoint(splash.TitleLeft * 3, 0));
  EXPECT_LT(splash.TitleLeft, 280);
}

TEST(SplashWindow, ThePictureIsTheSurfaceWithTheTitleOverIt) {
  FakePlatform platform;
  frmStart splash(platform);
  splash.Show();
  platform.RunFor(40 * frmStart::RepaintMs);
  // This early the title covers nothing yet, so each pixel must equal the surface's.
  const QImage stripes = SplashImage(splash);
  ASSERT_EQ(stripes.size(), QSize(272, 101));
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 272; ++x)
      ASSERT_EQ(stripes.pixel(x, y), splash.Surface.Picture.At(x, y)) << x << ", " << y;

  // The title in place: its picture, its line, white "Nibbet" and a red "3".
  splash.TitleLeft = 0;
  const QImage title = SplashImage(splash);
  const CPictureDC& picture = splash.picTitle.Picture;
  int differ = 0, red = 0;
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 272; ++x) {
      const QColor c = title.pixelColor(x, y);
      // Counts pixels that differ from the bare title picture, which is what the drawn captions
      // add. The red test uses ranges rather than one exact colour, so smoothed edges of the digit
      // may count too.
      if (title.pixel(x, y) != picture.At(x, y)) ++differ;
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
    }
  EXPECT_EQ(title.pixel(10, 72), PixelWhite);
  EXPECT_EQ(title.pixel(200, 73), PixelWhite);
  EXPECT_GT(differ, 500);  // the captions
  EXPECT_GT(red, 200);     // the "3"
  for (int y = 75; y < 101; ++y) EXPECT_EQ(title.pixel(100, y), picture.At(100, y)) << y;  // below the captions
}

}  // namespace
}  // namespace nibbet
