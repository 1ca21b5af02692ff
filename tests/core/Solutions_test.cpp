// The shipped towers can be played through: each tower's solution script
// (tests/solutions/) walks it from its start to the link into the next tower,
// or, for the last one, to the end screen. A change to the rules or to a
// tower that breaks a solution fails here.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "game/HeadlessRunner.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// The dumps of a solution script played on a copy of the shipped towers.
std::vector<nlohmann::json> PlaySolution(const std::string& name, const std::string& tower) {
  TempProgramFolder folder;
  for (const auto& entry : fs::directory_iterator(fs::path(NIBBET3_GAME_DIR) / "towers"))
    fs::copy_file(entry.path(), folder.Path / "towers" / entry.path().filename());
  HeadlessOptions options;
  options.ScriptPath = std::string(NIBBET3_SOURCE_DIR) + "/tests/solutions/" + name + ".script";
  options.ProgramFolder = folder.Path.string();
  options.CommandLine = folder / ("towers/" + tower);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  EXPECT_EQ(err.str().find("waiting for input"), std::string::npos) << err.str();
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

std::string FileName(const nlohmann::json& dump) {
  return fs::path(dump["TowerFile"].get<std::string>()).filename().string();
}

struct Solution {
  const char* Name;   // tests/solutions/NAME.script
  const char* Tower;  // the tower it starts in
  const char* Next;   // the tower it ends in
  const char* NextTitle;
};

// Each solution plays its tower without dying (a death starts the tower
// over) and ends in the next tower of the campaign; the Training Tower's
// goes home and on through the Hall of Doors, and the last one beats the
// Mecha Nibbet, whose end screen starts a new game in the start tower.
TEST(Solutions, EachTowerLeadsIntoTheNext) {
  const Solution solutions[] = {
      {"start", "start.nbt", "Nibbet3T.nbt", "The Training Tower"},
      {"Nibbet3T", "Nibbet3T.nbt", "Nibbet3E1.nbt", "Episode 1: The Castle"},
      {"Nibbet3E1", "Nibbet3E1.nbt", "Nibbet3E2.nbt", "Episode 2: The Caves"},
      {"Nibbet3E2", "Nibbet3E2.nbt", "Nibbet3E3.nbt", "Episode 3: The Machine Tower"},
      {"Nibbet3E3", "Nibbet3E3.nbt", "start.nbt", "Nibbet's First Steps"},
  };
  for (const Solution& s : solutions) {
    SCOPED_TRACE(s.Name);
    const std::vector<nlohmann::json> d = PlaySolution(s.Name, s.Tower);
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(FileName(d.front()), s.Tower);
    const nlohmann::json& last = d.back();
    EXPECT_EQ(FileName(last), s.Next);
    EXPECT_EQ(last["TowerTitle"], s.NextTitle);
    for (std::size_t i = 1; i < d.size(); ++i) {
      if (FileName(d[i]) != s.Tower) break;  // the next tower
      EXPECT_GE(d[i]["Steps"], d[i - 1]["Steps"]) << "the tower started over before dump " << i;
      EXPECT_GT(d[i]["Life"].get<int>(), 0) << i;
      EXPECT_TRUE(d[i]["messageBoxes"].empty()) << i;
    }
  }
}

// The end of the campaign: the Mecha Nibbet pushed into the hole of his
// hall, and the end screen with the tower's closing text and statistics.
TEST(Solutions, TheLastTowerEndsWithTheEndScreen) {
  const std::vector<nlohmann::json> d = PlaySolution("Nibbet3E3", "Nibbet3E3.nbt");
  ASSERT_FALSE(d.empty());
  nlohmann::json ends = nlohmann::json::array();
  for (const nlohmann::json& dump : d)
    for (const nlohmann::json& e : dump["endScreens"]) ends.push_back(e);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["closing"], "The Mecha Nibbet is scrap! You have beaten Nibbet 3!");
  const std::string stats = ends[0]["stats"];
  EXPECT_EQ(stats.rfind("Episode 3: The Machine Tower cleared.\rEnemies Killed: ", 0), 0u) << stats;
  EXPECT_NE(stats.find("%\rSteps: "), std::string::npos) << stats;
  EXPECT_TRUE(stats.ends_with(" Cheats: Off")) << stats;
  EXPECT_EQ(d.back()["mecha"]["Active"], 0);
}

}  // namespace
}  // namespace nibbet::test
