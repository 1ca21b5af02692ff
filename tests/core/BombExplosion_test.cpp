// The bomb blast: the map around the bomb, the hero, the enemies, the boss,
// the chain of cherry bombs, and a game or a bomb replaced during a blast.

#include <gtest/gtest.h>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

using Blasts = std::vector<WatchedPlay::Blast>;

// A fresh game whose hero stands on (2, 2), out of the way.
struct BlastFixture : WatchedPlay {
  explicit BlastFixture(const std::vector<std::string>& room1,
                        const std::vector<std::string>& room2 = PlainRoom)
      : WatchedPlay(RoomSource(1, room1) + RoomSource(2, room2)) {
    Game->clock.SetEnabled(false);
    PutHero(2, 2);
    Game->renderer.RefreshRoom();
    Platform.ClearLog();
  }
  void Explode(int slot) { Game->explosion.ExplodeBomb(State.BombList[slot]); }
  // How long one pause of a blast lasts on the virtual clock.
  int64_t Pause() {
    const int64_t start = Platform.Now();
    Game->panel.Wait(0.1);
    return Platform.Now() - start;
  }
};

// Cracked walls at (4, 4), (6, 5) and (3, 3) around a bomb at (5, 5).
const std::vector<std::string> CrackedRoom = {
    "##########", "#........#", "#.%......#", "#..%.....#", "#....%...#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

TEST(Blast, BreaksCrackedWallsHitsTheHeroAndKillsEveryEnemyAround) {
  BlastFixture f(CrackedRoom);
  f.PutHero(6, 6);
  f.State.HeroPose = 1;
  f.AddActor(KindSlug, 4, 5);           // 1: dies
  f.AddActor(KindBowlingBall, 6, 4);    // 2: dies
  f.AddActor(KindSlug, 7, 5);           // 3: outside the area
  f.AddActor(KindSlug, 5, 6, 2);        // 4: another room's
  f.PutBomb(0, 5, 5, 1, 0, Tile::FloorB);
  f.PutBomb(1, 4, 6);                   // placed bombs are not set off
  const int64_t start = f.Platform.Now();
  f.Explode(0);
  EXPECT_EQ(f.Tile(4, 4), Tile::Floor);
  EXPECT_EQ(f.Tile(6, 5), Tile::Floor);
  EXPECT_EQ(f.Tile(3, 3), Tile::CrackedWall);  // outside the area
  EXPECT_EQ(f.Tile(5, 5), Tile::FloorB);       // what lay under the bomb
  EXPECT_EQ(f.State.BombList[0].Active, 0);
  EXPECT_EQ(f.State.BombList[1].Active, VbTrue);
  EXPECT_EQ(f.State.Life, 8);
  EXPECT_EQ(f.State.HeroPose, 5);
  EXPECT_EQ(f.State.SavedPose, 1);
  std::vector<int16_t> alive;
  for (int i = 1; i <= 4; ++i) alive.push_back(f.State.Actors[i].Alive);
  EXPECT_EQ(alive, (std::vector<int16_t>{0, 0, VbTrue, VbTrue}));
  EXPECT_EQ(f.State.EnemiesKilled, 2);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{0, 8, 0}));  // no hurt sound
  const int64_t took = f.Platform.Now() - start;
  EXPECT_EQ(took, 3 * f.Pause());
  EXPECT_EQ(f.Blasts, (Blasts{{5, 5, 1, true}}));
  // The background shows the floor where the cracked wall was.
  const CPictureDC& floor = *f.State.BlockPics[Tile::Floor];
  EXPECT_EQ(f.Game->renderer.picCurScreen.At(3 * 32 + 9, 3 * 32 + 9), floor.At(9, 9));
}

TEST(Blast, InAnotherRoomItIsHeardButNotSeenAndNeverHurtsTheHero) {
  BlastFixture f(PlainRoom, CrackedRoom);
  f.PutHero(5, 5);
  f.AddActor(KindSlug, 4, 5, 2);
  f.AddActor(KindSlug, 4, 5, 1);
  f.PutBomb(0, 5, 5, 2);
  const Image before = f.Game->renderer.PlayField.Picture.ToImage();
  const int64_t start = f.Platform.Now();
  f.Explode(0);
  EXPECT_EQ(f.Tile(4, 4, 2), Tile::Floor);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.State.HeroPose, 0);
  EXPECT_EQ(f.State.Actors[1].Alive, 0);
  EXPECT_EQ(f.State.Actors[2].Alive, VbTrue);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{0, 8}));
  EXPECT_EQ(f.Platform.Now(), start);  // no pauses
  EXPECT_EQ(f.Game->renderer.PlayField.Picture.ToImage().Pixels, before.Pixels);
  EXPECT_EQ(f.Blasts, (Blasts{{5, 5, 2, false}}));
}

