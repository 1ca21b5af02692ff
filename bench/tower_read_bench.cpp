// Loading a tower for play (read, checks and the spawn-marker derivation)
// against merely reading the same file's bytes into memory.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/FakePlatform.h"
#include "state/TowerFile.h"

namespace fs = std::filesystem;

namespace {

using namespace nibbet;

// A program folder holding a tower with the most spawn markers the game
// accepts, spread over every room, and texts in every room.
class BusyTower {
 public:
  BusyTower() {
    folder_ = fs::temp_directory_path() / ("nibbet3-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "towers");
    TileMap map;
    const uint8_t kinds[] = {Tile::BowlingBallStart, Tile::SlugStart, Tile::SlugGuts};
    for (std::size_t i = 0; i < TileMap::Size; ++i) map.Bytes[i] = i % 10 == 3 ? kinds[i % 3] : Tile::Floor;
    TowerInfo info;
    info.TowerTitle = "Busy";
    info.FileVersion = 3;
    for (RoomInfo& room : info.Rooms) room.EnterText = "A room full of bowling balls and slugs. Good luck!";
    const auto bytes = SerializeTower(map, info);
    path_ = (folder_ / "towers" / "busy.nbt").string();
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~BusyTower() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string Folder() const { return folder_.string(); }

 private:
  fs::path folder_;
  std::string path_;
};

void BM_ReadTowerFileForPlay(benchmark::State& state) {
  BusyTower tower;
  FakePlatform platform(tower.Folder());
  auto g = std::make_unique<GameState>();
  TowerFiles towers(*g, platform);
  for (auto _ : state) {
    std::string path = tower.Path();
    towers.ReadTowerFile(path);
    benchmark::DoNotOptimize(g->ActorCount);
  }
  if (g->ActorCount != MaxSpawnMarkers || !platform.Log.empty()) state.SkipWithError("the tower did not load");
}
BENCHMARK(BM_ReadTowerFileForPlay);

void BM_ReadFileBytesOnly(benchmark::State& state) {
  BusyTower tower;
  for (auto _ : state) {
    std::ifstream in(tower.Path(), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadFileBytesOnly);

}  // namespace
