// The Mecha boss: its call-in, landings, the test over a hole, the taunt,
// the final defeat, its throws and its flights.

#include <gtest/gtest.h>

#include <set>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// Room 1 calls the boss in (with more tags when given); room 2 is a plain
// room below. The hero starts on (2, 9).
struct BossFixture : WatchedPlay {
  explicit BossFixture(const std::vector<std::string>& room = PlainRoom, int tags = TagMecha)
      : WatchedPlay(RoomSource(1, WithHero(room), "tags " + std::to_string(tags)) + RoomSource(2, PlainRoom)) {
    Game->sound.OnPlaysound = [this](int n) { Played.push_back(n); };
    Platform.ClearLog();
  }
  static std::vector<std::string> WithHero(std::vector<std::string> room) {
    room[8][1] = '@';
    return room;
  }
  Actor& Mecha() { return State.Mecha; }
  MechaBoss& Boss() { return Game->boss; }
  // The boss standing at (x, y), with nothing prepared.
  void Standing(int32_t x, int32_t y, int16_t frame = MechaBoss::Standing) {
    Mecha().X = x;
    Mecha().Y = y;
    Mecha().Frame = frame;
    Mecha().Cooldown = 0;
  }
  std::pair<int, int> MechaCell() { return {GetMechaX(Mecha().X), GetMechaY(Mecha().Y)}; }
  void Fill(uint8_t code) {
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) State.RoomMap(x, y, 1) = code;
  }
  std::vector<int> Played;  // every sound by number, beeps included
};

TEST(Boss, IsCalledInOnceAndLandsOnTheTwentiethTick) {
  BossFixture f;
  const Actor& m = f.Mecha();
  EXPECT_EQ(m.Alive, VbTrue);
  EXPECT_EQ(m.Room, 1);
  EXPECT_EQ(std::tie(m.X, m.Y, m.W, m.H, m.Frame, m.Cooldown),
            std::make_tuple(128, -64, 64, 64, int16_t{1}, uint8_t{20}));
  EXPECT_EQ(f.State.Rooms[1].Tags, 0);

  std::vector<int32_t> heights;  // the boss's top at each frame shown
  f.Game->renderer.PlayField.OnChanged = [&] {
    if (heights.empty() || heights.back() != m.Y) heights.push_back(m.Y);
  };
  f.Ticks(19);
  EXPECT_EQ(m.Y, -64);
  EXPECT_EQ(m.Cooldown, 1);
  f.Ticks(1);
  EXPECT_EQ(std::tie(m.X, m.Y), std::make_tuple(128, 127));
  EXPECT_EQ(m.Cooldown, 0);
  EXPECT_EQ(std::vector<int32_t>(heights.begin(), heights.begin() + 3), (std::vector<int32_t>{0, 64, 127}));

  // Leaving and coming back does not call it in again.
  f.Mecha().Alive = 0;
  f.Game->nav.GoToRoom(2);
  f.Game->nav.GoToRoom(1);
  EXPECT_EQ(m.Alive, 0);
}

TEST(Boss, AHeroUnderTheFirstLandingPointSendsItElsewhere) {
  struct Case {
    int c, r;
    bool elsewhere;
  } cases[] = {{5, 6, true}, {6, 6, true}, {4, 6, false}, {7, 6, false}, {5, 5, false}};
  for (const Case& c : cases) {
    BossFixture f;
    f.Game->clock.SetEnabled(false);
    f.PutHero(c.c, c.r);
    f.Mecha().Cooldown = 1;
    f.Boss().BossStep();
    const auto [x, y] = f.MechaCell();
    EXPECT_EQ(f.Mecha().Y != 127, c.elsewhere) << c.c << " " << c.r;
    EXPECT_TRUE(x >= 2 && x <= 9 && y >= 3 && y <= 9) << c.c << " " << c.r;
    EXPECT_FALSE(y == c.r && (x == c.c || x + 1 == c.c)) << c.c << " " << c.r;
  }
}

