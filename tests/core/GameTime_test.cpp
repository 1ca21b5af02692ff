// Game time stands still while a dialog or a menu is open in front of the
// game: the player cannot act then, so the enemies may not either. Closed
// again, the game goes on as if no time had passed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// What the rules have made of the room: the ticks counted, the first
// actor, the hero's life.
struct World {
  int TickCount = 0, BallX = 0, BallY = 0, Life = 0;
  bool operator==(const World&) const = default;
};

std::ostream& operator<<(std::ostream& out, const World& w) {
  return out << "{tick " << w.TickCount << ", ball " << w.BallX << "," << w.BallY << ", life " << w.Life << "}";
}

World Look(const PlayFixture& f) {
  return {f.State.TickCount, f.State.Actors[1].X, f.State.Actors[1].Y, f.State.Life};
}

// The hero with a bowling ball on the next cell.
const std::vector<std::string> BallBeside = {
    "##########", "#........#", "#........#", "#........#", "#...@o...#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

TEST(GameTime, StandsStillWhileADialogOrMenuIsOpen) {
  struct Case {
    const char* kind;  // of the platform's log
    const char* answer;
    std::function<void(frmMain&)> open;
  } cases[] = {
      {"msgbox", "no", [](frmMain& game) { game.RunMenu("mLevEdit"); }},  // leave the game? no
      {"input", "", [](frmMain& game) { game.RunMenu("mpws"); }},         // no cheat typed
      {"save", "cancel", [](frmMain& game) { game.RunMenu("mSaveAs"); }},
      {"popup", "cancel", [](frmMain& game) { game.Image1_MouseDown(); }},  // the attack menu
  };
  // In the middle of a tick, so that the rest of it must be kept.
  constexpr int64_t OpensAt = 120, HeldMs = 2000, ThenMs = 1500;
  // Without a dialog, after the same game time.
  const World plain = [&] {
    PlayFixture f(RoomSource(1, BallBeside));
    f.Platform.RunFor(OpensAt + ThenMs);
    return Look(f);
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PlayFixture f(RoomSource(1, BallBeside));
    const int64_t start = f.Platform.Now();
    World opened, held;
    f.Platform.At(start + OpensAt, [&] {
      opened = Look(f);
      f.Platform.HoldNextDialogMs = HeldMs;
      f.Platform.Answer(c.answer);
      f.Platform.WhileDialogOpen = [&] { held = Look(f); };
      c.open(*f.Game);
    });
    f.Platform.RunUntil(start + OpensAt + HeldMs + ThenMs);
    const auto shown = std::find_if(f.Platform.Log.begin(), f.Platform.Log.end(),
                                    [&](const FakePlatform::LogEntry& e) { return e.Kind == c.kind; });
    ASSERT_NE(shown, f.Platform.Log.end());
    EXPECT_EQ(shown->Time - start, OpensAt + HeldMs);  // it was open for the whole time
    EXPECT_EQ(held, opened);
    EXPECT_EQ(Look(f), plain);
  }
}

// The death question comes in the middle of the enemy clock's own tick:
// however long it is open, the clock goes on from there after it.
TEST(GameTime, TheDeathQuestionHoldsTheClockInItsOwnTick) {
  // The ball has nowhere to go but onto the hero.
  const std::vector<std::string> pocket = {
      "##########", "#........#", "#...#....#", "#..#o#...#", "#...@....#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  constexpr int64_t RunMs = 3000, HeldMs = 2000;
  struct Run {
    World asked, after;
    int64_t askedAt;
  };
  const auto play = [&](int64_t heldMs) {
    PlayFixture f(RoomSource(1, pocket));
    const int64_t start = f.Platform.Now();
    f.State.Life = 1;
    f.State.LastSaveFile = "/games/last.nb3";
    f.Platform.HoldNextDialogMs = heldMs;
    f.Platform.Answer("no");  // the tower starts again
    Run run{{}, {}, -1};
    f.Platform.WhileDialogOpen = [&] { run.asked = Look(f); };
    f.Platform.RunUntil(start + RunMs + heldMs);
    const std::vector<std::string> asked = f.Platform.Texts("msgbox");
    EXPECT_EQ(asked, std::vector<std::string>{"Load last saved game? /games/last.nb3 ?"});
    // When it opened: the log has it as it closed.
    for (const auto& e : f.Platform.Log)
      if (e.Kind == "msgbox") run.askedAt = e.Time - heldMs - start;
    run.after = Look(f);
    return run;
  };
  const Run quick = play(0), held = play(HeldMs);
  ASSERT_LT(quick.askedAt, RunMs / 2) << "the ball reaches the hero early on";
  EXPECT_EQ(held.askedAt, quick.askedAt);
  EXPECT_EQ(held.asked, quick.asked);  // nothing moved while it was open
  EXPECT_EQ(held.asked.Life, 0);
  EXPECT_EQ(held.after, quick.after);
  EXPECT_GT(held.after.Life, 0);  // the tower started again
}

}  // namespace
}  // namespace nibbet::test
