// The editor's room copy and paste, test play and recovery copies.

#include <gtest/gtest.h>

#include <filesystem>

#include "EditorSupport.h"
#include "editor/Recovery.h"

namespace nibbet::test {
namespace {

// Flattens one room row by row so a single comparison covers all its cells. The map counts x and y
// from 1, the array from 0: cell (4, 2) lands at index (2 - 1) * 10 + 4 - 1 = 13.
std::array<uint8_t, 100> Cells(const TileMap& map, int room) {
  std::array<uint8_t, 100> cells{};
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x) cells[static_cast<std::size_t>((y - 1) * 10 + x - 1)] = map(x, y, room);
  return cells;
}

// ---- copy and paste --------------------------------------------------------

TEST(EditorPaste, TheOwnCopyGoesIntoAnotherRoomWhole) {
  EditorFixture f;
  DMain& e = f.Open();
  // A reference into the live tower, so the comparison after the paste sees room 1 as it is then.
  RoomInfo& source = f.State.Rooms[1];
  source = {"cave.mid", "In \"here\"", "Out", 17, 2, 3, 4, 101};
  // The switch map is a second layer beside RoomMap. A cell set here gives the comparison of that
  // layer something to find.
  f.State.SwitchMap(4, 2, 1) = Tile::SwitchingWall;
  e.RunMenu("mnuCopyRoom");
  EXPECT_EQ(e.History.Size(), 0u);  // copying is no edit
  // rfind with position 0 matches only at the very start, so the clipboard text must open with the
  // room's own number.
  EXPECT_EQ(f.Platform.Clipboard.rfind("room 1\n", 0), 0u) << f.Platform.Clipboard;

  // The scroll bar holds room numbers negated: -3 shows room 3. The room shown is where a paste
  // goes, not the number in the copied text.
  e.vsTower.SetValue(-3);
  e.RunMenu("mnuPasteRoom");
  EXPECT_EQ(Cells(f.State.RoomMap, 3), Cells(f.State.RoomMap, 1));  // the code 200 cell too
  EXPECT_EQ(Cells(f.State.SwitchMap, 3), Cells(f.State.SwitchMap, 1));
  EXPECT_EQ(f.State.Rooms[3], source);
  EXPECT_EQ(e.Item("mnuUndo")->Caption, "&Undo Paste Room");
  EXPECT_EQ(e.Item("mnuRoomTag")->Caption, "Change Room &Tag... (17)");
  // Pixel (32, 32) is the corner of cell (2, 2), as (2 - 1) * 32 = 32, so the picture must have
  // been redrawn and not only the map changed.
  EXPECT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::FakeWall)));

  // The copy stays for the program's life, also when the clipboard is emptied.
  f.Answers({"yes"});
  e.RunMenu("mnuExit");
  f.Platform.RunFor(5);
  f.Platform.Clipboard.clear();
  DMain& again = f.Open();
  again.vsTower.SetValue(-4);
  again.RunMenu("mnuPasteRoom");
  EXPECT_EQ(Cells(f.State.RoomMap, 4), Cells(f.State.RoomMap, 1));
}

TEST(EditorPaste, ARoomWrittenAsTextIsPasted) {
  EditorFixture f;
  DMain& e = f.Open();
  e.RunMenu("mnuCopyRoom");  // another text on the clipboard wins over this copy
  // A comment line and a Windows line end come before the room and must not disturb the reading.
  // The room calls itself 42 but is pasted into room 5, the one shown.
  f.Platform.Clipboard = "# a room of my own\r\n" +
                         RoomSource(42, {"##########", "#@......k#", "#........#", "#...~....#", "#........#",
                                         "#....?...#", "#........#", "#........#", "#........#", "###..#####"},
                                    "enterText \"Hi\"\ntags 2\nexitBottom 7\ncell 6 6 99");
  e.vsTower.SetValue(-5);
  e.RunMenu("mnuPasteRoom");
  EXPECT_EQ(f.State.RoomMap(2, 2, 5), Tile::NibbetStart);
  EXPECT_EQ(f.State.RoomMap(9, 2, 5), Tile::Key);
  // The tile row has '?' in this place, and the line "cell 6 6 99" gives the code that belongs
  // there.
  EXPECT_EQ(f.State.RoomMap(6, 6, 5), 99);
  EXPECT_EQ(f.State.RoomMap(4, 10, 5), Tile::Floor);
  EXPECT_EQ(f.State.Rooms[5].EnterText, "Hi");
  EXPECT_EQ(f.State.Rooms[5].Tags, 2);
  EXPECT_EQ(f.State.Rooms[5].ExitBottom, 7);
  // The text has no music line, so the room ends up without music.
  EXPECT_EQ(f.State.Rooms[5].Music, "");
}

