#include "gfx/Renderer.h"

#include <algorithm>
#include <cstring>

#include "game/frmMain.h"

namespace nibbet {

// The row is taken near the feet, the column at the middle.
int16_t GetNibbetX(const GameState& g) {
  const int32_t c = g.HeroW / 2 + g.HeroX;
  return static_cast<int16_t>(c <= 0 || c >= 400 ? 0 : c / 32 + 1);
}
int16_t GetNibbetY(const GameState& g) {
  const int32_t c = g.HeroY + g.HeroH + 1;
  return static_cast<int16_t>(c <= 0 || c >= 400 ? 0 : c / 32 + 1);
}
int32_t GetMechaX(int32_t x) { return (x + 16) / 32 + 1; }
int32_t GetMechaY(int32_t y) { return (y + 55) / 32 + 1; }
int32_t GetBowlX(int32_t x) { return (x + 16) / 32 + 1; }
int32_t GetBowlY(int32_t y) { return y < -16 ? 0 : (y + 25) / 32 + 1; }
int32_t GetSlugX(int32_t x) { return (x + 16) / 32 + 1; }
int32_t GetSlugY(int32_t y) { return y < -16 ? 0 : (y + 28) / 32 + 1; }

Renderer::Renderer(frmMain& f)
    : picCurScreen(FieldSize, FieldSize), picTemp(FieldSize, FieldSize), PlayField(FieldSize, FieldSize), f_(f),
      g_(f.g) {}

int16_t Renderer::RoomTags() const {
  return g_.CurRoom >= 1 && g_.CurRoom <= RoomCount ? g_.Rooms[g_.CurRoom].Tags : 0;
}

// Darkening uses one checkerboard always placed at (0, 0), so repeating it
// over an area already darkened changes nothing and cells may be painted in
// any order.
void Renderer::ApplyRoomLight(CPictureDC& destination, int32_t x, int32_t y) {
  const CPictureDC* dark = f_.sprites.Dark.get();
  const int16_t tags = RoomTags();
  if (tags & TagLittleLight) {
    BitBlt(destination, 0, 0, x + 32, y + 32, dark, 0, 0, RasterOp::SrcAnd);
  } else if (tags & TagNoLight) {
    BitBlt(destination, 0, 0, x + 32, y + 32, dark, 0, 0, RasterOp::SrcAnd);
    BitBlt(destination, 1, 0, x + 32, y + 32, dark, 0, 0, RasterOp::SrcAnd);
  }
}

void Renderer::DrawTile(int32_t x, int32_t y, int code) {
  if (code > 35 || code < 0) return;  // the Appearing Door has no picture
  if (code == Tile::NibbetStatue) code = Tile::Floor;
  BitBlt(picCurScreen, x, y, 32, 32, g_.BlockPics[static_cast<std::size_t>(code)].get(), 0, 0, RasterOp::SrcCopy);
  ApplyRoomLight(picCurScreen, x, y);
}

void Renderer::DrawCellPicture(int32_t x, int32_t y, CPictureDC& destination, const CPictureDC& source) {
  BitBlt(destination, x, y, 32, 32, &source, 0, 0, RasterOp::SrcCopy);
  ApplyRoomLight(destination, x, y);
}

void Renderer::PaintCell(int x, int y) {
  const int code = g_.RoomMap(x, y, g_.CurRoom);
  const int32_t px = (x - 1) * 32, py = (y - 1) * 32;
  const CPictureDC* switchPicture = f_.sprites.SwitchPics[g_.SwitchState ? 1 : 0].get();
  if (code == Tile::Switch && switchPicture)
    DrawCellPicture(px, py, picCurScreen, *switchPicture);
  else
    DrawTile(px, py, code);
}

void Renderer::CopyBackground() { BitBlt(picTemp, 0, 0, FieldSize, FieldSize, &picCurScreen, 0, 0, RasterOp::SrcCopy); }

void Renderer::RefreshCell(int x, int y) { CopyFromBackground(x * 32 - 32, y * 32 - 32, 32, 32); }

void Renderer::CopyFromBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
  BitBlt(picTemp, x, y, w, h, &picCurScreen, x, y, RasterOp::SrcCopy);
}

