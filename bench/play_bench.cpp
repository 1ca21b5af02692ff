// The enemy clock under load, and whole games run on the virtual clock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "../tests/core/TestSupport.h"
#include "game/HeadlessRunner.h"

namespace {

using namespace nibbet;
using nibbet::test::GameFixture;

// Room 1 walled round, floor inside, set up as the current room.
void WalledRoom(GameFixture& f) {
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x)
      f.State.RoomMap(x, y, 1) = (x == 1 || y == 1 || x == 10 || y == 10) ? Tile::Wall : Tile::Floor;
  f.State.CurRoom = 1;
  f.Game->nav.EnterRoom();
}

// A walled room of floor with 30 live enemies (15 bowling balls, 15 slugs)
// and 5 burning bombs; the clock is stopped, the benchmarks run its ticks.
struct BusyRoom {
  GameFixture f;
  GameState& g = f.State;
  explicit BusyRoom(int enemies = 30) {
    f.Start();
    WalledRoom(f);
    g.HeroX = 0;
    g.HeroY = -48;  // out of the enemies' way
    g.ActorCount = static_cast<int16_t>(enemies);
    for (int i = 1; i <= enemies; ++i) {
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
  }
  void Tick() {
    g.TickCount = 1;  // no blink pause
    for (int k = 0; k < 5; ++k) g.BombList[k].Fuse = 5;  // keep them burning
    f.Game->clock.timBowler_Timer();
  }
};

// One tick of the enemy clock in the busy room (target: 50 µs). Benchmarks
// whose targets are ratios of "the tick" (abilities, boss, spiral, end
// screen) measure against its cost before frames drew only what moved,
// 250 µs, so that a faster tick does not fail them.
void BM_EnemyClockTick(benchmark::State& state) {
  BusyRoom room;
  for (auto _ : state) room.Tick();
}
BENCHMARK(BM_EnemyClockTick);

// A tick of ten enemies and 5 bombs as the window takes it at zoom 2: the
// rules, the frame, and the zoomed copy of the rectangles that changed
// (target: 60 µs).
void BM_TickTenEnemiesAtZoom2(benchmark::State& state) {
  BusyRoom room(10);
  PictureBox& field = room.f.Game->renderer.PlayField;
  constexpr int Zoom = 2;
  const std::size_t stride = static_cast<std::size_t>(field.Picture.Width) * Zoom;
  std::vector<uint32_t> zoomed(stride * field.Picture.Height * Zoom);
  field.OnChanged = [&] {
    for (const PixelRect& r : field.DirtyRects)
      ZoomCopy(field.Picture, r, Zoom, zoomed.data() + static_cast<std::size_t>(r.Y) * Zoom * stride + r.X * Zoom,
               stride);
    field.ClearDirty();
  };
  for (auto _ : state) room.Tick();
  benchmark::DoNotOptimize(zoomed.data());
}
BENCHMARK(BM_TickTenEnemiesAtZoom2);

// The same with the boss standing in the room; it only ever draws its next
// action (its frame is put back every time, so it never flies or throws).
void BM_EnemyClockTickWithBoss(benchmark::State& state) {
  BusyRoom room;
  Actor& m = room.g.Mecha;
  m = {};
  m.Alive = VbTrue;
  m.Room = 1;
  m.X = 128;
  m.Y = 127;
  m.W = m.H = 64;
  for (auto _ : state) {
    m.Frame = MechaBoss::Standing;
    room.Tick();
  }
}
BENCHMARK(BM_EnemyClockTickWithBoss);

// The tick on which the spiral drops its first cell (the room's map and the
// spiral put back every time).
void BM_EnemyClockTickWithSpiral(benchmark::State& state) {
  BusyRoom room;
  FallingFloors& floors = room.f.Game->floors;
  for (auto _ : state) {
    room.g.RoomMap(10, 10, 1) = Tile::Wall;
    floors.StartSpiral();
    room.f.Game->vars.SpiralTicks = 4;
    room.Tick();
  }
}
BENCHMARK(BM_EnemyClockTickWithSpiral);

// A game on a walled room of floor with the clock stopped (the benchmarks
// call the rules themselves; their pauses pass on the virtual clock); the
// hero stands on (column, row).
struct QuietRoom {
  GameFixture f;
  GameState& g = f.State;
  QuietRoom(int column, int row) {
    f.Start();
    WalledRoom(f);
    f.Game->clock.SetEnabled(false);
    f.Platform.StarveAfterMs = INT64_MAX / 2;  // the pauses add up over the iterations
    g.HeroX = 32 * column - 32;
    g.HeroY = 32 * row - 48;
    f.Game->vars.InfinitePower = VbTrue;
    f.Game->vars.InfiniteLife = VbTrue;
  }
  Actor& Enemy(int index, uint8_t kind, int column, int row) {
    Actor& a = g.Actors[index];
    a = {};
    a.Kind = kind;
    a.Room = 1;
    a.Alive = VbTrue;
    a.X = 32 * column - 32;
    a.Y = 32 * row - 32 - (kind == KindBowlingBall ? 16 : 8);
    a.SlugFrame = 1;
    a.Dir = 1;
    return a;
  }
};

// A shot across the room: nine cells, ten enemies in the room (one on each
// cell of the beam, revived for every shot), 100 burning bombs in another
// room; each cell pauses on the virtual clock.
void BM_LaserShotAcrossRoom(benchmark::State& state) {
  QuietRoom room(1, 5);
  GameState& g = room.g;
  g.RoomMap(1, 5, 1) = Tile::Floor;
  g.RoomMap(10, 5, 1) = Tile::Floor;
  g.ActorCount = 10;
  for (int i = 1; i <= 9; ++i) room.Enemy(i, i % 2 ? KindSlug : KindBowlingBall, i + 1, 5);
  room.Enemy(10, KindSlug, 5, 8);
  for (int k = 0; k < 100; ++k) g.BombList[k] = {static_cast<uint8_t>(1 + k % 10), static_cast<uint8_t>(1 + k / 10), 5, 0,
                                                 Tile::Floor, VbTrue, 2};
  for (auto _ : state) {
    for (int i = 1; i <= 10; ++i) g.Actors[i].Alive = VbTrue;
    g.HeroPose = 4;
    room.f.Platform.ClearLog();  // the sounds would pile up
    room.f.Game->laser.FireLaser();
  }
}
BENCHMARK(BM_LaserShotAcrossRoom);

// A blast in view with three cracked walls and three enemies in its area.
void BM_ExplodeBombInView(benchmark::State& state) {
  QuietRoom room(8, 8);
  GameState& g = room.g;
  g.ActorCount = 3;
  for (auto _ : state) {
    for (int x : {4, 5, 6}) g.RoomMap(x, 4, 1) = Tile::CrackedWall;
    room.Enemy(1, KindSlug, 4, 6);
    room.Enemy(2, KindBowlingBall, 5, 6);
    room.Enemy(3, KindSlug, 6, 5);
    PlacedBomb bomb{5, 5, 0, 0, Tile::Floor, VbTrue, 1};
    room.f.Platform.ClearLog();
    room.f.Game->explosion.ExplodeBomb(bomb);
  }
}
BENCHMARK(BM_ExplodeBombInView);

// One bomb in a room full of cherry bombs: 100 blasts in a chain.
void BM_CherryChainFullRoom(benchmark::State& state) {
  QuietRoom room(1, 1);
  GameState& g = room.g;
  g.HeroY = -100;  // outside the room: no blast reaches him
  for (auto _ : state) {
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) g.RoomMap(x, y, 1) = Tile::CherryBomb;
    PlacedBomb bomb{5, 5, 0, 0, Tile::Floor, VbTrue, 1};
    room.f.Platform.ClearLog();
    room.f.Game->explosion.ExplodeBomb(bomb);
  }
}
BENCHMARK(BM_CherryChainFullRoom)->Unit(benchmark::kMillisecond);

