// Whole games, end to end: fixture towers played by the headless runner's
// scripts (the Journey towers, the Arsenal tower of the abilities, and the
// Mecha tower played to its end).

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

// The dumps of a fixture script played on fixture towers; the first tower
// is the start tower.
std::vector<nlohmann::json> Play(const std::string& script, const std::vector<std::string>& towers) {
  TempProgramFolder folder;
  const std::string fixtures = std::string(NIBBET3_SOURCE_DIR) + "/tests/fixtures/";
  for (std::size_t i = 0; i < towers.size(); ++i)
    WriteTowerSource(folder / ("towers/" + (i == 0 ? std::string("start") : towers[i]) + ".nbt"),
                     ReadText(fixtures + "towers/" + towers[i] + ".txt"));
  HeadlessOptions options;
  options.ScriptPath = fixtures + script;
  options.ProgramFolder = folder.Path.string();
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  std::vector<nlohmann::json> d;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) d.push_back(nlohmann::json::parse(line));
  return d;
}

TEST(Journey, TheFixtureTowersPlayFromStartToRestart) {
  const std::vector<nlohmann::json> d = Play("journey.script", {"journey", "journey2"});
  ASSERT_EQ(d.size(), 9u);
  auto tile = [&](int i, int x, int y) { return d[i]["room"][(y - 1) * 10 + (x - 1)].get<int>(); };
  auto heard = [&](int i, int n) {
    const auto& s = d[i]["sounds"];
    return std::find(s.begin(), s.end(), n) != s.end();
  };

  EXPECT_EQ(d[0]["TowerTitle"], "Journey");
  EXPECT_EQ(d[0]["HeroX"], 32);
  EXPECT_EQ(d[0]["message"], "Journey begins.");  // the start room's welcome once the window shows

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

TEST(Journey, TheArsenalTowerNeedsEveryAbility) {
  const std::vector<nlohmann::json> d = Play("arsenal.script", {"arsenal"});
  ASSERT_EQ(d.size(), 12u);
  auto tile = [&](int i, int x, int y) { return d[i]["room"][(y - 1) * 10 + (x - 1)].get<int>(); };
  using Json = nlohmann::json;
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i]["Life"], 10) << i;
    EXPECT_EQ(d[i]["labMagic"]["ForeColor"], i >= 8 && i <= 10 ? "#FF0000" : "#0000FF") << i;
  }

  // A bomb dropped by the cracked wall opens it.
  EXPECT_EQ(d[1]["bombs"], Json::parse(R"([{"slot": 0, "X": 6, "Y": 5, "Room": 1, "Fuse": 4, "Tick": 2,
                                            "TileUnder": 15, "Active": true}])"));
  EXPECT_EQ(d[1]["Bombs"], 0);
  EXPECT_EQ(d[2]["explosions"], Json::parse(R"([{"X": 6, "Y": 5, "Room": 1, "InView": true}])"));
  EXPECT_EQ(tile(2, 7, 5), Tile::Floor);
  EXPECT_TRUE(d[2]["bombs"].empty());

  // The laser lights the first cherry bomb of the row, which sets off the others.
  EXPECT_EQ(d[3]["CurRoom"], 2);
  EXPECT_EQ(d[3]["laserShots"], Json::parse(R"([{"From": [1, 5], "Pose": 4, "Cells": [[2, 5], [3, 5]],
                                                 "Stop": "cherry"}])"));
  EXPECT_EQ(d[3]["explosions"].size(), 3u);
  for (int x = 4; x <= 6; ++x) EXPECT_EQ(tile(3, x, 5), Tile::Floor);
  EXPECT_EQ(d[4]["laserShots"][0]["Stop"], "wall");
  EXPECT_EQ(d[4]["EnemiesKilled"], 1);
  EXPECT_EQ(d[4]["actors"][0]["Alive"], 0);
  EXPECT_EQ(d[4]["Power"], 8);

  // ESP: fake walls are floor, breaking floors are holes.
  EXPECT_EQ(d[5]["CurRoom"], 3);
  EXPECT_EQ(d[5]["rings"].size(), 1u);
  EXPECT_EQ(tile(5, 5, 5), Tile::Floor);
  EXPECT_EQ(tile(5, 7, 3), Tile::VisibleHole);
  EXPECT_EQ(d[5]["Power"], 6);

  // Light, twice.
  EXPECT_EQ(d[6]["CurRoom"], 4);
  EXPECT_EQ(d[6]["tags"], TagLittleLight);
  EXPECT_EQ(d[7]["tags"], 0);
  EXPECT_EQ(d[7]["Power"], 2);

  // Time Freeze chosen with key 4 and used with Ctrl: the balls stand still
  // while the hero walks past; ESP does not work in this room.
  EXPECT_EQ(d[8]["attack"], "mnuFreeze");
  EXPECT_EQ(d[8]["labMagic"]["Caption"], "Freeze");
  EXPECT_EQ(d[8]["FreezeActive"], true);
  auto balls = [&](int i) {
    Json positions = Json::array();
    for (const auto& a : d[i]["actors"])
      if (a["Room"] == 5) positions.push_back({a["X"], a["Y"]});
    return positions;
  };
  EXPECT_EQ(balls(9), balls(8));
  EXPECT_GE(d[9]["HeroX"], 150);
  EXPECT_EQ(d[10]["message"], "Nibbet is unable to perform ESP right now.");
  EXPECT_EQ(d[10]["Power"], d[9]["Power"]);
  EXPECT_EQ(d[11]["FreezeActive"], false);
  EXPECT_NE(balls(11), balls(9));
}