void Renderer::DrawMasked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h) {
  BitBlt(picTemp, x, y, w, h, sprite.Mask.get(), 0, 0, RasterOp::SrcAnd);
  BitBlt(picTemp, x, y, w, h, sprite.Picture.get(), 0, 0, RasterOp::SrcPaint);
}

void Renderer::EraseNibbet() {
  const int s = g_.StepSize;
  CopyFromBackground(g_.HeroX - s, g_.HeroY - s, 2 * s + 32, 2 * s + 32);
}

void Renderer::EraseMecha() { CopyFromBackground(g_.Mecha.X, g_.Mecha.Y, g_.Mecha.W, g_.Mecha.H); }

void Renderer::EraseBowl(int actor) {
  const Actor& a = g_.Actors[actor];
  const int b = g_.BowlStep;
  CopyFromBackground(a.X - b, a.Y - b, b + 64, b + 64);
}

void Renderer::EraseSlug(int actor) {
  const Actor& a = g_.Actors[actor];
  const int b = g_.SlugStep;
  CopyFromBackground(a.X - b, a.Y - b, b + 64, b + 64);
}

void Renderer::EraseBomb(int bomb) {
  const PlacedBomb& b = g_.BombList[bomb];
  CopyFromBackground((b.X - 1) * 32, (b.Y - 1) * 32, 32, 32);
}

void Renderer::DrawBomb(int bomb) {
  const PlacedBomb& b = g_.BombList[bomb];
  if (b.Fuse > 5) return;  // no such picture
  DrawMasked(f_.sprites.Bomb[b.Fuse], (b.X - 1) * 32, (b.Y - 1) * 32, 32, 32);
}

void Renderer::DrawBowl(int actor) {
  const Actor& a = g_.Actors[actor];
  if (!a.Alive || a.Frame < 0 || a.Frame > 3) return;
  BitBlt(picTemp, a.X, a.Y, 32, 32, f_.sprites.BowlMask.get(), 0, 0, RasterOp::SrcAnd);
  BitBlt(picTemp, a.X, a.Y, 32, 32, f_.sprites.Bowl[static_cast<std::size_t>(a.Frame)].get(), 0, 0,
         RasterOp::SrcPaint);
}

void Renderer::DrawSlug(int actor) {
  const Actor& a = g_.Actors[actor];
  if (!a.Alive) {
    DrawMasked(f_.sprites.SlugGuts, a.X, a.Y, 32, 32);
    return;
  }
  const int n = a.SlugFrame * a.Dir;  // 1, 2 right; 3, 6 left; 4, 8 up; 5, 10 down
  if (n < 1 || n > 10) return;
  DrawMasked(f_.sprites.Slug[static_cast<std::size_t>(n)], a.X, a.Y, 32, 32);
}

void Renderer::DrawMecha() {
  const Actor& m = g_.Mecha;
  if (m.Alive != VbTrue || m.Room != g_.CurRoom || m.Frame < 0 || m.Frame > 8) return;
  DrawMasked(f_.sprites.Mecha[static_cast<std::size_t>(m.Frame)], m.X, m.Y, m.W, m.H);
}

void Renderer::DrawWalking(int direction) {
  if (g_.HeroVisible != VbTrue || g_.HeroFrame > 3) return;
  DrawMasked(f_.sprites.NibbetWalk[static_cast<std::size_t>(direction)][g_.HeroFrame], g_.HeroX, g_.HeroY, 32, 32);
}