TEST(EditorPaste, ATextThatIsNoRoomIsRefusedNamingItsLine) {
  const std::vector<std::string> rows(10, "#........#");
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"nine rows", RoomSource(1, std::vector<std::string>(9, "#........#")), "line 1: room 1 has 9 rows of tiles; it needs 10"},
      {"a row too long", "room 1\n|#........##|\n", "line 2: a row of tiles is 10 characters between two bars"},
      {"an unknown tile letter", "room 1\n|#...Z....#|\n", "line 2: 'Z' is not a tile character"},
      {"no rows at all", "room 1\nmusic \"x\"\n", "line 1: room 1 has 0 rows of tiles; it needs 10"},
      {"two rooms", RoomSource(1, rows) + RoomSource(2, rows), "line 12: a second room begins here; there can be only one"},
      {"a field of the tower", "title \"T\"\n" + RoomSource(1, rows), "line 1: \"title\" comes before the \"room N\" line"},
      {"plain words", "hello world", "line 1: \"hello\" comes before the \"room N\" line"},
      {"no room line", "# just a comment\n", "line 1: there is no \"room N\" line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    DMain& e = f.Open();
    const TileMap before = f.State.RoomMap;
    f.Platform.Clipboard = c.text;
    e.RunMenu("mnuPasteRoom");
    EXPECT_EQ(f.Dialogs(),
              std::vector<std::string>{"msgbox:The clipboard does not hold a Nibbet 3 room: " + c.message + "."});
    // The text is judged whole before anything is written: in the first case nine good rows are
    // read, yet none of them may reach the map, the history or the modified mark.
    EXPECT_EQ(f.State.RoomMap, before);
    EXPECT_EQ(e.History.Size(), 0u);
    EXPECT_EQ(e.Modified, 0);
  }
  // Nothing at all to paste.
  EditorFixture f;
  DMain& e = f.Open();
  // Neither the clipboard nor a copy of the editor's own has a room here. Tests that run earlier
  // in the same process do copy rooms, so that copy must not outlive the fixture's game.
  e.RunMenu("mnuPasteRoom");
  EXPECT_EQ(f.Dialogs(), std::vector<std::string>{"msgbox:There is no room on the clipboard to paste."});
}

// ---- test play --------------------------------------------------------------

struct TestPlayFixture : EditorFixture {
  // PlayMap is static because it is called to build the base's arguments, before this object's own
  // base exists.
  TestPlayFixture() : EditorFixture(DefaultInfo(), PlayMap()) {}
  // Room 1: the editing room; room 2: a key on the hero's way, a start tile
  // further on, and an exit to the right that is a link to another tower.
  static TileMap PlayMap() {
    TileMap map = EditingMap();
    // This floor comes before the start tile in reading order. A hero put on the first floor would
    // stand here instead of at (4, 4), and the position checks would tell.
    map(2, 3, 2) = Tile::Floor;
    map(4, 4, 2) = Tile::NibbetStart;
    map(5, 4, 2) = Tile::Key;
    // Opens the right edge of row 4, the row the hero walks along, so that the tests can lead him
    // out of the room.
    map(10, 4, 2) = Tile::Floor;
    return map;
  }
  // The tower in its file form, so one comparison covers the room map and the tower's data. The
  // switch map, the current room and the hero are not in it and need checks of their own.
  std::vector<uint8_t> Bytes() const { return SerializeTower(State.RoomMap, State.Tower()); }
};

