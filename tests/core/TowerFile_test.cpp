/*
 * Checks tower files at two levels: the byte image made by SerializeTower and read by ParseTower,
 * and the TowerFiles class that moves such images between disk and game state. The layout and
 * parse tests work in memory and pin down offsets, text encoding and what happens to short images.
 * The TowerFilesTest fixture adds a program folder, a game state and a fake platform whose log
 * holds the messages shown. Its tests follow a save, a read for play that turns spawn markers into
 * actors, a raw read for the editor, and the fallback to the start tower when a read fails.
 */
#include "state/TowerFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/FakePlatform.h"
#include "state/ProgramPaths.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace nibbet {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Reads two bytes with the low one first, as the file stores its numbers; the caller makes sure
// that at + 1 is inside the image.
uint16_t U16At(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// A tower where every member has a value of its own.
TowerInfo FullInfo() {
  TowerInfo info;
  info.LinkTop = "up.nbt";
  info.LinkBottom = "Down Under.nbt";
  // Accented letters, the euro sign, quotes and a line break in one title, so that a loss in the
  // encoding shows up in the round trip.
  info.TowerTitle = "Caf\u00e9 \u20ac \"quoted\"\r\nnext";
  info.StartRoom = -2;
  // Picture names are set at 0, 5, 10 and so on up to 35, with empty ones between them, so a name
  // read into the wrong slot is noticed.
  for (int i = 0; i < 36; ++i) info.NewGraphics[i] = i % 5 ? "" : "pic" + std::to_string(i) + ".bmp";
  for (int r = 1; r <= RoomCount; ++r) {
    RoomInfo& room = info.Rooms[r];
    room.Music = r % 3 ? "" : "song" + std::to_string(r);
    room.EnterText = "Enter " + std::to_string(r);
    // U+0081 belongs to a byte that Windows-1252 leaves undefined, and it still has to survive the
    // round trip.
    room.ExitText = r % 2 ? "" : "Bye \u0081";
    // Runs from -15669 in room 1 to 17100 in room 100, so both signs occur and the value fits 16
    // bits.
    room.Tags = static_cast<int16_t>(r * 331 - 16000);
    room.ExitTop = static_cast<uint8_t>(r);
    room.ExitLeft = static_cast<uint8_t>(255 - r);
    room.ExitRight = static_cast<uint8_t>(r + 100);
    // Wraps around at 256: room 37 gives 259, stored as 3.
    room.ExitBottom = static_cast<uint8_t>(r * 7);
  }
  info.FileVersion = 3;
  info.EndMessage = "The end.";
  return info;
}

TileMap PatternMap() {
  TileMap map;
  // As 37 is odd, any 256 cells in a row hold each byte value once: 0, 37, 74 and so on. The spawn
  // marker codes are therefore among them, which matters to tests that load this map for play.
  for (std::size_t i = 0; i < TileMap::Size; ++i) map.Bytes[i] = static_cast<uint8_t>((i * 37) % 256);
  return map;
}

TEST(TowerFileLayout, EmptyTowerIs11286BytesWithFieldsInFileOrder) {
  TileMap map;
  TowerInfo info;
  // The size adds up as 10000 map cells, 6 bytes for three empty strings, 2 for StartRoom, 72 for
  // 36 empty picture names, 100 rooms of 12 bytes, 4 for FileVersion and 2 for the empty
  // EndMessage: 11286.
  EXPECT_EQ(SerializeTower(map, info).size(), EmptyTowerFileSize);

  info.StartRoom = 0x1234;
  info.NewGraphics[0] = "";
  info.Rooms[1].Tags = -2;
  info.Rooms[1].ExitTop = 11;
  info.Rooms[1].ExitLeft = 12;
  info.Rooms[1].ExitRight = 13;
  info.Rooms[1].ExitBottom = 14;
  info.Rooms[100].ExitBottom = 99;
  info.FileVersion = 0x01020304;
  const auto bytes = SerializeTower(map, info);
  ASSERT_EQ(bytes.size(), EmptyTowerFileSize);
  EXPECT_EQ(U16At(bytes, 10006), 0x1234);  // after three empty strings
  // Room 1 starts at 10080, after the 36 empty picture names.
  EXPECT_EQ(U16At(bytes, 10086), 0xFFFE);
  // A room with empty texts starts with three counts of 2 bytes, so its tags are at 10080 + 6 and
  // its four exits follow from 10088 on.
  EXPECT_EQ(bytes[10088], 11);
  EXPECT_EQ(bytes[10089], 12);
  EXPECT_EQ(bytes[10090], 13);
  EXPECT_EQ(bytes[10091], 14);
  EXPECT_EQ(bytes[11279], 99);  // room 100 ends just before FileVersion
  // The four bytes of FileVersion are stored from the lowest up, so 0x04 comes first and 0x01
  // last.
  EXPECT_EQ(bytes[11280], 0x04);
  EXPECT_EQ(bytes[11283], 0x01);
  EXPECT_EQ(U16At(bytes, 11284), 0);  // empty EndMessage
}

TEST(TowerFileLayout, CellOffsets) {
  struct Case {
    int x, y, room;
    std::size_t offset;
  };
  // The offset is (room - 1) * 100 + (y - 1) * 10 + (x - 1). Cell (10, 10) of room 100 gives 9900
  // + 90 + 9 = 9999, the last byte of the map.
  for (const Case& c : {Case{1, 1, 1, 0}, Case{2, 1, 1, 1}, Case{1, 2, 1, 10}, Case{1, 1, 2, 100},
                        Case{10, 10, 100, 9999}}) {
    TileMap map;
    map(c.x, c.y, c.room) = 42;
    const auto bytes = SerializeTower(map, TowerInfo{});
    EXPECT_EQ(bytes[c.offset], 42) << c.x << "," << c.y << " room " << c.room;
    // Counts over the map bytes alone, to show that the value landed in one cell and nowhere else.
    EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + TileMap::Size, 42), 1);
  }
}

