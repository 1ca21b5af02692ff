#include "gfx/Effects.h"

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

void Effects::SlideFromBottomA() {
  Renderer& r = f_.renderer;
  GameState& g = f_.g;
  const int s = ScrollStep();
  if (On()) {
    For(0, s - FieldSize, -s, [&](int y) {
      BitBlt(r.picTemp, 0, y, FieldSize, FieldSize, &r.picTemp, 0, y + s, RasterOp::SrcCopy);
      BitBlt(r.picTemp, 0, y + FieldSize - s, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroY -= s;
      r.DrawNibbet(g.HeroPose);
      r.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  g.HeroY = -15;
  r.RefreshRoom();
  f_.keys.HeldKey = 0;  // the hero stops after coming up through the bottom edge
}

void Effects::SlideFromTopA() {
  Renderer& r = f_.renderer;
  GameState& g = f_.g;
  const int s = ScrollStep();
  if (On()) {
    For(s, FieldSize, s, [&](int y) {
      BitBlt(r.picTemp, 0, y, FieldSize, FieldSize, &r.picTemp, 0, y - s, RasterOp::SrcCopy);
      BitBlt(r.picTemp, 0, y - FieldSize, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroY += s;
      r.DrawNibbet(g.HeroPose);
      r.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  g.HeroY = 271;
  r.RefreshRoom();
}

void Effects::SlideFromLeftA() {
  Renderer& r = f_.renderer;
  GameState& g = f_.g;
  const int s = ScrollStep();
  if (On()) {
    For(0, FieldSize - s, s, [&](int x) {
      BitBlt(r.picTemp, x, 0, FieldSize, FieldSize, &r.picTemp, x - s, 0, RasterOp::SrcCopy);
      BitBlt(r.picTemp, x - FieldSize + s, 0, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroX += s;
      r.DrawNibbet(g.HeroPose);
      r.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  g.HeroX = 288;
  r.RefreshRoom();
}

void Effects::SlideFromRightA() {
  Renderer& r = f_.renderer;
  GameState& g = f_.g;
  const int s = ScrollStep();
  if (On()) {
    For(0, s - FieldSize, -s, [&](int x) {
      BitBlt(r.picTemp, x, 0, FieldSize, FieldSize, &r.picTemp, x + s, 0, RasterOp::SrcCopy);
      BitBlt(r.picTemp, x + FieldSize - s, 0, FieldSize, FieldSize, &r.picCurScreen, 0, 0, RasterOp::SrcCopy);
      g.HeroX -= s;
      r.DrawNibbet(g.HeroPose);
      r.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  g.HeroX = 0;
  r.RefreshRoom();
}

void Effects::ZoomFrame(int d) {
  Renderer& r = f_.renderer;
  ClearFrmMain();
  const int corner = static_cast<int>(std::nearbyint(160.0 - d / 2.0));
  StretchBlt(r.picTemp, corner, corner, d, d, r.picCurScreen, 0, 0, 319, 319, RasterOp::SrcCopy);
}

void Effects::SlideClearUp() {
  if (!On()) return;
  For(FieldSize, 160, -ZoomStep(), [&](int d) {
    ZoomFrame(d);
    f_.renderer.PresentFrame();
    f_.panel.Wait(0.1);
  });
}

void Effects::SlideClearDown() {
  if (!On()) return;
  For(FieldSize, 1280, LargeZoomStep(), [&](int d) {
    ZoomFrame(d);
    f_.renderer.PresentFrame();
    f_.panel.Wait(0.01);
  });
}

void Effects::SlideDrawDown() {
  if (On()) {
    For(160, FieldSize, ZoomStep(), [&](int d) {
      ZoomFrame(d);
      if (f_.g.HeroPose == 8) f_.renderer.DrawNibbetFly();
      f_.renderer.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  f_.renderer.RefreshRoom();
}

void Effects::SlideDrawUp() {
  if (On()) {
    For(1280, FieldSize, -LargeZoomStep(), [&](int d) {
      ZoomFrame(d);
      f_.renderer.PresentFrame();
      f_.panel.Wait(0.1);
    });
  }
  f_.renderer.RefreshRoom();
}

}  // namespace nibbet
