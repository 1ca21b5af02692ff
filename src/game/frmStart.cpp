#include "game/frmStart.h"

#include <algorithm>

#include "game/Lifecycle.h"
#include "gfx/SpriteBank.h"
#include "platform/Platform.h"

namespace nibbet {

frmStart::frmStart(Platform& platform, int width, int height)
    : Surface(width, height), picTitle(width, height), platform_(platform) {
  Window.ClientWidth = width;
  Window.ClientHeight = height;

  const auto title = AssetSurface("SplashTitle");
  BitBlt(picTitle.Picture, 0, 0, width, height, title.get(), 0, 0, RasterOp::SrcCopy);
  FillRect(picTitle.Picture, 0, TitleLineTop, width, 2, PixelWhite);
  picOmbrel = AssetSurface("SplashLogo");

  // The caption and the red version digit stand on one baseline; the digit
  // starts where "Nibbet" ends in Arial 36 (or its stand-in of the same widths).
  const auto caption = [](Label& l, const char* name, const char* text, double points, Rgb colour) {
    l.Name = name;
    l.Caption = text;
    l.FontName = "Arial";
    l.FontSize = points;
    l.ForeColor = colour;
    l.Transparent = true;
  };
  caption(labTitle, "labTitle", "Nibbet", 36, QbColor(15));
  labTitle.Left = 6;
  labTitle.Top = 14;
  labTitle.Width = 150;
  labTitle.Height = 58;
  caption(labVersion, "labVersion", "3", 48, QbColor(12));
  labVersion.Left = 148;
  labVersion.Top = 0;
  labVersion.Width = 44;
  labVersion.Height = 72;

  timer_ = platform.CreateTimer([this] { Tick(); });
  timer_->SetInterval(RepaintMs);
}

frmStart::~frmStart() = default;

void frmStart::Show() {
  Window.Zoom = GameZoom(platform_);
  Window.SetVisible(true);
  Repaint();

  const int w = Surface.Picture.Width, h = Surface.Picture.Height;
  // A window narrower than 60 pixels would give a step of 0.
  stripeStep_ = std::max(1, w / 60);
  stripe_ = 0;
  logoLeft_ = w / 2 - picOmbrel->Width / 2;
  logoTop_ = h / 2 - picOmbrel->Height / 2;
  stage_ = Stage::Stripes;
  timer_->SetEnabled(true);
}

void frmStart::Repaint() {
  ++repaints_;
  Surface.Changed();
}

// One step of the stripes at column g: the light and the dark stripe, the
// black box behind them, and as much of the logo as the box has passed.
void frmStart::DrawStripes(int g) {
  CPictureDC& s = Surface.Picture;
  const int h = s.Height;
  DrawLine(s, g + 2, 0, g + 2, h, Pixel(QbColor(11)));
  DrawLine(s, g + 1, 0, g + 1, h, Pixel(QbColor(1)));
  FillRect(s, 0, 0, g + 1, h + 1, PixelBlack);
  // Nothing before the box reaches the logo, never more than the logo after.
  const int width = std::clamp(g - logoLeft_, 0, picOmbrel->Width);
  if (width > 0) BitBlt(s, logoLeft_, logoTop_, width, picOmbrel->Height, picOmbrel.get(), 0, 0, RasterOp::SrcCopy);
  Surface.Mark(0, 0, g + 3, h);
}

void frmStart::MoveTitle(int left) {
  TitleLeft = left;
  TitlePlace.Changed();
  Repaint();
}

void frmStart::Tick() {
  switch (stage_) {
    case Stage::Stripes:
      DrawStripes(stripe_);
      Repaint();
      stripe_ += stripeStep_;
      if (stripe_ > Surface.Picture.Width) {
        stage_ = Stage::Pause;
        pauseLeft_ = PauseRepaints;
      }
      break;
    case Stage::Pause:
      Repaint();
      if (--pauseLeft_ > 0) break;
      stage_ = Stage::Title;
      titleAt_ = TitleLeft;
      // A position below 30 gives a step of 0, which would never arrive.
      titleStep_ = TitleLeft / -30;
      if (titleStep_ == 0) titleStep_ = -1;
      break;
    case Stage::Title:
      if (titleStep_ < 0 ? titleAt_ >= 0 : titleAt_ <= 0) {
        MoveTitle(titleAt_);
        titleAt_ += titleStep_;
      } else {
        MoveTitle(0);
        Finish();
      }
      break;
    case Stage::Hidden:
    case Stage::Done:
      break;
  }
}

void frmStart::Finish() {
  timer_->SetEnabled(false);
  stage_ = Stage::Done;
  WindowState* game = LoadGameWindow ? LoadGameWindow() : nullptr;
  Window.SetVisible(false);
  if (game) game->SetVisible(true);
}

}  // namespace nibbet