TEST(EditorTestPlay, PlaysACopyAndComesBackToTheEditorAsItWas) {
  TestPlayFixture f;
  DMain& e = f.Open();
  e.vsTower.SetValue(-2);
  f.Platform.Answer("Midway");
  e.RunMenu("mnuEnterText");  // an unsaved edit in the history
  // Taken after the edit: coming back must restore the unsaved text too, which reading the tower
  // file again would lose.
  const std::vector<uint8_t> before = f.Bytes();
  const std::string caption = e.Item("mnuUndo")->Caption;

  e.RunMenu("mnuTestPlay");
  EXPECT_TRUE(f.Game->testPlay.Active());
  EXPECT_FALSE(e.Window.Visible);
  EXPECT_TRUE(f.Game->Window.Visible);
  EXPECT_EQ(f.Game->Window.Caption, "Nibbet 3 - Edit Me - Room 2 - Test Play");
  // A fresh hero on the room's start tile, in the editor's room, the unsaved text shown.
  EXPECT_EQ(f.State.CurRoom, 2);
  // The cell's left edge is (4 - 1) * 32 = 96, which is HeroX. HeroY is 80, 16 pixels above the
  // cell's top edge.
  EXPECT_EQ(f.State.HeroX, 32 * 4 - 32);
  EXPECT_EQ(f.State.HeroY, 32 * 4 - 48);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.State.Power, 10);
  EXPECT_EQ(f.State.Inventory[1], 0);
  EXPECT_EQ(f.State.RoomMap(4, 4, 2), Tile::Floor);  // the start tile was used
  EXPECT_FALSE(f.Game->Item("mLevEdit")->Enabled);
  // Walk right over the key: it is taken in play.
  for (int i = 0; i < 4; ++i) f.Key(Vk::Right);
  // At 10 pixels a step, four steps take the hero from 96 to 136, onto the key's cell, which
  // begins at 128.
  EXPECT_EQ(f.State.Inventory[1], 1);
  EXPECT_EQ(f.State.RoomMap(5, 4, 2), Tile::Floor);

  f.Key(Vk::Escape);
  f.Platform.RunFor(10);
  EXPECT_FALSE(f.Game->testPlay.Active());
  EXPECT_TRUE(e.Window.Visible);
  EXPECT_FALSE(f.Game->Window.Visible);
  EXPECT_EQ(f.Game->Window.Caption, "Nibbet 3");
  EXPECT_TRUE(f.Game->Item("mLevEdit")->Enabled);
  EXPECT_EQ(f.Bytes(), before);  // the key is still there, the start tile too
  EXPECT_EQ(f.State.CurRoom, 2);
  EXPECT_EQ(e.Modified, VbTrue);
  EXPECT_EQ(e.History.Size(), 1u);
  EXPECT_EQ(e.Item("mnuUndo")->Caption, caption);
  // An empty path would make the tower an untitled one, so the path must come back with the tower.
  EXPECT_EQ(f.State.TowerFile, f.TowerPath);
  // The tower file was never touched.
  EXPECT_EQ(ReadTowerBack(f.TowerPath).Info.Rooms[2].EnterText, "");
}