TEST(Boss, RandomLandingsAreInsideTheRoomAndNeverOverAHole) {
  // Every other cell a hole.
  std::vector<std::string> room = PlainRoom;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if ((x + y) % 2) room[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '_';
  BossFixture f(room);
  f.Game->clock.SetEnabled(false);
  f.State.HeroY = -200;
  f.State.Rnd.Seed(11);
  std::set<std::pair<int, int>> cells;
  for (int k = 0; k < 300; ++k) {
    f.Standing(128, -64, MechaBoss::Flying);
    f.Mecha().Cooldown = 1;
    f.Boss().BossStep();
    const auto [x, y] = f.MechaCell();
    ASSERT_TRUE(x >= 2 && x <= 9 && y >= 3 && y <= 9) << x << " " << y;
    ASSERT_FALSE(IsHole(f.Tile(x, y))) << x << " " << y;
    cells.insert({x, y});
  }
  std::size_t floors = 0;  // the landing cells that are not holes: all are used
  for (int y = 3; y <= 9; ++y)
    for (int x = 2; x <= 9; ++x) floors += !IsHole(f.Tile(x, y));
  EXPECT_EQ(cells.size(), floors);
}

TEST(Boss, WithHolesUnderEveryLandingPointItStaysInTheAir) {
  for (const int16_t frame : {MechaBoss::Standing, MechaBoss::Flying}) {
    BossFixture f;
    f.Game->clock.SetEnabled(false);
    f.Fill(Tile::VisibleHole);
    f.State.HeroY = -200;
    for (int tick = 0; tick < 3; ++tick) {
      f.Standing(128, -64, frame);
      f.Mecha().Cooldown = 1;
      EXPECT_FALSE(f.Boss().BossStep());
      EXPECT_EQ(f.Mecha().Cooldown, 1);
      EXPECT_EQ(f.Mecha().Y, -64);
    }
    // A cell of floor again: it lands there.
    f.State.RoomMap(3, 9, 1) = Tile::Floor;
    f.Boss().BossStep();
    EXPECT_EQ(f.MechaCell(), (std::pair{3, 9}));
  }
}

TEST(Boss, OverAHoleItFliesAwayForGoodWithATaunt) {
  struct Case {
    uint8_t tile;
    bool beaten;
  } cases[] = {{Tile::BreakingFloor, true}, {Tile::VisibleHole, true}, {Tile::SwitchingHole, true},
               {Tile::Floor, false},        {Tile::SwitchingHoleFloor, false}};
  std::vector<std::string> room = PlainRoom;
  room[1][1] = room[8][8] = '&';  // statues on (2, 2) and (9, 9)
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.tile});
    BossFixture f(room);
    f.Game->clock.SetEnabled(false);
    f.Standing(128, 127);
    f.State.RoomMap(5, 6, 1) = c.tile;
    f.Boss().BossStep();
    EXPECT_EQ(f.Mecha().Alive, c.beaten ? 0 : VbTrue);
    EXPECT_EQ(f.Game->panel.MessageShown() == "You've won for now, but I will be back..", c.beaten);
    EXPECT_EQ(f.Tile(2, 2), c.beaten ? Tile::UpElevator : Tile::NibbetStatue);
    EXPECT_EQ(f.Tile(9, 9), c.beaten ? Tile::UpElevator : Tile::NibbetStatue);
    if (c.beaten) {
      EXPECT_LT(f.Mecha().Y, -64);
      EXPECT_EQ(f.Mecha().Cooldown, 0);
    }
  }
}

TEST(Boss, AHeroWhoLeavesDuringItsFlightLeavesItsStatuesToItsRoom) {
  std::vector<std::string> room = PlainRoom;
  room[1][1] = '&';
  BossFixture f(room);
  f.Game->clock.SetEnabled(false);
  f.State.RoomMap(3, 3, 2) = Tile::NibbetStatue;
  f.Standing(128, 127);
  f.State.RoomMap(5, 6, 1) = Tile::VisibleHole;
  f.Platform.At(f.Platform.Now() + 1, [&] { f.Game->nav.GoToRoom(2); });  // in the flight's first pause
  f.Boss().BossStep();
  EXPECT_EQ(f.State.CurRoom, 2);
  EXPECT_EQ(f.Mecha().Alive, 0);
  EXPECT_EQ(f.Tile(2, 2, 1), Tile::UpElevator);
  EXPECT_EQ(f.Tile(3, 3, 2), Tile::NibbetStatue);
}

TEST(Boss, ACellOutsideTheRoomIsNoHole) {
  // Pushed to column 0, or to row 11: the boss goes on (here it flies off
  // as it had prepared to).
  for (const auto& [x, y] : {std::pair{-48, 127}, std::pair{128, 288}, std::pair{352, 127}}) {
    BossFixture f;
    f.Game->clock.SetEnabled(false);
    f.Standing(x, y, MechaBoss::AboutToFly);
    f.Boss().BossStep();
    EXPECT_EQ(f.Mecha().Alive, VbTrue) << x << " " << y;
    EXPECT_EQ(f.Mecha().Cooldown, 10) << x << " " << y;
  }
}

