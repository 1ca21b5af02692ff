// nibbet3-monkey GAME_FOLDER SOURCE_FOLDER [MINUTES] [SEED]: plays every
// tower for MINUTES of virtual time (default 60) with random input and
// checks the game after every command. Exit code 1 on the first failure,
// which is printed with its seed and the script that led to it.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "Monkey.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: nibbet3-monkey GAME_FOLDER SOURCE_FOLDER [MINUTES] [SEED]\n";
    return 2;
  }
  namespace monkey = nibbet::monkey;
  monkey::Options options;
  // Absolute: the monkey plays from a folder of its own.
  options.ProgramFolder = std::filesystem::absolute(argv[1]).string();
  const std::string sources = std::filesystem::absolute(argv[2]).string();
  const double minutes = argc > 3 ? std::atof(argv[3]) : 60;
  options.Seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
  options.MsPerTower = static_cast<int64_t>(minutes * 60000);
  const auto work = std::filesystem::temp_directory_path() / ("nibbet3-monkey-" + std::to_string(::getpid()));
  options.WorkFolder = work.string();
  options.Towers = monkey::TowersToPlay(options.ProgramFolder, sources, options.WorkFolder);
  std::cout << "playing " << options.Towers.size() << " towers for " << minutes << " virtual minutes each, seed "
            << options.Seed << "\n";
  const monkey::Report r = monkey::Play(options);
  std::cout << (r.Clean ? "clean: " : "FAILED: ") << r.VirtualMs / 3600000.0 << " virtual hours, " << r.Commands
            << " commands in " << r.Seconds << " s, " << r.CpuSeconds << " s of processor time ("
            << static_cast<long long>(r.Commands / std::max(r.CpuSeconds, 1e-9)) << " commands per processor second)\n";
  if (!r.Clean) {
    std::cout << r.Failure;
    return 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  return 0;
}
