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
#include "state/FileAccess.h"
#include "state/ProgressFile.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// A program folder with a copy of the shipped towers.
struct ShippedTowers : TempProgramFolder {
  ShippedTowers() {
    for (const auto& entry : fs::directory_iterator(fs::path(NIBBET3_GAME_DIR) / "towers"))
      fs::copy_file(entry.path(), Path / "towers" / entry.path().filename());
  }
};

// The dumps of a solution script played in a program folder, with the
// player's data in dataFolder ("" for none).
std::vector<nlohmann::json> PlaySolution(const std::string& name, const std::string& tower,
                                         const TempProgramFolder& folder, const std::string& dataFolder = "") {
  HeadlessOptions options;
  options.ScriptPath = std::string(NIBBET3_SOURCE_DIR) + "/tests/solutions/" + name + ".script";
  options.ProgramFolder = folder.Path.string();
  options.CommandLine = folder / ("towers/" + tower);
  options.DataFolder = dataFolder;
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  EXPECT_EQ(err.str().find("waiting for input"), std::string::npos) << err.str();
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

std::vector<nlohmann::json> PlaySolution(const std::string& name, const std::string& tower) {
  return PlaySolution(name, tower, ShippedTowers());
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

// The campaign played in one data folder: every tower a solution leaves or
// ends is on record as finished unaided, in the game time its script took.
TEST(Solutions, TheCampaignIsRecordedAsUnaidedFinishes) {
  const Solution solutions[] = {
      {"start", "start.nbt", "", ""},         {"Nibbet3T", "Nibbet3T.nbt", "", ""},
      {"Nibbet3E1", "Nibbet3E1.nbt", "", ""}, {"Nibbet3E2", "Nibbet3E2.nbt", "", ""},
      {"Nibbet3E3", "Nibbet3E3.nbt", "", ""},
  };
  ShippedTowers folder;
  const std::string data = folder / "data";
  for (const Solution& s : solutions) {
    SCOPED_TRACE(s.Name);
    const std::vector<nlohmann::json> d = PlaySolution(s.Name, s.Tower, folder, data);
    ASSERT_FALSE(d.empty());
    // The last dump still in the tower, and the first after it.
    std::size_t left = 0;
    while (left + 1 < d.size() && FileName(d[left + 1]) == s.Tower) ++left;
    ProgressRecords records;
    std::vector<uint8_t> bytes;
    ASSERT_FALSE(ReadFileBytes(ProgressFilePath(data), bytes));
    ASSERT_TRUE(ProgressFromJson(std::string(bytes.begin(), bytes.end()), records));
    const auto found = records.Towers.find(TowerKeyOfFile(folder / ("towers/" + std::string(s.Tower))));
    ASSERT_NE(found, records.Towers.end());
    const TowerRecord& r = found->second;
    EXPECT_GE(r.Finished, 1);
    ASSERT_TRUE(r.BestTime);
    EXPECT_TRUE(r.BestTime->Unaided);
    EXPECT_TRUE(r.BestSteps->Unaided);
    // The last time seen in the tower and the end of the script bound the run.
    const int64_t ticks = r.BestTime->Ticks;
    EXPECT_GE(ticks * 50, d[left]["clock"].get<int64_t>() - 50 - d.front()["clock"].get<int64_t>()) << ticks;
    EXPECT_LE(ticks * 50, d.back()["clock"].get<int64_t>()) << ticks;
    EXPECT_FALSE(r.RoomsSeen.empty());
  }
}

}  // namespace
}  // namespace nibbet::test
