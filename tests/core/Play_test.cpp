// The hero in play: walking, rooms and their edges, tiles, enemies, death.

#include <gtest/gtest.h>

#include <functional>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// The hero starts on (5, 5), so HeroX is 32 * 5 - 32 = 128. The press itself moves him 10 pixels
// to 138, before any tick, and two ticks of 50 ms add 20 for 158. The four ticks after the release
// leave 158, which shows that letting go clears the held key.
TEST(Walking, AHeldKeyStepsAtThePressAndOncePerTick) {
  PlayFixture f(RoomSource(1, OpenRoom));
  ASSERT_EQ(f.State.HeroX, 128);
  f.Press(Vk::Right);
  EXPECT_EQ(f.State.HeroX, 138);
  EXPECT_EQ(f.State.HeroPose, 4);
  f.Ticks(2);
  EXPECT_EQ(f.State.HeroX, 158);
  f.Press(Vk::Right);  // the keyboard's own repeat changes nothing
  EXPECT_EQ(f.State.HeroX, 158);
  f.Release(Vk::Right);
  f.Ticks(4);
  EXPECT_EQ(f.State.HeroX, 158);
  EXPECT_EQ(f.State.Steps, 3);

  // From 158 the 16-pixel step gives 142. The ticks after the release check that a walk started
  // with Shift ends like any other.
  f.Press(Vk::Pad4, 1);  // keypad 4 with Shift: 16 pixels
  EXPECT_EQ(f.State.HeroX, 142);
  f.Release(Vk::Pad4);
  f.Ticks(2);
  EXPECT_EQ(f.State.HeroX, 142);
}

// The second press replaces the held key, so both first steps count: Left takes X from 128 to 118
// and Up takes Y from 112 to 102. The late release of Left must not clear Up, which three more
// ticks carry on to 72.
TEST(Walking, ANewKeyTakesOverAndReleasingTheOldOneChangesNothing) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Press(Vk::Left);
  f.Press(Vk::Up);
  f.Release(Vk::Left);
  EXPECT_EQ(f.State.HeroX, 118);
  EXPECT_EQ(f.State.HeroY, 102);
  f.Ticks(3);
  EXPECT_EQ(f.State.HeroX, 118);
  EXPECT_EQ(f.State.HeroY, 72);
  f.Release(Vk::Up);
  f.Ticks(3);
  EXPECT_EQ(f.State.HeroY, 72);
}

// A quick tap: the release is already waiting when the press is handled,
// so it arrives while the press lets the pending events run.
TEST(Walking, AReleaseInTheSameTickAsThePressEndsTheWalk) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Platform.At(f.Platform.Now(), [&] {
    // The release has to be posted before Press is called. Press lets pending events run, so the
    // release is handled inside it, after the step to 138 has begun but before a tick can repeat
    // it.
    f.Platform.Post([&] { f.Release(Vk::Right); });
    f.Press(Vk::Right);
  });
  f.Ticks(4);
  EXPECT_EQ(f.State.HeroX, 138);
  EXPECT_EQ(f.Game->vars.HeldKey, 0);

  // The same while the clock repeats a held key: the release comes while
  // the repeat lets the pending events run.
  f.Press(Vk::Left);
  // The timer is declared apart from its creation because its own callback switches it off through
  // this variable.
  std::unique_ptr<Timer> releaser;
  releaser = f.Platform.CreateTimer([&] {
    // KeyBusy seen from a timer means that a step is halfway through and is letting events run.
    // The press of Left has already returned by then, so this can only be the clock's repeat. The
    // press went from 138 to 128 and the repeat to 118, where the hero must stay.
    if (!f.State.KeyBusy) return;
    releaser->SetEnabled(false);
    f.Release(Vk::Left);
  });
  releaser->SetInterval(1);
  releaser->SetEnabled(true);
  f.Ticks(4);
  EXPECT_EQ(f.State.HeroX, 118);
  EXPECT_EQ(f.Game->vars.HeldKey, 0);
}

TEST(Walking, WallsTurnTheHeroButStopHim) {
  // PutHero(2, 5) gives X 32. The first tap reaches 22, which still counts as column 2. The second
  // is refused but is still counted in Steps and leaves the hero facing left. The caption shows a
  // point inside him, not his corner: 22 + 16 = 38 and 112 + 32 = 144.
  PlayFixture f(RoomSource(1, OpenRoom));
  f.PutHero(2, 5);
  f.State.HeroPose = 0;
  f.Tap(Vk::Left);  // 22: still in column 2
  EXPECT_EQ(f.State.HeroX, 22);
  const int16_t steps = f.State.Steps;
  f.Tap(Vk::Left);  // 12 would be in the wall
  EXPECT_EQ(f.State.HeroX, 22);
  EXPECT_EQ(f.State.HeroPose, 1);
  EXPECT_EQ(f.State.Steps, steps + 1);
  EXPECT_EQ(f.Game->panel.sNibbetPos.Caption, "38, 144");
}

