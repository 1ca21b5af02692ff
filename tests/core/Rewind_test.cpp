/*
 * Checks that a game restored from a snapshot goes on just like the game it was taken from. One
 * game plays on after the snapshot with a list of timed keys; a second, with another seed and one
 * more slug, is brought to the same clock time, restored and given the same keys. Both are then
 * reduced to bytes and compared, so anything the snapshot forgets shows up as soon as it affects
 * those bytes.
 */
#include "game/Rewind.h"

#include <gtest/gtest.h>

#include "PlaySupport.h"
#include "game/frmMain.h"
#include "state/SavedGameFile.h"

namespace nibbet::test {
namespace {

// A room of balls and slugs, the hero in the middle with a key.
struct Busy : PlayFixture {
  explicit Busy(uint64_t seed) : PlayFixture(RoomSource(1, OpenRoom)) {
    Platform.Seed = seed;
    State.Rnd.Seed(seed);
    AddActor(KindBowlingBall, 2, 2);
    AddActor(KindBowlingBall, 8, 3);
    AddActor(KindSlug, 2, 8);
    AddActor(KindSlug, 8, 8);
    State.Inventory[0] = 3;  // bombs
  }
  // What the rules hold, to compare two games by.
  std::vector<uint8_t> Picture() {
    // The saved game comes first, then the counters of the running game that are checked besides
    // it, each cut to its low byte.
    std::vector<uint8_t> bytes = SerializeSavedGame(State, "");
    for (const uint8_t b : {State.TickCount, State.BowlStep, State.SlugStep, State.SlugSoundCount,
                            static_cast<uint8_t>(State.HeroFrame), static_cast<uint8_t>(State.HeroPose),
                            static_cast<uint8_t>(Game->vars.TickPhase), Game->vars.TextTicks,
                            Game->vars.FreezeCountdown, static_cast<uint8_t>(Game->vars.FreezeActive)})
      bytes.push_back(b);
    // Four draws show whether both generators stand at the same point. They also move the
    // generator on, so call this only when play is over.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(State.Rnd.Below(256)));
    return bytes;
  }
};

// The inputs after the snapshot, at ms from it.
struct Input {
  int64_t At;
  int16_t Key;
  bool Down;
};

void Play(Busy& f, const std::vector<Input>& inputs, int64_t until) {
  const int64_t start = f.Platform.Now();
  for (const Input& in : inputs) {
    // The wait is worked out from the start, so time that passes while a key is handled does not
    // add up. Inputs must be in order of time, or the wait would be negative.
    f.Platform.RunFor(start + in.At - f.Platform.Now());
    if (in.Down) f.Press(in.Key);
    else f.Release(in.Key);
  }
  f.Platform.RunFor(start + until - f.Platform.Now());
}

TEST(Rewind, AGamePutBackGoesOnExactlyAsItWentOn) {
  struct Case {
    const char* name;
    int64_t before;  // ms played before the snapshot
    std::vector<Input> after;
  } cases[] = {
      {"enemies alone", 1234, {}},
      {"walking", 2000, {{100, Vk::Right, true}, {420, Vk::Right, false}, {900, Vk::Up, true}, {1300, Vk::Up, false}}},
      {"a bomb dropped and its blast", 777, {{30, Vk::Space, true}, {60, Vk::Space, false}, {80, Vk::Left, true},
                                             {500, Vk::Left, false}}},
      {"a freeze", 1500, {{10, Vk::CapsLock, true}, {40, Vk::CapsLock, false}, {2000, Vk::Down, true},
                          {2300, Vk::Down, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Busy a(1);
    a.Platform.RunFor(c.before);
    ASSERT_TRUE(AtQuietMoment(*a.Game));
    const int64_t taken = a.Platform.Now();
    const GameSnapshot snapshot = TakeSnapshot(*a.Game);
    Play(a, c.after, 4000);

    // Another game, another seed and other enemies, on the same clock.
    Busy b(99);
    b.AddActor(KindSlug, 5, 2);
    // The second game must reach the moment of the snapshot before it is restored, or its clock
    // would differ from the first one's.
    b.Platform.RunFor(taken - b.Platform.Now());
    RestoreSnapshot(*b.Game, snapshot);
    Play(b, c.after, 4000);
    EXPECT_EQ(b.Picture(), a.Picture());
  }
}

}  // namespace
}  // namespace nibbet::test
