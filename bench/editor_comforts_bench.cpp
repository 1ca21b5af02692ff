// The editor's history and the tower check: undoing and redoing a stroke
// over a whole room, the memory a long history of small strokes takes, and
// the walk of the checker over a tower of 100 connected rooms against
// reading that tower's file.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "../tests/core/TestSupport.h"
#include "state/TowerCheck.h"

namespace {

using namespace nibbet;
using nibbet::test::GameFixture;

// 100 rooms, each a walled box of floor joined to its neighbours by
// elevators (up at (3, 3), down at (7, 7)) and by openings in its side walls.
TowerSource ConnectedTower() {
  TowerSource tower;
  tower.Info.TowerTitle = "Connected";
  tower.Info.StartRoom = 1;
  tower.Info.FileVersion = 3;
  for (int r = 1; r <= RoomCount; ++r) {
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x)
        tower.Map(x, y, r) = x == 1 || x == RoomSide || y == 1 || y == RoomSide ? Tile::Wall : Tile::Floor;
    tower.Map(3, 3, r) = r < RoomCount ? Tile::UpElevator : Tile::Key;
    tower.Map(7, 7, r) = r > 1 ? Tile::DownElevator : Tile::NibbetStart;
    tower.Map(1, 5, r) = tower.Map(RoomSide, 5, r) = Tile::Floor;
    RoomInfo& room = tower.Info.Rooms[r];
    room.ExitLeft = static_cast<uint8_t>(r > 1 ? r - 1 : RoomCount);
    room.ExitRight = static_cast<uint8_t>(r < RoomCount ? r + 1 : 1);
    room.EnterText = "Room " + std::to_string(r);
  }
  return tower;
}

struct OpenEditor {
  GameFixture f;
  DMain& e;
  OpenEditor() : e(Open(f)) {}
  static DMain& Open(GameFixture& f) {
    f.Start();
    f.Game->OpenEditor();
    return *f.Game->Editor;
  }
};

// One undo and one redo of a stroke that painted all 100 cells of the room
// shown (each redraws the 100 cells); the time per step is half of it.
void BM_EditorUndoRedoStroke100(benchmark::State& state) {
  OpenEditor b;
  DMain& e = b.e;
  e.picBlock_Click(Tile::FakeWall);
  e.Picture1_MouseDown(1, 0, 16, 16);
  for (int i = 0; i < 100; ++i) e.Picture1_MouseMove(1, 0, 16 + 32 * (i % 10), 16 + 32 * (i / 10));
  e.Picture1_MouseUp(0, 0, 300, 300);
  if (e.History.Size() != 1 || e.History.NextUndo()->Cells.size() != 100) state.SkipWithError("not one stroke of 100");
  for (auto _ : state) {
    e.mnuUndo_Click();
    e.mnuRedo_Click();
    e.Picture1.ClearDirty();
  }
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(2 * state.iterations()), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorUndoRedoStroke100)->Unit(benchmark::kMicrosecond);

// The history after 1000 strokes of one cell each: what it counts, and what
// the heap grew by.
void BM_EditorHistoryOf1000Strokes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<OpenEditor>();
    DMain& e = b->e;
    const std::size_t heapBefore = mallinfo2().uordblks;
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      const double x = 16 + 32 * (i % 10), y = 16 + 32 * (i / 10 % 10);
      e.Picture1_MouseDown(i / 100 % 2 ? 1 : 2, 0, x, y);  // Floor and Wall by turns, a hundred at a time
      e.Picture1_MouseUp(0, 0, x, y);
    }
    state.PauseTiming();
    state.counters["steps"] = static_cast<double>(e.History.Size());
    state.counters["history_KiB"] = static_cast<double>(e.History.Bytes()) / 1024;
    state.counters["heap_KiB"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1024;
    b.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorHistoryOf1000Strokes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckTowerWalk(benchmark::State& state) {
  const TowerSource tower = ConnectedTower();
  for (auto _ : state) {
    TowerReach reach = WalkTower(tower.Map, tower.Info);
    benchmark::DoNotOptimize(reach);
  }
  const TowerReach reach = WalkTower(tower.Map, tower.Info);
  for (int r = 1; r <= RoomCount; ++r)
    if (!reach.Rooms[static_cast<std::size_t>(r)]) state.SkipWithError("a room was not reached");
}
BENCHMARK(BM_CheckTowerWalk)->Unit(benchmark::kMicrosecond);

void BM_CheckTower(benchmark::State& state) {
  const TowerSource tower = ConnectedTower();
  nibbet::test::TempProgramFolder folder;
  for (auto _ : state) {
    auto findings = CheckTower(tower.Map, tower.Info, folder.Path.string(), "");
    benchmark::DoNotOptimize(findings);
  }
  if (!CheckTower(tower.Map, tower.Info, folder.Path.string(), "").empty()) state.SkipWithError("the tower has findings");
}
BENCHMARK(BM_CheckTower)->Unit(benchmark::kMicrosecond);

// What the checker's walk is compared with: reading the tower's file.
void BM_ReadConnectedTowerFile(benchmark::State& state) {
  nibbet::test::TempProgramFolder folder;
  const TowerSource tower = ConnectedTower();
  const std::string path = folder / "towers/connected.nbt";
  nibbet::test::WriteTowerFile(path, tower.Map, tower.Info);
  auto read = std::make_unique<TowerSource>();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    benchmark::DoNotOptimize(TowerSourceFromFile(bytes, *read));
  }
}
BENCHMARK(BM_ReadConnectedTowerFile)->Unit(benchmark::kMicrosecond);

}  // namespace
