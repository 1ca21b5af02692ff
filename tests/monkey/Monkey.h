#pragma once
// The monkey player: plays towers on the virtual clock with a seeded stream
// of random keys, clicks, menu commands and dialog answers, through the
// headless runner, and checks the game's invariants after every command.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace nibbet::monkey {

struct Options {
  std::string ProgramFolder;        // the game's folder (towers/, sound/ ...)
  std::vector<std::string> Towers;  // the tower files to play
  int64_t MsPerTower = 2 * 60 * 1000;
  uint64_t Seed = 1;
  std::string WorkFolder;  // saved games go here, and a failing run's script
};

struct Report {
  bool Clean = true;
  int64_t Commands = 0;   // script lines handled
  int64_t VirtualMs = 0;  // game time played
  double Seconds = 0;     // time it took
  double CpuSeconds = 0;  // processor time it took (the machine may be busy)
  std::string Failure;    // what broke, the seed and the last commands as a script
};

// Plays every tower for MsPerTower. Stops at the first failure.
Report Play(const Options& options);

// Copies in workFolder of the shipped towers (the .nbt files of the program's
// towers folder) and of the test fixtures' tower sources
// (tests/fixtures/towers/*.txt), built.
std::vector<std::string> TowersToPlay(const std::string& programFolder, const std::string& sourceFolder,
                                      const std::string& workFolder);

}  // namespace nibbet::monkey
