// Importing a full 100-room ASCII tower (about 30 KB, 10,840 fields): the
// parser alone over the bytes, and the editor's reader from the file, which
// also reads the file and replaces the game's tower.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/FakePlatform.h"
#include "state/LegacyImport.h"

namespace fs = std::filesystem;

namespace {

using namespace nibbet;

// Every room with its texts, tags and exits and a hundred tile codes, one
// row of ten a line, as the older editor wrote them.
std::string FullAsciiTower() {
  const auto q = [](const std::string& s) { return "\"" + s + "\""; };
  std::string text = "1," + q("A Full Tower, Every Room Used") + "," + q("above.nbt") + "," + q("") + "\r\n";
  for (int code = 0; code < Tile::PictureCount; ++code) text += (code ? "," : "") + q(code % 9 ? "" : "pic.bmp");
  text += "\r\n";
  for (int r = 1; r <= RoomCount; ++r) {
    text += q("cave.mid") + "," + q("Room " + std::to_string(r) + ", where the floor is thin.") + "," +
            q("On you go.") + "," + std::to_string(r % 256) + ",0," + std::to_string(r) + ",0,0\r\n";
    for (int y = 1; y <= RoomSide; ++y) {
      for (int x = 1; x <= RoomSide; ++x)
        text += (x > 1 ? "," : "") + std::to_string((r * 13 + y * 7 + x * 3) % Tile::PictureCount);
      text += "\r\n";
    }
  }
  return text;
}

void BM_ParseAsciiTower(benchmark::State& state) {
  const std::string text = FullAsciiTower();
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  auto tower = std::make_unique<LegacyTower>();
  for (auto _ : state) {
    if (!ImportAsciiTower(bytes, *tower)) state.SkipWithError("the tower did not import");
    benchmark::DoNotOptimize(tower->Map.Bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAsciiTower);

void BM_ReadAsciiTowerFile(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("nibbet3-bench-ascii-" + std::to_string(::getpid()));
  fs::create_directories(folder / "towers");
  const std::string path = (folder / "full.txt").string();
  std::ofstream(path, std::ios::binary) << FullAsciiTower();
  FakePlatform platform(folder.string());
  auto g = std::make_unique<GameState>();
  LegacyImports imports(*g, platform);
  for (auto _ : state) {
    if (imports.ReadAsciiTower(path) != LegacyImports::Result::Imported) state.SkipWithError("the tower did not import");
    benchmark::DoNotOptimize(g->RoomMap.Bytes.data());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_ReadAsciiTowerFile);

}  // namespace
