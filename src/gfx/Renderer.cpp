/*
 * Builds the play field from three surfaces: picCurScreen holds the bare room, picTemp the frame
 * with its sprites, and PlayField.Picture what the window shows. Drawing on them is reported to
 * Damaged, which notes stale blocks and areas not yet shown. Compose then redraws the rectangles
 * where a sprite or the background may have changed, and PresentFrame copies over the rows that
 * differ. After the whole background is replaced, CopyBackground has to run before Compose so that
 * the old sprites are forgotten.
 */
#include "gfx/Renderer.h"

#include <algorithm>
#include <cstring>

#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "state/Declarations.h"

namespace nibbet {

// The row is taken near the feet, the column at the middle.
int16_t GetNibbetX(const GameState& g) {
  // Columns count from 1, and 0 stands for a centre outside 1..399. With HeroW 32 and HeroX 288
  // the centre is 304, and 304 / 32 + 1 gives column 10.
  const int32_t c = g.HeroW / 2 + g.HeroX;
  return static_cast<int16_t>(c <= 0 || c >= 400 ? 0 : c / 32 + 1);
}
int16_t GetNibbetY(const GameState& g) {
  const int32_t c = g.HeroY + g.HeroH + 1;
  return static_cast<int16_t>(c <= 0 || c >= 400 ? 0 : c / 32 + 1);
}
// There is no cut at the left edge here: division rounds toward zero, so each x from -47 to 15
// gives column 1.
int32_t GetMechaX(int32_t x) { return (x + 16) / 32 + 1; }
// The row is taken 55 pixels below the top: y = 8 gives 63 / 32 + 1 = 2, and y = 9 gives 3.
int32_t GetMechaY(int32_t y) { return (y + 55) / 32 + 1; }
int32_t GetBowlX(int32_t x) { return (x + 16) / 32 + 1; }
// The test is needed because -20 + 25 = 5 would still come out as row 1 though the ball is above
// the field.
int32_t GetBowlY(int32_t y) { return y < -16 ? 0 : (y + 25) / 32 + 1; }
int32_t GetSlugX(int32_t x) { return (x + 16) / 32 + 1; }
int32_t GetSlugY(int32_t y) { return y < -16 ? 0 : (y + 28) / 32 + 1; }

Renderer::Renderer(GameState& g, const SpriteBank& sprites, StatusPanel& panel)
    : picCurScreen(FieldSize, FieldSize),
      picTemp(FieldSize, FieldSize),
      PlayField(FieldSize, FieldSize),
      g_(g),
      sprites_(sprites),
      panel_(panel) {
  picCurScreen.Listener = picTemp.Listener = PlayField.Picture.Listener = this;
}

// The surfaces are members and outlive this body, so they are detached first and cannot report to
// a renderer that is being destroyed.
Renderer::~Renderer() { picCurScreen.Listener = picTemp.Listener = PlayField.Picture.Listener = nullptr; }

// A room number out of range has no tags, which draws it fully lit.
int16_t Renderer::RoomTags() const {
  return g_.CurRoom >= 1 && g_.CurRoom <= RoomCount ? g_.Rooms[g_.CurRoom].Tags : 0;
}

// Darkening uses one checkerboard always placed at (0, 0), so repeating it
// over an area already darkened changes nothing and cells may be painted in
// any order.
void Renderer::ApplyRoomLight(CPictureDC& destination, int32_t x, int32_t y) {
  const CPictureDC* dark = sprites_.Dark.get();
  const int16_t tags = RoomTags();
  // Little light wins if a room carries both tags. The blit starts at (0, 0) and reaches to the
  // far corner of the cell, which keeps the pattern aligned from cell to cell.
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

// Cells count from 1, so cell (3, 2) is painted at (64, 32). Only the background changes here; the
// frame follows at the next Compose, through the blocks marked stale. A switch without its own
// picture falls back to the ordinary tile.
void Renderer::PaintCell(int x, int y) {
  const int code = g_.RoomMap(x, y, g_.CurRoom);
  const int32_t px = (x - 1) * 32, py = (y - 1) * 32;
  const CPictureDC* switchPicture = sprites_.SwitchPics[g_.SwitchState ? 1 : 0].get();
  if (code == Tile::Switch && switchPicture)
    DrawCellPicture(px, py, picCurScreen, *switchPicture);
  else
    DrawTile(px, py, code);
}

void Renderer::CopyBackground() {
  // This copy is itself reported to Damaged, which marks the whole field stale, so the marks can
  // only be cleared after it.
  BitBlt(picTemp, 0, 0, FieldSize, FieldSize, &picCurScreen, 0, 0, RasterOp::SrcCopy);
  // The frame is the background now, nothing else.
  stale_.fill(0);
  // Makes Compose forget the sprites it drew earlier. Otherwise a sprite that has not moved would
  // compare equal and stay missing from the fresh frame.
  bare_ = true;
}

void Renderer::RefreshCell(int x, int y) { CopyFromBackground(x * 32 - 32, y * 32 - 32, 32, 32); }

void Renderer::CopyFromBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
  BitBlt(picTemp, x, y, w, h, &picCurScreen, x, y, RasterOp::SrcCopy);
}

// ---- what is drawn where ----------------------------------------------------

Renderer::Sprite Renderer::Masked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h) const {
  return {sprite.Mask.get(), sprite.Picture.get(), x, y, w, h};
}

