// The end of a tower: the statistics, the closing texts, the hero's walk to
// the middle, the keys and the mouse meanwhile, and the new game after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// Plays the end of a tower on the fake platform's clock and checks the texts, the hero's walk and
// the new game that follows. ShowEnd returns only when the whole sequence is over, so anything
// that must happen meanwhile is scheduled beforehand with Platform.At or caught by a callback.
// EndFixture collects the end report and the panel's messages as they come, because by the time
// ShowEnd returns the new game has already reset the state they were made from.
const std::string Rebuke = "Now that you've cheated your way to the end, try it without codes.";

struct EndFixture : PlayFixture {
  explicit EndFixture(const std::string& endMessage = "The end.")
      : PlayFixture(RoomSource(1, OpenRoom), "startRoom 1\nendMessage \"" + endMessage + "\"\n") {
    // With the game's clock stopped, nothing moves before ShowEnd is called, and a clock found
    // running afterwards was started by the sequence.
    Game->clock.SetEnabled(false);
    AnswerPauses();
    Game->end.OnEnd = [this](const EndReport& e) { Ends.push_back(e); };
    Game->panel.OnMessage = [this](const std::string& text) { Texts.push_back(text); };
  }
  // One entry for each end that was reported; it stays empty when the sequence is cut short.
  std::vector<EndReport> Ends;
  std::vector<std::string> Texts;
};

// The share is rounded with halves to even: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
// 38. With no actors it is 100, which also avoids a division by zero, whatever the number killed.
TEST(EndScreen, StatisticsLine) {
  struct Case {
    const char* title;
    int16_t actors, killed, steps, cheats;
    const char* text;
  } cases[] = {
      {"Tower", 0, 0, 0, 0, "Tower cleared.\rEnemies Killed: 100%\rSteps: 0 Cheats: Off"},
      {"Tower", 0, 3, 12, 0, "Tower cleared.\rEnemies Killed: 100%\rSteps: 12 Cheats: Off"},
      {"Tower", 8, 1, 5, 0, "Tower cleared.\rEnemies Killed: 12%\rSteps: 5 Cheats: Off"},
      {"Tower", 8, 3, 5, 0, "Tower cleared.\rEnemies Killed: 38%\rSteps: 5 Cheats: Off"},
      {"Tower", 3, 2, 9999, VbTrue, "Tower cleared.\rEnemies Killed: 67%\rSteps: 9999 Cheats: On"},
      {"", 4, 4, 1, 0, " cleared.\rEnemies Killed: 100%\rSteps: 1 Cheats: Off"},
  };
  for (const Case& c : cases) {
    GameState g;
    g.TowerTitle = c.title;
    g.ActorCount = c.actors;
    g.EnemiesKilled = c.killed;
    g.Steps = c.steps;
    g.CheatsUsed = c.cheats;
    EXPECT_EQ(EndScreen::StatsText(g), c.text);
  }
}

TEST(EndScreen, ShowsTheClosingTextOrTheRebukeThenTheStatistics) {
  // A pause follows each text that has something to say, so an empty closing text leaves only the
  // one after the statistics. Cheating replaces the closing text, even an empty one.
  struct Case {
    const char* endMessage;
    bool cheated;
    std::string closing;
    int pauses;
  } cases[] = {{"The end.", false, "The end.", 2},
               {"The end.", true, Rebuke, 2},
               {"", false, "", 1},  // no closing text: no pause either
               {"", true, Rebuke, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endMessage + std::string(c.cheated ? " cheated" : ""));
    EndFixture f(c.endMessage);
    f.State.CheatsUsed = VbBool(c.cheated);
    const uint64_t game = f.Game->vars.GameCount;
    // Both start as the opposite of what is expected, so the test also fails if the probe never
    // runs.
    bool clockDuring = true, endRunning = false;
    f.Platform.At(f.Platform.Now() + 500, [&] {
      clockDuring = f.Game->clock.Enabled();
      endRunning = f.Game->vars.EndRunning;
    });
    f.Game->end.ShowEnd();

    // Stops here if nothing was reported, since the next line takes the first entry.
    ASSERT_EQ(f.Ends.size(), 1u);
    const EndReport& e = f.Ends[0];
    const std::string stats =
        std::string("Play cleared.\rEnemies Killed: 100%\rSteps: 0") + (c.cheated ? " Cheats: On" : " Cheats: Off");
    EXPECT_EQ(e.Closing, c.closing);
    EXPECT_EQ(e.Stats, stats);
    EXPECT_TRUE(e.AllFloor);
    EXPECT_EQ(f.PausesEnded, c.pauses);
    ASSERT_GE(f.Texts.size(), 2u);
    // The closing text reaches the panel even when it is empty, so the statistics are the second
    // message in every case.
    EXPECT_EQ(f.Texts[0], c.closing);
    EXPECT_EQ(f.Texts[1], stats);

    EXPECT_FALSE(clockDuring);
    EXPECT_TRUE(endRunning);
    EXPECT_TRUE(f.Game->clock.Enabled());
    EXPECT_FALSE(f.Game->vars.EndRunning);
    // A new game: life, visibility and the cheat mark as it starts them.
    EXPECT_EQ(f.Game->vars.GameCount, game + 1);
    EXPECT_EQ(f.State.Life, 10);
    EXPECT_EQ(f.State.HeroVisible, VbTrue);
    EXPECT_EQ(f.State.CheatsUsed, 0);
  }
}