TEST(TowerFileLayout, CountedStringsAreWindows1252) {
  TowerInfo info;
  info.LinkTop = "A\u20ac\u00e9";  // 'A', 0x80, 0xE9
  const auto bytes = SerializeTower(TileMap{}, info);
  // The count is of encoded bytes: the text takes 6 bytes as UTF-8 but 3 in the file.
  EXPECT_EQ(U16At(bytes, 10000), 3);
  EXPECT_EQ(bytes[10002], 'A');
  EXPECT_EQ(bytes[10003], 0x80);
  EXPECT_EQ(bytes[10004], 0xE9);
  EXPECT_EQ(bytes.size(), EmptyTowerFileSize + 3);
}

TEST(TowerFileLayout, OverlongStringIsCutToTheLongestCount) {
  TowerInfo info;
  // The count has 16 bits, so 65535 is the longest string the file can hold. The cut must come
  // after the encoding: the title loses its last letter, while LinkTop, which is over the limit as
  // UTF-8, fits once encoded.
  info.EndMessage = std::string(70000, 'x');
  info.TowerTitle = std::string(65535, 'y') + "\u00e9";  // one byte too long once encoded
  info.LinkTop.clear();
  for (int i = 0; i < 40000; ++i) info.LinkTop += "\u00e9";  // 80,000 UTF-8 bytes, 40,000 encoded: kept
  TileMap map;
  TowerInfo back;
  ASSERT_TRUE(ParseTower(SerializeTower(map, info), map, back));
  EXPECT_EQ(back.EndMessage, std::string(65535, 'x'));
  EXPECT_EQ(back.TowerTitle, std::string(65535, 'y'));
  EXPECT_EQ(back.LinkTop, info.LinkTop);
}

TEST(TowerFileParse, RoundTripKeepsEveryMember) {
  for (const TowerInfo& info : {TowerInfo{}, FullInfo()}) {
    const TileMap map = PatternMap();
    TileMap mapBack;
    TowerInfo infoBack;
    std::size_t used = 0;
    auto bytes = SerializeTower(map, info);
    const std::size_t size = bytes.size();
    bytes.insert(bytes.end(), {1, 2, 3});  // ignored after EndMessage
    ASSERT_TRUE(ParseTower(bytes, mapBack, infoBack, &used));
    // The reported length stops after EndMessage and leaves out the three bytes added behind it.
    EXPECT_EQ(used, size);
    EXPECT_EQ(mapBack, map);
    EXPECT_EQ(infoBack, info);
  }
}

