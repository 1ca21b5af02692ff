// The enemy clock under load, and whole games run on the virtual clock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "../tests/core/TestSupport.h"
#include "game/HeadlessRunner.h"

namespace {

using namespace nibbet;
using nibbet::test::GameFixture;

// One tick of the enemy clock in a room with 30 live enemies (15 bowling
// balls, 15 slugs) and 5 burning bombs.
void BM_EnemyClockTick(benchmark::State& state) {
  GameFixture f;
  f.Start();
  GameState& g = f.State;
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x)
      g.RoomMap(x, y, 1) = (x == 1 || y == 1 || x == 10 || y == 10) ? Tile::Wall : Tile::Floor;
  g.CurRoom = 1;
  f.Game->nav.EnterRoom();
  g.HeroX = 0;
  g.HeroY = -48;  // out of the enemies' way
  g.ActorCount = 30;
  for (int i = 1; i <= 30; ++i) {
    Actor& a = g.Actors[i];
    a = {};
    a.Kind = i % 2 ? KindBowlingBall : KindSlug;
    a.Room = 1;
    a.Alive = VbTrue;
    a.X = 32 * (2 + (i - 1) % 8) - 32;
    a.Y = 32 * (2 + (i - 1) / 8 * 2) - 32 - (a.Kind == KindBowlingBall ? 16 : 8);
    a.SlugFrame = 1;
    a.Dir = 1;
  }
  for (int k = 0; k < 5; ++k) g.BombList[k] = {static_cast<uint8_t>(2 + k), 9, 5, 0, Tile::Floor, VbTrue, 1};
  f.Game->clock.SetEnabled(false);
  g.Rnd.Seed(7);
  for (auto _ : state) {
    g.TickCount = 1;  // no blink pause
    for (int k = 0; k < 5; ++k) g.BombList[k].Fuse = 5;  // keep them burning
    f.Game->clock.timBowler_Timer();
  }
}
BENCHMARK(BM_EnemyClockTick);

// Ten minutes of play on the shipped start tower: the hero walks the first
// rooms back and forth while the enemies move, run headless on the virtual
// clock. The counter "speedup" is played time over real time.
void BM_TenMinuteGame(benchmark::State& state) {
  nibbet::test::TempProgramFolder folder;
  const std::string script = folder / "ten-minutes.script";
  {
    std::ofstream out(script);
    out << "seed 5\nmenu mSlide\n";
    const int keys[] = {39, 40, 37, 38};
    for (int i = 0; i < 600; ++i) out << "key " << keys[i % 4] << " down\ntick 10\nkey " << keys[i % 4] << " up\nms 500\n";
    out << "dump\n";
  }
  HeadlessOptions options;
  options.ScriptPath = script;
  options.ProgramFolder = NIBBET3_GAME_DIR;
  double seconds = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    if (RunHeadless(options, out, err) != 0) state.SkipWithError(err.str().c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double played = 600 * (0.5 + 0.5);  // every round: 10 ticks held, 500 ms idle
  state.counters["speedup"] = played * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_TenMinuteGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
