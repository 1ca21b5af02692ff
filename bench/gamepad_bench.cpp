// An idle game with and without a game controller: a connected pad is read
// at the enemy clock's pace (50 ms) and adds nothing when it does not move;
// without one nothing reads it at all. Each iteration is one minute of an
// idle game on the virtual clock; "wakeups" counts the timers fired per
// second of game.

#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/core/TestSupport.h"
#include "game/Gamepad.h"

namespace {

using namespace nibbet;
using nibbet::test::GameFixture;

constexpr int PadPollMs = 50;  // the desktop's reading pace, the enemy clock's tick

void BM_IdleMinute(benchmark::State& state) {
  const bool withPad = state.range(0) != 0;
  GameFixture f;
  f.Start();
  Gamepad pad(*f.Game);
  int64_t reads = 0;
  std::unique_ptr<Timer> poll;
  if (withPad) {
    // The stick rests inside its dead zone, as a pad lying on the table.
    poll = f.Platform.CreateTimer([&] {
      ++reads;
      pad.Axis("leftx", 1200);
      pad.Axis("lefty", -900);
    });
    poll->SetInterval(PadPollMs);
    poll->SetEnabled(true);
  }
  int64_t minutes = 0;
  for (auto _ : state) {
    f.Platform.RunFor(60 * 1000);
    ++minutes;
  }
  state.counters["pad_reads_per_s"] = benchmark::Counter(static_cast<double>(reads) / (60.0 * minutes));
  state.counters["hero_moved"] = pad.HeldKey() != 0;
}
BENCHMARK(BM_IdleMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
