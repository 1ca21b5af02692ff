// The shipped towers played through by their solution scripts on the
// virtual clock. "played_s" is how long the play takes a player who knows
// the way (the virtual time at the script's last dump), "speedup" that time
// over the real time the run took.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/HeadlessRunner.h"

#include <unistd.h>

namespace {

using namespace nibbet;

struct Solution {
  const char* Name;
  const char* Tower;
};
constexpr Solution Solutions[] = {{"start", "start.nbt"},         {"Nibbet3T", "Nibbet3T.nbt"},
                                  {"Nibbet3E1", "Nibbet3E1.nbt"}, {"Nibbet3E2", "Nibbet3E2.nbt"},
                                  {"Nibbet3E3", "Nibbet3E3.nbt"}};

// The player's data folder of the runs: progress is recorded as in play.
const std::string& DataFolder() {
  static const std::string folder = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nibbet3-campaign-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// Plays one solution; returns the virtual seconds it took, or -1.
double Play(const Solution& s, std::string& error) {
  HeadlessOptions options;
  options.DataFolder = DataFolder();
  options.ScriptPath = std::string(NIBBET3_SOURCE_DIR) + "/tests/solutions/" + s.Name + ".script";
  options.ProgramFolder = NIBBET3_GAME_DIR;
  options.CommandLine = std::string(NIBBET3_GAME_DIR) + "/towers/" + s.Tower;
  std::ostringstream out, err;
  if (RunHeadless(options, out, err) != 0) {
    error = err.str();
    return -1;
  }
  const std::string text = out.str();
  const std::size_t last = text.rfind('\n', text.size() - 2);
  return nlohmann::json::parse(text.substr(last == std::string::npos ? 0 : last + 1))["clock"].get<double>() / 1000;
}

// Each tower alone (the argument is its index in the campaign).
void BM_Solution(benchmark::State& state) {
  const Solution& s = Solutions[state.range(0)];
  state.SetLabel(s.Name);
  double played = 0, seconds = 0;
  for (auto _ : state) {
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    played = Play(s, error);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (played < 0) state.SkipWithError(error.c_str());
  }
  state.counters["played_s"] = played;
  state.counters["speedup"] = played * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_Solution)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole campaign, from New Game to the end screen.
void BM_Campaign(benchmark::State& state) {
  double played = 0, seconds = 0;
  for (auto _ : state) {
    played = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Solution& s : Solutions) {
      std::string error;
      const double p = Play(s, error);
      if (p < 0) state.SkipWithError(error.c_str());
      played += p;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["played_s"] = played;
  state.counters["speedup"] = played * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_Campaign)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
