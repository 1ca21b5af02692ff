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
// over) and ends in the next tower of the campaign.
TEST(Solutions, EachTowerLeadsIntoTheNext) {
  const Solution solutions[] = {
      {"start", "start.nbt", "Nibbet3T.nbt", "The Training Tower"},
      {"Nibbet3T", "Nibbet3T.nbt", "start.nbt", "Nibbet's First Steps"},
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

}  // namespace
}  // namespace nibbet::test
