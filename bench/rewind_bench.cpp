// Taking back play: what a snapshot of a busy room costs the game's thread
// and its memory, and putting one back.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/Rewind.h"
#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace {

using namespace nibbet;

// The shipped third episode's first room, its enemies moving.
struct RunningGame {
  FakePlatform platform{NIBBET3_GAME_DIR};
  GameState state;
  std::unique_ptr<frmMain> game;
  RunningGame() {
    platform.Seed = 1;
    game = std::make_unique<frmMain>(state, platform);
    game->lifecycle.Form_Load(std::string(NIBBET3_GAME_DIR) + "/towers/Nibbet3E3.nbt");
    game->Window.SetVisible(true);
    platform.RunFor(3000);
  }
};

void BM_TakeSnapshot(benchmark::State& st) {
  RunningGame r;
  for (auto _ : st) benchmark::DoNotOptimize(TakeSnapshot(*r.game));
  st.counters["bytes"] = static_cast<double>(sizeof(GameSnapshot));
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMicrosecond);

void BM_RestoreSnapshot(benchmark::State& st) {
  RunningGame r;
  const GameSnapshot snapshot = TakeSnapshot(*r.game);
  for (auto _ : st) RestoreSnapshot(*r.game, snapshot);
}
BENCHMARK(BM_RestoreSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