Renderer::Sprite Renderer::BombSprite(int bomb) const {
  const PlacedBomb& b = g_.BombList[bomb];
  // The cell's rectangle is set even when no picture follows, because Compose treats it as an area
  // restored from the background.
  Sprite sprite{nullptr, nullptr, (b.X - 1) * 32, (b.Y - 1) * 32, 32, 32, true};
  if (b.Fuse <= 5) {  // else there is no such picture
    sprite.Mask = sprites_.Bomb[b.Fuse].Mask.get();
    sprite.Picture = sprites_.Bomb[b.Fuse].Picture.get();
  }
  return sprite;
}

Renderer::Sprite Renderer::BowlSprite(int actor) const {
  const Actor& a = g_.Actors[actor];
  // An empty sprite is the way to say "not drawn": Redraw compares it with the last one and has
  // the old place redrawn.
  if (!a.Alive || a.Frame < 0 || a.Frame > 3) return {};
  return {sprites_.BowlMask.get(), sprites_.Bowl[static_cast<std::size_t>(a.Frame)].get(), a.X, a.Y, 32, 32};
}

Renderer::Sprite Renderer::SlugSprite(int actor) const {
  const Actor& a = g_.Actors[actor];
  // Unlike a bowling ball, a dead slug still has a picture.
  if (!a.Alive) return Masked(sprites_.SlugGuts, a.X, a.Y, 32, 32);
  // Frame 2 with Dir 4, for example, selects picture 8.
  const int n = a.SlugFrame * a.Dir;  // 1, 2 right; 3, 6 left; 4, 8 up; 5, 10 down
  if (n < 1 || n > 10) return {};
  return Masked(sprites_.Slug[static_cast<std::size_t>(n)], a.X, a.Y, 32, 32);
}

Renderer::Sprite Renderer::MechaSprite() const {
  const Actor& m = g_.Mecha;
  // Alive is compared with VbTrue itself, so another nonzero value counts as not alive.
  if (m.Alive != VbTrue || m.Room != g_.CurRoom || m.Frame < 0 || m.Frame > 8) return {};
  return Masked(sprites_.Mecha[static_cast<std::size_t>(m.Frame)], m.X, m.Y, m.W, m.H);
}

Renderer::Sprite Renderer::NibbetSprite(int pose) const {
  if (g_.HeroVisible != VbTrue) return {};
  auto walking = [&](int direction, int32_t w, int32_t h) -> Sprite {
    if (g_.HeroFrame > 3) return {};
    return Masked(sprites_.NibbetWalk[static_cast<std::size_t>(direction)][g_.HeroFrame], g_.HeroX, g_.HeroY, w, h);
  };
  switch (pose) {
    // This pose alone takes its size from HeroW and HeroH; the others are fixed at 32 by 32.
    case 0: return walking(SpriteBank::Down, g_.HeroW, g_.HeroH);
    case 1: return walking(SpriteBank::Left, 32, 32);
    case 2: return walking(SpriteBank::Up, 32, 32);
    case 3:
    case 4: return walking(SpriteBank::Right, 32, 32);
    case 5: return Masked(sprites_.NibbetHurt, g_.HeroX, g_.HeroY, 32, 32);
    case 6: return Masked(sprites_.NibbetDead, g_.HeroX, g_.HeroY, 32, 32);
    case 8: return Masked(sprites_.NibbetFly, g_.HeroX, g_.HeroY, 32, 32);
    default: return {};  // 7 and anything else: no picture
  }
}

