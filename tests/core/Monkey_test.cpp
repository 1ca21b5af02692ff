// The monkey player on every shipped tower and every fixture tower, two
// virtual minutes each with fixed seeds (scripts/monkey.sh plays longer).
#include <gtest/gtest.h>

#include "../monkey/Monkey.h"
#include "TestSupport.h"

namespace nibbet::test {
namespace {

TEST(Monkey, PlaysEveryTowerWithoutBreakingTheGame) {
  TempProgramFolder work;
  monkey::Options options;
  options.ProgramFolder = NIBBET3_GAME_DIR;
  options.WorkFolder = work / "monkey";
  options.Towers = monkey::TowersToPlay(options.ProgramFolder, NIBBET3_SOURCE_DIR, options.WorkFolder);
  ASSERT_GE(options.Towers.size(), 5u);  // the start tower and the fixtures at least
  options.MsPerTower = 2 * 60 * 1000;
  for (const uint64_t seed : {16u, 1116u}) {
    options.Seed = seed;
    const monkey::Report report = monkey::Play(options);
    EXPECT_TRUE(report.Clean) << report.Failure;
    EXPECT_GE(report.VirtualMs, 60 * 1000 * static_cast<int64_t>(options.Towers.size())) << "seed " << seed;
  }
}

}  // namespace
}  // namespace nibbet::test