TEST(Walking, TheWalkingFrameAdvancesEverySecondAttempt) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  std::vector<int> frames;
  // Down and Up cancel out, so the fourteen attempts stay clear of the walls. One turn of the loop
  // is two attempts, which is one change of frame: 1, 2, then back to 0.
  for (int i = 0; i < 7; ++i) {
    f.Tap(Vk::Down);
    f.Tap(Vk::Up);
    frames.push_back(f.State.HeroFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

// From X 128 the first tap reaches 138, still column 5, and the second would reach 148, column 6,
// where the enemy is. A live one refuses the step, costs a life and plays sound 7. Infinite life
// keeps the life at 10 but changes neither the refusal nor the sound. Dead ones let the hero
// through.
TEST(Walking, LiveEnemiesHurtAndBlockRemainsDoNot) {
  struct Case {
    uint8_t kind;
    bool alive;
    bool infiniteLife;
    bool blocks;
    int16_t life;
  } cases[] = {
      {KindBowlingBall, true, false, true, 9},  {KindSlug, true, false, true, 9},
      {KindSlug, false, false, false, 10},      {KindBowlingBall, false, false, false, 10},
      {KindBowlingBall, true, true, true, 10},
  };
  for (const Case& c : cases) {
    PlayFixture f(RoomSource(1, OpenRoom));
    f.Game->clock.SetEnabled(false);
    f.Game->vars.InfiniteLife = c.infiniteLife ? VbTrue : 0;
    f.AddActor(c.kind, 6, 5, 1, c.alive);
    f.PutHero(5, 5);
    f.Tap(Vk::Right);  // still in column 5
    f.Tap(Vk::Right);  // into column 6
    EXPECT_EQ(f.Cell().first, c.blocks ? 5 : 6) << int(c.kind) << c.alive;
    EXPECT_EQ(f.State.Life, c.life);
    if (c.blocks) {
      EXPECT_EQ(f.State.HeroPose, 5);
      // The pose from before the hit, here 4 for walking right, is kept aside so that the clock
      // can put it back later.
      EXPECT_EQ(f.State.SavedPose, 4);
      EXPECT_EQ(f.Sounds(), std::vector<int>{7});
    }
  }
}

TEST(Walking, TheBossBlocksWithItsLowerHalfOnly) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  Actor& m = f.State.Mecha;
  m.Alive = VbTrue;
  m.Room = 1;
  m.X = 128;  // cells (5, 4) and (6, 4) below, (5, 3) and (6, 3) above
  m.Y = 64;
  m.W = m.H = 64;
  // Asking whether the hero may enter is not a plain query: the refusal at the boss's lower half
  // already takes a life, 10 to 9. The upper half and the cell just right of the boss are free, so
  // the life stays at 9 afterwards.
  EXPECT_FALSE(f.Game->keys.CanHeroEnter(6, 4));
  EXPECT_EQ(f.State.Life, 9);
  EXPECT_TRUE(f.Game->keys.CanHeroEnter(6, 3));
  EXPECT_TRUE(f.Game->keys.CanHeroEnter(7, 4));
  EXPECT_EQ(f.State.Life, 9);
}

TEST(Walking, TheHurtPoseLastsUntilTheNextEvenTick) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.AddActor(KindBowlingBall, 6, 5, 1, true);
  f.State.Actors[1].Room = 2;  // keep it still: it lives in another room
  f.State.Actors[1].Room = 1;
  f.Game->clock.SetEnabled(false);
  f.PutHero(5, 5);
  f.State.HeroPose = 4;
  f.State.TickCount = 3;
  for (int i = 0; i < 3; ++i) f.Tap(Vk::Right);  // the step resets TickCount to 0
  ASSERT_EQ(f.State.HeroPose, 5);
  f.State.Actors[1].Room = 9;  // nothing else moves now
  // With the clock stopped, calling its handler by hand gives exactly one tick per call. TickCount
  // goes from 0 to 1 and the hurt pose 5 stays, then to 2 and the saved pose 4 returns.
  f.Game->clock.timBowler_Timer();  // TickCount 1: odd
  EXPECT_EQ(f.State.HeroPose, 5);
  f.Game->clock.timBowler_Timer();  // TickCount 2: even
  EXPECT_EQ(f.State.HeroPose, 4);
}

TEST(Walking, DeadHeroIgnoresEveryKey) {
  PlayFixture f(RoomSource(1, OpenRoom));
  // Life is set directly, without CheckDeath, so the hero stays dead and no restart comes in
  // between. Pause is among the keys because, if it were handled, it would start a wait that no
  // later key is scheduled to end.
  f.State.Life = 0;
  for (int16_t key : {Vk::Right, Vk::Pause, Vk::Home, Vk::Space}) f.Tap(key);
  EXPECT_EQ(f.State.HeroX, 128);
  EXPECT_EQ(f.State.Steps, 0);
}

TEST(Walking, PauseWaitsForAKeyThatIsNotAMove) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Platform.At(200, [&] { f.Tap(Vk::Right); });  // a move does not end the pause
  f.Platform.At(400, [&] { f.Tap(Vk::Space); });
  f.Platform.At(300, [&] { EXPECT_EQ(f.Game->panel.MessageShown(), "Game Paused"); });
  // This call does not return until the pause ends, so the key events above must be scheduled
  // first. It returns at 400, when Space arrives; the move at 200 neither ended the pause nor
  // reached the hero afterwards.
  f.Tap(Vk::Pause);
  EXPECT_EQ(f.Platform.Now(), 400);
  EXPECT_EQ(f.State.HeroX, 128);
  EXPECT_EQ(f.Game->panel.MessageShown(), "");
  EXPECT_EQ(f.State.KeyBusy, 0);
}

// While the game waits for a key the enemy clock stops (the program sleeps);
// the rules then see the same ticks as a run two seconds shorter without the
// pause, whose ticks during the pause would have done nothing.
TEST(Walking, TheClockSleepsThroughAPauseAndTheRulesSeeTheSameTicks) {
  // Both runs start from the fixture's fixed Platform.Seed, so the enemies move alike as long as
  // the same ticks happen. One tick too many or too few would show up in their positions or in the
  // counters.
  const auto run = [](bool paused) {
    PlayFixture f(RoomSource(1, OpenRoom));
    f.AddActor(KindBowlingBall, 2, 2);
    f.AddActor(KindSlug, 7, 7);
    f.AddActor(KindBowlingBall, 8, 3);
    f.Press(Vk::Right);
    f.Platform.At(500, [&] { f.Release(Vk::Right); });
    if (paused) {
      f.Platform.At(1000, [&] { f.Tap(Vk::Pause); });
      f.Platform.At(2000, [&] { EXPECT_FALSE(f.Game->clock.Enabled()) << "asleep during the pause"; });
      f.Platform.At(3000, [&] { f.Tap(Vk::Space); });
    }
    // The pause lasts from 1000 to 3000, so 5000 ms with it and 3000 ms without it both hold 3000
    // ms of play.
    f.Platform.RunUntil(paused ? 5000 : 3000);
    EXPECT_TRUE(f.Game->clock.Enabled());
    const GameState& g = f.State;
    std::vector<int> state = {g.HeroX, g.HeroY, g.HeroFrame, g.TickCount, g.Steps, f.Game->vars.TickPhase};
    for (int i = 1; i <= g.ActorCount; ++i)
      state.insert(state.end(), {g.Actors[i].X, g.Actors[i].Y, g.Actors[i].Frame, g.Actors[i].SlugFrame,
                                 g.Actors[i].Dir});
    return state;
  };
  EXPECT_EQ(run(true), run(false));
}