// Each case ends the play in its own way after the test play has begun. What it changes in State
// on the way, such as an exit or the end message, belongs to the copy and must be gone afterwards.
TEST(EditorTestPlay, TheEndOfTheTowerAndClosingTheWindowComeBackToo) {
  struct Case {
    const char* name;
    std::function<void(TestPlayFixture&)> end;
  } cases[] = {
      {"death", [](TestPlayFixture& f) {
         f.State.LastSaveFile = "old.nb3";  // no question about it in test play
         // With one life point left, a single contact is enough to kill.
         f.State.Life = 1;
         f.Game->damage.ContactDamage();
       }},
      {"a link to another tower", [](TestPlayFixture& f) {
         f.State.Rooms[2].ExitRight = 104;
         for (int i = 0; i < 22; ++i) f.Key(Vk::Right);
       }},
      {"closing the game window", [](TestPlayFixture& f) { f.Game->lifecycle.Form_Unload(); }},
      {"the end screen", [](TestPlayFixture& f) {
         // The end screen waits for a key while ShowEnd is still running, so the test cannot press
         // one after the call. This timer presses Space from within the wait, and does nothing
         // when no key is awaited.
         const auto presser = f.Platform.CreateTimer([&f] {
           if (!f.Game->vars.WaitingForKey) return;
           f.Game->Form_KeyDown(Vk::Space, 0);
           f.Game->Form_KeyUp(Vk::Space, 0);
         });
         presser->SetInterval(100);
         presser->SetEnabled(true);
         f.State.EndMessage = "The end.";
         f.Game->end.ShowEnd();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlayFixture f;
    DMain& e = f.Open();
    e.vsTower.SetValue(-2);
    // Taken before the play starts and before the case changes anything, so a change that leaks
    // back into the editor's tower shows.
    const std::vector<uint8_t> before = f.Bytes();
    e.RunMenu("mnuTestPlay");
    c.end(f);
    f.Platform.RunFor(100);
    EXPECT_FALSE(f.Game->testPlay.Active());
    EXPECT_TRUE(e.Window.Visible);
    EXPECT_TRUE(f.Game->EditorOpen());
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_EQ(f.State.CurRoom, 2);
    // The log holds entries of other kinds as well; only message boxes are ruled out, whichever
    // way the play ended.
    for (const auto& entry : f.Platform.Log) EXPECT_NE(entry.Kind, "msgbox") << entry.Text;
  }
}

TEST(EditorTestPlay, EscInTheMiddleOfAMoveWaitsUntilTheMoveIsOver) {
  TestPlayFixture f;
  DMain& e = f.Open();
  e.vsTower.SetValue(-2);
  f.State.Rooms[2].ExitRight = 3;
  f.State.RoomMap(1, 4, 3) = Tile::Key;  // where the hero comes into room 3
  // The same cell of the editor's room: a move that went on in the editor's
  // tower would take this key.
  f.State.RoomMap(1, 4, 2) = Tile::Key;
  // Taken with both keys in place, so the loss of either one, in room 2 or in room 3, makes the
  // later comparison fail.
  const std::vector<uint8_t> before = f.Bytes();
  e.RunMenu("mnuTestPlay");
  for (int i = 0; i < 20; ++i) f.Key(Vk::Right);
  // Twenty steps bring the hero to the right edge but not over it. The next step has to be the one
  // that changes rooms, or Esc would not come in the middle of it.
  ASSERT_EQ(f.State.CurRoom, 2);
  // Esc comes while room 3 slides in; the step goes on afterwards and takes
  // the key there, in the copy.
  f.Platform.At(f.Platform.Now() + 1, [&] { f.Game->Form_KeyDown(Vk::Escape, 0); });
  // The platform's time moves on during this key press, so the Esc set for one millisecond later
  // arrives before the step is finished. It has to be scheduled first for that reason.
  f.Key(Vk::Right);
  f.Platform.RunFor(500);
  EXPECT_FALSE(f.Game->testPlay.Active());
  EXPECT_EQ(f.Bytes(), before);
  EXPECT_EQ(f.State.CurRoom, 2);
}

// A start tile wins wherever it stands. Without one the search goes row by row, so (9, 3) comes
// before (2, 4) although its column is further right.
TEST(EditorTestPlay, TheHeroStartsOnTheStartTileElseTheFirstFloor) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::pair<int, int>, uint8_t>> cells;  // on an all-Wall room
    int x, y;  // 0: no floor to stand on
  } cases[] = {
      {"a start tile after a floor", {{{2, 2}, Tile::Floor}, {{7, 5}, Tile::NibbetStart}}, 7, 5},
      {"the first floor in reading order", {{{9, 3}, Tile::Floor}, {{2, 4}, Tile::Floor}}, 9, 3},
      {"a patterned floor", {{{3, 8}, Tile::FloorC}}, 3, 8},
      {"no floor", {{{3, 3}, Tile::Key}, {{4, 4}, Tile::UpElevator}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlayFixture f;
    DMain& e = f.Open();
    e.vsTower.SetValue(-7);
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) f.State.RoomMap(x, y, 7) = Tile::Wall;
    // Laid over a room filled with walls, so no tile of the fixture's own map can serve as a
    // floor.
    for (const auto& [cell, code] : c.cells) f.State.RoomMap(cell.first, cell.second, 7) = code;
    f.Platform.ClearLog();
    e.RunMenu("mnuTestPlay");
    // Columns count from 1, so 0 is free to mark the cases where the play must not start.
    if (c.x == 0) {
      EXPECT_EQ(f.Dialogs(), std::vector<std::string>{"msgbox:This room has no floor to stand on."});
      EXPECT_FALSE(f.Game->testPlay.Active());
      EXPECT_TRUE(e.Window.Visible);
      continue;
    }
    EXPECT_TRUE(f.Game->testPlay.Active());
    // For the start tile at (7, 5) this gives 32 * 7 - 32 = 192 and 32 * 5 - 48 = 112.
    EXPECT_EQ(f.State.HeroX, 32 * c.x - 32);
    EXPECT_EQ(f.State.HeroY, 32 * c.y - 48);
  }
}

// ---- recovery copies ----------------------------------------------------------

struct RecoveryFixture : EditorFixture {
  TempProgramFolder Data;
  // Platform belongs to the base and Data is a member, so both exist by the time the body runs.
  // The folder must be set before a test opens the editor, which looks there for copies.
  RecoveryFixture() { Platform.DataFolder = Data.Path.string(); }
  std::string Folder() const { return (Data.Path / "recovery").string(); }
  // An empty path gives the copy of a tower that has no file yet.
  std::string CopyOf(const std::string& towerFile) const {
    return (Data.Path / "recovery" / RecoveryCopies::CopyName(towerFile)).string();
  }
  // One press and release on cell (1, 1): a single step in the history, enough to make the tower
  // differ from its file.
  void Paint(DMain& e) {
    e.Picture1_MouseDown(2, 0, 16, 16);
    e.Picture1_MouseUp(0, 0, 16, 16);
  }
};

TEST(EditorRecovery, ACopyIsWrittenAfterHalfAMinuteOfEditingAndGoesWithASave) {
  RecoveryFixture f;
  DMain& e = f.Open();
  f.Paint(e);
  const std::string copy = f.CopyOf(f.TowerPath);
  // The clock stops 100 ms short of the interval and then goes 100 ms past it, so the copy must be
  // written between the two checks.
  f.Platform.RunFor(DMain::RecoveryIntervalMs - 100);
  EXPECT_FALSE(std::filesystem::exists(copy));
  f.Platform.RunFor(200);
  ASSERT_TRUE(std::filesystem::exists(copy));
  const TowerSource written = ReadTowerBack(copy);
  EXPECT_EQ(written.Map, f.State.RoomMap);
  EXPECT_EQ(written.Info.TowerTitle, "Edit Me");
  // The copy's name alone does not lead back to the tower. A second file beside it holds the full
  // path, byte for byte and without a line end, and the two must go together.
  EXPECT_EQ(ReadBytes(copy + ".path"), std::vector<uint8_t>(f.TowerPath.begin(), f.TowerPath.end()));

  e.RunMenu("mnuSave");
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(copy + ".path"));
  // Nothing more is written while the tower is as saved.
  f.Platform.RunFor(2 * DMain::RecoveryIntervalMs);
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(EditorRecovery, TestPlayWritesOneAndGivingTheEditsUpRemovesIt) {
  RecoveryFixture f;
  DMain& e = f.Open();
  f.Paint(e);
  e.RunMenu("mnuTestPlay");
  const std::string copy = f.CopyOf(f.TowerPath);
  // No time has been run since the edit, so this copy comes from starting the test play and not
  // from the timer.
  EXPECT_TRUE(std::filesystem::exists(copy));
  f.Key(Vk::Escape);
  f.Platform.RunFor(10);
  f.Answers({"no", "yes"});  // do not save; leave
  e.RunMenu("mnuExit");
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST(EditorRecovery, UndoingBackToTheFileRemovesTheCopy) {
  RecoveryFixture f;
  DMain& e = f.Open();
  f.Paint(e);
  f.Platform.RunFor(DMain::RecoveryIntervalMs + 10);
  ASSERT_TRUE(std::filesystem::exists(f.CopyOf(f.TowerPath)));
  // The copy goes with the undo itself; no time passes before the check.
  e.RunMenu("mnuUndo");
  EXPECT_FALSE(std::filesystem::exists(f.CopyOf(f.TowerPath)));
}

TEST(EditorRecovery, ANewerCopyIsOfferedWhenTheEditorOpens) {
  for (const char* answer : {"yes", "no"}) {
    SCOPED_TRACE(answer);
    RecoveryFixture f;
    // Edits left behind by a program that ended without saving them.
    TileMap edited = EditingMap();
    edited(5, 5, 1) = Tile::Key;
    TowerInfo info = EditorFixture::DefaultInfo();
    info.TowerTitle = "Recovered";
    // Written through an object of the test's own, so the editor can learn of the copy only from
    // what lies in the folder.
    RecoveryCopies(f.Folder()).Write(f.TowerPath, edited, info);
    const auto fileTime = std::filesystem::last_write_time(f.TowerPath);
    const auto copyTime = fileTime + std::chrono::minutes(5);
    // Both files were written moments apart, and which is newer decides whether the copy is
    // offered. A set time makes the order certain and gives the question a time that is known
    // beforehand.
    std::filesystem::last_write_time(f.CopyOf(f.TowerPath), copyTime);

    // The question comes while the editor opens, so its answer must be waiting before the call.
    f.Answers({answer});
    f.Game->OpenEditor();
    DMain& e = f.E();
    ASSERT_EQ(f.Dialogs(), std::vector<std::string>{"msgbox:Nibbet 3 found unsaved changes to edit.nbt from " +
                                                    RecoveryCopies::TimeText(copyTime) + ". Restore them?"});
    for (const auto& entry : f.Platform.Log) {
      if (entry.Kind == "msgbox") {
        EXPECT_EQ(entry.Buttons, MsgButtons::YesNo);
      }
    }
    if (std::string(answer) == "yes") {
      EXPECT_EQ(f.State.RoomMap(5, 5, 1), Tile::Key);
      EXPECT_EQ(f.State.TowerTitle, "Recovered");
      EXPECT_EQ(f.State.TowerFile, f.TowerPath);
      // What was restored is not in the tower's file yet, so the tower counts as modified although
      // its path is the old one.
      EXPECT_EQ(e.Modified, VbTrue);
      EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + f.TowerPath + ": Recovered");
      EXPECT_TRUE(std::filesystem::exists(f.CopyOf(f.TowerPath)));  // until saved or given up
    } else {
      EXPECT_EQ(f.State.RoomMap(5, 5, 1), EditingMap()(5, 5, 1));
      EXPECT_EQ(e.Modified, 0);
      EXPECT_FALSE(std::filesystem::exists(f.CopyOf(f.TowerPath)));
    }
  }
}

TEST(EditorRecovery, ACopyOlderThanItsFileIsNotOffered) {
  RecoveryFixture f;
  RecoveryCopies(f.Folder()).Write(f.TowerPath, EditingMap(), EditorFixture::DefaultInfo());
  // Five minutes older than the tower: the file has been saved since, and the copy has nothing
  // newer to give. It is removed without a question.
  std::filesystem::last_write_time(f.CopyOf(f.TowerPath),
                                   std::filesystem::last_write_time(f.TowerPath) - std::chrono::minutes(5));
  f.Game->OpenEditor();
  EXPECT_TRUE(f.Dialogs().empty());
  EXPECT_FALSE(std::filesystem::exists(f.CopyOf(f.TowerPath)));
}

TEST(EditorRecovery, AnUntitledTowerComesBackUntitled) {
  RecoveryFixture f;
  DMain& e = f.Open();
  e.RunMenu("mnuNew");  // no file: its copy is the untitled one
  f.Paint(e);
  f.Platform.RunFor(DMain::RecoveryIntervalMs + 10);
  ASSERT_TRUE(std::filesystem::exists(f.CopyOf("")));
  // The program ends without a word; the next editor offers the copy.
  f.Game->Editor.reset();
  // Gives the state a real path again, so the empty path checked at the end can come only from
  // restoring the untitled copy.
  f.State.TowerFile = f.TowerPath;
  f.Platform.ClearLog();
  f.Answers({"yes"});
  f.Game->OpenEditor();
  ASSERT_EQ(f.Dialogs().size(), 1u);
  // The time in the question is that of the real write and not known here, so only the words
  // before it are compared.
  EXPECT_NE(f.Dialogs()[0].find("unsaved changes to Untitled from "), std::string::npos);
  EXPECT_EQ(f.State.TowerFile, "");
  EXPECT_EQ(f.State.TowerTitle, "UNTITLED");
  EXPECT_EQ(f.E().Modified, VbTrue);
}

}  // namespace
}  // namespace nibbet::test
