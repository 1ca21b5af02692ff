// Floors that fall in a spiral: the path, the clock's pace, what falls with
// the floor, the hero's death, and the whole path at once for the end screen.

#include <gtest/gtest.h>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// Three rooms alike; the spiral runs in room r (entered with the spiral tag
// unless tags says otherwise) with the hero outside the room, out of the way.
struct SpiralFixture : WatchedPlay {
  explicit SpiralFixture(const std::vector<std::string>& room = PlainRoom, int r = 2, int tags = TagSpiral)
      : WatchedPlay(Rooms(room, r, tags), "startRoom " + std::to_string(r) + "\n") {
    Game->clock.SetEnabled(false);
    State.HeroY = -200;
    Platform.ClearLog();
  }
  static std::string Rooms(const std::vector<std::string>& room, int r, int tags) {
    std::string text;
    for (int k = 1; k <= 3; ++k) text += RoomSource(k, room, k == r ? "tags " + std::to_string(tags) : "");
    return text;
  }
  FallingFloors& Floors() { return Game->floors; }
  int Holes() {
    int n = 0;
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) n += Tile(x, y) == Tile::VisibleHole;
    return n;
  }
};

TEST(Spiral, StepsRunUpTheRightColumnThenRoundInwards) {
  SpiralFixture f;
  ASSERT_EQ(f.Game->vars.SpiralActive, VbTrue);
  struct Step {
    int call, x, y, holes;
  } steps[] = {{1, 10, 10, 1}, {10, 10, 1, 10}, {11, 9, 1, 11}, {19, 1, 1, 19},
               {20, 1, 2, 20}, {100, 5, 6, 100}, {101, 6, 6, 100}};
  int call = 0;
  for (const Step& s : steps) {
    while (call < s.call) {
      f.Floors().ContSpiral(Tile::VisibleHole);
      ++call;
    }
    EXPECT_EQ(f.Game->vars.SpiralX, s.x) << s.call;
    EXPECT_EQ(f.Game->vars.SpiralY, s.y) << s.call;
    EXPECT_EQ(f.Holes(), s.holes) << s.call;
    EXPECT_EQ(f.Game->vars.SpiralActive, VbTrue) << s.call;
  }
  f.Floors().ContSpiral(Tile::VisibleHole);  // the 102nd call
  EXPECT_EQ(f.Game->vars.SpiralActive, 0);
  EXPECT_EQ(f.Game->vars.SpiralX, 6);
  EXPECT_TRUE(f.Platform.Log.empty());  // no sound, nothing shown
}

TEST(Spiral, TheClockDropsACellEveryFifthTickUnlessTimeIsFrozen) {
  SpiralFixture f;
  f.Game->clock.SetEnabled(true);
  f.Ticks(4);
  EXPECT_EQ(f.Holes(), 0);
  f.Ticks(1);
  EXPECT_EQ(f.Tile(10, 10), Tile::VisibleHole);
  f.Ticks(5);
  EXPECT_EQ(f.Tile(10, 9), Tile::VisibleHole);

  f.Game->vars.FreezeActive = VbTrue;
  f.Ticks(20);
  EXPECT_EQ(f.Holes(), 2);
  EXPECT_EQ(f.Game->vars.SpiralTicks, 0);
  f.Game->vars.FreezeActive = 0;
  f.Ticks(5);
  EXPECT_EQ(f.Holes(), 3);
}

TEST(Spiral, BombsOnTheCellVanishWithoutABlast) {
  SpiralFixture f;
  f.PutBomb(0, 10, 10, 2);
  f.PutBomb(1, 10, 10, 1);  // another room's bomb on the same cell
  f.PutBomb(2, 10, 9, 2);
  f.Floors().ContSpiral(Tile::VisibleHole);
  EXPECT_EQ(f.State.BombList[0].Active, 0);
  EXPECT_EQ(f.State.BombList[1].Active, VbTrue);
  EXPECT_EQ(f.State.BombList[2].Active, VbTrue);
  EXPECT_TRUE(f.Blasts.empty());
  EXPECT_TRUE(f.Sounds().empty());
}

TEST(Spiral, SlugsDropBallsStayAndRemainsAreLeftAlone) {
  // A breaking floor on (4, 4) under a slug and on (6, 6) under a ball; the
  // first step opens (10, 10) under another slug and a dead one. Room 1 has
  // no room below: there the slugs stay.
  std::vector<std::string> room = PlainRoom;
  room[3][3] = ',';
  room[5][5] = ',';
  for (const int r : {3, 1}) {
    SCOPED_TRACE(r);
    SpiralFixture f(room, r);
    Actor& slugOnEdge = f.AddActor(KindSlug, 10, 10, r);
    Actor& remains = f.AddActor(KindSlug, 10, 10, r, false);
    Actor& slugOnFloor = f.AddActor(KindSlug, 4, 4, r);
    Actor& ball = f.AddActor(KindBowlingBall, 6, 6, r);
    const Actor ballBefore = ball;
    f.Floors().ContSpiral(Tile::VisibleHole);

    const int after = r == 1 ? 1 : r - 1;
    EXPECT_EQ(slugOnEdge.Room, after);
    EXPECT_EQ(slugOnFloor.Room, after);
    EXPECT_EQ(slugOnEdge.Alive, VbTrue);
    EXPECT_EQ(slugOnFloor.Alive, VbTrue);
    EXPECT_EQ(f.Tile(4, 4), r == 1 ? Tile::BreakingFloor : Tile::VisibleHole);
    EXPECT_EQ(remains.Room, r);
    EXPECT_EQ(remains.Alive, 0);
    EXPECT_TRUE(ball == ballBefore);
    EXPECT_EQ(f.Tile(6, 6), Tile::BreakingFloor);
    EXPECT_TRUE(f.Sounds().empty());
  }
}