// A pause that comes in the middle of a wait (the idle blink's, 1300 to
// 1348: three steps of 0.1) stops the wait's timer with the clock; the steps
// left run out after the pause.
TEST(Walking, APauseDuringAWaitStopsItsTimerToo) {
  PlayFixture f(RoomSource(1, OpenRoom));
  // One of the three 16 ms steps has ended by now, at 1316, so two are left when the pause begins.
  // After Space at 3000 they need about 32 ms more: the wait still runs at 3020 and is over at
  // 3040.
  f.Platform.At(1320, [&] {
    ASSERT_TRUE(f.Game->panel.WaitRunning()) << "the blink's wait";
    f.Tap(Vk::Pause);
  });
  f.Platform.At(2000, [&] {
    EXPECT_FALSE(f.Game->clock.Enabled());
    EXPECT_FALSE(f.Game->panel.WaitRunning());
  });
  f.Platform.At(3000, [&] { f.Tap(Vk::Space); });
  f.Platform.At(3020, [&] { EXPECT_TRUE(f.Game->panel.WaitRunning()) << "two steps left"; });
  f.Platform.At(3040, [&] { EXPECT_FALSE(f.Game->panel.WaitRunning()); });
  f.Platform.RunUntil(3500);
  EXPECT_TRUE(f.Game->clock.Enabled());
  EXPECT_FALSE(f.Game->panel.WaitRunning());
  EXPECT_EQ(f.Game->vars.WaitingForKey, 0);
}

// In a room with nothing moving, the clock sleeps until the next tick that
// does something (the idle blink, a message going) and counts the ticks it
// slept through when it wakes. Whatever comes in between, at times off the
// clock's steps, the rules end where a clock ticking through them ends.
TEST(Walking, TheIdleClockSleepsAndTheRulesSeeTheSameTicks) {
  // Each script runs twice, with sleeping allowed and with a clock that ticks all the way, and the
  // two end states must match. The scripts use odd times such as 733 or 1337 because a wake-up
  // between two 50 ms steps is where the count of slept ticks could go wrong.
  struct Case {
    const char* name;
    std::function<void(PlayFixture&)> script;
    bool sleeps;  // the clock is seen asleep during the run
  };
  const std::vector<Case> cases = {
      {"idle hero blinking", [](PlayFixture&) {}, true},
      {"a message counting down", [](PlayFixture& f) {
         f.Platform.At(733, [&] { f.Game->panel.ShowText("Hello."); });
       }, true},
      {"walking in the middle of a sleep", [](PlayFixture& f) {
         f.Platform.At(1337, [&] { f.Press(Vk::Right); });
         f.Platform.At(1521, [&] { f.Release(Vk::Right); });
         f.Platform.At(2999, [&] { f.Tap(Vk::Down); });
       }, true},
      {"a pause in the middle of a sleep", [](PlayFixture& f) {
         f.Platform.At(1111, [&] { f.Tap(Vk::Pause); });
         f.Platform.At(2222, [&] { f.Tap(Vk::Space); });
       }, true},
      {"minimised for a while with enemies in the room", [](PlayFixture& f) {
         // Enemies in the hero's room keep something moving, so the sleep looked for here belongs
         // to the minimised spell from 611 to 2789.
         f.AddActor(KindSlug, 3, 3);
         f.AddActor(KindBowlingBall, 7, 7);
         f.Platform.At(611, [&] { f.Game->Window.SetMinimised(true); });
         f.Platform.At(2789, [&] { f.Game->Window.SetMinimised(false); });
       }, true},
      {"walking into a room with enemies", [](PlayFixture& f) {
         f.AddActor(KindSlug, 3, 3, 2);
         f.AddActor(KindBowlingBall, 7, 7, 2);
         f.Game->RunMenu("mSlide");
         f.PutHero(9, 5);
         f.Platform.At(1404, [&] { f.Tap(Vk::Right); });
         f.Platform.At(1455, [&] { f.Tap(Vk::Right); });
       }, true},
  };
  const std::string rooms = RoomSource(1, OpenRoom, "exitRight 2") + RoomSource(2, OpenRoom, "exitLeft 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&](bool sleeping) {
      PlayFixture f(rooms);
      f.Game->clock.SleepWhenIdle = sleeping;
      bool seenAsleep = false;
      // A look from inside the game (a timer), which does not wake the clock.
      auto look = f.Platform.CreateTimer([&] { seenAsleep = seenAsleep || f.Game->clock.Asleep(); });
      // Since 7 does not divide 50, the looks drift against the clock's steps and fall at varying
      // points between ticks.
      look->SetInterval(7);
      look->SetEnabled(true);
      c.script(f);
      f.Platform.RunUntil(4321);
      // Without this check a clock that never slept would pass the comparison below for nothing.
      // It also makes sure that the reference run really stayed awake.
      EXPECT_EQ(seenAsleep, sleeping && c.sleeps);
      const GameState& g = f.State;
      // TickPhase and TextTicks show whether the slept ticks were counted. The number drawn from
      // Rnd at the end compares the generators as well: a run that had drawn one number more or
      // less would most likely give another value here.
      std::vector<int> state = {g.HeroX, g.HeroY, g.HeroFrame, g.HeroPose, g.TickCount, g.Steps, g.CurRoom,
                                f.Game->vars.TickPhase, f.Game->vars.TextTicks, f.State.Rnd.Below(1000)};
      for (int i = 1; i <= g.ActorCount; ++i)
        state.insert(state.end(), {g.Actors[i].X, g.Actors[i].Y, g.Actors[i].Frame, g.Actors[i].SlugFrame});
      return std::make_pair(state, f.Game->panel.MessageShown());
    };
    EXPECT_EQ(run(true), run(false));
  }
}

// ---- rooms and edges -------------------------------------------------------

