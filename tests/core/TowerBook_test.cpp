/*
 * Builds throw-away program folders and checks the tower book against them, first as plain
 * functions and then as a window. The first tests list tower files, join them with a player's
 * progress and compare the rows as cells and as JSON. The TowerBookWindowModel tests then drive
 * frmTowerBook without a game, through callbacks that hand it the records and note which tower it
 * wants to play. The last test runs the book inside a started game window. Progress is looked up
 * by a key computed from the tower file, so a file is written before its record is stored.
 */
#include "game/TowerBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/FakePlatform.h"
#include "state/ProgressFile.h"

namespace nibbet {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A tower whose rooms in use are these (a key in each, walls around it).
void WriteRoomsTower(const std::string& path, const std::string& title, std::initializer_list<int> rooms) {
  TileMap map;
  for (const int room : rooms) map(3, 3, room) = Tile::Key;
  WriteTower(path, title, 1, map);
}

// Keeps the file name alone, since the temporary folder in front of it differs from run to run.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(fs::path(path).filename().string());
  return names;
}

std::vector<std::string> Titles(const std::vector<TowerBookRow>& rows) {
  std::vector<std::string> titles;
  for (const TowerBookRow& row : rows) titles.push_back(row.Title);
  return titles;
}

TEST(TowerBook, ListsTheShippedTowersInTheHubsOrderThenThePlayersEachFileOnce) {
  TempProgramFolder program, user;
  // Shipped ones in another letter case, the third episode missing.
  for (const char* name : {"start.nbt", "NIBBET3E2.NBT", "Nibbet3T.nbt", "nibbet3e1.nbt"})
    WriteTower(program / ("towers/" + std::string(name)), name);
  // The player's own beside them in a portable game, in no order.
  WriteTower(program / "towers/zeta.nbt", "Zeta");
  WriteTower(program / "towers/Alpha.NBT", "Alpha");
  WriteTower(program / "towers/notes.txt", "not a tower by its name");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // folder is read. Its name gets the file listed, and its content keeps it out of the rows.
  std::ofstream(program / "towers/broken.nbt") << "not a tower";
  fs::create_directories(program / "towers/folder.nbt");
  // The per-user folder first; a second name of a shipped file is no new tower.
  WriteTower(user / "towers/mine.nbt", "Mine");
  // The link resolves to the shipped Nibbet3T.nbt, which is listed under its own name, so
  // again.nbt must not show up.
  fs::create_symlink(program / "towers/Nibbet3T.nbt", user / "towers/again.nbt");

  EXPECT_EQ(Names(TowerBookFiles(program.Path.string(), user.Path.string())),
            (std::vector<std::string>{"Nibbet3T.nbt", "nibbet3e1.nbt", "NIBBET3E2.NBT", "start.nbt", "mine.nbt",
                                      "Alpha.NBT", "broken.nbt", "zeta.nbt"}));
  // A file that is no tower is left out of the rows.
  EXPECT_EQ(Titles(TowerBookRows(program.Path.string(), user.Path.string(), {})),
            (std::vector<std::string>{"Nibbet3T.nbt", "nibbet3e1.nbt", "NIBBET3E2.NBT", "start.nbt", "Mine", "Alpha",
                                      "Zeta"}));
}

TEST(TowerBook, AnInstalledGamesTowersFolderHoldsOnlyTheShippedOnes) {
  TempProgramFolder root;
  // The path ends in usr/share/nibbet3, unlike the portable folder of the test above, and here
  // extra.nbt must stay out of the list.
  const std::string installed = root / "usr/share/nibbet3";
  fs::create_directories(installed + "/towers");
  WriteTower(installed + "/towers/start.nbt", "Start");
  WriteTower(installed + "/towers/extra.nbt", "Extra");
  EXPECT_EQ(Names(TowerBookFiles(installed, "")), std::vector<std::string>{"start.nbt"});
}

