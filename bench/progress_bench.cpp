// Storing the player's progress at a room change, with 100 towers on record.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "state/ProgressFile.h"

namespace {

using namespace nibbet;

// Builds the same records on each call, so the save and the text-only benchmark start from equal
// data.
ProgressRecords HundredTowers() {
  ProgressRecords records;
  for (int t = 0; t < 100; ++t) {
    // The key comes from the raw bytes of the counter, which differ for each tower.
    std::string key = TowerKey(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&t), sizeof t));
    TowerRecord& r = records.Towers[key];
    r.File = "tower" + std::to_string(t) + ".nbt";
    r.Path = "/home/player/.local/share/nibbet3/towers/" + r.File;
    r.Title = "Tower number " + std::to_string(t);
    for (int room = 1; room <= 60; ++room) r.RoomsSeen.insert(room);
    r.FirstPlayed = r.LastPlayed = "2026-12-18T13:46:21Z";
    r.Finished = 3;
    r.BestTime = r.BestSteps = TowerFinish{12345, 678, r.LastPlayed, true};
  }
  return records;
}

// Each iteration changes one record but hands all 100 to the save.
void BM_StoreProgressAtARoomChange(benchmark::State& state) {
  // The process id keeps runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nibbet3-progress-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ProgressRecords records = HundredTowers();
  TowerRecord& current = records.Towers.begin()->second;
  int room = 0;
  for (auto _ : state) {
    // Cycles through rooms 61 to 100: 0 gives 61, 39 gives 100, 40 gives 61 again, so the record
    // stops growing after 40 iterations.
    current.RoomsSeen.insert(61 + room++ % 40);
    if (!SaveProgressFile(folder.string(), records)) state.SkipWithError("the file was not written");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreProgressAtARoomChange)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Makes the JSON text without writing a file, to set against the full save.
void BM_ProgressText(benchmark::State& state) {
  const nibbet::ProgressRecords records = HundredTowers();
  for (auto _ : state) benchmark::DoNotOptimize(nibbet::ProgressToJson(records));
}
BENCHMARK(BM_ProgressText)->Unit(benchmark::kMicrosecond);
}  // namespace