// Rooms with the middle row open at both edges.
const std::vector<std::string> Corridor = {
    "##########", "#........#", "#........#", "#........#", "....@.....",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

// Room 1 is the corridor whatever room 2 is, so the hero can walk off its edge in row 5. The enter
// text of room 2 lets a test see the arrival in the message line.
std::string TwoRooms(const std::string& exitOfRoom1, const std::vector<std::string>& room2) {
  const std::vector<std::string>& room1 = Corridor;
  return RoomSource(1, room1, exitOfRoom1) + RoomSource(2, room2, "enterText \"Room two.\"");
}

TEST(Rooms, WalkingOffAnEdgeEntersTheNeighbour) {
  PlayFixture f(TwoRooms("exitRight 2", Corridor));
  f.Game->RunMenu("mSlide");  // rooms appear at once
  // X starts at 32 * 10 - 32 = 288. The first tap gives 298, still column 10, and the second 308,
  // past the edge. The neighbour then receives him at X 0 with his height kept, 112.
  f.PutHero(10, 5);
  f.Tap(Vk::Right);
  f.Tap(Vk::Right);
  EXPECT_EQ(f.State.CurRoom, 2);
  EXPECT_EQ(f.State.HeroX, 0);
  EXPECT_EQ(f.State.HeroY, 112);
  EXPECT_EQ(f.Game->panel.sRoom.Caption, "2");
  EXPECT_EQ(f.Game->panel.MessageShown(), "Room two.");
  // Room 2's own start tile moved the hero there while the room was set up;
  // the slide then put him at the left edge.
  EXPECT_EQ(f.Tile(5, 5), Tile::Floor);
}

// Neither 0 nor 150 leads to another room, so the hero comes back in at the left edge of the room
// he left. Exit 0 is then overwritten with the room's own number, 1, while 150 stays as it is.
TEST(Rooms, AnUnsetExitLeadsBackAndIsRemembered) {
  for (int exit : {0, 150}) {
    PlayFixture f(TwoRooms("exitRight " + std::to_string(exit), Corridor));
    f.Game->RunMenu("mSlide");
    f.PutHero(10, 5);
    f.Tap(Vk::Right);
    f.Tap(Vk::Right);
    EXPECT_EQ(f.State.CurRoom, 1) << exit;
    EXPECT_EQ(f.State.HeroX, 0);
    EXPECT_EQ(f.State.Rooms[1].ExitRight, exit == 0 ? 1 : 150);
  }
}

TEST(Rooms, ARefusedArrivalCellLeavesTheHeroOneStepBack) {
  PlayFixture f(TwoRooms("exitRight 2", PlainRoom));
  f.Game->RunMenu("mSlide");
  f.PutHero(10, 5);
  f.Tap(Vk::Right);
  f.Tap(Vk::Right);  // crosses into room 2, whose (1, 5) is wall
  EXPECT_EQ(f.State.CurRoom, 2);
  // The arrival place would be X 0. As that cell is wall he is left one step of 10 short of it, at
  // -10, which still counts as column 1. He is not sent back to room 1.
  EXPECT_EQ(f.State.HeroX, -10);
  EXPECT_EQ(f.Cell().first, 1);
}

TEST(Rooms, TheFirstOfTwoStartTilesIsUsedOnEachEntry) {
  const std::vector<std::string> twoStarts = {
      "##########", "#........#", "#......@.#", "#........#", "#.@.......",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  PlayFixture f(RoomSource(1, twoStarts));
  EXPECT_EQ(f.Cell(), std::make_pair(8, 3));
  // Entering a room uses up its start tile: the first one in reading order becomes floor. The next
  // EnterRoom therefore finds the one at (3, 5) and moves the hero there.
  EXPECT_EQ(f.Tile(8, 3), Tile::Floor);
  EXPECT_EQ(f.Tile(3, 5), Tile::NibbetStart);
  f.Game->nav.EnterRoom();
  EXPECT_EQ(f.Cell(), std::make_pair(3, 5));
}

TEST(Rooms, LinkExitsLoadTheirTowers) {
  // Exits 101, 104 and 105 stand for fixed file names, while 106 and 107 take theirs from the
  // header's linkTop and linkBottom.
  struct Case {
    int exit;
    std::string file;
  } cases[] = {{101, "Nibbet3E1.nbt"}, {104, "nibbet3t.nbt"}, {105, "START.NBT"}, {106, "up.nbt"}, {107, "down.nbt"}};
  for (const Case& c : cases) {
    PlayFixture f(TwoRooms("exitRight " + std::to_string(c.exit), OpenRoom),
                  "linkTop \"up.nbt\"\nlinkBottom \"down.nbt\"\n");
    // START.NBT has to find the fixture's own start.nbt, so it is not written here.
    if (c.file != "START.NBT")
      WriteTowerSource(f.Folder / ("towers/" + c.file), "title \"Linked\"\nstartRoom 3\n" + RoomSource(3, OpenRoom));
    f.Game->RunMenu("mSlide");
    f.State.Life = 4;
    f.PutHero(10, 5);
    f.Tap(Vk::Right);
    f.Tap(Vk::Right);
    if (c.file == "START.NBT") {
      EXPECT_EQ(f.State.TowerTitle, "Play");
    } else {
      EXPECT_EQ(f.State.TowerTitle, "Linked") << c.exit;
      EXPECT_EQ(f.State.CurRoom, 3);
    }
    // Life was set to 4 before the exit, so 10 proves that a tower was loaded. For exit 105 this
    // is the telling check, since its title is the same before and after. No message box means
    // that the file was found.
    EXPECT_EQ(f.State.Life, 10);
    EXPECT_TRUE(f.Platform.Texts("msgbox").empty()) << c.exit;
  }
}

TEST(Rooms, AnEmptyLinkFallsBackToTheStartTower) {
  // The header names no linkTop here, so exit 106 has no tower to load. The player gets one
  // message box and the start tower is loaded in its place.
  PlayFixture f(TwoRooms("exitRight 106", OpenRoom));
  f.Game->RunMenu("mSlide");
  f.PutHero(10, 5);
  f.Tap(Vk::Right);
  f.Tap(Vk::Right);
  ASSERT_EQ(f.Platform.Texts("msgbox").size(), 1u);
  EXPECT_NE(f.Platform.Texts("msgbox")[0].find("was not found!"), std::string::npos);
  EXPECT_EQ(f.State.TowerTitle, "Play");
}

TEST(Rooms, SwitchingWallsCrushTheHeroUnlessLifeIsInfinite) {
  const std::vector<std::string> room = {
      "##########", "#........#", "#...w....#", "#........#", "#........#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  for (bool infinite : {false, true}) {
    PlayFixture f(RoomSource(1, room));
    f.Game->vars.InfiniteLife = infinite ? VbTrue : 0;
    // The room has no start tile, so EnterRoom leaves the hero on (5, 3), the very cell that
    // SwitchState 1 turns into wall. The result is 1 when he is crushed and 0 when he is spared,
    // and the wall closes in both cases.
    f.PutHero(5, 3);
    f.State.SwitchState = 1;
    EXPECT_EQ(f.Game->nav.EnterRoom(), infinite ? 0 : 1);
    EXPECT_EQ(f.Tile(5, 3), Tile::SwitchingWall);
  }
}

TEST(Rooms, BombsOverHolesDropAtRoomSetUp) {
  PlayFixture f(RoomSource(1, OpenRoom) + RoomSource(4, OpenRoom) + RoomSource(5, OpenRoom));
  f.State.RoomMap(3, 3, 5) = Tile::VisibleHole;
  f.State.RoomMap(3, 3, 4) = Tile::VisibleHole;
  f.State.RoomMap(3, 3, 3) = Tile::FloorB;
  f.State.RoomMap(6, 6, 1) = Tile::VisibleHole;
  // This bomb lies in room 5 above holes in rooms 5 and 4, so it must end in room 3 and take over
  // FloorB as the tile under it. The hero is in room 1 all the while: setting up one room settles
  // the bombs of other rooms too.
  f.State.BombList[2] = {3, 3, 4, 0, Tile::Floor, VbTrue, 5};
  f.State.BombList[9] = {6, 6, 4, 0, Tile::Floor, VbTrue, 1};
  f.Game->nav.EnterRoom();
  EXPECT_EQ(f.State.BombList[2].Room, 3);
  EXPECT_EQ(f.State.BombList[2].TileUnder, Tile::FloorB);
  EXPECT_EQ(f.State.BombList[9].Room, 1);  // no room below room 1: it stays
  EXPECT_EQ(f.Sounds(), (std::vector<int>{6, 6}));
}

// ---- tiles -------------------------------------------------------------------

TEST(Tiles, PickUpsInOrderWithTheirCaps) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  GameState& g = f.State;
  struct Case {
    uint8_t tile;
    std::vector<int> sounds;
  } cases[] = {{Tile::Key, {3}}, {Tile::CherryBomb, {2}}, {Tile::Life, {12}}, {Tile::Power, {13}},
               {Tile::LifeExtender, {12, 12, 12, 12, 12}}, {Tile::PowerExtender, {13, 13, 13, 13, 13}}};
  int x = 5;
  for (const Case& c : cases) {
    // Each tile gets a column of its own, 6 to 9 and then 2 and 3, so that floor left by one
    // pick-up cannot pass for the next.
    g.RoomMap(++x > 9 ? x = 2 : x, 6, 1) = c.tile;
    f.PutHero(x, 5);
    f.Platform.ClearLog();
    // The heights are 122, 132, 142 and 152, and row 6 begins with the second. The last two steps
    // stay on the same cell, so an item picked up twice would show in the sounds and the counts.
    for (int i = 0; i < 4; ++i) f.Tap(Vk::Down);
    EXPECT_EQ(f.Tile(x, 6), Tile::Floor) << int(c.tile);
    EXPECT_EQ(f.Sounds(), c.sounds) << int(c.tile);
  }
  EXPECT_EQ(g.Inventory[1], 1);
  EXPECT_EQ(f.Game->panel.skey.Caption, "1");
  EXPECT_EQ(g.Inventory[0], 1);
  EXPECT_EQ(g.Life, 11);  // full life: the soda raised nothing, the extender one
  EXPECT_EQ(g.MaxLife, 11);
  EXPECT_EQ(g.Power, 11);
  EXPECT_EQ(g.MaxPower, 11);

  // Below the cap the same tile does raise life, by one: 5 to 6.
  g.Life = 5;
  g.RoomMap(2, 3, 1) = Tile::Life;
  f.PutHero(2, 2);
  for (int i = 0; i < 4; ++i) f.Tap(Vk::Down);
  EXPECT_EQ(g.Life, 6);
}

TEST(Tiles, LockedElevatorsNeedAKey) {
  for (int keys : {0, 2}) {
    PlayFixture f(RoomSource(1, OpenRoom) + RoomSource(2, OpenRoom));
    f.Game->RunMenu("mSlide");
    f.State.Inventory[1] = static_cast<int16_t>(keys);
    f.State.RoomMap(5, 5, 1) = Tile::LockedUpElevator;
    f.Tap(Vk::Space);
    if (keys == 0) {
      EXPECT_EQ(f.State.CurRoom, 1);
      EXPECT_EQ(f.Game->panel.MessageShown(), "Nibbet needs a key to open this door!");
      EXPECT_EQ(f.Tile(5, 5, 1), Tile::LockedUpElevator);
    } else {
      EXPECT_EQ(f.State.CurRoom, 2);
      EXPECT_EQ(f.State.Inventory[1], 1);
      // One key of the two is spent, and the door stays unlocked because its tile is now a plain
      // elevator.
      EXPECT_EQ(f.Tile(5, 5, 1), Tile::UpElevator);
      EXPECT_EQ(f.Cell(), std::make_pair(5, 5));
      EXPECT_EQ(f.Sounds(), (std::vector<int>{1, 1}));  // the doors, out and in
    }
  }
}

TEST(Tiles, ElevatorsRideBetweenFloorsAndStopAtTheEnds) {
  PlayFixture f(RoomSource(1, OpenRoom) + RoomSource(2, OpenRoom));
  f.Game->RunMenu("mSlide");
  f.State.RoomMap(5, 5, 1) = Tile::DownElevator;
  f.Tap(Vk::Space);  // room 1 has no room below and no link
  EXPECT_EQ(f.State.CurRoom, 1);
  f.State.RoomMap(5, 5, 1) = Tile::UpElevator;
  f.Tap(Vk::Space);
  EXPECT_EQ(f.State.CurRoom, 2);
  // Room 100 is set directly, as the tower given here has no such room. It is the top floor, so an
  // elevator up leaves the hero where he is.
  f.State.CurRoom = 100;
  f.State.RoomMap(5, 5, 100) = Tile::UpElevator;
  f.Tap(Vk::Space);
  EXPECT_EQ(f.State.CurRoom, 100);
}

TEST(Tiles, BreakingFloorsOpenAndFallsChainToTheFloorWithGround) {
  // Rooms 1 and 2 have no start tile, which would move the hero on arrival and hide where the fall
  // ended. He breaks through (5, 6) in room 3, meets the hole in the same cell of room 2 and lands
  // on the floor of room 1, without losing life.
  PlayFixture f(RoomSource(1, PlainRoom) + RoomSource(2, PlainRoom) + RoomSource(3, OpenRoom), "startRoom 3\n");
  f.Game->clock.SetEnabled(false);
  f.Game->RunMenu("mSlide");
  ASSERT_EQ(f.State.CurRoom, 3);
  f.State.RoomMap(5, 6, 3) = Tile::BreakingFloor;
  f.State.RoomMap(5, 6, 2) = Tile::VisibleHole;
  f.PutHero(5, 5);
  for (int i = 0; i < 4; ++i) f.Tap(Vk::Down);
  EXPECT_EQ(f.State.CurRoom, 1);
  EXPECT_EQ(f.Cell(), std::make_pair(5, 6));
  EXPECT_EQ(f.Tile(5, 6, 3), Tile::VisibleHole);
  EXPECT_EQ(f.State.HeroPose, 0);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.State.KeyBusy, 0);
}