TEST(TowerFileParse, ShortImageFailsAndLeavesOutputsUnchanged) {
  const auto whole = SerializeTower(PatternMap(), FullInfo());
  auto countPastEnd = SerializeTower(TileMap{}, TowerInfo{});
  // The string would run from 10002 to far beyond the 11286 bytes of the image, so the parser has
  // to compare the count with what is left before it reads.
  countPastEnd[10000] = 0xFF;  // LinkTop claims 65,535 bytes
  countPastEnd[10001] = 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The cuts fall in different parts of the image. With 4 bytes after the map, for example, the
  // count of LinkTop says 6 for "up.nbt" and 2 characters are there; one byte short of the whole,
  // the last letter of EndMessage is gone.
  const Case cases[] = {
      {"empty", {}},
      {"inside the map", {whole.begin(), whole.begin() + 9999}},
      {"map only", {whole.begin(), whole.begin() + TileMap::Size}},
      {"half a count", {whole.begin(), whole.begin() + TileMap::Size + 1}},
      {"inside a string", {whole.begin(), whole.begin() + TileMap::Size + 4}},
      {"one byte short", {whole.begin(), whole.end() - 1}},
      {"string count past the end", countPastEnd},
  };
  for (const Case& c : cases) {
    TileMap map;
    map(5, 5, 5) = 99;
    TowerInfo info;
    info.TowerTitle = "unchanged";
    EXPECT_FALSE(ParseTower(c.bytes, map, info)) << c.name;
    EXPECT_EQ(map(5, 5, 5), 99) << c.name;
    // Cell (5, 5) of room 5 was the one cell set before the call, so the other 9999 must still be
    // zero. A parser that filled the map first and failed later would be caught here.
    EXPECT_EQ(std::count(map.Bytes.begin(), map.Bytes.end(), 0), TileMap::Size - 1) << c.name;
    EXPECT_EQ(info.TowerTitle, "unchanged") << c.name;
  }
}

// The game state, a fake platform and the game's tower files in a program
// folder of their own.
class TowerFilesTest : public ::testing::Test {
 protected:
  // The hook counts instead of loading pictures, so tests can tell whether a read got as far as
  // asking for them. Tests that compare the count in a loop set it back to 0 themselves.
  TowerFilesTest() { towers.LoadNewGraphics = [this] { ++graphicsLoads; }; }

  // Hands the path back as a string that the caller can keep in a variable: ReadTowerFile takes it
  // by reference and changes it when it falls back to the start tower.
  std::string WriteTower(const fs::path& path, const TileMap& map, const std::string& title) {
    test::WriteTower(path.string(), title, 1, map);
    return path.string();
  }
  // The start tower holds one slug in room 7, so its derivation can be seen.
  void WriteStartTower() {
    TileMap map;
    map(4, 4, 7) = Tile::SlugStart;
    WriteTower(start, map, "Start");
  }
  std::vector<std::string> Messages() const { return platform.Texts("msgbox"); }

  test::TempProgramFolder program;
  const fs::path folder = program.Path;
  const std::string start = StartTowerPath(folder.string());
  FakePlatform platform{folder.string()};
  // towers works on this very object, so a test that wants a fresh state assigns to *g and must
  // not put another GameState into the pointer. It also has to stay above towers, which is built
  // from it.
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  TowerFiles towers{*g, platform};
  int graphicsLoads = 0;
};

