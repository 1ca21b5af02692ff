/*
 * Feeds small towers written as text to CheckTower and compares the findings with those expected.
 * Cases builds a table of towers from a few room helpers, and the main test parses each one and
 * checks it against a temporary program folder and a user folder inside it. Those folders hold the
 * few music, picture and tower files that the cases refer to. Two further tests cover the limit on
 * enemy markers and the order in which keys are spent, and the last one runs the check over the
 * game's own towers folder.
 */
#include "state/TowerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "state/TowerFile.h"
#include "state/TowerText.h"

namespace nibbet {
namespace {

using test::RoomSource;

// A walled room with the hero's start tile: clean on its own.
const std::vector<std::string> StartRoom = {
    "##########", "#@.......#", "#........#", "#........#", "#........#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

// A walled room with something in it (so it is in use), and an opening on
// an edge where asked.
std::vector<std::string> Box(char inside = 'k') {
  std::vector<std::string> rows(10, "#........#");
  rows.front() = rows.back() = "##########";
  // Index 4 counted from 0 is cell (5, 5) in the tower's own counting, which starts at 1.
  rows[4][4] = inside;
  return rows;
}

// Here x and y run from 1 to 10, as in the findings, and are not range checked: With(rows, 10, 5,
// '.') sets rows[4][9], a gap in the right wall. The rows are taken by value, so StartRoom stays
// as it is and calls can be nested.
std::vector<std::string> With(std::vector<std::string> rows, int x, int y, char c) {
  rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)] = c;
  return rows;
}

// Room 0 stands for the tower as a whole, and x and y of 0 for a finding without a cell.
struct Expected {
  int room, x, y;
  const char* text;  // a part of the sentence
};

// An empty list of findings means that the checker must report nothing.
struct Case {
  const char* name;
  std::string source;
  std::vector<Expected> findings;
};

std::string Tower(const std::string& header, const std::string& rooms) { return header + "\n" + rooms; }

std::vector<Case> Cases() {
  const std::string start = RoomSource(1, StartRoom);
  // Room 1 with an elevator up at (3, 3); room 2 above arrives on a down elevator.
  const auto lifted = [&](char lift, char key) {
    // The key goes to (6, 6); passing '.' leaves plain floor there, a tower without a key in room
    // 1. Room 2 has its down elevator on the same cell as the lift below, so the ride has an end.
    return Tower("startRoom 1", RoomSource(1, With(With(StartRoom, 3, 3, lift), 6, 6, key)) +
                                    RoomSource(2, With(Box(), 3, 3, 'd')));
  };
  // Room 1 split by a column at x = 5; the right half has the elevator up.
  const auto split = [&](char column, char leftWarp, char rightWarp) {
    std::vector<std::string> rows = StartRoom;
    // Rows 1 and 10 are wall already, so y runs from 2 to 9. The hero at (2, 2) ends up left of
    // the column and the elevator at (8, 3) right of it, so room 2 is reached only if the column
    // can open or a pair of warps leads across.
    for (int y = 2; y <= 9; ++y) rows[static_cast<std::size_t>(y - 1)][4] = column;
    rows = With(With(With(rows, 3, 7, leftWarp), 8, 7, rightWarp), 8, 3, 'u');
    return Tower("startRoom 1", RoomSource(1, rows) + RoomSource(2, With(Box(), 8, 3, 'd')));
  };
  // An elevator leads one room number up and a fall one down, so a hole in start room 2 reaches
  // room 1, unless tag 4 makes the fall deadly. Tags add up as bits: 128 alone lacks the boss tag
  // 16, while 144 is 128 + 16 and then needs a hole to push him into. In 24, which is 16 + 8, the
  // falling floor of tag 8 serves as that hole.
  return {
      {"a clean tower", Tower("startRoom 1", start), {}},
      {"no start tile", Tower("startRoom 1", RoomSource(1, Box())), {{1, 0, 0, "no Nibbet Start tile"}}},
      {"two start tiles are allowed", Tower("startRoom 1", RoomSource(1, With(StartRoom, 5, 5, '@'))), {}},
      {"a start room outside the tower", Tower("startRoom 0", start), {{0, 0, 0, "outside 1 to 100"}}},
      {"an exit of 200", Tower("startRoom 1", RoomSource(1, StartRoom, "exitTop 200")),
       {{1, 0, 0, "The exit on the top is 200, which is neither a room nor a tower link."}}},
      {"an exit into a closed edge",
       Tower("startRoom 1", RoomSource(1, With(StartRoom, 10, 5, '.'), "exitRight 2") + RoomSource(2, Box())),
       {{1, 0, 0, "The exit on the right leads into room 2, which has no open cell on its left edge."}}},
      {"an exit into an open edge",
       Tower("startRoom 1", RoomSource(1, With(StartRoom, 10, 5, '.'), "exitRight 2") +
                                RoomSource(2, With(Box(), 1, 5, '.'), "exitLeft 1")),
       {}},
      {"an unset exit leads back into the room itself",
       Tower("startRoom 1", RoomSource(1, With(StartRoom, 5, 1, '.'))),
       {{1, 0, 0, "The exit on the top leads back into this room, which has no open cell on its bottom edge."}}},
      {"a room nothing leads into", Tower("startRoom 1", start + RoomSource(3, Box())),
       {{3, 0, 0, "Nothing leads into this room"}}},
      {"a room of bare walls is not in use", Tower("startRoom 1", start + RoomSource(3, std::vector<std::string>(10, "##########"))), {}},
      {"a room reached by a fall", Tower("startRoom 2", RoomSource(1, Box()) + RoomSource(2, With(StartRoom, 5, 5, '_'))),
       {}},
      {"the room under a spiral room, whose floor falls", Tower("startRoom 2", RoomSource(1, Box()) + RoomSource(2, With(StartRoom, 5, 5, '.'), "tags 8")),
       {}},
      {"a fall that kills leads nowhere",
       Tower("startRoom 2", RoomSource(1, Box()) + RoomSource(2, With(StartRoom, 5, 5, '_'), "tags 4")),
       {{1, 0, 0, "Nothing leads into this room"}}},
      {"a locked elevator with its key", lifted('U', 'k'), {}},
      {"a locked elevator without a key", lifted('U', '.'),
       {{1, 3, 3, "No key is left for this locked elevator: it is locked elevator 1 on the way, and only 0 keys"}}},
      {"an open elevator", lifted('u', '.'), {}},
      {"a wall between the hero and the elevator", split('#', '.', '.'), {{2, 0, 0, "Nothing leads into this room"}}},
      {"warps across the wall", split('#', '~', '~'), {}},
      {"one warp leads nowhere else", split('#', '~', '.'), {{2, 0, 0, "Nothing leads into this room"}}},
      {"a switching wall may open", split('W', '.', '.'), {}},
      {"a cracked wall with no bomb in the tower", split('%', '.', '.'), {{2, 0, 0, "Nothing leads into this room"}}},
      {"a cracked wall and a bomb", split('%', 'b', '.'), {}},
      {"a link to a missing tower", Tower("linkTop \"nowhere.nbt\"\nstartRoom 1", start),
       {{0, 0, 0, "The top link names nowhere.nbt, which is not in the towers folder."}}},
      {"a link to a tower there", Tower("linkBottom \"THERE.NBT\"\nstartRoom 1", start), {}},
      {"a link to the player's own tower", Tower("linkBottom \"mine.nbt\"\nstartRoom 1", start), {}},
      {"an exit to a link that is empty",
       Tower("startRoom 1", RoomSource(1, With(StartRoom, 1, 5, '.'), "exitLeft 107")),
       {{1, 0, 0, "The exit on the left leads to the bottom link, which is empty."}}},
      {"an exit to a fixed tower that is missing",
       Tower("startRoom 1", RoomSource(1, With(StartRoom, 1, 5, '.'), "exitLeft 101")),
       {{1, 0, 0, "The exit on the left leads to the tower Nibbet3E1.nbt, which is not in the towers folder."}}},
      {"room music that is missing", Tower("startRoom 1", RoomSource(1, StartRoom, "music \"nosuch\"")),
       {{1, 0, 0, "The room music nosuch.mid is not in the midi folder."}}},
      {"room music that is there", Tower("startRoom 1", RoomSource(1, StartRoom, "music \"Cave\"")), {}},
      {"room music outside the midi folder", Tower("startRoom 1", RoomSource(1, StartRoom, "music \"../cave.mid\"")),
       {{1, 0, 0, "The room music ../cave.mid is not in the midi folder."}}},
      {"a picture that is missing", Tower("graphic 12 \"lever.bmp\"\nstartRoom 1", start),
       {{0, 0, 0, "The picture lever.bmp of tile 12 is not in the PICS folder."}}},
      {"a picture that is there", Tower("graphic 0 \"brick.bmp\"\nstartRoom 1", start), {}},
      {"a picture in the player's own PICS", Tower("graphic 0 \"Mine.png\"\nstartRoom 1", start), {}},
      {"Last Mecha Nibbet without Mecha Nibbet", Tower("startRoom 1", RoomSource(1, StartRoom, "tags 128")),
       {{1, 0, 0, "tagged Last Mecha Nibbet but not Mecha Nibbet"}}},
      {"a boss room without a hole", Tower("startRoom 1", RoomSource(1, StartRoom, "tags 144")),
       {{1, 0, 0, "no hole or breaking floor to push him onto"}}},
      {"a boss room with a breaking floor", Tower("startRoom 1", RoomSource(1, With(StartRoom, 5, 5, ','), "tags 144")),
       {}},
      {"a boss room whose floor falls", Tower("startRoom 1", RoomSource(1, StartRoom, "tags 24")), {}},
  };
}

class TowerCheckTest : public testing::Test {
 protected:
  test::TempProgramFolder folder;
  void SetUp() override {
    // WriteBytes creates files but no folders, so these come first; the towers folder is there
    // already from TempProgramFolder. The user folder lies inside the program folder and is
    // removed with it.
    std::filesystem::create_directories(folder.Path / "midi");
    std::filesystem::create_directories(folder.Path / "PICS");
    std::filesystem::create_directories(folder.Path / "user/towers");
    std::filesystem::create_directories(folder.Path / "user/PICS");
    // One byte is enough, because links, music and pictures are checked for being there and not
    // for their content. The file names are in lower case while the cases ask for THERE.NBT, Cave
    // and Mine.png, so the match has to ignore letter case.
    for (const char* file : {"midi/cave.mid", "PICS/brick.bmp", "towers/there.nbt", "user/towers/mine.nbt",
                             "user/PICS/mine.png"})
      test::WriteBytes(folder.Path / file, std::vector<uint8_t>{1});
  }
  std::vector<TowerFinding> Check(const TowerSource& tower) {
    return CheckTower(tower.Map, tower.Info, folder.Path.string(), (folder.Path / "user").string());
  }
};

TEST_F(TowerCheckTest, EachProblemIsFoundInItsRoomAndCell) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<TowerFinding> found = Check(ParseTowerText(c.source));
    // The counts must agree before the loop indexes both lists, so a mismatch ends the test at
    // that case. The first finding, if there is one, is printed to show what was reported.
    ASSERT_EQ(found.size(), c.findings.size()) << (found.empty() ? "" : found[0].Text);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].Room, c.findings[i].room);
      EXPECT_EQ(found[i].X, c.findings[i].x);
      EXPECT_EQ(found[i].Y, c.findings[i].y);
      EXPECT_NE(found[i].Text.find(c.findings[i].text), std::string::npos) << found[i].Text;
    }
  }
}