TEST(EndScreen, TheHeroWalksToTheMiddleAndFliesOff) {
  struct Pose {
    int32_t x, y;
    int16_t pose;
    bool operator==(const Pose&) const = default;
  };
  // The hero first walks across, then up or down, and the last step is cut to end exactly on 144:
  // with steps of 16, 158 goes to 144 and 136 to 144. A step size of 0 counts as 10. The pose
  // follows the direction, 4 right, 1 left, 2 up and 0 down, and he turns before he moves, so each
  // leg begins with a new pose at the old place.
  struct Case {
    int32_t x, y;
    uint8_t stepSize;
    std::vector<Pose> walk;  // what is shown after the floor, up to the flight
  } cases[] = {
      {144, 144, 10, {{144, 144, 0}, {144, 144, 8}}},
      {124, 164, 10, {{124, 164, 4}, {134, 164, 4}, {144, 164, 4}, {144, 164, 2}, {144, 154, 2}, {144, 144, 2},
                      {144, 144, 0}, {144, 144, 8}}},
      {174, 120, 16, {{174, 120, 1}, {158, 120, 1}, {144, 120, 1}, {144, 120, 0}, {144, 136, 0}, {144, 144, 0},
                      {144, 144, 8}}},
      {164, 144, 0, {{164, 144, 1}, {154, 144, 1}, {144, 144, 1}, {144, 144, 0}, {144, 144, 8}}},  // no key pressed yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EndFixture f;
    f.State.HeroX = c.x;
    f.State.HeroY = c.y;
    // None of the walks begins with this pose at the starting place, so the first change from it
    // marks the beginning of the walk.
    f.State.HeroPose = 2;
    f.State.StepSize = c.stepSize;
    // The hero as each new frame shows him, from the first step on.
    std::vector<Pose> shown;
    bool walking = false;
    f.Game->renderer.PlayField.OnChanged = [&] {
      const GameState& g = f.State;
      walking = walking || g.HeroPose != 2 || g.HeroX != c.x || g.HeroY != c.y;
      const Pose now{g.HeroX, g.HeroY, g.HeroPose};
      // A frame that shows the same place and pose again is dropped, as redraws may come for other
      // reasons. The limit of 40 only keeps the list short.
      if (walking && g.HeroVisible && (shown.empty() || !(shown.back() == now)) && shown.size() < 40)
        shown.push_back(now);
    };
    f.Game->end.ShowEnd();
    // The callback refers to local variables that are destroyed before the fixture, so it must not
    // outlive its use.
    f.Game->renderer.PlayField.OnChanged = nullptr;
    ASSERT_EQ(f.Ends.size(), 1u);
    EXPECT_EQ(std::tie(f.Ends[0].HeroX, f.Ends[0].HeroY), std::make_tuple(144, 144));
    // Must come before the resize, which would otherwise fill a short list with zero poses. The
    // resize itself cuts off the frames of the flight.
    ASSERT_GE(shown.size(), c.walk.size());
    shown.resize(c.walk.size());
    EXPECT_TRUE(shown == c.walk);
  }
}

TEST(EndScreen, KeysAndTheMouseOnlyEndItsPausesEvenWithInfiniteLife) {
  EndFixture f;
  f.Game->vars.InfiniteLife = VbTrue;
  f.State.HeroX = 32;
  f.State.HeroY = 240;
  const int64_t start = f.Platform.Now();
  // A burst of input every 150 ms, spread over eight seconds so that it falls into different
  // stages of the sequence.
  for (int64_t t = 50; t < 8000; t += 150) {
    f.Platform.At(start + t, [&f] {
      for (const int16_t key : {Vk::Right, Vk::Up, Vk::Home, Vk::Pad1, Vk::Enter}) {
        f.Press(key);
        f.Release(key);
      }
      // The hero's position is read when the event fires, so the right click follows him as he
      // walks.
      f.Game->Form_MouseDown(2, 0, f.State.HeroX + 16, f.State.HeroY + 40);
    });
  }
  f.Game->end.ShowEnd();
  ASSERT_EQ(f.Ends.size(), 1u);
  // He starts far from the middle, at 32, 240, and still arrives: the direction keys did not steer
  // him.
  EXPECT_EQ(std::tie(f.Ends[0].HeroX, f.Ends[0].HeroY), std::make_tuple(144, 144));
  // The step count stays 0, so none of the keys was taken as a move either.
  EXPECT_EQ(f.Ends[0].Stats, "Play cleared.\rEnemies Killed: 100%\rSteps: 0 Cheats: Off");
  EXPECT_TRUE(f.Platform.Texts("input").empty());
  EXPECT_TRUE(f.Platform.Texts("popup").empty());
  const std::vector<int> sounds = f.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 11), 0);  // no laser
}

TEST(EndScreen, AnotherGameStartedMeanwhileEndsItAndIsKept) {
  EndFixture f;
  const uint64_t game = f.Game->vars.GameCount;
  // Scheduled before ShowEnd, and run from inside it while the sequence is under way.
  f.Platform.At(f.Platform.Now() + 1000, [&] { f.Game->RunMenu("mnew"); });  // during the floor
  f.Game->end.ShowEnd();
  // An interrupted end gives no report at all.
  EXPECT_TRUE(f.Ends.empty());
  // Exactly one more game: the sequence must notice that it was replaced and not start another of
  // its own.
  EXPECT_EQ(f.Game->vars.GameCount, game + 1);
  // The corner is a wall again, so the abandoned sequence laid no more floor over the new game's
  // room.
  EXPECT_EQ(f.Tile(1, 1), Tile::Wall);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_TRUE(f.Game->clock.Enabled());
  EXPECT_FALSE(f.Game->vars.EndRunning);
}

}  // namespace
}  // namespace nibbet::test