TEST_F(TowerFilesTest, WriteThenReadKeepsEveryMember) {
  g->RoomMap = PatternMap();
  g->Tower() = FullInfo();
  // Set to an old number to show that saving raises it to 3, the version FullInfo has, so the
  // bytes can be compared with a plain SerializeTower.
  g->FileVersion = 1;
  const std::string path = (folder / "full.nbt").string();
  ASSERT_TRUE(towers.WriteTowerFile(path));
  EXPECT_EQ(g->TowerFile, path);
  EXPECT_EQ(g->FileVersion, 3);
  EXPECT_EQ(ReadBytes(path), SerializeTower(PatternMap(), FullInfo()));

  // A copy taken before the state is cleared, so that the read is compared with what was saved and
  // not with itself.
  const TowerInfo written = g->Tower();
  g->RoomMap = TileMap{};
  g->Tower() = TowerInfo{};
  std::string readPath = path;
  // The true asks for the raw read. Without it the marker codes in the pattern would become actors
  // and floor, and the map would no longer match.
  towers.ReadTowerFile(readPath, true);
  EXPECT_EQ(g->RoomMap, PatternMap());
  EXPECT_EQ(g->Tower(), written);
  EXPECT_EQ(readPath, path);
  EXPECT_EQ(g->TowerFile, path);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TowerFilesTest, SaveReplacesALongerFileAndKeepsItsPermissions) {
  const fs::path path = folder / "old.nbt";
  // At 20000 bytes the old file is longer than the new 11286, so bytes left over from it would
  // show in the size.
  WriteBytes(path, std::vector<uint8_t>(20000, 0xAA));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(towers.WriteTowerFile(path.string()));
  EXPECT_EQ(fs::file_size(path), EmptyTowerFileSize);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Two entries also mean that the save left no helper file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // towers/ and old.nbt
}

TEST_F(TowerFilesTest, FailedSaveShowsItsMessageAndLeavesThePreviousFile) {
  const std::vector<uint8_t> previous(500, 0x55);
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const fs::path&)> setUp;
    std::string ending;
  };
  const Case cases[] = {
      {"read-only file", "ro.nbt",
       [&](const fs::path& p) {
         WriteBytes(p, previous);
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
       },
       " is read only and could not be saved.\rPermission denied"},
      {"missing folder", "nowhere/t.nbt", [](const fs::path&) {},
       " can not be saved! Please try again.\rNo such file or directory"},
      {"a folder in the way", "dir.nbt", [](const fs::path& p) { fs::create_directory(p); },
       " can not be saved! Please try again.\r" + (folder / "dir.nbt").string() + " is not a regular file"},
      // A file size limit fails the write part of the way, like a full disk.
      {"disk full", "full.nbt",
       [&](const fs::path& p) {
         WriteBytes(p, previous);
         // Needs SIGXFSZ to be ignored, which is done before the loop. The limit of 1000 bytes
         // leaves room for the 500 old ones but not for a tower of at least 11286. Just the soft
         // limit is lowered, so it can be raised again afterwards.
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 1000;
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       " can not be saved! Please try again.\rFile too large"},
  };
  // Going over the file size limit raises this signal, which ends the process by default. Ignored,
  // it lets the write fail with "File too large" instead, which the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  for (const Case& c : cases) {
    const fs::path path = folder / c.file;
    c.setUp(path);
    g->TowerFile = "before.nbt";
    platform.ClearLog();
    const bool saved = towers.WriteTowerFile(path.string());
    // Put back straight after the save and before the checks, so the limit cannot hit later
    // writes, such as the files of the next case or the test's own output.
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_FALSE(saved) << c.name;
    EXPECT_EQ(Messages(), std::vector<std::string>{"The Tower " + path.string() + c.ending}) << c.name;
    EXPECT_EQ(g->TowerFile, "before.nbt") << c.name;
    // In the cases of the missing folder and the folder in the way there is no earlier file to
    // compare.
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadBytes(path), previous) << c.name;
    }
  }
  std::signal(SIGXFSZ, oldHandler);
  // Looks for names with a leading dot in the folder, after the failed saves have all run.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

struct MarkerCase {
  uint8_t code;
  int32_t y;
  int16_t alive, strength, slugFrame;
  uint8_t step, kind;
  int killed;
};