TEST(Journey, TheMechaTowerIsPlayedToItsEndTwice) {
  const std::vector<nlohmann::json> d = Play("mecha.script", {"mecha"});
  ASSERT_EQ(d.size(), 10u);
  using Json = nlohmann::json;
  auto heard = [&](int i, int n) {
    const auto& s = d[i]["sounds"];
    return std::find(s.begin(), s.end(), n) != s.end();
  };
  for (std::size_t i = 0; i < d.size(); ++i) EXPECT_TRUE(d[i]["clockEnabled"].get<bool>()) << i;

  // The spiral reaches the hero who stands still: he falls, and the tower restarts.
  EXPECT_EQ(d[1]["CurRoom"], 1);
  EXPECT_TRUE(heard(1, 4) && heard(1, 8));
  EXPECT_EQ(d[1]["textsShown"][1], "Nibbet has run out of life.");  // held a moment
  EXPECT_EQ(d[1]["textsShown"][2], "Reloading Tower...");
  EXPECT_EQ(d[1]["Life"], 10);

  // The second time he reaches the elevator while the floor falls.
  EXPECT_EQ(d[2]["CurRoom"], 2);
  EXPECT_EQ(d[2]["spiral"]["Active"], true);
  EXPECT_EQ(d[2]["room"][(6 - 1) * 10 + (8 - 1)], Tile::UpElevator);
  EXPECT_EQ(d[2]["room"][(10 - 1) * 10 + (10 - 1)], Tile::VisibleHole);

  // Room 3: the boss is called in, lands, and one shot pushes it over the
  // hole; it flies away with its taunt and the statues become elevators.
  EXPECT_EQ(d[3]["CurRoom"], 3);
  EXPECT_EQ(d[3]["tags"], 0);
  EXPECT_EQ(d[3]["mecha"]["Active"], -1);
  EXPECT_EQ(d[4]["laserShots"][0]["Stop"], "boss");
  EXPECT_EQ(d[4]["mecha"]["Active"], 0);
  EXPECT_EQ(d[4]["textsShown"], Json::array({"You've won for now, but I will be back.."}));
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{9, 2}, std::pair{8, 6}, std::pair{2, 9}, std::pair{9, 9}})
    EXPECT_EQ(d[4]["room"][(y - 1) * 10 + (x - 1)], Tile::UpElevator) << x << " " << y;

  // The last boss: destroyed over its hole, the end screen, a new game.
  EXPECT_EQ(d[5]["CurRoom"], 4);
  EXPECT_EQ(d[5]["tags"], TagLastMecha);
  ASSERT_EQ(d[6]["endScreens"].size(), 1u);
  const Json& end = d[6]["endScreens"][0];
  EXPECT_EQ(end["closing"], "The last Mecha Nibbet is scrap. The tower is yours!");
  EXPECT_EQ(end["stats"], "Mecha cleared.\rEnemies Killed: 100%\rSteps: 53 Cheats: Off");
  EXPECT_EQ(end["heroX"], 144);
  EXPECT_EQ(end["heroY"], 144);
  EXPECT_EQ(end["allFloor"], true);
  EXPECT_TRUE(heard(6, 14) && heard(6, 15));
  EXPECT_EQ(d[6]["CurRoom"], 1);
  EXPECT_EQ(d[6]["Steps"], 0);

  // Cheats in the new game, with Home and with a right-click on the hero.
  EXPECT_EQ(d[7]["CurRoom"], 4);
  EXPECT_EQ(d[7]["CheatsUsed"], -1);
  EXPECT_EQ(d[7]["cheats"]["InfiniteLife"], -1);
  EXPECT_EQ(d[7]["textsShown"], Json::parse(R"(["Infinate Life Toggled.", "The last one. Make it count.",
                                                 "Warped To Room 4.", "Full Power."])"));
  EXPECT_EQ(d[7]["inputBoxes"].size(), 4u);
  EXPECT_EQ(d[7]["inputBoxes"][2], Json::parse(R"({"prompt": "What room? Be careful. You may end up in a wall.",
                                                    "title": "Nibbetwarp"})"));
  EXPECT_EQ(d[8]["mecha"]["Cooldown"], 0);
  ASSERT_EQ(d[9]["endScreens"].size(), 1u);
  EXPECT_EQ(d[9]["endScreens"][0]["closing"], "Now that you've cheated your way to the end, try it without codes.");
  EXPECT_EQ(d[9]["endScreens"][0]["stats"], "Mecha cleared.\rEnemies Killed: 100%\rSteps: 20 Cheats: On");
  EXPECT_EQ(d[9]["CheatsUsed"], 0);
}

}  // namespace
}  // namespace nibbet::test
