#include "gfx/Effects.h"

#include <algorithm>
#include <cmath>

#include "game/frmMain.h"

namespace nibbet {

void Effects::AdjustScreenSettings() {
  Platform& p = f_.platform;
  const double colours = std::ldexp(1.0, p.DisplayBitsPerPixel()) * p.DisplayPlanes();
  if (colours == 16) {
    p.MessageBox(
        "Nibbet 3 is not meant to be run in only 16 colors! We suggest you raise your resolution to at least 256 "
        "colors.");
    f_.g.EffectsSpeed = 1;
  } else if (colours == 256) {
    f_.g.EffectsSpeed = 1;
  } else if (colours == 65536) {
    f_.g.EffectsSpeed = 2;
  } else {
    f_.g.EffectsSpeed = 0;
  }
}

int Effects::ScrollStep() const { return f_.g.EffectsSpeed == 0 ? 20 : f_.g.EffectsSpeed * 25; }
// Rounded to the nearest whole number, halves to even (the default rounding mode).
int Effects::ZoomStep() const { return static_cast<int>(std::nearbyint((f_.g.EffectsSpeed + 1) * 11.25)); }
int Effects::LargeZoomStep() const { return f_.g.EffectsSpeed * 45 + 45; }

bool Effects::On() { return f_.Checked("mSlide"); }

void Effects::For(int from, int to, int step, const std::function<void(int)>& body) {
  for (int v = from; step > 0 ? v <= to : v >= to; v += step) body(v);
}

void Effects::ClearFrmMain() {
  Renderer& r = f_.renderer;
  if (f_.sprites.Dark) StretchBlt(r.picTemp, 0, 0, FieldSize, FieldSize, *f_.sprites.Dark, 0, 0, 1, 1, RasterOp::SrcCopy);
}

// The four scrolls differ only in axis and direction: the offset v runs
// from..to in steps of direction * s; each frame moves the old picture s
// pixels on (copying it onto itself from v - direction * s), copies the new
// room in at v + join, moves the hero along and shows the frame.
void Effects::Scroll(bool horizontal, int direction, int from, int to, int join) {
  if (!On()) return;
  Renderer& r = f_.renderer;
  GameState& g = f_.g;
  const int s = ScrollStep();
  For(from, to, direction * s, [&](int v) {
    const int back = v - direction * s;
    if (horizontal) {
      BitBlt(r.picTemp, v, 0, FieldSize, FieldSize, &r.picTemp, back, 0, RasterOp::SrcCopy);
      BitBlt(r.picTemp, v + join, 0, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroX += direction * s;
    } else {
      BitBlt(r.picTemp, 0, v, FieldSize, FieldSize, &r.picTemp, 0, back, RasterOp::SrcCopy);
      BitBlt(r.picTemp, 0, v + join, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroY += direction * s;
    }
    r.DrawNibbet(g.HeroPose);
    r.PresentFrame();
    f_.panel.Wait(0.1);
  });
}

void Effects::SlideFromBottomA() {
  const int s = ScrollStep();
  Scroll(false, -1, 0, s - FieldSize, FieldSize - s);
  f_.g.HeroY = -15;
  f_.renderer.RefreshRoom();
  f_.keys.HeldKey = 0;  // the hero stops after coming up through the bottom edge
}

void Effects::SlideFromTopA() {
  const int s = ScrollStep();
  Scroll(false, 1, s, FieldSize, -FieldSize);
  f_.g.HeroY = 271;
  f_.renderer.RefreshRoom();
}

void Effects::SlideFromLeftA() {
  const int s = ScrollStep();
  Scroll(true, 1, 0, FieldSize - s, s - FieldSize);
  f_.g.HeroX = 288;
  f_.renderer.RefreshRoom();
}

void Effects::SlideFromRightA() {
  const int s = ScrollStep();
  Scroll(true, -1, 0, s - FieldSize, FieldSize - s);
  f_.g.HeroX = 0;
  f_.renderer.RefreshRoom();
}

void Effects::ZoomFrame(int d) {
  Renderer& r = f_.renderer;
  const int corner = static_cast<int>(std::nearbyint(160.0 - d / 2.0));
  // The stretched room covers its square wholly, so only the bands around it
  // are cleared (none once the room fills the field): the same frame as
  // clearing it all first, for a fraction of the pixels.
  if (f_.sprites.Dark) {
    const int top = std::clamp(corner, 0, FieldSize), bottom = std::clamp(corner + d, 0, FieldSize);
    const PixelRect bands[] = {{0, 0, FieldSize, top},
                               {0, bottom, FieldSize, FieldSize - bottom},
                               {0, top, top, bottom - top},
                               {bottom, top, FieldSize - bottom, bottom - top}};
    for (const PixelRect& b : bands)
      if (!b.Empty()) StretchBlt(r.picTemp, b.X, b.Y, b.W, b.H, *f_.sprites.Dark, 0, 0, 1, 1, RasterOp::SrcCopy);
  }
  StretchBlt(r.picTemp, corner, corner, d, d, r.picCurScreen, 0, 0, 319, 319, RasterOp::SrcCopy);
}

// A zoom frame covers the whole field, so a frame that nobody sees before
// the next one replaces it need not be drawn: with no window mirroring the
// play field (the headless game), only a zoom's last frame is composed. The
// waits stay, so the game's timing is the same either way.
bool Effects::FramesUnseen() const { return !f_.renderer.PlayField.OnChanged && f_.sprites.Dark; }

void Effects::Zoom(int from, int to, int step, double wait, bool fly) {
  const bool unseen = FramesUnseen();
  For(from, to, step, [&](int d) {
    const bool last = step > 0 ? d + step > to : d + step < to;
    if (!unseen || last) {
      ZoomFrame(d);
      if (fly && f_.g.HeroPose == 8) f_.renderer.DrawNibbetFly();
      f_.renderer.PresentFrame();
    }
    f_.panel.Wait(wait);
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
  f_.renderer.RefreshRoom();
}

void Effects::SlideDrawUp() {
  if (On()) Zoom(1280, FieldSize, -LargeZoomStep(), 0.1);
  f_.renderer.RefreshRoom();
}

}  // namespace nibbet
