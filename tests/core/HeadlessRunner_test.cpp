#include "game/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "TestSupport.h"

namespace nibbet::test {
namespace {

struct RunResult {
  int Code;
  std::vector<nlohmann::json> Dumps;
  std::string Errors;
};

RunResult RunScript(TempProgramFolder& folder, const std::string& script, const std::string& tower = "") {
  const std::string path = folder / "script.txt";
  std::ofstream(path) << script;
  HeadlessOptions options;
  options.ScriptPath = path;
  options.CommandLine = tower;
  options.ProgramFolder = folder.Path.string();
  std::ostringstream out, err;
  RunResult r{RunHeadless(options, out, err), {}, err.str()};
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) r.Dumps.push_back(nlohmann::json::parse(line));
  return r;
}

TEST(HeadlessRunner, DumpsTheStateAfterStartUpAndCommands) {
  TempProgramFolder folder;
  TileMap map;
  map(3, 4, 2) = Tile::Key;
  WriteTower(folder / "towers/start.nbt", "Runner Tower", 2, map);
  WriteTower(folder / "towers/other.nbt", "Other", 7);
  const RunResult r = RunScript(folder,
                                "# start-up state\n"
                                "dump\n"
                                "menu msound   # sound off\n"
                                "ms 100\n"
                                "dump\n"
                                "answer " + (folder / "towers/other.nbt") + "\n"
                                "menu mloadtow\n"
                                "tick 2\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 3u);
  const auto& first = r.Dumps[0];
  EXPECT_EQ(first["CurRoom"], 2);
  EXPECT_EQ(first["TowerTitle"], "Runner Tower");
  EXPECT_EQ(first["Life"], 10);
  EXPECT_EQ(first["message"], "Runner Tower Loaded.");
  EXPECT_EQ(first["options"]["msound"], true);
  ASSERT_EQ(first["room"].size(), 100u);
  EXPECT_EQ(first["room"][2 + 3 * 10], Tile::Key);  // row 4, column 3
  EXPECT_EQ(first["exits"]["right"], 0);
  EXPECT_TRUE(first["actors"].empty());
  EXPECT_EQ(r.Dumps[1]["options"]["msound"], false);
  EXPECT_EQ(r.Dumps[2]["TowerTitle"], "Other");
  EXPECT_EQ(r.Dumps[2]["CurRoom"], 7);
}

TEST(HeadlessRunner, LeadingAnswersMeetTheStartUpBoxes) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "answer ok\ndump\ndump\n", folder / "towers/missing.nbt");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  ASSERT_EQ(r.Dumps[0]["messageBoxes"].size(), 1u);
  EXPECT_NE(r.Dumps[0]["messageBoxes"][0].get<std::string>().find("was not found!"), std::string::npos);
  EXPECT_TRUE(r.Dumps[1]["messageBoxes"].empty());  // only boxes since the last dump
  EXPECT_EQ(r.Dumps[0]["TowerTitle"], "Start");
  // The same box in the list of every dialog, with its buttons and answer.
  ASSERT_EQ(r.Dumps[0]["dialogs"].size(), 1u);
  const auto& box = r.Dumps[0]["dialogs"][0];
  EXPECT_EQ(box["kind"], "msgbox");
  EXPECT_EQ(box["text"], r.Dumps[0]["messageBoxes"][0]);
  EXPECT_EQ(box["buttons"], "ok");
  EXPECT_EQ(box["answer"], "ok");
  EXPECT_TRUE(r.Dumps[0]["gameVisible"].get<bool>());
}

TEST(HeadlessRunner, FileDialogsAreListedWithTheirRequest) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "answer cancel\nmenu mloadtow\ndump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 1u);
  ASSERT_EQ(r.Dumps[0]["fileDialogs"].size(), 1u);
  const auto& d = r.Dumps[0]["fileDialogs"][0];
  EXPECT_EQ(d["kind"], "open");
  EXPECT_FALSE(d["title"].get<std::string>().empty());
  ASSERT_EQ(r.Dumps[0]["dialogs"].size(), 1u);
  EXPECT_EQ(r.Dumps[0]["dialogs"][0]["answer"], "");
}

TEST(HeadlessRunner, ScriptErrorsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"dump\nfly away\n", ":2: unknown command 'fly'"},
      {"ms ten\n", ":1: 'ms' needs a whole number"},
      {"key 39 sideways\n", ":1: usage: key CODE down|up [shift]"},
      {"click 3 10 10\n", ":1: click: the button is 1 or 2"},
      {"\n\nmenu mnothing\n", ":3: no menu command named 'mnothing'"},
  };
  for (const Case& c : cases) {
    TempProgramFolder folder;
    WriteTower(folder / "towers/start.nbt", "Start");
    const RunResult r = RunScript(folder, c.script);
    EXPECT_EQ(r.Code, 1) << c.script;
    EXPECT_NE(r.Errors.find(c.error), std::string::npos) << r.Errors;
  }
}

TEST(HeadlessRunner, QuitEndsTheRunQuietly) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "menu mquit\ndump\n");
  EXPECT_EQ(r.Code, 0) << r.Errors;
  EXPECT_TRUE(r.Dumps.empty());
}

}  // namespace
}  // namespace nibbet::test