TEST(Tiles, FallingInADeadlyRoomOrOntoRoomOneKills) {
  struct Case {
    const char* header;
    std::string rooms;
  } cases[] = {
      {"", RoomSource(1, OpenRoom) + RoomSource(2, OpenRoom, "tags 4")},  // deadly fall
      {"", RoomSource(1, OpenRoom)},                                      // a hole in room 1
  };
  for (const Case& c : cases) {
    PlayFixture f(c.rooms, c.header);
    f.Game->RunMenu("mSlide");
    // In the first case the hero has to be in room 2, whose tags make the fall deadly. The second
    // case has no tags there and stays in room 1.
    if (f.State.Rooms[2].Tags) f.Game->nav.GoToRoom(2);
    const int room = f.State.CurRoom;
    f.Game->vars.InfiniteLife = VbTrue;  // does not help against falls
    f.State.RoomMap(5, 6, room) = Tile::VisibleHole;
    f.PutHero(5, 5);
    for (int i = 0; i < 4; ++i) f.Tap(Vk::Down);
    // The death restarted the tower.
    EXPECT_EQ(f.State.CurRoom, 1) << room;
    EXPECT_EQ(f.State.Life, 10);
    EXPECT_EQ(f.Game->vars.InfiniteLife, 0);
    // In the second case the hero was in room 1 with full life already, so room and life prove
    // nothing. The death shows in sound 8 and in InfiniteLife, which the restart clears.
    const auto sounds = f.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 8), sounds.end()) << room;
  }
}

