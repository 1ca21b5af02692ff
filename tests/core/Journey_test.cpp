// A whole game, end to end: the Journey fixture towers walked by the
// headless runner's script.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "game/HeadlessRunner.h"

namespace nibbet::test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Journey, TheFixtureTowersPlayFromStartToRestart) {
  TempProgramFolder folder;
  const std::string fixtures = std::string(NIBBET3_SOURCE_DIR) + "/tests/fixtures/";
  WriteTowerSource(folder / "towers/start.nbt", ReadText(fixtures + "towers/journey.txt"));
  WriteTowerSource(folder / "towers/journey2.nbt", ReadText(fixtures + "towers/journey2.txt"));
  HeadlessOptions options;
  options.ScriptPath = fixtures + "journey.script";
  options.ProgramFolder = folder.Path.string();
  std::ostringstream out, err;
  ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
  std::vector<nlohmann::json> d;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) d.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(d.size(), 9u) << out.str();
  auto tile = [&](int i, int x, int y) { return d[i]["room"][(y - 1) * 10 + (x - 1)].get<int>(); };
  auto heard = [&](int i, int n) {
    const auto& s = d[i]["sounds"];
    return std::find(s.begin(), s.end(), n) != s.end();
  };

  EXPECT_EQ(d[0]["TowerTitle"], "Journey");
  EXPECT_EQ(d[0]["HeroX"], 32);
  EXPECT_EQ(d[0]["message"], "Journey Loaded.");  // the window is not shown yet at start-up

  // Items taken in passing; the switching wall stops the walk.
  EXPECT_EQ(d[1]["Keys"], 1);
  EXPECT_EQ(d[1]["Bombs"], 1);
  EXPECT_EQ(d[1]["Life"], 10);
  for (int x : {4, 5, 7, 8}) EXPECT_EQ(tile(1, x, 5), Tile::Floor) << x;
  EXPECT_EQ(d[1]["HeroX"], 232);
  EXPECT_TRUE(heard(1, 3) && heard(1, 2) && heard(1, 12) && heard(1, 13));

  EXPECT_EQ(d[2]["SwitchState"], 1);
  EXPECT_EQ(tile(2, 9, 5), Tile::SwitchingFloor);
  EXPECT_TRUE(heard(2, 5));

  EXPECT_EQ(d[3]["CurRoom"], 2);
  EXPECT_EQ(d[3]["HeroX"], 0);

  EXPECT_EQ(d[4]["CurRoom"], 3);
  EXPECT_EQ(d[4]["Keys"], 0);
  EXPECT_TRUE(heard(4, 1));  // the doors

  EXPECT_EQ(d[5]["HeroX"], 224);
  EXPECT_EQ(d[5]["HeroY"], 208);
  EXPECT_TRUE(heard(5, 16));

  EXPECT_EQ(d[6]["CurRoom"], 2);
  EXPECT_EQ(d[6]["HeroY"], 228);
  EXPECT_TRUE(heard(6, 4));

  EXPECT_EQ(d[7]["TowerTitle"], "Journey Two");
  EXPECT_EQ(d[7]["CurRoom"], 1);
  EXPECT_EQ(d[7]["Keys"], 0);

  EXPECT_TRUE(heard(8, 8));  // the death
  EXPECT_EQ(d[8]["TowerTitle"], "Journey Two");
  EXPECT_EQ(d[8]["Life"], 10);
  EXPECT_EQ(d[8]["HeroX"], 224);  // back on the start tile
  EXPECT_EQ(d[8]["HeroY"], 16);
  EXPECT_TRUE(d[8]["messageBoxes"].empty());
}

}  // namespace
}  // namespace nibbet::test