TEST(Spiral, TheHeroDiesOnTheNineteenthStepWhateverHisLife) {
  for (const bool infinite : {false, true}) {
    SCOPED_TRACE(infinite);
    SpiralFixture f;
    f.PutHero(1, 1);
    f.Game->vars.InfiniteLife = VbBool(infinite);
    for (int call = 1; call <= 18; ++call) f.Floors().ContSpiral(Tile::VisibleHole);
    ASSERT_EQ(f.State.Life, 10);
    ASSERT_TRUE(f.Sounds().empty());
    // A saved game makes the death ask its question; the hero is seen then.
    f.State.LastSaveFile = "saved.nb3";
    f.Platform.Answer("no");
    int16_t lifeAsked = -1, visibleAsked = -1;
    f.Platform.WhileDialogOpen = [&] {
      lifeAsked = f.State.Life;
      visibleAsked = f.State.HeroVisible;
    };
    const uint64_t game = f.Game->vars.GameCount;
    const int64_t start = f.Platform.Now();
    f.Floors().ContSpiral(Tile::VisibleHole);
    EXPECT_EQ(lifeAsked, 0);
    EXPECT_EQ(visibleAsked, 0);
    EXPECT_GE(f.Platform.Now() - start, 20 * StatusPanel::WaitTickMs);  // the pause before the question
    EXPECT_EQ(f.Sounds(), (std::vector<int>{4, 8}));
    EXPECT_EQ(f.Game->vars.GameCount, game + 1);  // the tower restarted
    EXPECT_EQ(f.State.HeroVisible, VbTrue);
  }
}

TEST(Spiral, TheWholePathAtOnceTakesTheSameCellsInTheSameOrder) {
  const std::vector<std::string> walls(10, "##########");
  std::vector<std::pair<int, int>> stepped;
  {
    SpiralFixture f(walls);
    for (int call = 0; call < 100; ++call) {
      f.Floors().ContSpiral(Tile::Floor);
      stepped.emplace_back(f.Game->vars.SpiralX, f.Game->vars.SpiralY);
    }
  }
  SpiralFixture f(walls, 2, 0);
  // The cells that are Floor each time a frame is shown, in order.
  std::vector<std::pair<int, int>> shown;
  f.Game->renderer.PlayField.OnChanged = [&] {
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x)
        if (f.Tile(x, y) == Tile::Floor && std::find(shown.begin(), shown.end(), std::pair{x, y}) == shown.end())
          shown.emplace_back(x, y);
  };
  const int64_t start = f.Platform.Now();
  f.Floors().Spiral(Tile::Floor);
  EXPECT_EQ(shown, stepped);
  EXPECT_EQ(f.Platform.Now() - start, 100 * StatusPanel::WaitTickMs);  // one tick of the wait timer per cell
}

// Room 1 has no room below: what would fall from it stays where it is.
TEST(RoomOne, NothingFallsOutOfIt) {
  // A slug on a switching hole when the room is set up.
  {
    std::vector<std::string> room = OpenRoom;
    room[2][2] = 'H';
    PlayFixture f(RoomSource(1, room));
    Actor& slug = f.AddActor(KindSlug, 3, 3);
    f.Game->nav.EnterRoom();
    EXPECT_EQ(slug.Room, 1);
    EXPECT_EQ(slug.Alive, VbTrue);
  }
  // A ball walled in under a hole.
  {
    std::vector<std::string> room = PlainRoom;
    room[1] = "#_########";
    room[2] = "#o########";
    room[3] = "##########";
    PlayFixture f(RoomSource(1, room));
    f.State.HeroY = -200;
    ASSERT_EQ(f.State.ActorCount, 1);
    f.Ticks(200);
    const Actor& ball = f.State.Actors[1];
    EXPECT_EQ(ball.Room, 1);
    EXPECT_EQ(ball.Alive, VbTrue);
    EXPECT_EQ(std::pair(GetBowlX(ball.X), GetBowlY(ball.Y)), std::pair(2, 3));
    EXPECT_EQ(f.Tile(2, 2), Tile::VisibleHole);
    EXPECT_TRUE(f.Sounds().empty());
  }
}

}  // namespace
}  // namespace nibbet::test
