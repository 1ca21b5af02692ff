// The tower editor: painting one cell (mouse event to map surface) against a
// whole redraw of the room and its captions, and the editor's start-up on a
// tower whose 100 rooms are all full.

#include <benchmark/benchmark.h>

#include "../tests/core/TestSupport.h"

namespace {

using namespace nibbet;
using nibbet::test::GameFixture;

// Every cell of every room holds a tile with a picture, every room has its
// texts and music, and the tower names a picture for every tile.
TowerSource FullTower() {
  TowerSource tower;
  for (std::size_t i = 0; i < TileMap::Size; ++i) {
    const auto code = static_cast<uint8_t>(i * 7 % Tile::PictureCount);
    tower.Map.Bytes[i] = IsSpawnMarker(code) ? Tile::Floor : code;
  }
  tower.Info.TowerTitle = "Full";
  tower.Info.StartRoom = 1;
  tower.Info.FileVersion = 3;
  for (RoomInfo& room : tower.Info.Rooms) {
    room.Music = "cave.mid";
    room.EnterText = "A room with something in every cell.";
    room.ExitText = "On you go.";
  }
  return tower;
}

// The editor open on the full tower.
struct EditorBench {
  GameFixture f;
  DMain* editor = nullptr;
  EditorBench() {
    const TowerSource tower = FullTower();
    nibbet::test::WriteTowerFile(f.Folder / "towers/full.nbt", tower.Map, tower.Info);
    f.Start(f.Folder / "towers/full.nbt");
    f.Game->OpenEditor();
    editor = f.Game->Editor.get();
  }
};

void BM_EditorPaintCell(benchmark::State& state) {
  EditorBench b;
  DMain& e = *b.editor;
  e.picBlock_Click(Tile::FakeWall);  // a tile with an overlay
  int i = 0;
  for (auto _ : state) {
    const double x = 16 + 32 * (i % 10), y = 16 + 32 * (i / 10 % 10);
    e.Picture1_MouseDown(i % 2 ? 1 : 2, 0, x, y);
    ++i;
  }
}
BENCHMARK(BM_EditorPaintCell);

void BM_EditorDrawScreen(benchmark::State& state) {
  EditorBench b;
  DMain& e = *b.editor;
  for (auto _ : state) {
    e.Draw_Screen();
    e.Picture1.ClearDirty();
  }
}
BENCHMARK(BM_EditorDrawScreen);

void BM_EditorFormLoad(benchmark::State& state) {
  EditorBench b;
  DMain& e = *b.editor;
  for (auto _ : state) e.Form_Load();
  if (!b.f.Platform.Texts("msgbox").empty() || b.f.State.TowerTitle != "Full")
    state.SkipWithError("the tower did not load");
}
BENCHMARK(BM_EditorFormLoad);

}  // namespace