// The ring of ESP, Time Freeze and Light: nineteen frames from the middle
// of the room, with bombs and enemies drawn over it.
void BM_AbilityRing(benchmark::State& state) {
  QuietRoom room(5, 5);
  GameState& g = room.g;
  g.ActorCount = 10;
  for (int i = 1; i <= 10; ++i) room.Enemy(i, i % 2 ? KindSlug : KindBowlingBall, 2 + (i - 1) % 8, i <= 8 ? 3 : 8);
  for (int k = 0; k < 5; ++k) g.BombList[k] = {static_cast<uint8_t>(2 + k), 7, 3, 0, Tile::Floor, VbTrue, 1};
  for (auto _ : state) room.f.Game->abilities.ShowAbilityRing(room.f.Game->panel.MeterPicture.get());
}
BENCHMARK(BM_AbilityRing)->Unit(benchmark::kMillisecond);

// A walled room of floor with the hero on (3, 8), ready for the end of the tower.
struct EndRoom {
  GameFixture f;
  GameState& g = f.State;
  std::unique_ptr<Timer> presser;
  EndRoom() {
    f.Start();
    f.Game->clock.SetEnabled(false);
    f.Platform.StarveAfterMs = INT64_MAX / 2;  // the pauses add up over the iterations
    // A player who ends every text pause of the end screen with a key.
    presser = f.Platform.CreateTimer([this] {
      if (f.Game->vars.WaitingForKey) f.Game->Form_KeyDown(Vk::Space, 0);
    });
    presser->SetInterval(100);
    presser->SetEnabled(true);
  }
  void Reset() {
    WalledRoom(f);
    g.HeroX = 64;
    g.HeroY = 208;
    g.StepSize = 10;
    f.Game->renderer.RefreshRoom();
    f.Platform.ClearLog();
  }
};

// From the call of the end sequence to its first frame: the first cell of
// the floor spiral shown.
void BM_EndScreenFirstFrame(benchmark::State& state) {
  struct FirstFrame {};
  EndRoom room;
  for (auto _ : state) {
    state.PauseTiming();
    room.Reset();
    room.f.Game->renderer.PlayField.OnChanged = [] { throw FirstFrame{}; };
    state.ResumeTiming();
    try {
      room.f.Game->end.ShowEnd();
    } catch (const FirstFrame&) {
    }
    state.PauseTiming();
    room.f.Game->renderer.PlayField.OnChanged = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EndScreenFirstFrame);

// The whole end sequence on the fake platform: the floor, the walk, the
// flight, the closing picture, both texts (ended by keys) and the new game.
void BM_ShowEndHeadless(benchmark::State& state) {
  EndRoom room;
  for (auto _ : state) {
    state.PauseTiming();
    room.Reset();
    state.ResumeTiming();
    room.f.Game->end.ShowEnd();
  }
}
BENCHMARK(BM_ShowEndHeadless)->Unit(benchmark::kMillisecond);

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
