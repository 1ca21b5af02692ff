// The tower map of a tower whose 100 rooms are all in use and all seen, with
// the built-in tile pictures: a draw as the map window repeats it, and the
// first one, which also shrinks every tile picture.

#include <benchmark/benchmark.h>

#include "gfx/SpriteBank.h"
#include "gfx/TowerMap.h"

namespace {

using namespace nibbet;

struct FullTower {
  TileMap Map;
  TowerInfo Info;
  TowerMap::TilePictures Pictures;
  std::set<int> Seen;

  // Every cell holds a tile with a picture, every room has an exit up, down
  // and to the side, and an elevator.
  FullTower() {
    for (std::size_t i = 0; i < TileMap::Size; ++i) Map.Bytes[i] = static_cast<uint8_t>(i * 7 % Tile::PictureCount);
    for (int room = 1; room <= RoomCount; ++room) {
      RoomInfo& r = Info.Rooms[room];
      r.ExitTop = static_cast<uint8_t>(room % RoomCount + 1);
      r.ExitBottom = static_cast<uint8_t>(room > 1 ? room - 1 : RoomCount);
      r.ExitRight = static_cast<uint8_t>((room + 49) % RoomCount + 1);
      Map(5, 5, room) = room % 2 ? Tile::UpElevator : Tile::DownElevator;
      Seen.insert(room);
    }
    for (int code = 0; code < Tile::PictureCount; ++code) Pictures[code] = BuiltinTile(code);
  }
};

bool AllDrawn(const TowerMap& map) {
  for (int room = 1; room <= RoomCount; ++room)
    if (map.RoomRect(room).Empty()) return false;
  return true;
}

void BM_TowerMapDraw(benchmark::State& state) {
  const FullTower tower;
  TowerMap map;
  map.Draw(tower.Map, tower.Info, tower.Pictures, tower.Seen, 50);
  for (auto _ : state) {
    const CPictureDC& picture = map.Draw(tower.Map, tower.Info, tower.Pictures, tower.Seen, 50);
    benchmark::DoNotOptimize(picture.Bits);
  }
  if (!AllDrawn(map)) state.SkipWithError("a room was left out");
}
BENCHMARK(BM_TowerMapDraw)->Unit(benchmark::kMillisecond);

void BM_TowerMapFirstDraw(benchmark::State& state) {
  const FullTower tower;
  for (auto _ : state) {
    TowerMap map;
    const CPictureDC& picture = map.Draw(tower.Map, tower.Info, tower.Pictures, tower.Seen, 50);
    benchmark::DoNotOptimize(picture.Bits);
  }
}
BENCHMARK(BM_TowerMapFirstDraw)->Unit(benchmark::kMillisecond);

}  // namespace