// A record of a tower with rooms 1, 2 and 5 in use.
struct PlayedTower {
  TempProgramFolder Program;
  // Initialized from Program, so it has to be declared after it.
  std::string Path = Program / "towers/start.nbt";
  ProgressRecords Records;
  PlayedTower() {
    WriteRoomsTower(Path, "Played", {1, 2, 5});
    // The key is computed from the file, so the tower must be written first; indexing then creates
    // the record under that key.
    TowerRecord& r = Records.Towers[TowerKeyOfFile(Path)];
    r.RoomsSeen = {1, 2, 7};  // 7 is not in use
    r.Finished = 2;
    r.LastPlayed = "2026-12-18T13:46:21Z";
    // The two bests come from different runs. A row takes its time from this one (1234 ticks) and
    // its step count from the next (300).
    r.BestTime = TowerFinish{1234, 320, "2026-12-18T13:46:21Z", true};
    r.BestSteps = TowerFinish{1300, 300, "2026-12-17T10:00:00Z", false};
  }
};

TEST(TowerBook, ARowShowsTheRecordKeptUnderTheFilesKey) {
  PlayedTower t;
  const auto row = TowerBookRowOf(t.Path, t.Records);
  ASSERT_TRUE(row);
  // Rooms 1, 2 and 7 were seen and 1, 2 and 5 are in use, which makes 2 of 3. At 20 ticks a second
  // 1234 ticks are 61.7 seconds, shown as 1:01.7, and the star marks the best time as unaided.
  EXPECT_EQ(TowerBookCells(*row),
            (std::vector<std::string>{"Played", "start.nbt", "2", "3", "2", "1:01.7*", "300", "2026-12-18 13:46"}));
  // ordered_json keeps its members in a sequence, so their order is compared as well.
  EXPECT_EQ(TowerBookJson({*row}), nlohmann::ordered_json::parse(R"([{"title": "Played", "file": "start.nbt",
      "seen": 2, "rooms": 3, "finished": 2, "bestTicks": 1234, "bestSteps": 300, "unaided": true}])"));
}

TEST(TowerBook, ATowerNeverPlayedOrChangedSinceHasDashes) {
  PlayedTower t;
  // The new title changes the file and with it the key, so the stored record is no longer found.
  // The rooms in use still come from the file, which gives 0 of 3.
  WriteRoomsTower(t.Path, "Played, then edited", {1, 2, 5});
  const auto row = TowerBookRowOf(t.Path, t.Records);
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->Played);
  EXPECT_EQ(TowerBookCells(*row),
            (std::vector<std::string>{"Played, then edited", "start.nbt", "0", "3", "-", "-", "-", "-"}));
  EXPECT_EQ(TowerBookJson({*row}), nlohmann::ordered_json::parse(R"([{"title": "Played, then edited",
      "file": "start.nbt", "seen": 0, "rooms": 3, "finished": null, "bestTicks": null, "bestSteps": null,
      "unaided": null}])"));
}

TEST(TowerBook, PlayedButNeverFinishedHasNoBests) {
  PlayedTower t;
  TowerRecord& r = t.Records.Towers.begin()->second;
  r.Finished = 0;
  r.BestTime.reset();
  r.BestSteps.reset();
  const auto row = TowerBookRowOf(t.Path, t.Records);
  ASSERT_TRUE(row);
  // Played but not finished shows 0 finishes, where a tower never played shows a dash; likewise
  // unaided is false in the JSON, not null.
  EXPECT_EQ(TowerBookCells(*row),
            (std::vector<std::string>{"Played", "start.nbt", "2", "3", "0", "-", "-", "2026-12-18 13:46"}));
  EXPECT_EQ(TowerBookJson({*row})[0]["unaided"], false);
}

TEST(TowerBook, TimesAndDatesAsShown) {
  const struct {
    int64_t Ticks;
    const char* Text;
  } times[] = {{0, "0:00.0"}, {1, "0:00.0"}, {3, "0:00.1"}, {1234, "1:01.7"}, {1199, "0:59.9"}, {72000, "60:00.0"}};
  // Tenths are cut, not rounded: 3 ticks are 0.15 s and give 0:00.1, 1199 are 59.95 s and give
  // 0:59.9. Minutes run on past an hour.
  for (const auto& t : times) EXPECT_EQ(TicksText(t.Ticks), t.Text) << t.Ticks;
  EXPECT_EQ(PlayedText("2026-01-02T03:04:05Z"), "2026-01-02 03:04");
  EXPECT_EQ(PlayedText("yesterday"), "yesterday");
}