TEST_F(TowerFilesTest, SpawnMarkerInTheFirstCellBecomesAnActor) {
  // Actors stand higher than their cell's top edge by 16 or 8 pixels: the ball at 32 * 1 - 48 =
  // -16, the slug at 32 * 1 - 40 = -8. Slug guts become a slug that is dead from the start and
  // adds one to the enemies killed.
  const MarkerCase cases[] = {
      {Tile::BowlingBallStart, -16, VbTrue, 1, 0, 15, KindBowlingBall, 0},
      {Tile::SlugStart, -8, VbTrue, 1, 1, 0, KindSlug, 0},
      {Tile::SlugGuts, -8, VbFalse, 0, 1, 0, KindSlug, 1},
  };
  for (const MarkerCase& c : cases) {
    TileMap map;
    map(1, 1, 1) = c.code;
    std::string path = WriteTower(folder / "one.nbt", map, "One");
    *g = GameState{};
    g->EnemiesKilled = 4;        // counted on, never reset by the loader
    g->Actors[1].Cooldown = 9;   // fields the marker does not name keep their value
    towers.ReadTowerFile(path);
    const Actor& a = g->Actors[1];
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(g->ActorCount, 1);
    EXPECT_EQ(a.X, 0);
    EXPECT_EQ(a.Y, c.y);
    EXPECT_EQ(a.W, 32);
    EXPECT_EQ(a.H, 32);
    EXPECT_EQ(a.Room, 1);
    EXPECT_EQ(a.Alive, c.alive);
    EXPECT_EQ(a.Strength, c.strength);
    EXPECT_EQ(a.SlugFrame, c.slugFrame);
    EXPECT_EQ(a.Step, c.step);
    EXPECT_EQ(a.Kind, c.kind);
    EXPECT_EQ(a.Cooldown, 9);
    EXPECT_EQ(g->EnemiesKilled, 4 + c.killed);
    // The marker gives way to floor in both maps; left in place, it would still be there after its
    // actor has moved on.
    EXPECT_EQ(g->RoomMap(1, 1, 1), Tile::Floor);
    EXPECT_EQ(g->SwitchMap(1, 1, 1), Tile::Floor);
    EXPECT_EQ(graphicsLoads, 1);
    graphicsLoads = 0;
  }
}

TEST_F(TowerFilesTest, MarkersAreNumberedByRoomRowAndColumnAndDrawTheirRandomNumbers) {
  TileMap map = PatternMap();
  for (uint8_t& cell : map.Bytes)
    if (IsSpawnMarker(cell)) cell = Tile::Floor;
  // The markers are set out of order on purpose of the check below: numbering goes by room, then
  // row, then column, so (2, 1) of room 1 comes first although it is placed third.
  map(1, 1, 2) = Tile::SlugStart;
  map(10, 10, 1) = Tile::BowlingBallStart;
  map(2, 1, 1) = Tile::SlugGuts;
  map(1, 2, 1) = Tile::BowlingBallStart;
  for (int y = 1; y <= 10; ++y)  // enough slugs to draw a 2 and draw again
    for (int x = 1; x <= 10; ++x) map(x, y, 50) = Tile::SlugStart;
  std::string path = WriteTower(folder / "order.nbt", map, "Order");
  g->Rnd.Seed(1234);
  // A copy taken after seeding and before the read, so it yields the same numbers the loader is
  // about to draw.
  Random replay = g->Rnd;
  towers.ReadTowerFile(path);

  struct Expected {
    int x, y, room;
    uint8_t kind;
  };
  std::vector<Expected> order = {{2, 1, 1, KindSlug}, {1, 2, 1, KindBowlingBall}, {10, 10, 1, KindBowlingBall},
                                 {1, 1, 2, KindSlug}};
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x) order.push_back({x, y, 50, KindSlug});
  ASSERT_EQ(g->ActorCount, static_cast<int>(order.size()));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Actor& a = g->Actors[static_cast<long>(i) + 1];
    const Expected& e = order[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(a.Room, e.room);
    EXPECT_EQ(a.X, 32 * (e.x - 1));
    EXPECT_EQ(a.Y, 32 * e.y - (e.kind == KindSlug ? 40 : 48));
    EXPECT_EQ(a.Kind, e.kind);
    if (e.kind == KindBowlingBall) {
      // A ball takes one number and gets a frame from 0 to 2.
      EXPECT_EQ(a.Frame, static_cast<int>(3 * replay.Rnd()));
    } else {
      // A slug gets a direction from 1 to 5, and a 2 is drawn again. The replay must repeat those
      // extra draws too, or the numbers for the actors after it would no longer line up.
      int dir = 0;
      do dir = static_cast<int>(5 * replay.Rnd() + 1);
      while (dir == 2);
      EXPECT_EQ(a.Dir, dir);
    }
  }
  TileMap expected = map;
  for (uint8_t& cell : expected.Bytes)
    if (IsSpawnMarker(cell)) cell = Tile::Floor;
  EXPECT_EQ(g->RoomMap, expected);
  EXPECT_EQ(g->SwitchMap, expected);
}