TEST(Boss, InTheLastRoomItIsDestroyedAndTheTowerEnds) {
  BossFixture f(PlainRoom, TagMecha | TagLastMecha);
  f.Game->clock.SetEnabled(false);
  f.AnswerPauses();
  f.Standing(128, 127);
  f.State.RoomMap(5, 6, 1) = Tile::VisibleHole;
  f.State.Life = 7;
  f.State.Power = 8;
  f.PutBomb(3, 4, 4, 2);  // burning in room 2, out of the hero's way
  f.PutBomb(1, 6, 6, 2);
  std::vector<EndReport> ends;
  f.Game->end.OnEnd = [&](const EndReport& e) { ends.push_back(e); };
  bool clockDuring = true;
  f.Platform.At(f.Platform.Now() + 1000, [&] { clockDuring = f.Game->clock.Enabled(); });
  const uint64_t game = f.Game->vars.GameCount;

  EXPECT_TRUE(f.Boss().BossStep());

  // Its sound, life and power counted up a sound per value, the bombs in
  // slot order, its last sound, then the end screen.
  const std::vector<int> first(f.Played.begin(), f.Played.begin() + 11);
  EXPECT_EQ(first, (std::vector<int>{14, 12, 12, 12, 12, 13, 13, 13, 0, 0, 15}));
  EXPECT_EQ(f.Blasts, (std::vector<WatchedPlay::Blast>{{6, 6, 2, false}, {4, 4, 2, false}}));
  EXPECT_EQ(f.Platform.Texts("beep").size(), 2u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(clockDuring);
  EXPECT_TRUE(f.Game->clock.Enabled());
  // A new game on the same tower, whose first room calls a boss in anew.
  EXPECT_EQ(f.Game->vars.GameCount, game + 1);
  EXPECT_EQ(std::tie(f.State.Mecha.Y, f.State.Mecha.Cooldown), std::make_tuple(-64, uint8_t{20}));
}

TEST(Boss, ThrowsOnlyOntoTheTenTilesItMay) {
  const std::set<int> allowed = {Tile::Floor,  Tile::BreakingFloor, Tile::FloorA,      Tile::FloorB,
                                 Tile::FloorC, Tile::FloorD,        Tile::FakeWall,    Tile::CrackedWall,
                                 Tile::SwitchingHoleFloor, Tile::SwitchingFloor};
  for (int code = 0; code <= 36; ++code) {
    SCOPED_TRACE(code);
    BossFixture f;
    f.Game->clock.SetEnabled(false);
    f.Fill(static_cast<uint8_t>(code));
    // Still coming down (not over its cell yet), about to throw.
    f.Standing(128, -60, MechaBoss::AboutToThrow);
    f.Boss().BossStep();
    const PlacedBomb& b = f.State.BombList[0];
    const bool thrown = allowed.count(code) > 0;
    ASSERT_EQ(b.Active != 0, thrown);
    EXPECT_EQ(f.Mecha().Frame, thrown ? MechaBoss::Standing : MechaBoss::Throwing);
    if (!thrown) continue;
    EXPECT_TRUE(b.X >= 1 && b.X <= 9 && b.Y >= 1 && b.Y <= 9);
    EXPECT_LE(b.Fuse, 5);
    EXPECT_EQ(std::tie(b.Room, b.Tick, b.TileUnder), std::make_tuple(uint8_t{1}, uint8_t{0}, uint8_t(code)));
    // The last flash circle, one light grey pixel, marks the target.
    EXPECT_EQ(f.Game->renderer.PlayField.Picture.Row(b.Y * 32 - 16)[b.X * 32 - 16], Pixel(QbColor(7)));
  }
}

TEST(Boss, ThrowsNothingWhenEveryBombSlotIsTaken) {
  BossFixture f;
  f.Game->clock.SetEnabled(false);
  for (int k = 0; k <= 100; ++k) f.PutBomb(k, 1, 1, 2);
  f.Standing(128, 127, MechaBoss::AboutToThrow);
  f.Boss().BossStep();
  EXPECT_EQ(f.Mecha().Frame, MechaBoss::Throwing);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(f.State.BombList[k].Room, 2) << k;
}

TEST(Boss, FliesOffAndLandsAgainAfterTenTicks) {
  BossFixture f;
  f.Game->clock.SetEnabled(false);
  f.Standing(128, 127, MechaBoss::AboutToFly);
  f.Boss().BossStep();
  EXPECT_EQ(f.Mecha().Frame, MechaBoss::Flying);
  EXPECT_EQ(f.Mecha().Y, 127 - 3 * 64);
  EXPECT_EQ(f.Mecha().Cooldown, 10);
  for (int tick = 1; tick < 10; ++tick) f.Boss().BossStep();
  EXPECT_EQ(f.Mecha().Y, 127 - 3 * 64);
  f.Boss().BossStep();
  EXPECT_EQ(f.Mecha().Cooldown, 0);
  EXPECT_NE(f.Mecha().Y, 127);  // a random landing point
}

TEST(Boss, StandsStillWhileTheHeroIsInAnotherRoom) {
  BossFixture f;
  f.Game->nav.GoToRoom(2);
  f.PutHero(5, 5);
  const Actor before = f.Mecha();
  f.Ticks(40);
  EXPECT_TRUE(f.Mecha() == before);
}

}  // namespace
}  // namespace nibbet::test