// The book of a program folder with four towers, three of them played.
class TowerBookWindowModel : public testing::Test {
 protected:
  TempProgramFolder program;
  FakePlatform platform{program.Path.string()};
  GameState g;
  ProgressRecords records;
  std::vector<std::string> played;
  // The play callback's answer: true when the game takes the tower, false when the player stays
  // with his game.
  bool playing = true;
  // Built from the members above, so it stays below them. Both callbacks look at the fixture when
  // called, so a test may change records or playing after the book exists.
  frmTowerBook book{g, platform, program.Path.string(), [this]() -> const ProgressRecords& { return records; },
                    [this](const std::string& path) {
                      played.push_back(fs::path(path).filename().string());
                      return playing;
                    }};

  void SetUp() override {
    Tower("start.nbt", "start", 900, 2);
    Tower("a.nbt", "beta", 0, 0);  // played, never finished
    Tower("b.nbt", "Alpha", 600, 1);
    WriteTower(program / "towers/c.nbt", "gamma");  // never played
  }
  void Tower(const std::string& file, const std::string& title, int64_t ticks, int64_t finished) {
    const std::string path = program / ("towers/" + file);
    WriteRoomsTower(path, title, {1});
    // Indexing creates the record even for zero finishes, which makes the tower a played one; its
    // best time then stays unset and shows a dash.
    TowerRecord& r = records.Towers[TowerKeyOfFile(path)];
    r.Finished = finished;
    if (finished) r.BestTime = TowerFinish{ticks, 10, "", false};
  }
  std::vector<std::string> Shown(int column) const {
    std::vector<std::string> texts;
    for (const auto& row : book.lstTowers.Rows) texts.push_back(row[static_cast<std::size_t>(column)]);
    return texts;
  }
};

TEST_F(TowerBookWindowModel, SortsByAColumnDashesLastEitherWay) {
  book.Show();
  EXPECT_EQ(Shown(BookTitle), (std::vector<std::string>{"start", "beta", "Alpha", "gamma"}));
  const struct {
    int Column;
    std::vector<std::string> Titles;
    bool Descending;
  } clicks[] = {
      {BookBestTime, {"Alpha", "start", "beta", "gamma"}, false},
      {BookBestTime, {"start", "Alpha", "beta", "gamma"}, true},
      {BookFinished, {"beta", "Alpha", "start", "gamma"}, false},
      {BookTitle, {"Alpha", "beta", "gamma", "start"}, false},
      {BookTitle, {"start", "gamma", "beta", "Alpha"}, true},
  };
  for (const auto& click : clicks) {
    // The clicks build on one another: a new column sorts upwards, a second click on it turns the
    // order round. By best time, beta (never finished) and gamma (never played) hold dashes and
    // stay at the end both ways.
    book.lstTowers.ColumnClick(click.Column);
    EXPECT_EQ(Shown(BookTitle), click.Titles) << TowerBookHeaders[click.Column];
    EXPECT_EQ(book.lstTowers.SortColumn, click.Column);
    EXPECT_EQ(book.lstTowers.SortDescending, click.Descending);
  }
  // The book's rows follow what is shown.
  EXPECT_EQ(Titles(book.Rows), clicks[std::size(clicks) - 1].Titles);
}

TEST_F(TowerBookWindowModel, OpensOnTheCurrentTowerAndKeepsThePickThroughSortsAndRefreshes) {
  g.TowerFile = program / "towers/c.nbt";
  book.Show();
  EXPECT_EQ(book.lstTowers.Selected, 3);
  book.lstTowers.Select(2);  // Alpha
  book.Sort(BookTitle);
  // By title Alpha moves from row 2 to row 0, and the selection has to move with it.
  EXPECT_EQ(book.lstTowers.Selected, 0);
  // Opening again reads the folder and the progress anew.
  WriteTower(program / "towers/d.nbt", "delta");
  records.Towers[TowerKeyOfFile(program / "towers/c.nbt")].Finished = 4;
  book.Show();
  EXPECT_EQ(Shown(BookTitle), (std::vector<std::string>{"Alpha", "beta", "delta", "gamma", "start"}));
  EXPECT_EQ(Shown(BookFinished), (std::vector<std::string>{"1", "0", "-", "4", "2"}));
  // g.TowerFile still names c.nbt, but the earlier pick wins over the current tower when the book
  // opens again.
  EXPECT_EQ(book.lstTowers.Selected, 0);
}