TEST_F(TowerCheckTest, MoreThanAThousandEnemyMarkersAreFound) {
  // Rooms 2 to 12 full of bowling balls, one above the other, each with an
  // elevator up in the middle: every room is reached.
  TowerSource tower = ParseTowerText(Tower("startRoom 1", RoomSource(1, With(StartRoom, 5, 5, 'u'))));
  // Eleven rooms of 100 cells with one elevator each leave 11 * 99 = 1089 balls. The elevators
  // line up at (5, 5) with the one in room 1, so no room is reported as out of reach and the
  // marker count is the single finding.
  for (int r = 2; r <= 12; ++r)
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x) tower.Map(x, y, r) = x == 5 && y == 5 ? Tile::UpElevator : Tile::BowlingBallStart;
  const std::vector<TowerFinding> found = Check(tower);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Room, 0);
  EXPECT_EQ(found[0].Text, "The tower has 1089 enemy markers; the game refuses a tower with more than 1000.");
}

TEST_F(TowerCheckTest, KeysGoFirstToTheElevatorThatLeadsToMoreKeys) {
  // One key, two locked elevators: the one on the left leads to nothing, the
  // one on the right to a room with a second key. Taking the right one first
  // opens both.
  const std::string source = Tower(
      "startRoom 1", RoomSource(1, With(With(With(StartRoom, 3, 3, 'U'), 7, 3, 'U'), 5, 5, 'k')) +
                         RoomSource(2, With(With(Box('k'), 3, 3, 'd'), 7, 3, 'd')));
  TowerSource tower = ParseTowerText(source);
  // The rooms above are apart: the left elevator's end is walled in.
  for (int y = 2; y <= 9; ++y) tower.Map(5, y, 2) = Tile::Wall;
  tower.Map(5, 5, 2) = Tile::Wall;
  // The column just drawn covers the key that Box put at (5, 5). This one lies in the right half,
  // where the elevator at (7, 3) arrives.
  tower.Map(7, 5, 2) = Tile::Key;
  // Going right first spends the one key, finds the second and opens the left elevator with it.
  // Going left first would leave no key for the right one, so a checker that took the elevators in
  // reading order would report a finding here.
  EXPECT_TRUE(Check(tower).empty());
}

TEST(TowerCheck, TheShippedTowersAreClean) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(NIBBET3_GAME_DIR) + "/towers")) {
    if (entry.path().extension() != ".nbt") continue;
    SCOPED_TRACE(entry.path().string());
    TowerSource tower;
    ASSERT_TRUE(TowerSourceFromFile(test::ReadBytes(entry.path()), tower));
    EXPECT_EQ(CheckTower(tower.Map, tower.Info, NIBBET3_GAME_DIR, ""), std::vector<TowerFinding>{});
    ++checked;
  }
  // A folder without tower files would skip the loop's checks and pass, so at least one tower must
  // have been looked at.
  EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace nibbet