void Renderer::DrawNibbetDown() {
  if (g_.HeroVisible != VbTrue || g_.HeroFrame > 3) return;
  DrawMasked(f_.sprites.NibbetWalk[SpriteBank::Down][g_.HeroFrame], g_.HeroX, g_.HeroY, g_.HeroW, g_.HeroH);
}
void Renderer::DrawNibbetLeft() { DrawWalking(SpriteBank::Left); }
void Renderer::DrawNibbetUp() { DrawWalking(SpriteBank::Up); }
void Renderer::DrawNibbetRight() { DrawWalking(SpriteBank::Right); }
void Renderer::DrawNibbetHurt() {
  if (g_.HeroVisible == VbTrue) DrawMasked(f_.sprites.NibbetHurt, g_.HeroX, g_.HeroY, 32, 32);
}
void Renderer::DrawNibbetDead() {
  if (g_.HeroVisible == VbTrue) DrawMasked(f_.sprites.NibbetDead, g_.HeroX, g_.HeroY, 32, 32);
}
void Renderer::DrawNibbetFly() {
  if (g_.HeroVisible == VbTrue) DrawMasked(f_.sprites.NibbetFly, g_.HeroX, g_.HeroY, 32, 32);
}

void Renderer::DrawNibbet(int pose) {
  switch (pose) {
    case 0: DrawNibbetDown(); break;
    case 1: DrawNibbetLeft(); break;
    case 2: DrawNibbetUp(); break;
    case 3:
    case 4: DrawNibbetRight(); break;
    case 5: DrawNibbetHurt(); break;
    case 6: DrawNibbetDead(); break;
    case 8: DrawNibbetFly(); break;
    default: break;  // 7 and anything else: no picture
  }
}

void Renderer::DrawRoom() {
  // Every erase comes before any drawing, so that an erase square never
  // wipes a sprite drawn in the same frame.
  EraseNibbet();
  EraseMecha();
  for (int i = 1; i <= g_.ActorCount; ++i) {
    const Actor& a = g_.Actors[i];
    if (a.Room != g_.CurRoom) continue;
    if (a.Kind == KindBowlingBall) EraseBowl(i);
    else if (a.Kind == KindSlug) EraseSlug(i);
  }
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g_.BombList[k];
    if (b.Active == 0 || b.Room != g_.CurRoom) continue;
    EraseBomb(k);
    DrawBomb(k);
  }
  for (int i = 1; i <= g_.ActorCount; ++i) {
    const Actor& a = g_.Actors[i];
    if (a.Room != g_.CurRoom) continue;
    if (a.Kind == KindBowlingBall) DrawBowl(i);
    else if (a.Kind == KindSlug) DrawSlug(i);
  }
  if (g_.HeroY + 32 < g_.Mecha.Y + 64) {
    DrawNibbet(g_.HeroPose);
    DrawMecha();
  } else {
    DrawMecha();
    DrawNibbet(g_.HeroPose);
  }
  PresentFrame();
}

void Renderer::RefreshRoom() {
  CopyBackground();
  DrawRoom();
}

void Renderer::PresentFrame() {
  // Only the rows and columns that differ are handed on, so the window
  // repaints what changed and nothing else.
  CPictureDC& shown = PlayField.Picture;
  bool changed = false;
  for (int y = 0; y < FieldSize; ++y) {
    const uint32_t* from = picTemp.Row(y);
    uint32_t* to = shown.Row(y);
    if (std::memcmp(from, to, FieldSize * sizeof(uint32_t)) == 0) continue;
    // Each block of the row that differs.
    for (int bx = 0; bx < FieldSize; bx += PictureBox::Block)
      if (std::memcmp(from + bx, to + bx, PictureBox::Block * sizeof(uint32_t)) != 0)
        PlayField.Mark(bx, y, PictureBox::Block, 1);
    std::memcpy(to, from, FieldSize * sizeof(uint32_t));
    changed = true;
  }
  if (changed) PlayField.Changed();
}

void Renderer::DrawNibbetBlink() {
  if (g_.HeroVisible == VbTrue && g_.HeroPose != 1 && g_.HeroPose != 2)
    BitBlt(picTemp, g_.HeroX + 11, g_.HeroY + 3, 13, 13, f_.sprites.NibbetHurt.Picture.get(), 11, 3,
           RasterOp::SrcCopy);
  f_.panel.Wait(0.2);
}

void Renderer::DrawCircle(int32_t x, int32_t y, int16_t r, int colour) {
  FillCircle(PlayField.Picture, x, y, r, Pixel(QbColor(colour)));
  PlayField.Touch(x - r, y - r, 2 * r + 1, 2 * r + 1);
}

}  // namespace nibbet