void Renderer::Draw(const Sprite& sprite) {
  if (!sprite.Picture) return;
  if (!sprite.Mask) {  // no mask: the picture's pixels are ORed in alone
    BitBlt(picTemp, sprite.X, sprite.Y, sprite.W, sprite.H, sprite.Picture, 0, 0, RasterOp::SrcPaint);
    return;
  }
  MaskedBlt(picTemp, sprite.X, sprite.Y, sprite.W, sprite.H, *sprite.Mask, *sprite.Picture, 0, 0);
}

void Renderer::Draw(const Sprite& sprite, const PixelRect& clip) {
  const PixelRect part = sprite.Rect().Intersected(clip);
  if (part.Empty() || !sprite.Picture) return;
  // The source moves along with the clipped edge: a sprite at X = 40 clipped to start at 48 is
  // read from its column 8.
  const int sx = part.X - sprite.X, sy = part.Y - sprite.Y;
  if (!sprite.Mask) {
    BitBlt(picTemp, part.X, part.Y, part.W, part.H, sprite.Picture, sx, sy, RasterOp::SrcPaint);
    return;
  }
  MaskedBlt(picTemp, part.X, part.Y, part.W, part.H, *sprite.Mask, *sprite.Picture, sx, sy);
}

void Renderer::DrawMasked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h) {
  Draw(Masked(sprite, x, y, w, h));
}

void Renderer::EraseNibbet() {
  const int s = g_.StepSize;
  // The margin is one step on each side: with a step of 4 the square starts 4 pixels before the
  // hero and is 40 wide. Compose builds the same square in erase_, so the two have to agree.
  CopyFromBackground(g_.HeroX - s, g_.HeroY - s, 2 * s + 32, 2 * s + 32);
}

void Renderer::EraseMecha() { CopyFromBackground(g_.Mecha.X, g_.Mecha.Y, g_.Mecha.W, g_.Mecha.H); }

