#include "gfx/Effects.h"

#include <algorithm>
#include <cmath>

#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/WindowVars.h"

namespace nibbet {

void Effects::AdjustScreenSettings() {
  Platform& p = platform_;
  const double colours = std::ldexp(1.0, p.DisplayBitsPerPixel()) * p.DisplayPlanes();
  if (colours == 16) {
    p.MessageBox(
        "Nibbet 3 is not meant to be run in only 16 colors! We suggest you raise your resolution to at least 256 "
        "colors.");
    g_.EffectsSpeed = 1;
  } else if (colours == 256) {
    g_.EffectsSpeed = 1;
  } else if (colours == 65536) {
    g_.EffectsSpeed = 2;
  } else {
    g_.EffectsSpeed = 0;
  }
}

int Effects::ScrollStep() const { return g_.EffectsSpeed == 0 ? 20 : g_.EffectsSpeed * 25; }
// Rounded to the nearest whole number, halves to even (the default rounding mode).
int Effects::ZoomStep() const { return static_cast<int>(std::nearbyint((g_.EffectsSpeed + 1) * 11.25)); }
int Effects::LargeZoomStep() const { return g_.EffectsSpeed * 45 + 45; }

bool Effects::On() { return menu_.IsChecked("mSlide"); }

void Effects::For(int from, int to, int step, const std::function<void(int)>& body) {
  for (int v = from; step > 0 ? v <= to : v >= to; v += step) body(v);
}

void Effects::ClearFrmMain() {
  Renderer& r = renderer_;
  if (sprites_.Dark) StretchBlt(r.picTemp, 0, 0, FieldSize, FieldSize, *sprites_.Dark, 0, 0, 1, 1, RasterOp::SrcCopy);
}

// The four scrolls differ only in axis and direction: the offset v runs
// from..to in steps of direction * s; each frame moves the old picture s
// pixels on (copying it onto itself from v - direction * s), copies the new
// room in at v + join, moves the hero along and shows the frame.
void Effects::Scroll(bool horizontal, int direction, int from, int to, int join) {
  if (!On()) return;
  Renderer& r = renderer_;
  const int s = ScrollStep();
  For(from, to, direction * s, [&](int v) {
    const int back = v - direction * s;
    if (horizontal) {
      BitBlt(r.picTemp, v, 0, FieldSize, FieldSize, &r.picTemp, back, 0, RasterOp::SrcCopy);
      BitBlt(r.picTemp, v + join, 0, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g_.HeroX += direction * s;
    } else {
      BitBlt(r.picTemp, 0, v, FieldSize, FieldSize, &r.picTemp, 0, back, RasterOp::SrcCopy);
      BitBlt(r.picTemp, 0, v + join, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g_.HeroY += direction * s;
    }
    r.DrawNibbet(g_.HeroPose);
    r.PresentFrame();
    panel_.Wait(0.1);
  });
}

void Effects::SlideFromBottomA() {
  const int s = ScrollStep();
  Scroll(false, -1, 0, s - FieldSize, FieldSize - s);
  g_.HeroY = -15;
  renderer_.RefreshRoom();
  vars_.HeldKey = 0;  // the hero stops after coming up through the bottom edge
}

void Effects::SlideFromTopA() {
  const int s = ScrollStep();
  Scroll(false, 1, s, FieldSize, -FieldSize);
  g_.HeroY = 271;
  renderer_.RefreshRoom();
}

void Effects::SlideFromLeftA() {
  const int s = ScrollStep();
  Scroll(true, 1, 0, FieldSize - s, s - FieldSize);
  g_.HeroX = 288;
  renderer_.RefreshRoom();
}

void Effects::SlideFromRightA() {
  const int s = ScrollStep();
  Scroll(true, -1, 0, s - FieldSize, FieldSize - s);
  g_.HeroX = 0;
  renderer_.RefreshRoom();
}

void Effects::ZoomFrame(int d) {
  Renderer& r = renderer_;
  const int corner = static_cast<int>(std::nearbyint(160.0 - d / 2.0));
  // The stretched room covers its square wholly, so only the bands around it
  // are cleared (none once the room fills the field): the same frame as
  // clearing it all first, for a fraction of the pixels.
  if (sprites_.Dark) {
    const int top = std::clamp(corner, 0, FieldSize), bottom = std::clamp(corner + d, 0, FieldSize);
    const PixelRect bands[] = {{0, 0, FieldSize, top},
                               {0, bottom, FieldSize, FieldSize - bottom},
                               {0, top, top, bottom - top},
                               {bottom, top, FieldSize - bottom, bottom - top}};
    for (const PixelRect& b : bands)
      if (!b.Empty()) StretchBlt(r.picTemp, b.X, b.Y, b.W, b.H, *sprites_.Dark, 0, 0, 1, 1, RasterOp::SrcCopy);
  }
  StretchBlt(r.picTemp, corner, corner, d, d, r.picCurScreen, 0, 0, 319, 319, RasterOp::SrcCopy);
}

// A zoom frame covers the whole field, so a frame that nobody sees before
// the next one replaces it need not be drawn: with no window mirroring the
// play field (the headless game), only a zoom's last frame is composed. The
// waits stay, so the game's timing is the same either way.
bool Effects::FramesUnseen() const { return !renderer_.PlayField.OnChanged && sprites_.Dark; }

void Effects::Zoom(int from, int to, int step, double wait, bool fly) {
  const bool unseen = FramesUnseen();
  For(from, to, step, [&](int d) {
    const bool last = step > 0 ? d + step > to : d + step < to;
    if (!unseen || last) {
      ZoomFrame(d);
      if (fly && g_.HeroPose == 8) renderer_.DrawNibbetFly();
      renderer_.PresentFrame();
    }
    panel_.Wait(wait);
  });
}

void Effects::SlideClearUp() {
  if (On()) Zoom(FieldSize, 160, -ZoomStep(), 0.1);
}

void Effects::SlideClearDown() {
  if (On()) Zoom(FieldSize, 1280, LargeZoomStep(), 0.01);
}

void Effects::SlideDrawDown() {
  if (On()) Zoom(160, FieldSize, ZoomStep(), 0.1, true);
  renderer_.RefreshRoom();
}

void Effects::SlideDrawUp() {
  if (On()) Zoom(1280, FieldSize, -LargeZoomStep(), 0.1);
  renderer_.RefreshRoom();
}

}  // namespace nibbet