TEST(Blast, ASwitchInTheAreaIsPressedAndCutsTheAreaShort) {
  // Column by column: (4, 4) before the switch on (4, 5); (4, 6) and the
  // columns after it are not looked at.
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#..%.....#", "#..s.%...#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  BlastFixture f(room);
  f.PutHero(4, 6);
  f.PutBomb(0, 5, 5);
  const int64_t start = f.Platform.Now();
  f.Explode(0);
  EXPECT_EQ(f.State.SwitchState, 1);
  EXPECT_EQ(f.Tile(4, 4), Tile::Floor);
  EXPECT_EQ(f.Tile(6, 5), Tile::CrackedWall);
  EXPECT_EQ(f.State.Life, 10);
  const int64_t took = f.Platform.Now() - start;
  EXPECT_EQ(took, 2 * f.Pause());  // no 10-pixel circle and its pause
}

TEST(Blast, AtLifeTwoTheHeroDiesAndNothingElseHappens) {
  // The slug and the cracked wall come back with the restarted tower; the
  // blast must not reach them there.
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#........#", "#...@S%..#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  BlastFixture f(room);
  f.PutHero(5, 5);
  f.State.Life = 2;
  f.PutBomb(0, 6, 4);
  f.Explode(0);
  EXPECT_EQ(f.State.Life, 10);  // restarted
  EXPECT_EQ(f.State.Actors[1].Alive, VbTrue);
  EXPECT_EQ(f.State.EnemiesKilled, 0);
  EXPECT_EQ(f.Tile(7, 5), Tile::CrackedWall);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{0, 8}));  // the blast, the death
}

TEST(Blast, CherryBombsGoOffOneFromAnotherInNeighbourOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> room;
    Blasts blasts;
  } cases[] = {
      {"three in a row",
       {"##########", "#........#", "#........#", "#........#", "#...bbb..#", "#........#", "#........#",
        "#........#", "#........#", "##########"},
       {{4, 5, 1, true}, {5, 5, 1, true}, {6, 5, 1, true}, {7, 5, 1, true}}},
      {"neighbour order",
       {"##########", "#........#", "#........#", "#.b.b....#", "#........#", "#...b....#", "#........#",
        "#........#", "#........#", "##########"},
       {{4, 5, 1, true}, {5, 6, 1, true}, {5, 4, 1, true}, {3, 4, 1, true}}},
      {"each goes off once",  // (5, 6) sets off (5, 5) before the first blast gets to it
       {"##########", "#........#", "#........#", "#........#", "#...b....#", "#...b....#", "#........#",
        "#........#", "#........#", "##########"},
       {{4, 5, 1, true}, {5, 6, 1, true}, {5, 5, 1, true}}},
  };
  for (const Case& c : cases) {
    BlastFixture f(c.room);
    f.PutBomb(0, 4, 5);
    f.Explode(0);
    EXPECT_EQ(f.Blasts, c.blasts) << c.what;
    for (const auto& b : c.blasts) EXPECT_EQ(f.Tile(b.X, b.Y), Tile::Floor) << c.what << " " << b.X << b.Y;
  }
}

TEST(Blast, PushesTheBossWhenTheAreaTouchesOneOfItsCells) {
  // The boss covers (5, 5), (6, 5), (5, 6), (6, 6); its cell is (5, 6).
  struct Case {
    int bx, by, dx, dy;
  } cases[] = {
      {7, 6, -32, 0},  // one right of its right column
      {3, 6, 0, 0},    // two left of its left column
      {4, 7, 32, -32}, // diagonally below left: a tie
      {5, 4, 0, 32},   // above
      {5, 8, 0, 0},    // two below
      {8, 6, 0, 0},
  };
  for (const Case& c : cases) {
    BlastFixture f(PlainRoom);
    f.PutHero(9, 2);
    f.PutMecha(128, 127);
    f.PutBomb(0, c.bx, c.by);
    f.Explode(0);
    EXPECT_EQ(f.State.Mecha.X, 128 + c.dx) << c.bx << " " << c.by;
    EXPECT_EQ(f.State.Mecha.Y, 127 + c.dy) << c.bx << " " << c.by;
    const bool pushed = c.dx || c.dy;
    EXPECT_EQ(f.Sounds(), (pushed ? std::vector<int>{0, 8} : std::vector<int>{0})) << c.bx << " " << c.by;
  }
}

