// The laser: where the beam goes and stops, what it hits, how it pushes the
// boss, and how it looks.

#include <gtest/gtest.h>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// The open room with row 5 replaced.
std::vector<std::string> WithRow5(const std::string& row) {
  std::vector<std::string> rows = PlainRoom;
  rows[4] = row;
  return rows;
}

TEST(Laser, WhereTheBeamGoesAndStops) {
  struct Case {
    const char* what;
    std::string row5;
    int16_t pose, savedPose, power;
    bool infinite;
    const char* stop;  // nullptr: no shot
    Cells cells;
    int16_t powerAfter, poseAfter;
  } cases[] = {
      {"right to a wall", "#........#", 4, 0, 10, false, "wall", {{6, 5}, {7, 5}, {8, 5}, {9, 5}}, 9, 4},
      {"right off the edge", "#.........", 4, 0, 10, false, "edge", {{6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}, 9, 4},
      {"a wall next to him", "#....#...#", 4, 0, 10, false, "wall", {}, 9, 4},
      {"fake walls, holes, floors pass", "#....=_,%.", 4, 0, 10, false, "wall", {{6, 5}, {7, 5}, {8, 5}}, 9, 4},
      {"a switching wall stops it", "#.....W..#", 4, 0, 10, false, "wall", {{6, 5}}, 9, 4},
      {"so does Wall C", "#.....3..#", 4, 0, 10, false, "wall", {{6, 5}}, 9, 4},
      {"left", "#........#", 1, 0, 10, false, "wall", {{4, 5}, {3, 5}, {2, 5}}, 9, 1},
      {"up", "#........#", 2, 0, 10, false, "wall", {{5, 4}, {5, 3}, {5, 2}}, 9, 2},
      {"down", "#........#", 0, 0, 10, false, "wall", {{5, 6}, {5, 7}, {5, 8}, {5, 9}}, 9, 0},
      {"the dizzy right pose", "#......#.#", 3, 0, 10, false, "wall", {{6, 5}, {7, 5}}, 9, 3},
      {"hurt: the pose before", "#........#", 5, 1, 10, false, "wall", {{4, 5}, {3, 5}, {2, 5}}, 9, 1},
      {"no direction: paid for", "#........#", 7, 0, 10, false, "nodir", {}, 9, 7},
      {"infinite power", "#........#", 4, 0, 10, true, "wall", {{6, 5}, {7, 5}, {8, 5}, {9, 5}}, 10, 4},
      {"no power", "#........#", 4, 0, 0, false, nullptr, {}, 0, 4},
      {"no power, hurt", "#........#", 5, 2, 0, true, nullptr, {}, 0, 2},
  };
  for (const Case& c : cases) {
    WatchedPlay f(RoomSource(1, WithRow5(c.row5)));
    f.Game->clock.SetEnabled(false);
    f.PutHero(5, 5);
    f.State.HeroPose = c.pose;
    f.State.SavedPose = c.savedPose;
    f.State.Power = c.power;
    f.Game->vars.InfinitePower = c.infinite ? VbTrue : 0;
    f.Platform.ClearLog();
    const int64_t start = f.Platform.Now();
    f.Tap(Vk::Pad1);
    const int64_t took = f.Platform.Now() - start;
    EXPECT_EQ(f.State.Power, c.powerAfter) << c.what;
    EXPECT_EQ(f.State.HeroPose, c.poseAfter) << c.what;
    if (!c.stop) {
      EXPECT_TRUE(f.Shots.empty()) << c.what;
      EXPECT_TRUE(f.Sounds().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(f.Shots.size(), 1u) << c.what;
    const LaserShot& shot = f.Shots[0];
    EXPECT_EQ(shot.Stop, c.stop) << c.what;
    EXPECT_EQ(shot.Cells, c.cells) << c.what;
    EXPECT_EQ(std::make_pair(shot.FromColumn, shot.FromRow), std::make_pair(5, 5)) << c.what;
    EXPECT_EQ(shot.Pose, c.poseAfter) << c.what;
    EXPECT_EQ(f.Sounds(), std::vector<int>{11}) << c.what;
    // A pause after each cell the beam grew over.
    const int64_t before = f.Platform.Now();
    f.Game->panel.Wait(0.1);
    EXPECT_EQ(took, static_cast<int64_t>(c.cells.size()) * (f.Platform.Now() - before)) << c.what;
  }
}

TEST(Laser, KillsTheFirstLiveEnemyInEachCell) {
  WatchedPlay f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  f.PutHero(5, 5);
  f.State.HeroPose = 4;
  f.AddActor(KindSlug, 6, 5);                 // 1: dies
  f.AddActor(KindSlug, 7, 5, 1, false);       // 2: remains, skipped
  f.AddActor(KindBowlingBall, 7, 5);          // 3: the first live one here dies
  f.AddActor(KindSlug, 7, 5);                 // 4: lives
  f.AddActor(KindSlug, 8, 5, 2);              // 5: another room's
  f.AddActor(KindBowlingBall, 3, 5);          // 6: behind the hero
  f.Tap(Vk::Pad1);
  std::vector<int16_t> alive;
  for (int i = 1; i <= 6; ++i) alive.push_back(f.State.Actors[i].Alive);
  EXPECT_EQ(alive, (std::vector<int16_t>{0, 0, 0, VbTrue, VbTrue, VbTrue}));
  EXPECT_EQ(f.State.EnemiesKilled, 2);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{11, 8, 0}));  // the slug's death, the ball's explosion
  EXPECT_EQ(f.Shots.at(0).Stop, "wall");
}

TEST(Laser, SetsOffBombsOnItsWayAndEndsAtACherryBomb) {
  WatchedPlay f(RoomSource(1, WithRow5("#.......b#")));
  f.Game->clock.SetEnabled(false);
  f.PutHero(3, 5);
  f.State.HeroPose = 4;
  f.PutBomb(2, 6, 5, 1, 3);
  f.PutBomb(4, 6, 5, 1, 3);  // the second on the same cell: not set off by the beam nor the blast
  f.PutBomb(5, 7, 5, 2, 3);  // another room's
  f.Tap(Vk::Pad1);
  ASSERT_EQ(f.Shots.size(), 1u);
  EXPECT_EQ(f.Shots[0].Stop, "cherry");
  EXPECT_EQ(f.Shots[0].Cells, (Cells{{4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}));
  EXPECT_EQ(f.Blasts, (std::vector<WatchedPlay::Blast>{{6, 5, 1, true}, {9, 5, 1, true}}));
  EXPECT_EQ(f.State.BombList[2].Active, 0);
  EXPECT_EQ(f.State.BombList[4].Active, VbTrue);
  EXPECT_EQ(f.State.BombList[5].Active, VbTrue);
  EXPECT_EQ(f.Tile(9, 5), Tile::Floor);  // the lit cherry bomb burnt out
  EXPECT_EQ(f.State.Life, 10);
}

TEST(Laser, PushesTheBossWhenItCrossesItsBottomRow) {
  // The boss covers (7, 4), (8, 4) above and (7, 5), (8, 5) below.
  struct Case {
    int c, r;
    int16_t pose;
    const char* stop;
    int dx, dy;
  } cases[] = {
      {2, 5, 4, "boss", 32, 0},   // along the bottom row from the left
      {2, 4, 4, "wall", 0, 0},    // along the top row: no touch
      {8, 8, 2, "boss", 0, -32},  // up into its right column
      {7, 2, 0, "boss", 0, 32},   // down through its top row into the bottom one
  };
  for (const Case& c : cases) {
    WatchedPlay f(RoomSource(1, PlainRoom));
    f.Game->clock.SetEnabled(false);
    f.PutMecha(192, 96);
    ASSERT_EQ(GetMechaX(192), 7);
    ASSERT_EQ(GetMechaY(96), 5);
    f.PutHero(c.c, c.r);
    f.State.HeroPose = c.pose;
    f.Platform.ClearLog();
    f.Tap(Vk::Pad1);
    ASSERT_EQ(f.Shots.size(), 1u);
    EXPECT_EQ(f.Shots[0].Stop, c.stop) << c.c << " " << c.r;
    EXPECT_EQ(f.State.Mecha.X, 192 + c.dx) << c.c << " " << c.r;
    EXPECT_EQ(f.State.Mecha.Y, 96 + c.dy) << c.c << " " << c.r;
    EXPECT_EQ(f.Sounds(), (*c.stop == 'b' ? std::vector<int>{11, 8} : std::vector<int>{11})) << c.c << " " << c.r;
  }
}

TEST(PushMecha, OneCellAwayAndTowardsLargerCoordinatesOnATie) {
  // The boss stands with its left column 5 and bottom row 6.
  struct Case {
    int c, r, dx, dy;
  } cases[] = {
      {2, 6, 32, 0},  {9, 6, -32, 0},  {5, 9, 0, -32}, {5, 2, 0, 32},  {2, 3, 32, 32},
      {8, 9, -32, -32}, {5, 6, 32, 32}, {6, 8, 0, -32}, {3, 5, 32, 0},
  };
  for (const Case& c : cases) {
    Actor m;
    m.X = 128;
    m.Y = 127;
    PushMecha(m, c.c, c.r);
    EXPECT_EQ(m.X, 128 + c.dx) << c.c << " " << c.r;
    EXPECT_EQ(m.Y, 127 + c.dy) << c.c << " " << c.r;
  }
}

TEST(Laser, TheBeamGrowsOnTheFieldAndIsErasedAfterwards) {
  WatchedPlay f(RoomSource(1, PlainRoom));
  f.Game->clock.SetEnabled(false);
  f.PutHero(3, 5);
  f.State.HeroPose = 4;
  f.Game->renderer.RefreshRoom();
  PictureBox& field = f.Game->renderer.PlayField;
  std::vector<Image> frames;
  field.OnChanged = [&] { frames.push_back(field.Picture.ToImage()); };
  f.Tap(Vk::Pad1);
  const uint32_t red = Pixel(QbColor(12));
  const int y = f.State.HeroY + 8;  // both lines lie on this row
  auto redUpTo = [&](const Image& frame) {
    int x = f.State.HeroX + 15;
    while (x < FieldSize && frame.At(x, y) == red) ++x;
    return x - 1;
  };
  // The start segment to the edge of the hero's cell, then one cell at a time.
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(redUpTo(frames[0]), 96);
  EXPECT_EQ(redUpTo(frames[1]), 128);
  EXPECT_EQ(redUpTo(frames[2]), 160);
  EXPECT_NE(field.Picture.At(150, y), red);  // gone with the last frame
  EXPECT_EQ(field.Picture.At(150, y), f.Game->renderer.picCurScreen.At(150, y));
}

TEST(Laser, UpwardsTheBeamLeavesFromBehindTheHead) {
  WatchedPlay f(RoomSource(1, PlainRoom));
  f.Game->clock.SetEnabled(false);
  f.PutHero(5, 5);
  f.State.HeroPose = 2;
  PictureBox& field = f.Game->renderer.PlayField;
  std::vector<Image> frames;
  field.OnChanged = [&] { frames.push_back(field.Picture.ToImage()); };
  f.Tap(Vk::Pad1);
  ASSERT_FALSE(frames.empty());
  // The first frame: the hero facing up over the start segment.
  const int x = f.State.HeroX + 18;
  const uint32_t red = Pixel(QbColor(12));
  const CPictureDC& up = *f.Game->sprites.NibbetWalk[SpriteBank::Up][0].Picture;
  const CPictureDC& mask = *f.Game->sprites.NibbetWalk[SpriteBank::Up][0].Mask;
  int covered = 0;
  for (int y = f.State.HeroY + 2; y <= f.State.HeroY + 16; ++y) {
    const bool opaque = mask.At(18, y - f.State.HeroY) == PixelBlack;
    const uint32_t pixel = frames[0].At(x, y);
    if (opaque) {
      ++covered;
      EXPECT_EQ(pixel, up.At(18, y - f.State.HeroY)) << y;
    } else {
      EXPECT_EQ(pixel, red) << y;
    }
  }
  EXPECT_GT(covered, 0);
}

TEST(Laser, AShotEndsWhenABlastOnItsWayRestartsTheGame) {
  // The bomb next to the hero kills him at life 2; the restarted game has a
  // slug on the beam's old way, which must live.
  WatchedPlay f(RoomSource(1, WithRow5("#@...S...#")));
  f.Game->clock.SetEnabled(false);
  ASSERT_EQ(f.Cell(), std::make_pair(2, 5));
  f.State.HeroPose = 4;
  f.State.Life = 2;
  f.PutBomb(0, 3, 5);
  f.Tap(Vk::Pad1);
  ASSERT_EQ(f.Shots.size(), 1u);
  EXPECT_EQ(f.Shots[0].Stop, "game");
  EXPECT_EQ(f.Shots[0].Cells, (Cells{{3, 5}}));
  EXPECT_EQ(f.State.Life, 10);  // the tower restarted
  EXPECT_EQ(f.State.Actors[1].Alive, VbTrue);
  EXPECT_EQ(f.State.EnemiesKilled, 0);
  EXPECT_EQ(f.Blasts.size(), 1u);
}

}  // namespace
}  // namespace nibbet::test
