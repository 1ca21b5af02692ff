// Saving and loading a game with everything in it (1000 enemies, 100 bombs
// lying about, texts in every room) against merely writing and reading the
// same number of bytes. A save serialises and replaces the file safely (a
// temporary file, fsync, rename); a load reads, parses and checks the whole
// file into the image the game keeps for its loads.
//
// The time of an fsync follows whatever else the disk is doing, so compare
// the pairs with their repetitions interleaved:
//   nibbet3_bench --benchmark_filter='Save|Load|Raw' --benchmark_repetitions=12
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "state/SavedGameFile.h"

namespace fs = std::filesystem;

namespace {

using namespace nibbet;

class BusyGame {
 public:
  BusyGame() : state_(std::make_unique<GameState>()) {
    folder_ = fs::temp_directory_path() / ("nibbet3-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    GameState& g = *state_;
    g.HeroW = g.HeroH = 32;
    g.CurRoom = 1;
    g.TowerTitle = "A Busy Tower";
    g.FileVersion = 3;
    for (int r = 1; r <= RoomCount; ++r) {
      g.Rooms[r].Music = "tower" + std::to_string(r % 6) + ".mid";
      g.Rooms[r].EnterText = "Room " + std::to_string(r) + ": bowling balls and slugs everywhere. Good luck!";
      g.Rooms[r].ExitText = "You made it out of room " + std::to_string(r) + ".";
    }
    for (std::size_t i = 0; i < TileMap::Size; ++i) g.RoomMap.Bytes[i] = g.SwitchMap.Bytes[i] = Tile::Floor;
    for (int k = 0; k < 100; ++k)
      g.BombList[k] = {static_cast<uint8_t>(k % 10 + 1), 5, 4, 0, Tile::Floor, VbTrue, static_cast<uint8_t>(k + 1)};
    g.ActorCount = 1000;
    for (int i = 1; i <= 1000; ++i) {
      Actor& a = g.Actors[i];
      a = {32 * (i % 10), 32 * (i / 10 % 10) - 16, 32, 32, static_cast<uint8_t>(i % 100 + 1), VbTrue, 1, 15};
      a.Kind = static_cast<uint8_t>(i % 2 + 1);
    }
    g.TowerFile = (folder_ / "busy.nbt").string();
    music_ = (folder_ / "midi" / "tower1.mid").string();
    path_ = (folder_ / "busy.nb3").string();
  }
  ~BusyGame() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const GameState& State() const { return *state_; }
  const std::string& Music() const { return music_; }
  const std::string& Path() const { return path_; }
  std::string Other() const { return (folder_ / "raw.bin").string(); }

 private:
  std::unique_ptr<GameState> state_;
  fs::path folder_;
  std::string music_, path_;
};

void BM_SaveGameFullState(benchmark::State& state) {
  BusyGame game;
  for (auto _ : state) {
    const auto bytes = SerializeSavedGame(game.State(), game.Music());
    if (ReplaceWritableFile(game.Path(), bytes)) state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(game.Path())));
}
BENCHMARK(BM_SaveGameFullState)->Unit(benchmark::kMicrosecond);

void BM_WriteRawSameBytes(benchmark::State& state) {
  BusyGame game;
  const std::vector<uint8_t> bytes(SerializeSavedGame(game.State(), game.Music()).size(), 0x55);
  for (auto _ : state) {
    const int fd = ::open(game.Other().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                    ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteRawSameBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadGameFullState(benchmark::State& state) {
  BusyGame game;
  if (ReplaceWritableFile(game.Path(), SerializeSavedGame(game.State(), game.Music()))) {
    state.SkipWithError("the save failed");
    return;
  }
  // As the game loads: into the image the loads before have used.
  auto save = std::make_unique<SavedGame>();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(game.Path(), bytes, MaxSavedGameFileSize) || !ParseSavedGame(bytes, *save).Ok())
      state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(save->ActorCount);
  }
}
BENCHMARK(BM_LoadGameFullState)->Unit(benchmark::kMicrosecond);

void BM_ReadRawSameBytes(benchmark::State& state) {
  BusyGame game;
  ReplaceWritableFile(game.Path(), SerializeSavedGame(game.State(), game.Music()));
  const std::size_t size = fs::file_size(game.Path());
  for (auto _ : state) {
    std::vector<uint8_t> bytes(size);
    const int fd = ::open(game.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes.data(), size) != static_cast<ssize_t>(size)) state.SkipWithError("the read failed");
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadRawSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