TEST(Tiles, WarpTilesJumpToTheNextOneInReadingOrder) {
  const std::vector<std::string> warps = {
      "##########", "#......~.#", "#........#", "#........#", "#..~.@...#",
      "#........#", "#......~.#", "#........#", "#........#", "##########",
  };
  PlayFixture f(RoomSource(1, warps));
  f.Game->clock.SetEnabled(false);
  f.PutHero(4, 4);
  f.Tap(Vk::Down);
  f.Tap(Vk::Down);  // onto (4, 5)
  // The warp tiles in reading order are (8, 2), (4, 5) and (8, 7), so the one after (4, 5) is (8,
  // 7). From there the search wraps round to (8, 2).
  EXPECT_EQ(f.Cell(), std::make_pair(8, 7));
  EXPECT_EQ(f.Sounds(), std::vector<int>{16});
  f.Tap(Vk::Space);  // standing on the arrival tile: no warp
  EXPECT_EQ(f.Cell(), std::make_pair(8, 7));
  f.Tap(Vk::Down);
  f.Tap(Vk::Down);  // off onto (8, 8)
  f.Tap(Vk::Up);    // and on again: on to the next, wrapping round
  EXPECT_EQ(f.Cell(), std::make_pair(8, 2));

  const std::vector<std::string> single = {
      "##########", "#........#", "#........#", "#........#", "#..~.@...#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  PlayFixture one(RoomSource(1, single));
  one.Game->clock.SetEnabled(false);
  one.PutHero(4, 4);
  const int64_t before = one.Platform.Now();
  one.Tap(Vk::Down);
  one.Tap(Vk::Down);
  // With a single warp tile the search comes back to where it started. The hero stays on (4, 5),
  // but the warp is still played in full, which the virtual time shows.
  EXPECT_EQ(one.Cell(), std::make_pair(4, 5));
  EXPECT_EQ(one.Platform.Now() - before, 6 * 2 * StatusPanel::WaitTickMs);  // six frames of Wait 0.1
}

TEST(Tiles, ASwitchSwapsTheSwitchingTilesOfEveryRoom) {
  const std::vector<std::string> room1 = {
      "##########", "#........#", "#..W.w...#", "#........#", "#...@....#",
      "#..H.h...#", "#........#", "#........#", "#........#", "##########",
  };
  const std::vector<std::string> room2 = {
      "##########", "#W.......#", "#........#", "#........#", "#...@....#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  PlayFixture f(RoomSource(1, room1) + RoomSource(2, room2));
  f.State.RoomMap(5, 5, 1) = Tile::Switch;
  f.Tap(Vk::Space);
  EXPECT_EQ(f.State.SwitchState, 1);
  EXPECT_EQ(f.Tile(4, 3), Tile::SwitchingFloor);
  EXPECT_EQ(f.Tile(6, 3), Tile::SwitchingWall);
  EXPECT_EQ(f.Tile(4, 6), Tile::SwitchingHoleFloor);
  EXPECT_EQ(f.Tile(6, 6), Tile::SwitchingHole);
  EXPECT_EQ(f.Tile(2, 2, 2), Tile::SwitchingWall);  // other rooms change when entered
  // SwitchState is shared by the whole tower, but the press rewrites the tiles of the current room
  // alone. Setting up room 2 is what brings its tiles in line.
  f.Game->nav.GoToRoom(2);
  EXPECT_EQ(f.Tile(2, 2, 2), Tile::SwitchingFloor);
}

TEST(Tiles, OptionsRoomSwitchesRunTheirCommands) {
  struct Case {
    int c, r;
    const char* option;
  } cases[] = {{3, 8, "msound"}, {8, 3, "mSlide"}, {8, 8, "mmusic"}, {5, 5, nullptr}};
  // With tag 32 three cells act as option switches: one press leaves the option unchecked and does
  // not touch SwitchState. A switch on another cell, such as (5, 5), works as usual.
  for (const Case& c : cases) {
    PlayFixture f(RoomSource(1, OpenRoom, "tags 32"));
    f.State.RoomMap(c.c, c.r, 1) = Tile::Switch;
    f.PutHero(c.c, c.r);
    f.Tap(Vk::Space);
    if (c.option) {
      EXPECT_FALSE(f.Game->Checked(c.option)) << c.option;
      EXPECT_EQ(f.State.SwitchState, 0);
    } else {
      EXPECT_EQ(f.State.SwitchState, 1);
    }
  }
}

// ---- enemies -----------------------------------------------------------------

TEST(Enemies, BallsFallThroughHolesAndSlugsCrawlOverThem) {
  PlayFixture f(RoomSource(1, OpenRoom) + RoomSource(2, OpenRoom), "startRoom 2\n");
  f.Game->clock.SetEnabled(false);
  EnemyClock& clock = f.Game->clock;
  GameState& g = f.State;
  g.RoomMap(3, 3, 2) = Tile::BreakingFloor;
  g.RoomMap(3, 7, 2) = Tile::SwitchingHole;
  g.RoomMap(7, 3, 2) = Tile::VisibleHole;
  f.AddActor(KindBowlingBall, 2, 3, 2);
  f.AddActor(KindBowlingBall, 2, 7, 2);
  f.AddActor(KindSlug, 8, 8, 2);

  // False does not mean that nothing happened. The ball has dropped to the room below, at X 64 and
  // Y 65, and the breaking floor has become a visible hole. A switching hole lets it through as
  // well but keeps its tile.
  EXPECT_FALSE(clock.CanBowlMove(3, 3, 1));
  EXPECT_EQ(g.Actors[1].Room, 1);
  EXPECT_EQ(g.Actors[1].X, 64);
  EXPECT_EQ(g.Actors[1].Y, 65);
  EXPECT_EQ(f.Tile(3, 3, 2), Tile::VisibleHole);
  EXPECT_FALSE(clock.CanBowlMove(3, 7, 2));
  EXPECT_EQ(f.Tile(3, 7, 2), Tile::SwitchingHole);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{6, 6}));

  EXPECT_TRUE(clock.CanSlugMove(3, 3 + 0, 3) == false);  // a visible hole now
  EXPECT_FALSE(clock.CanSlugMove(7, 3, 3));
  // What a slug does depends on the kind of hole: it refuses a visible one but crosses a switching
  // one. It also crosses breaking floor without opening it. The last argument is the slug's index
  // in Actors, which starts at 1.
  EXPECT_TRUE(clock.CanSlugMove(3, 7, 3));
  g.RoomMap(4, 4, 2) = Tile::BreakingFloor;
  EXPECT_TRUE(clock.CanSlugMove(4, 4, 3));
  EXPECT_EQ(f.Tile(4, 4, 2), Tile::BreakingFloor);
}

