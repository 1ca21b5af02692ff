/*
 * Checks the text form of a tower against its binary file and against the rules for a playable
 * tower. Binary bytes become a TowerSource, which is printed as text, parsed again and written
 * back, and the result must equal the starting bytes. Hand-written sources test the parser's
 * defaults and the line number and wording of its errors. The last two tests look at the tile map
 * and room data themselves, first through TowerWarnings on small altered towers, then by walking
 * the rooms of the real start tower. Those tests that read the start tower need its files on disk.
 */
#include "state/TowerText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "state/TowerFile.h"

namespace nibbet {
namespace {

// A tower file that uses every kind of field: odd bytes in its strings (C0
// and C1 controls, the undefined code-page bytes, quotes, backslashes),
// numbers at their limits, every tile code 0..255 and bytes after the end.
std::vector<uint8_t> OddTowerFile() {
  // The tile map comes first in the file, with no length before it. Bytes 0..255 hold their own
  // index, so each possible code occurs; later ones repeat codes below 40, for example byte 300
  // holds 2100 % 40 = 20.
  std::vector<uint8_t> file(TileMap::Size);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i < 256 ? i : (i * 7) % 40);
  // Writes a string as a two-byte length, low byte first, and then its bytes without a terminator.
  // The length must fit 16 bits.
  const auto counted = [&](std::string_view bytes) {
    file.push_back(static_cast<uint8_t>(bytes.size()));
    file.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    file.insert(file.end(), bytes.begin(), bytes.end());
  };
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  counted("link\\top\"");
  counted("");
  // At 256 bytes this string has the length bytes 00 01, so a reader that ignored the high byte
  // would take it for empty and lose its place in all that follows.
  counted(every);
  file.insert(file.end(), {0x00, 0x80});  // StartRoom -32768
  // The 36 strings match the indices 0..35 that a "graphic" line accepts. Empty ones have to be
  // written too, since only their position tells which slot they fill.
  for (int i = 0; i < 36; ++i) counted(i == 35 ? "warp\x81.bmp" : i == 2 ? "c\r\n\t.bmp" : "");
  for (int r = 1; r <= RoomCount; ++r) {
    counted(r == 1 ? "song\x8D" : "");
    counted(r % 10 == 0 ? "Enter \x93quoted\x94 \x7F" : "");
    counted(r == 100 ? "bye" : "");
    // Low byte first again: room 2 gets 02 FF, which sets the high byte as well, while room 100
    // gets 64 00.
    file.insert(file.end(), {static_cast<uint8_t>(r), static_cast<uint8_t>(r == 2 ? 0xFF : 0)});  // tags
    // The four exits take one byte each. Room 3 mixes the byte's maximum, a tower link (101), a
    // number that is neither room nor link (108) and an ordinary room (1); the round trip must
    // keep them all, sensible or not.
    file.insert(file.end(), {static_cast<uint8_t>(r == 3 ? 255 : 0), static_cast<uint8_t>(r == 3 ? 101 : 0),
                             static_cast<uint8_t>(r == 3 ? 108 : 0), static_cast<uint8_t>(r == 3 ? 1 : 0)});
  }
  file.insert(file.end(), {0xFF, 0xFF, 0xFF, 0x7F});  // FileVersion INT32_MAX
  counted("The end\x90");
  // Values 255 down to 186, after the last field, which the text has to carry along as well.
  for (int i = 0; i < 70; ++i) file.push_back(static_cast<uint8_t>(255 - i));  // trailing bytes
  return file;
}

TEST(TowerText, ExportThenBuildGivesTheSameFile) {
  std::vector<uint8_t> empty = SerializeTower(TileMap{}, TowerInfo{});
  // The second file is the plainest case, a default map and default info, where nearly everything
  // may be left out of the text and must come back from the parser's defaults.
  for (const std::vector<uint8_t>& file : {OddTowerFile(), empty}) {
    TowerSource tower;
    ASSERT_TRUE(TowerSourceFromFile(file, tower));
    const std::string text = PrintTowerText(tower);
    // Comparing bytes rather than structures also catches a field lost both in reading and in
    // writing. A failure prints the text in between.
    EXPECT_EQ(TowerSourceToFile(ParseTowerText(text)), file) << text;
  }
}

TEST(TowerText, TheStartTowerSourceBuildsToTheGamesFile) {
  std::ifstream in(std::string(NIBBET3_SOURCE_DIR) + "/data/towers/start.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<uint8_t> built;
  // ReadFileBytes gives a false result when it succeeds, hence ASSERT_FALSE.
  ASSERT_FALSE(ReadFileBytes(std::string(NIBBET3_GAME_DIR) + "/towers/start.nbt", built));
  EXPECT_EQ(TowerSourceToFile(ParseTowerText(text)), built);
}

TEST(TowerText, RoomsLeftOutAreAllWallWithEmptyFields) {
  // One source mixes both line endings, a blank line, indented and unindented rows and trailing
  // comments. The '?' in column 9 of row 10 is a placeholder that the "cell 9 10 200" line fills,
  // as code 200 has no character of its own here.
  const TowerSource tower = ParseTowerText(
      "title \"Small\"  # a comment\r\n"
      "\n"
      "room 7\r\n"
      "  tags 24\n"
      "  |..........|\n|..........|\n|..........|\n|..........|\n|..........|\n"
      "  |..........|\n|..........|\n|..........|\n|..........|\n|........?@| # the last row\n"
      "  cell 9 10 200\n");
  EXPECT_EQ(tower.Info.TowerTitle, "Small");
  // The source gives no file version, so 3 is the parser's default.
  EXPECT_EQ(tower.Info.FileVersion, 3);
  EXPECT_EQ(tower.Info.Rooms[7].Tags, 24);
  EXPECT_EQ(tower.Map(1, 1, 7), Tile::Floor);
  EXPECT_EQ(tower.Map(9, 10, 7), 200);
  EXPECT_EQ(tower.Map(10, 10, 7), Tile::NibbetStart);
  // The direct neighbours of room 7 and both ends of the range, where an index off by one would
  // show.
  for (int r : {1, 6, 8, 100}) {
    EXPECT_EQ(tower.Info.Rooms[r], RoomInfo{});
    EXPECT_EQ(tower.Map(5, 5, r), Tile::Wall);
  }
  // Printing leaves the default rooms out again.
  const std::string text = PrintTowerText(tower);
  // The newlines on both sides keep "room 1" from matching the start of "room 10".
  EXPECT_NE(text.find("\nroom 7\n"), std::string::npos);
  EXPECT_EQ(text.find("\nroom 1\n"), std::string::npos);
}

TEST(TowerText, MalformedSourceNamesItsLine) {
  const std::string grid = "|##########|\n|##########|\n|##########|\n|##########|\n|##########|\n"
                           "|##########|\n|##########|\n|##########|\n|##########|\n";  // nine rows
  struct Case {
    std::string source;
    int line;
    std::string says;
  };
  const Case cases[] = {
      {"title \"a\"\nbogus 1\n", 2, "unknown field \"bogus\""},
      {"title \"a\"\ntitle \"b\"\n", 2, "title is given twice"},
      {"title \"open\n", 1, "no closing double quote"},
      {"title \"a\\q\"\n", 1, "unknown escape \\q"},
      {"title \"\\u12\"\n", 1, "four hex digits"},
      {"title \"\xFF\"\n", 1, "not valid UTF-8"},
      {"title \"a\" extra\n", 1, "unexpected text \"extra\""},
      {"title plain\n", 1, "needs a text in double quotes"},
      {"startRoom 40000\n", 1, "startRoom 40000 is outside -32768..32767"},
      {"startRoom two\n", 1, "startRoom needs a whole number, not \"two\""},
      {"graphic 36 \"x\"\n", 1, "graphic 36 is outside 0..35"},
      {"trailing abc\n", 1, "even number of hex digits"},
      {"music \"m\"\n", 1, "belongs to a room"},
      {"room 0\n", 1, "room 0 is outside 1..100"},
      {"room 3\nroom 3\n", 2, "room 3 is given twice"},
      {"room 3\nexitTop 256\n", 2, "exitTop 256 is outside 0..255"},
      {"room 3\ntags 1\ntags 2\n", 3, "tags is given twice in room 3"},
      {"room 3\ntitle \"late\"\n", 2, "belongs to the tower"},
      {"|##########|\n", 1, "before the first \"room N\" line"},
      {"room 3\n" + grid + "|#########|\n", 11, "10 characters between two bars"},
      {"room 3\n" + grid + "|####Z#####|\n", 11, "'Z' is not a tile character"},
      {"room 3\n" + grid + "|##########|\n|##########|\n", 12, "more than 10 rows"},
      {"room 3\n" + grid + "\nroom 4\n", 1, "room 3 has 9 rows of tiles; it needs 10"},
      {"room 3\n" + grid + "|####?#####|\n", 11, "cell 5 10 is '?' but no"},
      {"room 3\n" + grid + "|##########|\ncell 5 10 40\n", 12, "cell 5 10 is '#' in the rows"},
      {"room 3\ncell 11 1 40\n", 2, "cell column 11 is outside 1..10"},
  };
  for (const Case& c : cases) {
    try {
      ParseTowerText(c.source);
      // Reached only if the parser did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const TowerTextError& e) {
      EXPECT_EQ(e.Line, c.line) << c.source;
      // Only part of the message is compared, which leaves its other wording free to change.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(TowerText, WarningsPointAtWhatTheGameNeverUses) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the map
    // and info to alter.
    void (*change)(TileMap&, TowerInfo&);
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a sound tower", [](TileMap&, TowerInfo&) {}, {}},
      {"exit 108", [](TileMap&, TowerInfo& i) { i.Rooms[4].ExitLeft = 108; },
       {"room 4: exitLeft 108 is neither a room nor a tower link (1..107)"}},
      {"exit 107 is a link", [](TileMap&, TowerInfo& i) { i.Rooms[4].ExitLeft = 107; }, {}},
      {"start room 0",
       [](TileMap& m, TowerInfo& i) {
         i.StartRoom = 0;
         // With start room 0 the game begins in room 1, so that room needs a start tile; otherwise
         // a second warning would join the expected one.
         m(1, 1, 1) = Tile::NibbetStart;
       },
       {"startRoom 0 is outside 1..100; the game starts in room 1"}},
      {"no start tile", [](TileMap& m, TowerInfo&) { m(3, 3, 2) = Tile::Floor; },
       {"room 2: the start room has no Nibbet Start tile"}},
      {"two start tiles", [](TileMap& m, TowerInfo&) { m(4, 4, 2) = Tile::NibbetStart; },
       {"room 2: 2 Nibbet Start tiles; the hero is put on the first"}},
      {"codes above 36",
       [](TileMap& m, TowerInfo&) {
         // 37 is the lowest meaningless code and 255 the highest. Cell 5 6 must be named first
         // because the rows are scanned from the top; going column by column would meet cell 1 7
         // earlier.
         m(5, 6, 9) = 37;
         m(1, 7, 9) = 255;
       },
       {"room 9: 2 cell(s) hold a tile code above 36, which means nothing (the first is 37 at cell 5 6)"}},
      {"tag bits above 128", [](TileMap&, TowerInfo& i) { i.Rooms[5].Tags = 256; },
       {"room 5: tags 256 sets bits above 128"}},
      {"1001 spawn markers",
       [](TileMap& m, TowerInfo&) {
         // One marker over the limit of 1000. Bytes 5000..6000 lie in rooms 51 to 61, well away
         // from the start tile in room 2.
         for (int i = 0; i < 1001; ++i) m.Bytes[5000 + static_cast<std::size_t>(i)] = Tile::SlugGuts;
       },
       {"1001 spawn markers; the game refuses a tower with more than 1000"}},
  };
  // Every case starts from a fresh tower that gives no warnings: start room 2 with a single start
  // tile. The whole list is compared, so an extra warning fails a case just as a missing one does.
  for (const Case& c : cases) {
    TileMap map;
    TowerInfo info;
    info.StartRoom = 2;
    map(3, 3, 2) = Tile::NibbetStart;
    c.change(map, info);
    EXPECT_EQ(TowerWarnings(map, info), c.warnings) << c.name;
  }
}

// The start tower holds together: every exit leads to a room that exists
// (or to another tower) through matching openings, every opening in its
// walls is an exit, elevators land on elevators back, holes on open cells.
TEST(TowerText, TheStartTowerIsConnected) {
  std::vector<uint8_t> bytes;
  ASSERT_FALSE(ReadFileBytes(std::string(NIBBET3_GAME_DIR) + "/towers/start.nbt", bytes));
  TowerSource tower;
  ASSERT_TRUE(TowerSourceFromFile(bytes, tower));
  const TileMap& m = tower.Map;
  EXPECT_EQ(TowerWarnings(m, tower.Info), std::vector<std::string>{});
  // Room r owns the hundred bytes from (r - 1) * 100, so room 2 has 100..199. One byte other than
  // zero makes the room count as used.
  const auto used = [&](int r) {
    return std::any_of(m.Bytes.begin() + (r - 1) * 100, m.Bytes.begin() + r * 100, [](uint8_t c) { return c; });
  };
  const auto open = [&](int x, int y, int r) { return !IsSolidForHero(m(x, y, r)); };
  for (int r = 1; r <= RoomCount; ++r) {
    if (!used(r)) continue;
    SCOPED_TRACE("room " + std::to_string(r));
    const RoomInfo& room = tower.Info.Rooms[r];
    // Each edge: its exit, the cell on this side and on the far side of a
    // crossing, for the column or row i.
    struct Edge {
      uint8_t exit;
      std::function<std::pair<int, int>(int)> here, there;
    };
    // Leaving by one side enters at the opposite side in the same row or column: from cell 1 4
    // through the left exit the hero arrives at cell 10 4.
    const Edge edges[] = {
        {room.ExitLeft, [](int i) { return std::pair{1, i}; }, [](int i) { return std::pair{10, i}; }},
        {room.ExitRight, [](int i) { return std::pair{10, i}; }, [](int i) { return std::pair{1, i}; }},
        {room.ExitTop, [](int i) { return std::pair{i, 1}; }, [](int i) { return std::pair{i, 10}; }},
        {room.ExitBottom, [](int i) { return std::pair{i, 10}; }, [](int i) { return std::pair{i, 1}; }}};
    for (const Edge& e : edges) {
      bool opening = false, passage = false;
      for (int i = 1; i <= RoomSide; ++i) {
        const auto [x, y] = e.here(i);
        const auto [tx, ty] = e.there(i);
        opening = opening || open(x, y, r);
        // Both cells of the same crossing must be open. An opening in row 4 here and one in row 7
        // there make no passage. For a link above 100 the middle test stops the expression before
        // a tile is looked up.
        passage = passage || (open(x, y, r) && e.exit <= RoomCount && open(tx, ty, e.exit));
      }
      // Works both ways: an opening without an exit fails, and so does an exit behind a closed
      // wall. Links to other towers are held to this as well.
      EXPECT_EQ(opening, e.exit != 0) << "exit " << int{e.exit};
      // The far side of a tower link is not in this map, so the checks on the destination apply
      // only to rooms.
      if (e.exit == 0 || e.exit > RoomCount) continue;
      EXPECT_TRUE(used(e.exit)) << int{e.exit};
      EXPECT_TRUE(passage) << "no opening towards room " << int{e.exit};
    }
    for (int y = 1; y <= RoomSide; ++y) {
      for (int x = 1; x <= RoomSide; ++x) {
        const int code = m(x, y, r);
        // An elevator keeps its column and row between floors, so the down elevator must be in the
        // same cell one room higher. Locked ones are held to the same rule.
        if (code == Tile::UpElevator || code == Tile::LockedUpElevator) {
          EXPECT_EQ(m(x, y, r + 1), Tile::DownElevator) << x << "," << y;
        }
        // Going down asks less: the cell below has to be open to the hero but need not hold an up
        // elevator.
        if (code == Tile::DownElevator || IsHole(code)) {
          EXPECT_TRUE(open(x, y, r - 1)) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nibbet
