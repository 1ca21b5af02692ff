/*
 * Checks, pixel by pixel, what the room, the moving figures and the room-change effects leave on
 * the screen. The bare room is painted cell by cell into picCurScreen, the figures are composed
 * over it in picTemp, and RefreshRoom or PresentFrame brings the result to PlayField, so a test
 * has to look at the surface of the step it checks. Flat colours let one pixel tell which layer is
 * on top. Effects wait on the platform's clock, so their frame counts are worked out from the time
 * that went by.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlaySupport.h"
#include "TestSupport.h"
#include "gfx/Assets.h"
#include "gfx/Renderer.h"

namespace nibbet::test {
namespace {

// A surface of one colour.
std::unique_ptr<CPictureDC> Solid(int w, int h, uint32_t pixel) {
  Image img;
  img.Width = w;
  img.Height = h;
  // The cast comes before the multiplication, so the product is computed as size_t and not as int.
  img.Pixels.assign(static_cast<std::size_t>(w) * h, pixel);
  auto s = std::make_unique<CPictureDC>();
  s->SethBitmap(img);
  return s;
}

// A sprite: a filled square of one colour, inset by one pixel, transparent around it.
MaskedSprite Square(int w, int h, uint32_t pixel) {
  // White in the mask means see-through and black means solid. Both surfaces start see-through,
  // then the inner pixels are made solid in both together. A 33 x 33 square is solid from 1 to 31
  // each way, so a test that looks at the outermost ring sees the background.
  MaskedSprite s;
  s.Picture = Solid(w, h, PixelBlack);
  s.Mask = Solid(w, h, PixelWhite);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      s.Picture->At(x, y) = pixel;
      s.Mask->At(x, y) = PixelBlack;
    }
  return s;
}

// Tile pictures other than the floor are TileColour plus their code, so a wrong tile shows as a
// wrong shade. Code 0 gives TileColour itself, the colour the tests expect of cells they have not
// set.
constexpr uint32_t TileColour = 0xFF336699;
constexpr uint32_t FloorColour = 0xFF808080;
constexpr uint32_t HeroColour = 0xFF00FF00;
constexpr uint32_t BossColour = 0xFFFF0000;

// R and S are bound before the constructor body runs, so GameFixture must have made Game by then,
// and Start must not put another in its place. The pictures are swapped only after Start, because
// Start loads the real ones and would replace the flat colours.
struct RenderFixture : GameFixture {
  Renderer& R = Game->renderer;
  SpriteBank& S = Game->sprites;
  RenderFixture() {
    Start();
    Game->clock.SetEnabled(false);  // these tests time the effects alone
    for (int code = 0; code < Tile::PictureCount; ++code)
      State.BlockPics[code] = Solid(32, 32, code == Tile::Floor ? FloorColour : TileColour + code);
    for (auto& direction : S.NibbetWalk)
      for (auto& frame : direction) frame = Square(33, 33, HeroColour);
    S.NibbetHurt = Square(33, 33, HeroColour);
    S.NibbetDead = Square(31, 33, HeroColour);
    S.NibbetFly = Square(32, 33, HeroColour);
    for (auto& m : S.Mecha) m = Square(64, 64, BossColour);
    S.SwitchPics[0] = Solid(32, 32, 0xFF111111);
    S.SwitchPics[1] = Solid(32, 32, 0xFF222222);
    State.CurRoom = 1;
    State.StepSize = 10;
  }
  // Cells count from 1: cell (x, y) begins at pixel ((x - 1) * 32, (y - 1) * 32), and ten by ten
  // of them fill 320 x 320. This reaches picCurScreen only; PlayField shows none of it until the
  // frame is refreshed.
  void PaintRoom() {
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) R.PaintCell(x, y);
  }
};

// With both light tags set the little light wins, and an unrelated tag changes nothing. Each case
// gets a fresh fixture, so no darkness is left over from the case before.
TEST(RoomLight, DarkRoomsUseTheCheckerboard) {
  struct Case {
    int16_t tags;
    const char* what;
  } cases[] = {{0, "lit"}, {TagLittleLight, "little"}, {TagNoLight, "none"},
               {TagLittleLight | TagNoLight, "little"}, {TagLittleLight | TagMecha, "little"}};
  for (const Case& c : cases) {
    RenderFixture f;
    f.State.Rooms[1].Tags = c.tags;
    f.State.RoomMap(4, 4, 1) = Tile::Switch;
    f.PaintRoom();
    const std::string what = c.what;
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint32_t p = f.R.picCurScreen.At(x, y);
        // Cell 4 covers pixels (4 - 1) * 32 = 96 to 127. A switch takes its picture from
        // SwitchPics, not from its BlockPics entry, hence the separate colour.
        const bool inSwitch = x >= 96 && x < 128 && y >= 96 && y < 128;
        const uint32_t lit = inSwitch ? 0xFF111111 : TileColour;
        uint32_t expected = lit;
        // Pixels with an even x + y go black: (0, 0) is dark, (1, 0) stays lit.
        if (what == "little") expected = (x + y) % 2 == 0 ? PixelBlack : lit;
        // This is what two checkerboards give when the second lies one pixel to the right:
        // together they cover everything but the odd rows of column 0. So (0, 1) stays lit while
        // (1, 1) is black.
        if (what == "none") expected = (x == 0 && y % 2 == 1) ? lit : PixelBlack;
        ASSERT_EQ(p, expected) << c.tags << " at " << x << "," << y;
      }
  }
}

TEST(Tiles, StatueLooksLikeFloorAndCodesAbove35AreNotDrawn) {
  RenderFixture f;
  f.R.DrawTile(0, 0, Tile::NibbetStatue);
  EXPECT_EQ(f.R.picCurScreen.At(5, 5), FloorColour);
  // The key goes down first so that the door has something to spoil: had the door been drawn, the
  // pixel would no longer have the key's shade.
  f.R.DrawTile(32, 0, Tile::Key);
  f.R.DrawTile(32, 0, Tile::AppearingDoor);
  EXPECT_EQ(f.R.picCurScreen.At(40, 5), TileColour + Tile::Key);
  // SwitchState picks which of the two switch pictures is painted. Cell (1, 2) covers rows 32 to
  // 63, so (5, 40) lies in it.
  f.State.SwitchState = 1;
  f.State.RoomMap(1, 2, 1) = Tile::Switch;
  f.R.PaintCell(1, 2);
  EXPECT_EQ(f.R.picCurScreen.At(5, 40), 0xFF222222u);
}

TEST(CellFunctions, RowsAtTheFeetColumnsAtTheMiddle) {
  GameState g;
  g.HeroW = g.HeroH = 32;
  struct Hero {
    int32_t y;
    int16_t row;
  } heroes[] = {{-15, 1}, {-33, 0}, {-34, 0}, {-16, 1}, {272, 10}, {288, 11}, {400, 0}};
  // The feet are at HeroY + 32. 272 puts them at 304, in row 10 (288 to 319); 288 puts them at
  // 320, which counts as row 11, just below the room. -33 puts them at -1, above the room, and
  // gives 0, as does 400, which is too far below.
  for (const Hero& h : heroes) {
    g.HeroY = h.y;
    EXPECT_EQ(GetNibbetY(g), h.row) << h.y;
  }
  // The middle is at HeroX + 16: 160 gives 176, in column 6 (160 to 191). For -16 the middle is
  // exactly 0, which still counts as outside on the left.
  g.HeroX = 160;
  EXPECT_EQ(GetNibbetX(g), 6);
  g.HeroX = -16;
  EXPECT_EQ(GetNibbetX(g), 0);
  EXPECT_EQ(GetBowlY(-17), 0);
  EXPECT_EQ(GetBowlY(-16), 1);
  EXPECT_EQ(GetSlugY(-16), 1);
  EXPECT_EQ(GetSlugY(-17), 0);
  EXPECT_EQ(GetMechaX(-40), 1);  // division truncates toward zero
  EXPECT_EQ(GetMechaY(-64), 1);
  EXPECT_EQ(GetBowlX(288), 10);
}

// The figure whose lower edge is further down is drawn last. With the boss at 69 its edge is 69 +
// 64 = 133, below the hero's 100 + 32 = 132, so the boss covers him; at 68 both are 132 and the
// hero stays on top.
TEST(Frame, HeroAndBossByDepth) {
  struct Case {
    int32_t heroY, mechaY;
    uint32_t middle;  // what shows where both overlap
  } cases[] = {{100, 69, BossColour}, {100, 68, HeroColour}, {100, 40, HeroColour}};  // a tie puts the hero on top
  for (const Case& c : cases) {
    RenderFixture f;
    f.PaintRoom();
    f.State.HeroX = 100;
    f.State.HeroY = c.heroY;
    f.State.HeroVisible = VbTrue;
    f.State.HeroPose = 0;
    // The whole record is cleared first, so that nothing but the values set here decides how the
    // boss is drawn.
    f.State.Mecha = {};
    f.State.Mecha.Alive = VbTrue;
    f.State.Mecha.Room = 1;
    f.State.Mecha.X = 90;
    f.State.Mecha.Y = c.mechaY;
    f.State.Mecha.W = f.State.Mecha.H = 64;
    f.R.RefreshRoom();
    EXPECT_EQ(f.R.PlayField.Picture.At(110, c.heroY + 10), c.middle) << c.heroY << " / " << c.mechaY;
  }
}

TEST(Frame, PosesVisibilityAndRoomsDecideWhatIsDrawn) {
  RenderFixture f;
  f.PaintRoom();
  GameState& g = f.State;
  g.HeroX = 64;
  g.HeroY = 48;
  // The probe (70, 60) is 6 pixels right of and 12 below the hero's corner, a place that is solid
  // in each of the fixture's hero pictures, whatever their width.
  for (int pose : {0, 1, 2, 3, 4, 5, 6, 8}) {
    g.HeroPose = static_cast<int16_t>(pose);
    g.HeroVisible = VbTrue;
    f.R.RefreshRoom();
    EXPECT_EQ(f.R.PlayField.Picture.At(70, 60), HeroColour) << pose;
  }
  // HeroVisible is still true here, so it is the pose alone that hides the hero. The next check
  // turns this round: a pose that draws, but a hero who is not visible.
  g.HeroPose = 7;
  f.R.RefreshRoom();
  EXPECT_EQ(f.R.PlayField.Picture.At(70, 60), TileColour);
  g.HeroPose = 0;
  g.HeroVisible = 0;
  f.R.RefreshRoom();
  EXPECT_EQ(f.R.PlayField.Picture.At(70, 60), TileColour);

  // A bomb of another room is neither erased nor drawn; a dead slug shows its guts.
  f.S.Bomb[4] = Square(32, 32, 0xFF0000FF);
  f.S.SlugGuts = Square(32, 33, 0xFFAA5500);
  // The bomb sits in cell (5, 5), pixels 128 to 159 each way, which holds the probe (140, 140).
  // Its last value is the room; changing only that to 1 further down makes the bomb appear.
  g.BombList[3] = {5, 5, 4, 0, Tile::Floor, VbTrue, 2};
  g.ActorCount = 2;
  // Clearing the entry leaves Alive at zero, so this slug and the ball copied from it are both
  // dead. Actors count from 1, so entry 0 stays unused.
  g.Actors[1] = {};
  g.Actors[1].Kind = KindSlug;
  g.Actors[1].Room = 1;
  g.Actors[1].X = 192;
  g.Actors[1].Y = 192;
  g.Actors[2] = g.Actors[1];
  g.Actors[2].Kind = KindBowlingBall;
  g.Actors[2].X = 0;
  g.Actors[2].Y = 0;
  f.R.RefreshRoom();
  EXPECT_EQ(f.R.PlayField.Picture.At(140, 140), TileColour);
  EXPECT_EQ(f.R.PlayField.Picture.At(200, 200), 0xFFAA5500u);
  EXPECT_EQ(f.R.PlayField.Picture.At(10, 10), TileColour);  // dead ball: nothing
  g.BombList[3].Room = 1;
  f.R.RefreshRoom();
  EXPECT_EQ(f.R.PlayField.Picture.At(140, 140), 0xFF0000FFu);
}

// A refresh that changes no pixel must not call OnChanged, and one that does must mark no more
// than it changed. If either slipped, the window would repaint for nothing.
TEST(Frame, PresentingTellsTheWindowWhatChanged) {
  RenderFixture f;
  f.PaintRoom();
  f.R.RefreshRoom();
  int told = 0;
  f.R.PlayField.OnChanged = [&] { ++told; };
  f.R.PlayField.ClearDirty();
  f.R.RefreshRoom();
  EXPECT_EQ(told, 0);  // nothing moved
  // The circle goes straight onto PlayField and not into the composed frame. That is why
  // presenting the frame again wipes it out.
  f.R.DrawCircle(50, 60, 5, 12);
  EXPECT_EQ(f.R.PlayField.Picture.At(50, 60), Pixel(QbColor(12)));
  EXPECT_EQ(told, 1);
  // The marks left by drawing the circle are cleared first, so that what is checked below comes
  // from PresentFrame alone.
  f.R.PlayField.ClearDirty();
  f.R.PresentFrame();  // the circle goes again
  EXPECT_EQ(f.R.PlayField.Picture.At(50, 60), TileColour);
  // Only what the circle (45..55, 55..65) covered is marked.
  const PictureBox& box = f.R.PlayField;
  // The radius of 5 gives 50 - 5 = 45 to 50 + 5 = 55, which is 11 pixels counting both ends. The
  // size is asserted first because the next line reads the first rectangle.
  ASSERT_EQ(box.DirtyRects.Size(), 1);
  EXPECT_EQ(*box.DirtyRects.begin(), (PixelRect{45, 55, 11, 11}));
  EXPECT_EQ(box.Dirty.X, 45);
  EXPECT_EQ(box.Dirty.Y, 55);
  EXPECT_EQ(box.Dirty.W, 11);
  EXPECT_EQ(box.Dirty.H, 11);
}

// The frame as a whole redraw composes it from the state as it stands:
// every erase square first, then each bomb erased and drawn, the enemies,
// and the hero and the boss by depth. The game's frame is left as it was,
// and the renderer does not hear of the look.
Image WholeFrame(frmMain& game) {
  Renderer& r = game.renderer;
  const GameState& g = game.g;
  CPictureDC& frame = r.picTemp;
  DamageListener* const listener = frame.Listener;
  // With the listener detached, the drawing below is not recorded as damage. Otherwise the next
  // real frame would also present the areas touched here, and could hide an update that the game
  // had missed.
  frame.Listener = nullptr;
  const Image before = frame.ToImage();
  const auto here = [&](int i) { return g.Actors[i].Room == g.CurRoom; };
  // The erasing comes before the drawing of enemies, hero and boss, since an erase square done
  // later would cut a hole in a neighbour already drawn.
  r.EraseNibbet();
  r.EraseMecha();
  for (int i = 1; i <= g.ActorCount; ++i) {
    if (here(i) && g.Actors[i].Kind == KindBowlingBall) r.EraseBowl(i);
    if (here(i) && g.Actors[i].Kind == KindSlug) r.EraseSlug(i);
  }
  // Bomb slots run from 0 to 100 inclusive, unlike the actors, which count from 1.
  for (int k = 0; k <= 100; ++k) {
    if (!g.BombList[k].Active || g.BombList[k].Room != g.CurRoom) continue;
    r.EraseBomb(k);
    r.DrawBomb(k);
  }
  for (int i = 1; i <= g.ActorCount; ++i) {
    if (here(i) && g.Actors[i].Kind == KindBowlingBall) r.DrawBowl(i);
    if (here(i) && g.Actors[i].Kind == KindSlug) r.DrawSlug(i);
  }
  // The comparison is strict, so equal lower edges leave the hero on top, the same rule that the
  // depth test checks.
  if (g.HeroY + 32 < g.Mecha.Y + 64) {
    r.DrawNibbet(g.HeroPose);
    r.DrawMecha();
  } else {
    r.DrawMecha();
    r.DrawNibbet(g.HeroPose);
  }
  Image whole = frame.ToImage();
  // The old pixels go back row by row into the same surface, and the listener is attached again
  // only afterwards, so that this copy goes unreported too.
  for (int y = 0; y < frame.Height; ++y)
    std::copy_n(before.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.Width, frame.Width, frame.Row(y));
  frame.Listener = listener;
  return whole;
}

// How many pixels differ, and the first of them.
std::string Differences(const Image& shown, const Image& whole) {
  // The counter is only reached for a pixel that differs, so first is set once, at the first
  // difference. It is an index by rows: at width 320, 650 means (10, 2). Both images must have the
  // same size. No difference gives an empty text, so a failed comparison prints the count and the
  // place.
  int count = 0, first = -1;
  for (std::size_t i = 0; i < shown.Pixels.size(); ++i)
    if (shown.Pixels[i] != whole.Pixels[i] && count++ == 0) first = static_cast<int>(i);
  if (count == 0) return "";
  return std::to_string(count) + " pixels, the first at (" + std::to_string(first % shown.Width) + ", " +
         std::to_string(first / shown.Width) + ")";
}

// Room 1 opens to the right onto room 2, with enemies of both kinds, the
// remains of a slug, and two burning bombs, the hero between them.
const std::vector<std::string> BusyRoom = {
    "##########", "#........#", "#........#", "#........#", "#.........",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

// After each kind of change the window shows exactly what a whole redraw of
// the room shows, step after step.
TEST(FrameRectangles, EachChangeShowsWhatAWholeRedrawShows) {
  // setUp changes the prepared room once, and step then runs before each comparison. Both get the
  // fixture as an argument, because a new one is made for each case.
  struct Case {
    const char* what;
    int steps;
    std::function<void(WatchedPlay&)> setUp;
    std::function<void(WatchedPlay&)> step;
  } cases[] = {
      {"the clock alone", 30, [](WatchedPlay&) {}, [](WatchedPlay& f) { f.Ticks(1); }},
      {"walking", 12, [](WatchedPlay&) {},
       [](WatchedPlay& f) {
         // The time is cut into 50 ms slices and taken in groups of eight: up for the first 200
         // ms, down for the next 200. At 250 ms, 250 / 50 = 5, so the key is Down. The hero thus
         // paces near his place instead of ending at a wall.
         f.Tap(f.Platform.Now() / 50 % 8 < 4 ? Vk::Up : Vk::Down);
         f.Ticks(1);
       }},
      {"running (a bigger step)", 8, [](WatchedPlay&) {},
       [](WatchedPlay& f) {
         f.Press(Vk::Left, 1);
         f.Ticks(1);
         f.Release(Vk::Left);
       }},
      {"a fuse burning down and the blast", 40,
       [](WatchedPlay& f) {
         f.State.BombList[0].Fuse = 1;
         f.State.BombList[0].Tick = 0;
       },
       [](WatchedPlay& f) { f.Ticks(1); }},
      {"an enemy killed", 4, [](WatchedPlay& f) { f.State.Actors[2].Alive = VbFalse; },
       [](WatchedPlay& f) { f.Ticks(1); }},
      {"the boss", 30, [](WatchedPlay& f) { f.PutMecha(160, 32); }, [](WatchedPlay& f) { f.Ticks(1); }},
      {"into the next room", 8, [](WatchedPlay& f) { f.PutHero(8, 5); },
       [](WatchedPlay& f) {
         f.Tap(Vk::Right);
         f.Ticks(1);
       }},
  };
  for (const Case& c : cases) {
    WatchedPlay f(RoomSource(1, BusyRoom, "exitRight 2") + RoomSource(2, PlainRoom));
    // The hero stands among enemies and burning bombs, so he must outlast them for the later steps
    // to mean anything.
    f.Game->vars.InfiniteLife = VbTrue;
    f.AnswerPauses();
    f.PutHero(5, 5);
    f.AddActor(KindBowlingBall, 3, 3);
    f.AddActor(KindSlug, 7, 3);
    f.AddActor(KindBowlingBall, 6, 7);
    f.AddActor(KindSlug, 3, 7);
    f.AddActor(KindSlug, 8, 8, 1, false);
    // This ball belongs to room 2: it must stay out of sight in room 1 and matters once the hero
    // has crossed over.
    f.AddActor(KindBowlingBall, 4, 4, 2);
    f.PutBomb(0, 4, 5, 1, 3);
    f.PutBomb(1, 7, 6, 1, 5);
    // setUp comes after the actors and bombs are placed, because some cases change entries that
    // must already exist. The refresh that follows brings these direct changes of state to the
    // window before the first step.
    c.setUp(f);
    f.Game->renderer.RefreshRoom();
    for (int step = 1; step <= c.steps; ++step) {
      c.step(f);
      // The window is copied before WholeFrame runs, so the comparison uses what the game itself
      // had presented. The assertion ends the test at the first bad step, as later steps would
      // only repeat the damage.
      const Image shown = f.Game->renderer.PlayField.Picture.ToImage();
      ASSERT_EQ(Differences(shown, WholeFrame(*f.Game)), "") << c.what << ", step " << step;
    }
  }
}

TEST(Frame, BlinkShowsClosedEyesExceptFacingLeftOrUp) {
  for (int pose : {0, 1, 2, 4}) {
    RenderFixture f;
    // One pixel of the hurt picture gets its own colour, since that picture is otherwise the same
    // green as the walking ones and a blink could not be told apart.
    f.S.NibbetHurt.Picture->At(12, 4) = 0xFF0000AA;  // the closed eyes
    f.PaintRoom();
    f.State.HeroX = 64;
    f.State.HeroY = 48;
    f.State.HeroPose = static_cast<int16_t>(pose);
    f.State.HeroVisible = VbTrue;
    f.R.CopyBackground();
    const int64_t before = f.Platform.Now();
    f.R.DrawNibbetBlink();
    // The wait is the same for all four poses, so facing left or up skips only the picture and not
    // the pause.
    EXPECT_EQ(f.Platform.Now() - before, 3 * StatusPanel::WaitTickMs);  // Wait 0.2
    const bool blinks = pose != 1 && pose != 2;
    EXPECT_EQ(f.R.picTemp.At(64 + 12, 48 + 4) == 0xFF0000AA, blinks) << pose;
  }
}

// At speed 2 a frame moves 50 pixels, and 320 / 50 leaves 6 whole frames. At 13 no frame fits and
// no time passes, yet the hero must still end up at the left edge with his other coordinate
// unchanged.
TEST(Effects, ScrollFramesFollowTheSpeed) {
  struct Case {
    int speed;
    int frames;
  } cases[] = {{0, 16}, {1, 12}, {2, 6}, {13, 0}};
  for (const Case& c : cases) {
    RenderFixture f;
    f.State.EffectsSpeed = static_cast<uint8_t>(c.speed);
    f.State.HeroX = 288;
    f.State.HeroY = 100;
    f.Game->vars.HeldKey = 39;
    const int64_t before = f.Platform.Now();
    f.Game->effects.SlideFromRightA();
    EXPECT_EQ(f.Platform.Now() - before, c.frames * 2 * StatusPanel::WaitTickMs) << c.speed;
    EXPECT_EQ(f.State.HeroX, 0);
    EXPECT_EQ(f.State.HeroY, 100);
    EXPECT_EQ(f.Game->vars.HeldKey, 39);
  }
}

// With 50 pixels a frame, the first frame from the right shows the new room in columns 270 to 319:
// 300 is new and 250 still old. From the left it fills 0 to 49, so 10 is new and 60 old.
TEST(Effects, TheNewRoomComesInFromTheEdgeCrossed) {
  struct Case {
    void (Effects::*slide)();
    int newX, newY, oldX, oldY;  // a pixel of each room in the first frame
  } cases[] = {
      {&Effects::SlideFromRightA, 300, 100, 250, 100},   // the new room's left edge shows at the right
      {&Effects::SlideFromLeftA, 10, 100, 60, 100},
      {&Effects::SlideFromBottomA, 100, 300, 100, 250},
      {&Effects::SlideFromTopA, 100, 10, 100, 60},
  };
  for (const Case& c : cases) {
    RenderFixture f;
    f.State.EffectsSpeed = 2;  // 50 pixels a frame
    FillRect(f.R.picCurScreen, 0, 0, 320, 320, 0xFF0000AA);  // the new room
    FillRect(f.R.picTemp, 0, 0, 320, 320, 0xFF00AA00);       // the old picture
    f.State.HeroVisible = 0;
    Image first;
    // Only the first change is kept: once first holds pixels, later frames leave it alone. The
    // hero is hidden beforehand so that he cannot cover a probed pixel.
    f.R.PlayField.OnChanged = [&] {
      if (first.Pixels.empty()) first = f.R.PlayField.Picture.ToImage();
    };
    (f.Game->effects.*c.slide)();
    ASSERT_FALSE(first.Pixels.empty());
    EXPECT_EQ(first.At(c.newX, c.newY), 0xFF0000AAu);
    EXPECT_EQ(first.At(c.oldX, c.oldY), 0xFF00AA00u);
  }
}

TEST(Effects, WithoutTheOptionRoomsAppearAtOnce) {
  RenderFixture f;
  f.Game->RunMenu("mSlide");
  f.Game->vars.HeldKey = 40;
  f.State.HeroY = 280;
  f.Game->effects.SlideFromBottomA();
  // -15 puts the feet at 17, in row 1 of the new room; 271 below puts them at 303, in row 10. Here
  // the held key is dropped, while the scrolling version keeps it.
  EXPECT_EQ(f.State.HeroY, -15);
  EXPECT_EQ(f.Game->vars.HeldKey, 0);
  f.Game->effects.SlideFromTopA();
  EXPECT_EQ(f.State.HeroY, 271);
  f.Game->effects.SlideFromLeftA();
  EXPECT_EQ(f.State.HeroX, 288);
  f.Game->effects.SlideClearUp();
  f.Game->effects.SlideClearDown();
  // The clock starts at 0 and has not moved, so none of the five effects above waited.
  EXPECT_EQ(f.Platform.Now(), 0);
}

TEST(Effects, ZoomStepsAndFrameCounts) {
  struct Case {
    int speed, z, Z;
    int clearUp, clearDown, drawDown, drawUp;  // frames
  } cases[] = {{0, 11, 45, 15, 22, 15, 22}, {1, 22, 90, 8, 11, 8, 11}, {2, 34, 135, 5, 8, 5, 8}};
  for (const Case& c : cases) {
    RenderFixture f;
    f.State.EffectsSpeed = static_cast<uint8_t>(c.speed);
    Effects& e = f.Game->effects;
    EXPECT_EQ(e.ZoomStep(), c.z);
    EXPECT_EQ(e.LargeZoomStep(), c.Z);
    // The frame count is the elapsed time divided by the wait of one frame, so ticksPerFrame must
    // match the effect: SlideClearDown waits one tick a frame, the other three wait two.
    auto frames = [&](void (Effects::*effect)(), int ticksPerFrame) {
      const int64_t before = f.Platform.Now();
      (e.*effect)();
      return static_cast<int>((f.Platform.Now() - before) / (ticksPerFrame * StatusPanel::WaitTickMs));
    };
    EXPECT_EQ(frames(&Effects::SlideClearUp, 2), c.clearUp) << c.speed;
    EXPECT_EQ(frames(&Effects::SlideClearDown, 1), c.clearDown) << c.speed;
    EXPECT_EQ(frames(&Effects::SlideDrawDown, 2), c.drawDown) << c.speed;
    EXPECT_EQ(frames(&Effects::SlideDrawUp, 2), c.drawUp) << c.speed;
  }
}

// With no window watching, a zoom draws only its last frame: it ends on the
// picture a watched zoom ends on, after the same time.
TEST(Effects, AZoomNobodyWatchesEndsOnTheSameFrame) {
  using Slide = void (Effects::*)();
  for (Slide slide : {&Effects::SlideClearUp, &Effects::SlideClearDown, &Effects::SlideDrawDown, &Effects::SlideDrawUp}) {
    std::vector<uint32_t> pictures[2];
    int64_t times[2] = {};
    int shown = 0;
    for (int watched = 0; watched < 2; ++watched) {
      RenderFixture f;
      ASSERT_TRUE(f.S.Dark);
      // The codes run from 0 to 6 and change by 3 to the right and by 1 downwards, so neighbouring
      // cells never match: (1, 1) has 4, (2, 1) has 0, (1, 2) has 5.
      for (int y = 1; y <= 10; ++y)
        for (int x = 1; x <= 10; ++x) f.State.RoomMap(x, y, 1) = static_cast<uint8_t>((x * 3 + y) % 7);
      f.PaintRoom();  // a different picture in every cell, so that each frame differs from the last
      f.State.HeroPose = 8;  // flying in: drawn over the frames of a zoom in
      // Only the second run sets OnChanged, and that is all that makes a zoom count as watched.
      if (watched) f.R.PlayField.OnChanged = [&] { ++shown; };
      const int64_t start = f.Platform.Now();
      (f.Game->effects.*slide)();
      times[watched] = f.Platform.Now() - start;
      pictures[watched] = f.R.PlayField.Picture.ToImage().Pixels;
    }
    EXPECT_EQ(times[0], times[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_GT(shown, 4) << "a watched zoom shows every frame";
  }
}

TEST(Effects, ZoomingOutShowsTheRoomShrunkAroundTheCentre) {
  RenderFixture f;
  f.PaintRoom();
  // Clearing blackens the composed frame but not the painted room, which the zoom below still
  // finds.
  f.Game->effects.ClearFrmMain();
  EXPECT_EQ(f.R.picTemp.At(100, 100), PixelBlack);
  f.State.EffectsSpeed = 1;
  f.Game->effects.SlideClearUp();  // the last frame is 166 pixels wide
  // Eight frames shrink the room by 22 pixels each after the first: 320 - 7 * 22 = 166. Centred,
  // that starts at (320 - 166) / 2 = 77 and ends at 77 + 165 = 242, so 76 and 243 are the first
  // black pixels on either side.
  EXPECT_EQ(f.R.PlayField.Picture.At(76, 160), PixelBlack);
  EXPECT_EQ(f.R.PlayField.Picture.At(77, 160), TileColour);
  EXPECT_EQ(f.R.PlayField.Picture.At(242, 160), TileColour);
  EXPECT_EQ(f.R.PlayField.Picture.At(243, 160), PixelBlack);
}

}  // namespace
}  // namespace nibbet::test

namespace nibbet::test {
namespace {

TEST(CustomTiles, PicturesFromThePicsFolderWithFallbacks) {
  GameFixture f;
  std::vector<std::string> asked;
  // This decoder goes by the name alone, so no picture files are needed in PICS, and it notes each
  // request, so that the test can tell what was asked for and how often. It must be in place
  // before Start, which loads the pictures.
  f.Platform.Decoder = [&](const std::string& path) -> std::optional<Image> {
    asked.push_back(path.substr(path.find_last_of('/') + 1));
    const int side = path.ends_with("big.png") ? 40 : path.ends_with("small.bmp") ? 20 : 0;
    if (side == 0) return std::nullopt;  // missing or unreadable
    Image img;
    img.Width = img.Height = side;
    img.Pixels.assign(static_cast<std::size_t>(side) * side, 0xFF102030);
    // The last pixel is white to show how the picture was fitted: in the 40-pixel one it lies at
    // 39 and is cut off, in the 20-pixel one it must still be at (19, 19).
    img.At(side - 1, side - 1) = 0xFFFFFFFF;
    return img;
  };
  std::filesystem::create_directories(f.Folder / "PICS");
  TowerInfo info;
  info.TowerTitle = "Custom";
  info.FileVersion = 3;
  info.NewGraphics[0] = "big.png";
  info.NewGraphics[6] = "small.bmp";
  info.NewGraphics[7] = "missing.gif";
  info.NewGraphics[8] = "../towers/start.nbt";
  info.NewGraphics[9] = "/etc/passwd";
  info.NewGraphics[10] = "big.png";  // the same picture for another tile kind
  const auto bytes = SerializeTower(TileMap{}, info);
  std::ofstream(f.Folder / "towers/start.nbt", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  f.Start();
  const auto& pics = f.State.BlockPics;
  EXPECT_EQ(pics[0]->Width, 32);                 // of a larger picture only the top-left 32 x 32,
  EXPECT_EQ(pics[0]->Height, 32);                // what a cell shows, is kept
  EXPECT_EQ(pics[0]->At(31, 31), 0xFF102030u);
  // Both entries hold the very same picture, not two equal copies.
  EXPECT_EQ(pics[10], pics[0]);
  EXPECT_EQ(pics[6]->Width, 32);                 // a smaller one is padded
  EXPECT_EQ(pics[6]->At(19, 19), 0xFFFFFFFFu);
  EXPECT_EQ(pics[6]->At(25, 25), PixelBlack);    // the rest of its cell is black
  const auto builtin = BuiltinTile(7);
  // The pixels are compared, not the pointers, so it does not matter whether BuiltinTile makes a
  // new picture at each call.
  EXPECT_EQ(pics[7]->ToImage().Pixels, builtin->ToImage().Pixels);  // missing: the built-in tile
  EXPECT_EQ(pics[8]->ToImage().Pixels, BuiltinTile(8)->ToImage().Pixels);
  EXPECT_EQ(pics[9]->ToImage().Pixels, BuiltinTile(9)->ToImage().Pixels);
  // Nothing outside PICS, and each file once.
  EXPECT_EQ(asked, (std::vector<std::string>{"big.png", "small.bmp", "missing.gif"}));
  EXPECT_TRUE(f.Platform.Texts("msgbox").empty());

  // A tower without custom pictures gets the built-in ones back.
  WriteTower(f.Folder / "towers/start.nbt", "Plain");
  f.Game->RunMenu("mnewgame");
  EXPECT_EQ(f.State.BlockPics[0]->Width, 32);
}

TEST(CustomTiles, EveryTileHasABuiltInPicture) {
  for (int code = 0; code < Tile::PictureCount; ++code) {
    const auto tile = BuiltinTile(code);
    EXPECT_TRUE(tile->Attached()) << code;
    EXPECT_EQ(tile->Width, 32) << code;
  }
}

}  // namespace
}  // namespace nibbet::test

namespace nibbet::test {
namespace {

// Both surfaces of a sprite are checked for a picture before their pixels are read.
TEST(SpriteBanks, EveryPictureAndItsDerivedMaskIsThere) {
  GameFixture f;
  f.Start();
  SpriteBank& s = f.Game->sprites;
  std::vector<const MaskedSprite*> sprites = {&s.NibbetDead, &s.NibbetHurt, &s.NibbetFly, &s.SlugGuts};
  for (auto& direction : s.NibbetWalk)
    for (auto& frame : direction) sprites.push_back(&frame);
  // Only the slug frames that exist are listed, because the loop below follows each Picture
  // pointer and frame 7 has none.
  for (int n : {1, 2, 3, 4, 5, 6, 8, 10}) sprites.push_back(&s.Slug[static_cast<std::size_t>(n)]);
  for (auto& m : s.Mecha) sprites.push_back(&m);
  for (auto& b : s.Bomb) sprites.push_back(&b);
  for (const MaskedSprite* sprite : sprites) {
    ASSERT_TRUE(sprite->Picture->Attached() && sprite->Mask->Attached());
    // Where the sprite is black and transparent the mask is white, and only there.
    const CPictureDC& p = *sprite->Picture;
    const CPictureDC& m = *sprite->Mask;
    for (int y = 0; y < p.Height; ++y)
      for (int x = 0; x < p.Width; ++x) {
        if (m.At(x, y) == PixelWhite) {
          ASSERT_EQ(p.At(x, y), PixelBlack);
        }
      }
  }
  EXPECT_TRUE(s.BowlMask->Attached());
  EXPECT_FALSE(s.Slug[7].Picture);  // there is no frame 7
  // A mask's name cannot be had by putting an M before the picture's: the capital L makes the
  // lookup necessary.
  EXPECT_EQ(AssetLibrary::Builtin().MaskOf("Slug4"), "MSLug4");
  EXPECT_EQ(AssetLibrary::Builtin().MaskOf("B12"), "");
}

}  // namespace
}  // namespace nibbet::test