// Both enemies stand beside (3, 3) and are asked about the same tile, the ball as actor 1 and the
// slug as actor 2. Among the pick-ups listed, the key alone does not block them.
TEST(Enemies, WhatBlocksBallsAndSlugs) {
  struct Case {
    uint8_t tile;
    bool ball, slug;
  } cases[] = {{Tile::Wall, false, false},   {Tile::CrackedWall, false, false}, {Tile::CherryBomb, false, false},
               {Tile::Life, false, false},   {Tile::SwitchingWall, false, false}, {Tile::Power, false, false},
               {Tile::WallC, false, false},  {Tile::Key, true, true},         {Tile::FakeWall, true, true},
               {Tile::WarpTile, true, true}, {Tile::FloorA, true, true}};
  for (const Case& c : cases) {
    PlayFixture f(RoomSource(1, OpenRoom));
    f.Game->clock.SetEnabled(false);
    f.State.RoomMap(3, 3, 1) = c.tile;
    f.AddActor(KindBowlingBall, 2, 3);
    f.AddActor(KindSlug, 4, 3);
    EXPECT_EQ(f.Game->clock.CanBowlMove(3, 3, 1), c.ball) << int(c.tile);
    EXPECT_EQ(f.Game->clock.CanSlugMove(3, 3, 2), c.slug) << int(c.tile);
  }
  // Slug guts and bombs block both; a cell outside the room is refused.
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  f.AddActor(KindBowlingBall, 2, 3);
  // A dead slug still stops a ball, although the hero can walk over it.
  f.AddActor(KindSlug, 3, 3, 1, false);
  f.State.BombList[0] = {2, 4, 4, 0, Tile::Floor, VbTrue, 1};
  EXPECT_FALSE(f.Game->clock.CanBowlMove(3, 3, 1));
  EXPECT_FALSE(f.Game->clock.CanBowlMove(2, 4, 1));
  EXPECT_FALSE(f.Game->clock.CanBowlMove(2, 0, 1));
  EXPECT_FALSE(f.Game->clock.CanSlugMove(11, 3, 2));
}