void Renderer::EraseBowl(int actor) {
  const Actor& a = g_.Actors[actor];
  const int b = g_.BowlStep;
  // Reaches from one step before the actor to 64 pixels past its origin, thus 32 pixels beyond a
  // 32-pixel sprite on the right and below. Compose repeats this size too.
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

void Renderer::DrawBomb(int bomb) { Draw(BombSprite(bomb)); }
void Renderer::DrawBowl(int actor) { Draw(BowlSprite(actor)); }
void Renderer::DrawSlug(int actor) { Draw(SlugSprite(actor)); }
void Renderer::DrawMecha() { Draw(MechaSprite()); }
void Renderer::DrawNibbetDown() { Draw(NibbetSprite(0)); }
void Renderer::DrawNibbetLeft() { Draw(NibbetSprite(1)); }
void Renderer::DrawNibbetUp() { Draw(NibbetSprite(2)); }
void Renderer::DrawNibbetRight() { Draw(NibbetSprite(4)); }
void Renderer::DrawNibbetHurt() { Draw(NibbetSprite(5)); }
void Renderer::DrawNibbetDead() { Draw(NibbetSprite(6)); }
void Renderer::DrawNibbetFly() { Draw(NibbetSprite(8)); }
void Renderer::DrawNibbet(int pose) { Draw(NibbetSprite(pose)); }

// ---- composing a frame --------------------------------------------------------

void Renderer::DrawRoom() {
  // Draws only what changed since the last frame; RefreshRoom is the way to start again from the
  // bare background.
  Compose();
  PresentFrame();
}

void Renderer::RefreshRoom() {
  CopyBackground();
  DrawRoom();
}

// A whole frame erases the squares around the hero, the boss and the
// actors, then erases and draws each bomb, then draws the actors, then the
// hero and the boss by depth. Where nothing changed that gives what is
// there already, so only the rectangles that may have changed are drawn:
// where a sprite was and is now when its picture or place changed, and the
// stale blocks.
void Renderer::Compose() {
  FrameStats::Scope drawing(Stats, FrameStats::Draw);
  // While this is set, Damaged ignores drawing into picTemp. Without it each composed area would
  // be marked stale and redrawn in the next frame, again and again.
  composing_ = true;
  dirty_.Clear();
  erase_.clear();
  bombsHere_.clear();
  actorsHere_.clear();
  if (bare_) {
    // Nothing is drawn on the bare background.
    hero_ = boss_ = {};
    std::fill(actors_.begin(), actors_.end(), Sprite{});
    bombs_.fill({});
    bare_ = false;
  }
  const int s = g_.StepSize;
  erase_.push_back({g_.HeroX - s, g_.HeroY - s, 2 * s + 32, 2 * s + 32});
  erase_.push_back({g_.Mecha.X, g_.Mecha.Y, g_.Mecha.W, g_.Mecha.H});
  const int actorCount = std::max<int>(0, g_.ActorCount);
  if (actors_.size() < static_cast<std::size_t>(actorCount) + 1) actors_.resize(static_cast<std::size_t>(actorCount) + 1);
  // Actors count from 1. The list does not shrink, so entries past the present count get an empty
  // sprite here and their old places are redrawn.
  for (std::size_t i = 1; i < actors_.size(); ++i) {
    const int n = static_cast<int>(i);
    Sprite now;
    if (n <= actorCount && g_.Actors[n].Room == g_.CurRoom) {
      const Actor& a = g_.Actors[n];
      if (a.Kind == KindBowlingBall || a.Kind == KindSlug) {
        const int b = a.Kind == KindBowlingBall ? g_.BowlStep : g_.SlugStep;
        erase_.push_back({a.X - b, a.Y - b, b + 64, b + 64});
        actorsHere_.push_back(n);
        now = a.Kind == KindBowlingBall ? BowlSprite(n) : SlugSprite(n);
      }
    }
    Redraw(actors_[i], now);
  }
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g_.BombList[k];
    Sprite now;
    if (b.Active != 0 && b.Room == g_.CurRoom) {
      bombsHere_.push_back(k);
      now = BombSprite(k);
    }
    Redraw(bombs_[static_cast<std::size_t>(k)], now);
  }
  Redraw(hero_, NibbetSprite(g_.HeroPose));
  Redraw(boss_, MechaSprite());
  // Neighbouring stale blocks in a row are joined: blocks 3, 4 and 5 become one rectangle three
  // blocks wide.
  for (int by = 0; by < StaleAcross; ++by)
    for (int bx = 0; bx < StaleAcross;) {
      if (!stale_[by * StaleAcross + bx]) {
        ++bx;
        continue;
      }
      const int start = bx;
      while (bx < StaleAcross && stale_[by * StaleAcross + bx]) ++bx;
      dirty_.Add({start * StaleBlock, by * StaleBlock, (bx - start) * StaleBlock, StaleBlock});
    }
  // Cleared before composing, since the loop over dirty_ below sets marks meant for the next
  // frame.
  stale_.fill(0);

  // The blocks wholly inside an erase square or a bomb's cell: most of what
  // is composed, answered without going through the squares.
  erased_.fill(0);
  const auto markErased = [&](const PixelRect& r) {
    const PixelRect part = r.Intersected({0, 0, FieldSize, FieldSize});
    // Rounds inward, so that a block only partly covered is not flagged. If blocks were 16 wide, a
    // square from 10 to 50 would give bx0 = 25 / 16 = 1 and bx1 = 50 / 16 = 3, flagging blocks 1
    // and 2, pixels 16 to 47.
    const int bx0 = (part.X + StaleBlock - 1) / StaleBlock, bx1 = part.Right() / StaleBlock;
    const int by0 = (part.Y + StaleBlock - 1) / StaleBlock, by1 = part.Bottom() / StaleBlock;
    for (int by = by0; by < by1; ++by)
      for (int bx = bx0; bx < bx1; ++bx) erased_[by * StaleAcross + bx] = 1;
  };
  for (const PixelRect& e : erase_) markErased(e);
  for (int k : bombsHere_) markErased(bombs_[static_cast<std::size_t>(k)].Rect());

  const PixelRect field{0, 0, FieldSize, FieldSize};
  for (const PixelRect& r : dirty_) {
    const PixelRect part = r.Intersected(field);
    if (part.Empty()) continue;
    ComposeIn(part);
    // Damaged is silent during composing, so the area to present is noted by hand.
    unshown_.Add(part);
    // What lies outside every erase square keeps what was there before,
    // which may not be what a whole frame would draw: look again next time.
    for (int by = part.Y / StaleBlock; by <= (part.Bottom() - 1) / StaleBlock; ++by)
      for (int bx = part.X / StaleBlock; bx <= (part.Right() - 1) / StaleBlock; ++bx) {
        const int block = by * StaleAcross + bx;
        if (erased_[block]) continue;
        const PixelRect piece = part.Intersected({bx * StaleBlock, by * StaleBlock, StaleBlock, StaleBlock});
        // A piece counts as erased only if a single square or bomb cell holds it whole. One
        // covered by two squares together is marked too, which costs another redraw but loses
        // nothing.
        if (!Erased(piece)) stale_[block] = 1;
      }
  }
  composing_ = false;
}