TEST_F(TowerFilesTest, ReadForTheEditorKeepsTheMapAndActors) {
  TileMap map;
  map(1, 1, 1) = Tile::BowlingBallStart;
  map(3, 3, 3) = Tile::SlugGuts;
  std::string path = WriteTower(folder / "raw.nbt", map, "Raw");
  g->Actors[1].X = 77;
  g->ActorCount = 5;
  g->SwitchMap(2, 2, 2) = 9;
  // The raw read replaces the map and the tower's record but leaves actors, switch map and kill
  // count alone, and asks for no pictures. The markers stay in the map as codes, so the editor can
  // show and save them.
  towers.ReadTowerFile(path, true);
  EXPECT_EQ(g->RoomMap, map);
  EXPECT_EQ(g->Actors[1].X, 77);
  EXPECT_EQ(g->ActorCount, 5);
  EXPECT_EQ(g->SwitchMap(2, 2, 2), 9);
  EXPECT_EQ(g->EnemiesKilled, 0);
  EXPECT_EQ(g->TowerTitle, "Raw");
  EXPECT_EQ(g->TowerFile, path);
  EXPECT_EQ(graphicsLoads, 0);
}

TEST_F(TowerFilesTest, AThousandMarkersLoadAndOneMoreIsNotValid) {
  WriteStartTower();
  for (const int markers : {1000, 1001}) {
    TileMap map;
    // Every ninth cell gets a ball; the last of 1001 is at 1000 * 9 = 9000, still inside the 10000
    // cells.
    for (int i = 0; i < markers; ++i) map.Bytes[static_cast<std::size_t>(i) * 9] = Tile::BowlingBallStart;
    std::string path = WriteTower(folder / "many.nbt", map, "Many");
    // A separate copy for the message, because the failed read overwrites path with the start
    // tower's.
    const std::string asked = path;
    platform.ClearLog();
    towers.ReadTowerFile(path);
    if (markers == 1000) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(g->ActorCount, 1000);
      EXPECT_EQ(g->TowerTitle, "Many");
      EXPECT_EQ(path, asked);
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{"The Tower " + asked +
                                                     " is not a valid Nibbet 3 Tower! It may be damaged or "
                                                     "corrupt.\rNibbet 3 will load " + start + " instead."});
      EXPECT_EQ(g->TowerTitle, "Start");
      EXPECT_EQ(g->ActorCount, 1);  // the start tower's slug
      EXPECT_EQ(g->Actors[1].Room, 7);
      EXPECT_EQ(path, start);
      EXPECT_EQ(g->TowerFile, start);
    }
  }
}