TEST_F(TowerBookWindowModel, ADoubleClickedRowIsPlayedAndTheBookClosesWhenTheGameTakesIt) {
  book.Show();
  book.lstTowers.DblClick(4);  // no such row
  EXPECT_TRUE(played.empty());
  playing = false;  // the player keeps his game
  // The callback runs and notes b.nbt, but its false answer keeps the window open.
  book.lstTowers.DblClick(2);
  EXPECT_TRUE(book.Window.Visible);
  playing = true;
  book.lstTowers.DblClick(1);
  EXPECT_EQ(played, (std::vector<std::string>{"b.nbt", "a.nbt"}));
  EXPECT_FALSE(book.Window.Visible);
}

TEST_F(TowerBookWindowModel, TheMapTabDrawsTheMapEachTimeItIsShown) {
  int drawn = 0;
  book.DrawMap = [&](PictureBox& map) {
    EXPECT_EQ(&map, &book.Map);
    ++drawn;
    return frmTowerBook::MapExtent{100, 40};
  };
  book.ShowMap();
  EXPECT_TRUE(book.Window.Visible);
  EXPECT_EQ(book.Tab, frmTowerBook::MapTab);
  EXPECT_EQ(book.lstTowers.Rows.size(), 4u);
  book.SetTab(frmTowerBook::TowersTab);
  book.SetTab(frmTowerBook::MapTab);
  book.ShowMap();  // shown already: drawn anew
  // Once for the first ShowMap, once for the return to the map tab and once for the second
  // ShowMap; going to the towers tab draws nothing.
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(book.MapDrawn.Height, 100);
  book.RefreshMap();  // a room entered while the map shows
  EXPECT_EQ(drawn, 4);
  book.Show();
  EXPECT_EQ(book.Tab, frmTowerBook::TowersTab);
  book.RefreshMap();  // not while the rows show
  EXPECT_EQ(drawn, 4);
}

// The menu's commands in the game window, and the question before the game
// in hand is left for a tower of the book.
TEST(TowerBookInGame, TheTowersMenuOpensTheBookAndAsksBeforeLeavingTheGame) {
  GameFixture f;
  WriteTower(f.Folder / "towers/other.nbt", "Other");
  f.Start();
  frmTowerBook& book = f.Game->towerBook;
  ASSERT_NE(f.Game->Menu.FindShortcut("F10"), nullptr);
  EXPECT_EQ(f.Game->Menu.FindShortcut("F10")->Name, "mnuTowerMap");
  EXPECT_EQ(f.Game->Menu.FindShortcut("Ctrl+B")->Name, "mnuTowerBook");
  f.Game->Menu.FindShortcut("F10")->Click();
  EXPECT_TRUE(book.Window.Visible);
  EXPECT_EQ(book.Tab, frmTowerBook::MapTab);
  EXPECT_TRUE(f.Game->RunMenu("mnuTowerBook"));
  EXPECT_EQ(book.Tab, frmTowerBook::TowersTab);
  ASSERT_EQ(Titles(book.Rows), (std::vector<std::string>{"Start Tower", "Other"}));

  f.State.Steps += 5;  // played on since the start
  // The answer is set up before the double click, because the question is asked while the click is
  // being handled.
  f.Platform.Answer("no");
  book.lstTowers.DblClick(1);
  ASSERT_FALSE(f.Platform.Log.empty());
  EXPECT_EQ(f.Platform.Log.back().Text, Lifecycle::LeaveQuestion);
  EXPECT_TRUE(book.Window.Visible);
  EXPECT_EQ(f.State.TowerTitle, "Start Tower");

  f.Platform.Answer("yes");
  book.lstTowers.DblClick(1);
  EXPECT_FALSE(book.Window.Visible);
  EXPECT_EQ(f.State.TowerTitle, "Other");

  // The editor takes the game: the book closes with the game window.
  book.Show();
  f.Game->OpenEditor();
  EXPECT_FALSE(book.Window.Visible);
}

}  // namespace
}  // namespace nibbet