// A 32-pixel sprite going from X = 40 to 44 yields one rectangle 36 wide, while a jump to 200
// yields two. A new picture in the same place also counts as a change.
void Renderer::Redraw(Sprite& was, const Sprite& now) {
  if (was == now) return;
  const PixelRect before = was.Rect(), after = now.Rect();
  if (before.Intersected(after).Empty()) {
    dirty_.Add(before);
    dirty_.Add(after);
  } else {
    dirty_.Add(before.United(after));  // a step: one rectangle over both
  }
  was = now;
}

bool Renderer::Erased(const PixelRect& r) const {
  for (const PixelRect& e : erase_)
    if (e.Contains(r)) return true;
  for (int k : bombsHere_)
    if (bombs_[static_cast<std::size_t>(k)].Rect().Contains(r)) return true;
  return false;
}

// Restores the background and then draws bombs, actors, hero and boss, all clipped to the part. It
// relies on the lists and block flags that Compose has just filled. Pixels outside every erase
// square and bomb cell are not restored, so the sprites go on top of what was there.
void Renderer::ComposeIn(const PixelRect& part) {
  // The erase squares: one that holds the whole part does for all.
  bool whole = false;
  for (const PixelRect& e : erase_)
    if (e.Contains(part)) {
      whole = true;
      break;
    }
  if (whole) {
    CopyFromBackground(part.X, part.Y, part.W, part.H);
  } else {
    // The squares of neighbours overlap: the blocks they cover wholly are
    // copied once, a run at a time, and only the others square by square.
    for (int by = part.Y / StaleBlock; by <= (part.Bottom() - 1) / StaleBlock; ++by) {
      const PixelRect band = part.Intersected({0, by * StaleBlock, FieldSize, StaleBlock});
      const uint8_t* erased = erased_.data() + by * StaleAcross;
      const int last = (part.Right() - 1) / StaleBlock;
      for (int bx = part.X / StaleBlock; bx <= last;) {
        const int start = bx;
        const uint8_t kind = erased[bx];
        while (bx <= last && erased[bx] == kind) ++bx;
        // The clip to the band matters at the ends, where the first and last block may stick out
        // of the part.
        const PixelRect run =
            band.Intersected({start * StaleBlock, by * StaleBlock, (bx - start) * StaleBlock, StaleBlock});
        if (kind) {
          CopyFromBackground(run.X, run.Y, run.W, run.H);
          continue;
        }
        // These blocks are covered partly or not at all. Overlapping squares may copy a pixel
        // twice, which is harmless as both copies come from the same background.
        for (const PixelRect& e : erase_) {
          const PixelRect piece = run.Intersected(e);
          if (!piece.Empty()) CopyFromBackground(piece.X, piece.Y, piece.W, piece.H);
        }
      }
    }
  }
  for (int k : bombsHere_) {
    const PlacedBomb& b = g_.BombList[k];
    const PixelRect cell = part.Intersected({(b.X - 1) * 32, (b.Y - 1) * 32, 32, 32});
    if (cell.Empty()) continue;
    // Restoring the cell for each bomb means that of two bombs in one cell only the later in the
    // list remains visible.
    CopyFromBackground(cell.X, cell.Y, cell.W, cell.H);
    Draw(BombSprite(k), cell);
  }
  // Drawn in list order, so a higher-numbered actor covers a lower one.
  for (int i : actorsHere_) Draw(g_.Actors[i].Kind == KindBowlingBall ? BowlSprite(i) : SlugSprite(i), part);
  // Whoever's lower edge is further down is drawn last, in front. With HeroY 100 and Mecha.Y 80,
  // 132 < 144 puts the boss in front; on a tie the hero is.
  if (g_.HeroY + 32 < g_.Mecha.Y + 64) {
    Draw(NibbetSprite(g_.HeroPose), part);
    Draw(MechaSprite(), part);
  } else {
    Draw(MechaSprite(), part);
    Draw(NibbetSprite(g_.HeroPose), part);
  }
}