TEST(Enemies, AnEnemyOnTheHeroHurtsHimAndStays) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  f.AddActor(KindBowlingBall, 6, 5);
  EXPECT_FALSE(f.Game->clock.CanBowlMove(5, 5, 1));
  EXPECT_EQ(f.State.Life, 9);
  EXPECT_EQ(f.State.HeroPose, 5);
  f.Game->vars.InfiniteLife = VbTrue;
  // Infinite life saves the life point only: the enemy is refused as before and sound 7 is played
  // again.
  EXPECT_FALSE(f.Game->clock.CanBowlMove(5, 5, 1));
  EXPECT_EQ(f.State.Life, 9);
  EXPECT_EQ(f.Sounds(), (std::vector<int>{7, 7}));
}

TEST(Enemies, ABallOnASwitchPressesIt) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  f.State.RoomMap(3, 3, 1) = Tile::Switch;
  f.AddActor(KindBowlingBall, 2, 3);
  // Asking for the move already presses the switch, so a second call for the same cell would not
  // be without effect.
  EXPECT_TRUE(f.Game->clock.CanBowlMove(3, 3, 1));
  EXPECT_EQ(f.State.SwitchState, 1);
}

TEST(Enemies, TheClockMovesThisRoomsEnemiesInsideTheRoom) {
  PlayFixture f(RoomSource(1, OpenRoom));
  for (int i = 0; i < 6; ++i) f.AddActor(i % 2 ? KindSlug : KindBowlingBall, 2 + i, 3);
  f.AddActor(KindBowlingBall, 4, 7, 2);  // another room: stays put
  const Actor other = f.State.Actors[7];
  f.State.Rnd.Seed(42);
  // This is 20 seconds of virtual time, repeatable because Rnd has just been seeded.
  f.Ticks(400);
  for (int i = 1; i <= 6; ++i) {
    const Actor& a = f.State.Actors[i];
    const bool ball = a.Kind == KindBowlingBall;
    // Balls and slugs sit at different heights within a cell, so each kind needs its own
    // conversion back to cells.
    const int cx = ball ? GetBowlX(a.X) : GetSlugX(a.X), cy = ball ? GetBowlY(a.Y) : GetSlugY(a.Y);
    EXPECT_TRUE(cx >= 2 && cx <= 9 && cy >= 2 && cy <= 9) << i << " at " << cx << "," << cy;
  }
  EXPECT_EQ(f.State.Actors[7], other);
  const auto sounds = f.Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 10), sounds.end());  // slugs are heard
}

TEST(Enemies, TheMessageTimesOutAndTheIdleHeroBlinks) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->panel.ShowText("Hello");
  f.Ticks(50);
  EXPECT_EQ(f.Game->panel.MessageShown(), "Hello");
  f.Ticks(2);
  EXPECT_EQ(f.Game->panel.MessageShown(), "");
  f.Game->clock.SetEnabled(false);
  // The next tick is the 26th, the one on which the idle hero blinks and the count starts again at
  // 0. The blink's wait runs inside the handler, so virtual time moves on during this single call.
  f.State.TickCount = 25;
  const int64_t before = f.Platform.Now();
  f.Game->clock.timBowler_Timer();  // the blink waits 0.2
  EXPECT_EQ(f.State.TickCount, 0);
  EXPECT_EQ(f.Platform.Now() - before, 3 * StatusPanel::WaitTickMs);
}

// ---- death -------------------------------------------------------------------

TEST(Death, WithoutASavedGameTheTowerRestarts) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.Game->clock.SetEnabled(false);
  f.State.Life = 1;
  f.AddActor(KindBowlingBall, 6, 5);
  // The first tap reaches 138 and the second meets the ball and takes the last life. The restart
  // puts the hero back at 128 and removes the added ball. The third tap is then an ordinary step
  // to 138, still in (5, 5), with no second hit in the sounds.
  for (int i = 0; i < 3; ++i) f.Tap(Vk::Right);
  EXPECT_TRUE(f.Platform.Texts("msgbox").empty());
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.Cell(), std::make_pair(5, 5));  // put back on the start tile, not moved back from it
  EXPECT_EQ(f.Sounds(), (std::vector<int>{7, 8}));
  EXPECT_EQ(f.State.KeyBusy, 0);
}

TEST(Death, ASavedGameIsOfferedAndNoRestarts) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.State.LastSaveFile = "/games/last.nb3";
  f.State.Life = 0;
  f.State.Steps = 5;
  f.Platform.Answer("no");
  EXPECT_TRUE(f.Game->damage.CheckDeath());
  EXPECT_EQ(f.Platform.Texts("msgbox"), std::vector<std::string>{"Load last saved game? /games/last.nb3 ?"});
  // Steps was 5, so 0 shows that the answer "no" started the tower afresh. CheckDeath returns true
  // for a death it dealt with and false while life is left, as with 3 below.
  EXPECT_EQ(f.State.Steps, 0);
  EXPECT_EQ(f.State.Life, 10);
  f.State.Life = 3;
  EXPECT_FALSE(f.Game->damage.CheckDeath());
}

TEST(Death, ASecondLossDuringTheQuestionNeitherAsksNorRestartsAgain) {
  PlayFixture f(RoomSource(1, OpenRoom));
  f.State.LastSaveFile = "/games/last.nb3";
  f.State.Life = 0;
  const uint64_t before = f.Game->vars.GameCount;
  f.Platform.Answer("no");
  // A hit that reaches the rules while the death is handled.
  f.Platform.WhileDialogOpen = [&] {
    // The inner call runs while the question is still open. It must report the hero as dead, yet
    // leave the restart to the outer call: GameCount rises by one and one box is shown. A life
    // below 0 counts as dead just like 0.
    f.State.Life = -1;
    EXPECT_TRUE(f.Game->damage.CheckDeath());
  };
  f.Game->damage.CheckDeath();
  EXPECT_EQ(f.Game->vars.GameCount - before, 1u);
  EXPECT_EQ(f.Platform.Texts("msgbox").size(), 1u);
}

}  // namespace
}  // namespace nibbet::test