TEST(Blast, TheBossOverAHoleIsFinishedButOnePushedOntoAHoleIsNot) {
  // The boss's cell is (5, 6); a bomb on (7, 6) pushes it onto (4, 6). The
  // cherry bomb on (8, 6) shows whether the blast went on.
  for (const int hole : {5, 4}) {
    std::vector<std::string> room = PlainRoom;
    room[5][7] = 'b';
    room[5][static_cast<std::size_t>(hole - 1)] = ',';
    BlastFixture f(room);
    f.AnswerPauses();  // the end of the tower
    f.PutHero(2, 9);
    f.PutMecha(128, 127);
    f.PutBomb(0, 7, 6);
    f.Explode(0);
    EXPECT_EQ(f.State.Mecha.X, 96) << hole;
    // Pushed onto the hole, the boss is finished by the cherry bomb's blast.
    EXPECT_EQ(f.Blasts.size(), hole == 5 ? 1u : 2u) << hole;
  }
}

TEST(Blast, PushesOutOfTheRoomLeaveNoHoleUnderTheBoss) {
  // Two shots push the boss from column 9 to column 11, outside the room;
  // a blast next to it then pushes it on and goes on to its cherry bomb.
  std::vector<std::string> room = PlainRoom;
  room[5] = "#.........";
  room[6] = "#........b";
  BlastFixture f(room);
  f.PutMecha(256, 127);
  f.PutHero(2, 6);
  f.State.HeroPose = 4;
  for (int shot = 0; shot < 2; ++shot) f.Tap(Vk::Pad1);
  ASSERT_EQ(GetMechaX(f.State.Mecha.X), 11);
  f.PutBomb(0, 10, 6);
  f.Explode(0);
  EXPECT_EQ(f.State.Mecha.X, 352);
  EXPECT_EQ(f.Blasts, (Blasts{{10, 6, 1, true}, {10, 7, 1, true}}));
}

TEST(Blast, ABombBurnsThirtyTwoTicksAndFreesItsSlot) {
  BlastFixture f(PlainRoom);
  f.Game->clock.SetEnabled(true);
  f.State.Inventory[0] = 1;
  f.PutHero(5, 5);
  f.Tap(Vk::Pad0);
  f.PutHero(8, 8);
  f.State.TickCount = 0;
  f.Ticks(24);
  EXPECT_EQ(f.State.BombList[0].Fuse, 1);
  f.State.TickCount = 0;
  f.Ticks(7);
  EXPECT_TRUE(f.Blasts.empty());
  f.Ticks(1);
  EXPECT_EQ(f.Blasts, (Blasts{{5, 5, 1, true}}));
  EXPECT_EQ(f.State.BombList[0].Active, 0);
}

TEST(Blast, ABombDroppedDuringABlastStaysWhereItWasDropped) {
  // The clock's blast frees slot 0; during its pause the hero drops a new
  // bomb into it on (8, 8). Neither the chain that follows nor the clock
  // may touch it.
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#........#", "#....b...#",
      "#........#", "#........#", "#......5.#", "#........#", "##########",
  };
  BlastFixture f(room);
  f.Game->clock.SetEnabled(true);
  f.PutHero(8, 8);
  f.State.Inventory[0] = 1;
  PlacedBomb& burning = f.PutBomb(0, 5, 4, 1, 1);
  burning.Tick = 7;  // goes off on the next tick
  f.State.TickCount = 0;
  const int64_t start = f.Platform.Now();
  f.Platform.At(start + 50 + 5, [&] { f.Tap(Vk::Pad0); });  // inside the first pause of the blast
  f.Ticks(3);
  ASSERT_EQ(f.Blasts.size(), 2u);  // the bomb and the cherry bomb
  EXPECT_EQ(f.State.Inventory[0], 0);
  EXPECT_EQ(f.State.BombList[0], (PlacedBomb{8, 8, 4, 0, Tile::FloorA, VbTrue, 1}));
  EXPECT_EQ(f.Tile(8, 8), Tile::FloorA);
}

TEST(Blast, AChainEndsWhenOneOfItsBlastsRestartsTheGame) {
  // The first cherry bomb's blast kills the hero; the restarted tower has
  // the second cherry bomb back, and the old chain must leave it.
  const std::vector<std::string> room = {
      "##########", "#@.......#", "#........#", "#........#", "#..b.....#",
      "#....b...#", "#........#", "#........#", "#........#", "##########",
  };
  BlastFixture f(room);
  f.PutHero(7, 7);
  f.State.Life = 2;
  f.PutBomb(0, 5, 5);
  f.Explode(0);
  EXPECT_EQ(f.Blasts, (Blasts{{5, 5, 1, true}, {6, 6, 1, true}}));
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.Tile(4, 5), Tile::CherryBomb);
  EXPECT_EQ(f.Tile(6, 6), Tile::CherryBomb);
}

}  // namespace
}  // namespace nibbet::test