TEST_F(TowerFilesTest, ReadFailuresShowTheirMessageAndFallBack) {
  const std::string missing = (folder / "towers" / "gone.nbt").string();
  const std::string broken = (folder / "towers" / "broken.nbt").string();
  const auto notFoundOf = [&](const std::string& path) {
    return "The Tower " + path + " was not found! \rNibbet 3 will load " + start + " instead.";
  };
  const std::string notFound = notFoundOf(missing);
  const std::string nowhere = (folder / "nowhere" / "gone.nbt").string();
  const std::string aFolder = (folder / "towers").string();
  const std::string notValid = "The Tower " + broken +
                               " is not a valid Nibbet 3 Tower! It may be damaged or corrupt.\rNibbet 3 will load " +
                               start + " instead.";
  const std::string unexpected =
      "Their was an unexpected error while loading the tower " + start + "Nibbet 3 will try and continue.";
  const auto truncated = [&] {
    auto bytes = SerializeTower(TileMap{}, TowerInfo{});
    // Cuts the image inside the room records, which run from 10080 to 11279.
    bytes.resize(11000);
    WriteBytes(broken, bytes);
  };
  const auto countPastEnd = [&] {
    auto bytes = SerializeTower(TileMap{}, TowerInfo{});
    // The title's count becomes 64, so the fields after it are read 64 bytes further on. At least
    // 11350 bytes would be needed and 11286 are there, so the parse fails among the last rooms.
    bytes[10004] = 0x40;  // TowerTitle claims more than the rest of the file
    WriteBytes(broken, bytes);
  };
  struct Case {
    const char* name;
    std::string path;
    std::function<void()> setUp;
    bool startTower;  // start.nbt is there and whole
    std::vector<std::string> messages;
  };
  // A tower that cannot be read gives one message and leads to the start tower. If that fails as
  // well, a second message follows and there is no further fallback. When the start tower itself
  // was asked for, the first message is skipped.
  const Case cases[] = {
      {"missing file", missing, [] {}, true, {notFound}},
      {"missing folder", nowhere, [] {}, true, {notFoundOf(nowhere)}},
      {"a folder", aFolder, [] {}, true, {notFoundOf(aFolder)}},
      {"truncated file", broken, truncated, true, {notValid}},
      {"string count past the end", broken, countPastEnd, true, {notValid}},
      {"start tower missing too", missing, [] {}, false, {notFound, unexpected}},
      {"the start tower itself missing", start, [] {}, false, {unexpected}},
      {"start tower damaged too", broken, truncated, false, {notValid, unexpected}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files may be left from the case before, so each case begins without them and writes
    // what it needs.
    fs::remove(start);
    fs::remove(broken);
    c.setUp();
    if (c.startTower) WriteStartTower();
    if (!c.startTower && c.path == broken) WriteBytes(start, {});  // empty, so damaged
    *g = GameState{};
    TileMap current;
    // Two slugs in the state already loaded, so that the actor count tells the outcome: 1 for the
    // start tower, 2 when the old map stayed and was set up for play.
    current(1, 1, 1) = Tile::SlugStart;
    current(2, 1, 1) = Tile::SlugStart;
    g->RoomMap = current;
    g->TowerTitle = "Before";
    platform.ClearLog();
    std::string path = c.path;
    EXPECT_NO_THROW(towers.ReadTowerFile(path));

    EXPECT_EQ(Messages(), c.messages);
    // The caller's path names the start tower even when that could not be read.
    EXPECT_EQ(path, start);
    EXPECT_EQ(g->TowerFile, start);
    EXPECT_EQ(graphicsLoads, 1);
    graphicsLoads = 0;
    if (c.startTower) {
      EXPECT_EQ(g->TowerTitle, "Start");
      EXPECT_EQ(g->ActorCount, 1);
    } else {
      // Nothing could be read: the loaded tower stays and is set up for play.
      EXPECT_EQ(g->TowerTitle, "Before");
      EXPECT_EQ(g->ActorCount, 2);
      EXPECT_EQ(g->RoomMap(1, 1, 1), Tile::Floor);
    }
  }
  EXPECT_FALSE(fs::exists(missing)) << "reading created the file";
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST_F(TowerFilesTest, AFailureAfterTheLoadIsReportedOnceAndNeverThrown) {
  towers.LoadNewGraphics = [] { throw std::runtime_error("picture missing"); };
  const std::string unexpected =
      "Their was an unexpected error while loading the tower " + start + "Nibbet 3 will try and continue.";
  std::string path = start;
  // Two things go wrong in one call, but the message must come once.
  EXPECT_NO_THROW(towers.ReadTowerFile(path));  // start.nbt is missing, then the pictures fail
  EXPECT_EQ(Messages(), std::vector<std::string>{unexpected});

  WriteStartTower();
  platform.ClearLog();
  // This time the start tower is read and the pictures alone fail. The message is the same, and
  // the tower stays loaded with its actor in place.
  EXPECT_NO_THROW(towers.ReadTowerFile(path));
  EXPECT_EQ(Messages(), std::vector<std::string>{unexpected});
  EXPECT_EQ(g->TowerTitle, "Start");
  EXPECT_EQ(g->ActorCount, 1);
}

TEST_F(TowerFilesTest, NamesAreMatchedWithoutRegardToCase) {
  WriteStartTower();
  std::string path = (folder / "TOWERS" / "Start.NBT").string();
  towers.ReadTowerFile(path);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(g->TowerTitle, "Start");

  // The start tower named in another case is still the start tower: its
  // absence is not reported as a missing tower to fall back from.
  fs::remove(start);
  // If the other spelling were taken for a different tower, a "not found" message would come
  // before this one.
  towers.ReadTowerFile(path);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Their was an unexpected error while loading the tower " + path +
                                                 "Nibbet 3 will try and continue."});
}

}  // namespace
}  // namespace nibbet