// Rounds outward, the reverse of the erased flags: a block touched by a single pixel has to be
// looked at again. If blocks were 16 wide, a change from 10 to 39 would mark blocks 0 to 2.
void Renderer::MarkStale(const PixelRect& r) {
  const PixelRect part = r.Intersected({0, 0, FieldSize, FieldSize});
  if (part.Empty()) return;
  for (int by = part.Y / StaleBlock; by <= (part.Bottom() - 1) / StaleBlock; ++by)
    std::fill_n(stale_.begin() + by * StaleAcross + part.X / StaleBlock,
                (part.Right() - 1) / StaleBlock - part.X / StaleBlock + 1, 1);
}

void Renderer::Damaged(const CPictureDC& surface, const PixelRect& changed) {
  if (&surface == &picTemp) {
    if (composing_) return;  // Compose notes its rectangles itself
    unshown_.Add(changed);
    MarkStale(changed);
  } else if (&surface == &picCurScreen) {
    // Nothing is noted for presenting yet, because the frame itself is unchanged until Compose
    // copies this background into it.
    MarkStale(changed);
  } else {
    unshown_.Add(changed);  // drawn straight onto the play field: the next present puts the frame back
  }
}

void Renderer::PresentFrame() {
  FrameStats::Scope handing(Stats, FrameStats::HandOver);
  // Each rectangle shrinks to the rows that really differ, so the window
  // repaints what changed and nothing else.
  CPictureDC& shown = PlayField.Picture;
  bool changed = false;
  for (const PixelRect& r : unshown_) {
    const std::size_t rowBytes = static_cast<std::size_t>(r.W) * sizeof(uint32_t);
    // The rows are read at r.X without clipping, so rectangles put into unshown_ have to lie
    // inside the field.
    const auto differs = [&](int y) { return std::memcmp(picTemp.Row(y) + r.X, shown.Row(y) + r.X, rowBytes) != 0; };
    int top = r.Y, bottom = r.Bottom() - 1;
    while (top <= bottom && !differs(top)) ++top;
    // Nothing differs, so there is nothing to hand over. Past this point the row at top is known
    // to differ, which is why the search from below needs no bound.
    if (top > bottom) continue;
    while (!differs(bottom)) --bottom;
    for (int y = top; y <= bottom; ++y) std::memcpy(shown.Row(y) + r.X, picTemp.Row(y) + r.X, rowBytes);
    PlayField.Mark(r.X, top, r.W, bottom - top + 1);
    changed = true;
  }
  unshown_.Clear();
  // Told once after all the marks, so the mirror gets the whole frame in one go.
  if (changed) PlayField.Changed();
}

void Renderer::DrawNibbetBlink() {
  // Copies a 13 by 13 patch from the same spot of the hurt picture, without a mask. Poses 1 and 2,
  // left and up, are left out, but the wait below runs regardless and keeps the timing equal.
  if (g_.HeroVisible == VbTrue && g_.HeroPose != 1 && g_.HeroPose != 2)
    BitBlt(picTemp, g_.HeroX + 11, g_.HeroY + 3, 13, 13, sprites_.NibbetHurt.Picture.get(), 11, 3,
           RasterOp::SrcCopy);
  panel_.Wait(0.2);
}

void Renderer::DrawCircle(int32_t x, int32_t y, int16_t r, int colour) {
  FillCircle(PlayField.Picture, x, y, r, Pixel(QbColor(colour)));
  // The circle bypasses the frame, so the mirror is told here. The square includes the centre
  // pixel: radius 5 needs 11 by 11.
  PlayField.Touch(x - r, y - r, 2 * r + 1, 2 * r + 1);
}

}  // namespace nibbet
