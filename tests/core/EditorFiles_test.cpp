// The tower editor's file commands, opening it from the game and leaving it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "EditorSupport.h"
#include "platform/ResumeNext.h"

namespace nibbet::test {
namespace {

// Compared whole with the Filter of both the open and the save request, so the spaces around the
// bar count as well.
const std::string Filter = "Nibbet Saves (*.nbt) | *.nbt";

// Builds the save question the way Dialogs() lists it: the kind of box, a colon, then the text.
// The name goes in as it is, so a tower without a file leaves two spaces in a row: "The tower  has
// not been saved."
std::string Prompt(const std::string& towerFile) {
  return "msgbox:The tower " + towerFile + " has not been saved. Save it now?";
}
const std::string CloseQuestion = "msgbox:This will close the tower editor. Are you sure?";

// Cells count from 1 to 10 both ways. The first cell that differs ends the check, so true means
// all 100 cells match: Wall on the edge, Floor inside.
bool Boxed(const GameState& g, int room) {
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x)
      if (g.RoomMap(x, y, room) != (x == 1 || x == 10 || y == 1 || y == 10 ? Tile::Wall : Tile::Floor)) return false;
  return true;
}

// Each answer gets a fixture of its own, because "yes" leaves the editor open and the second round
// must start from a running game.
TEST(EditorCommand, TheGameAsksBeforeItEndsTheGame) {
  for (const char* answer : {"no", "yes"}) {
    EditorFixture f;
    // A value set by hand, so that a game restarted behind a "no" would show.
    f.State.HeroX = 77;
    f.Platform.ClearLog();
    f.Answers({answer});
    f.Game->RunMenu("mLevEdit");
    // ASSERT, because Log[0] is read next and an empty log must end the test here.
    ASSERT_EQ(f.Platform.Log.size(), 1u);
    const auto& box = f.Platform.Log[0];
    EXPECT_EQ(box.Text, "This will end the current game. Are you sure?");
    EXPECT_EQ(box.Buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.Icon, MsgIcon::Question);
    const bool yes = std::string(answer) == "yes";
    EXPECT_EQ(f.Game->EditorOpen(), yes);
    // The two windows take turns: the game's is hidden exactly while the editor is open.
    EXPECT_EQ(f.Game->Window.Visible, !yes);
    if (!yes) {
      EXPECT_EQ(f.State.HeroX, 77);  // the game goes on unchanged
    }
  }
}

// The tower starts with values that differ from a new tower's in its links, end message, start
// room, wall picture and room 9, so each reset can be seen. Only the links may come through; the
// mark is 0 before the command and must still be 0 after it.
TEST(EditorNew, BoxesEveryRoomAndKeepsTheLinksAndTheMark) {
  TowerInfo info = EditorFixture::DefaultInfo();
  info.LinkTop = "up.nbt";
  info.LinkBottom = "down.nbt";
  info.EndMessage = "Well done";
  info.StartRoom = 7;
  info.NewGraphics[Tile::Wall] = "brick.png";
  info.Rooms[9].Music = "cave.mid";
  info.Rooms[9].Tags = 3;
  info.Rooms[9].ExitLeft = 4;
  EditorFixture f(info);
  f.Pictures["brick.png"] = 0xFFFF0000u;
  DMain& e = f.Open();
  // The scroll bar holds the room number negated, so -9 shows room 9. Without this step the editor
  // might stand on room 1 already, and the return to it below would prove nothing.
  e.vsTower.SetValue(-9);
  e.RunMenu("mnuNew");
  // Nothing was edited, so New goes ahead without the save question.
  EXPECT_TRUE(f.Dialogs().empty());
  for (int r = 1; r <= RoomCount; ++r) {
    EXPECT_TRUE(Boxed(f.State, r)) << r;
    // Comparing with a default RoomInfo covers the fields together; room 9 is the one that had
    // music, tags and an exit to lose.
    EXPECT_EQ(f.State.Rooms[r], RoomInfo{}) << r;
  }
  for (const std::string& name : f.State.NewGraphics) EXPECT_EQ(name, "");
  // Clearing the names is not enough: the screen must be redrawn with the editor's own wall in
  // place of the red brick.png.
  EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, EditorTile(Tile::Wall)));
  EXPECT_EQ(f.State.TowerFile, "");
  EXPECT_EQ(f.State.TowerTitle, "UNTITLED");
  EXPECT_EQ(f.State.StartRoom, 1);
  EXPECT_EQ(f.State.EndMessage, "");
  EXPECT_EQ(f.State.LinkTop, "up.nbt");
  EXPECT_EQ(f.State.LinkBottom, "down.nbt");
  EXPECT_EQ(f.State.CurRoom, 1);
  EXPECT_EQ(e.vsTower.Value, -1);
  EXPECT_EQ(e.Modified, 0);
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - : UNTITLED");
}

// "No" creates the new tower and leaves the mark set, "cancel" does neither, and "yes" goes on
// only after a save that worked. A cancelled save dialog leads back to the question, not to the
// new tower.
TEST(EditorNew, TheSavePromptAsksUntilTheEditsAreSavedOrGivenUp) {
  struct Case {
    const char* name;
    std::vector<const char*> answers;
    bool emptyTowerFile;  // a tower never saved: Yes opens the save dialog
    std::vector<std::string> dialogs;  // after the prompt's first line
    bool created;
    bool modifiedAfter;
  };
  // Answers are used up in the order the boxes appear. In the fourth case "yes" answers the
  // question, "cancel" the save dialog and "no" the second question, which gives question, dialog,
  // question, and then a new tower that is still marked modified.
  const Case cases[] = {
      {"no", {"no"}, false, {}, true, true},
      {"cancel", {"cancel"}, false, {}, false, true},
      {"yes saves", {"yes"}, false, {}, true, false},
      {"yes, dialog cancelled, asked again, no",
       {"yes", "cancel", "no"},
       true,
       {"save:Save Nibbet 3 Tower As", Prompt("")},
       true,
       true},
      {"yes, dialog cancelled, asked again, cancel",
       {"yes", "cancel", "cancel"},
       true,
       {"save:Save Nibbet 3 Tower As", Prompt("")},
       false,
       true},
      {"yes, dialog cancelled, yes, saved", {"yes", "cancel", "yes", "SAVED"}, true,
       {"save:Save Nibbet 3 Tower As", Prompt(""), "save:Save Nibbet 3 Tower As"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    DMain& e = f.Open();
    // New empties TowerFile, which makes a later Yes need a name. It also sets the title to
    // UNTITLED, the sign used below for a created tower, so the title has to change or a cancelled
    // case would look created.
    if (c.emptyTowerFile) {
      e.RunMenu("mnuNew");
      f.State.TowerTitle = "Mine";
    }
    // A cell is 32 pixels wide and cells count from 1: 40 / 32 is 1 whole cell, plus 1 gives cell
    // 2, in both directions.
    e.Picture1_MouseDown(1, 0, 40, 40);  // an edit: Wall at (2, 2)
    f.Platform.ClearLog();
    // The path for SAVED lies in this fixture's own folder, so it can only be put together here
    // and not in the table.
    for (const char* a : c.answers) f.Platform.Answer(std::string(a) == "SAVED" ? f.Folder / "towers/saved.nbt" : a);
    // Taken before the command runs, because New empties TowerFile and the question names the file
    // as it was until then.
    std::vector<std::string> expected = {Prompt(f.State.TowerFile)};
    expected.insert(expected.end(), c.dialogs.begin(), c.dialogs.end());
    e.RunMenu("mnuNew");
    EXPECT_EQ(f.Dialogs(), expected);
    EXPECT_EQ(f.State.TowerTitle == "UNTITLED", c.created);
    EXPECT_EQ(e.Modified != 0, c.modifiedAfter);
    if (!c.modifiedAfter) {
      // By now the new tower has replaced the edited one in memory, so the saved wall can only be
      // found in the file.
      const std::string saved = c.emptyTowerFile ? f.Folder / "towers/saved.nbt" : f.TowerPath;
      EXPECT_EQ(ReadTowerBack(saved).Map(2, 2, 1), Tile::Wall);
    }
  }
}

// The first "no" leaves the mark set, so the second New asks although nobody has drawn since. Its
// question has an empty name, because the first New already dropped the file.
TEST(EditorNew, AfterNoTheNextNewAsksAgain) {
  EditorFixture f;
  DMain& e = f.Open();
  e.Picture1_MouseDown(1, 0, 40, 40);
  f.Answers({"no", "no"});
  e.RunMenu("mnuNew");
  e.RunMenu("mnuNew");
  EXPECT_EQ(f.Dialogs(), (std::vector<std::string>{Prompt(f.TowerPath), Prompt("")}));
}

TEST(EditorOpen, AsksForATowerAndReadsItAsStored) {
  EditorFixture f;
  TowerInfo info = EditorFixture::DefaultInfo();
  info.TowerTitle = "Other";
  info.StartRoom = 250;
  info.NewGraphics[Tile::Key] = "gold.png";
  TileMap map = EditingMap();
  // A start marker has to reach the editor as a marker; when the game loads a tower, such cells
  // become actors instead.
  map(3, 3, 1) = Tile::SlugStart;
  WriteTowerFile(f.Folder / "towers/other.nbt", map, info);
  f.Pictures["gold.png"] = 0xFFFFD700u;
  DMain& e = f.Open();
  // Away from room 1, so the cancelled dialog can be seen to keep room 5 and the real opening to
  // go back to room 1.
  e.vsTower.SetValue(-5);

  // The mark is not set, so the file dialog is the only box and its request is the first log
  // entry.
  f.Answers({"cancel"});
  e.RunMenu("mnuOpen");
  ASSERT_EQ(f.Platform.Log.size(), 1u);
  const FileDialogRequest& request = f.Platform.Log[0].Request;
  EXPECT_EQ(f.Platform.Log[0].Kind, "open");
  EXPECT_EQ(request.Title, "Open Nibbet 3 Tower");
  EXPECT_EQ(request.Filter, Filter);
  EXPECT_EQ(request.InitialFolder, TowersFolder(f.Folder.Path.string()));
  EXPECT_EQ(request.FileName, f.TowerPath);
  EXPECT_EQ(f.State.TowerTitle, "Edit Me");
  EXPECT_EQ(f.State.CurRoom, 5);

  // Set by hand to bring up the save question: "no" answers it and the path answers the file
  // dialog after it. Unlike New, opening a tower then clears the mark.
  e.Modified = VbTrue;
  f.Answers({"no", (f.Folder / "towers/other.nbt").c_str()});
  e.RunMenu("mnuOpen");
  EXPECT_EQ(f.State.TowerTitle, "Other");
  EXPECT_EQ(f.State.TowerFile, f.Folder / "towers/other.nbt");
  EXPECT_EQ(f.State.StartRoom, 250);  // kept, though room 1 is shown
  EXPECT_EQ(f.State.CurRoom, 1);
  EXPECT_EQ(e.vsTower.Value, -1);
  EXPECT_EQ(f.State.RoomMap(3, 3, 1), Tile::SlugStart);
  EXPECT_EQ(e.Modified, 0);  // the tower is its file: nothing to ask about on leaving
  // The palette has to follow the tower's pictures too, so its Key button must now show the gold
  // square.
  const DMain::Rect key = DMain::PaletteButton(Tile::Key);
  EXPECT_TRUE(Shows(e.picToolbar.Picture, key.X, key.Y, Square(0xFFFFD700u)));
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + (f.Folder / "towers/other.nbt") + ": Other");
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
}

// The failed read does not leave the old tower in place: the start tower is in memory afterwards,
// and the pointer is back to normal.
TEST(EditorOpen, AMissingTowerIsReportedByTheReader) {
  EditorFixture f;
  DMain& e = f.Open();
  f.Answers({(f.Folder / "towers/gone.nbt").c_str()});
  e.RunMenu("mnuOpen");
  ASSERT_EQ(f.Platform.Texts("msgbox").size(), 1u);
  EXPECT_NE(f.Platform.Texts("msgbox")[0].find("was not found!"), std::string::npos);
  EXPECT_EQ(f.State.TowerTitle, "Start Tower");
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
}

TEST(EditorSave, WritesTheTowerFileOrAsksForANameFirst) {
  EditorFixture f;
  DMain& e = f.Open();
  e.Picture1_MouseDown(2, 0, 16, 16);  // Floor at (1, 1)
  e.RunMenu("mnuSave");
  EXPECT_TRUE(f.Dialogs().empty());
  EXPECT_EQ(e.Modified, 0);
  const TowerSource saved = ReadTowerBack(f.TowerPath);
  // The whole map is compared, so a cell lost in any room would show, not just the one drawn on.
  EXPECT_EQ(saved.Map, f.State.RoomMap);
  EXPECT_EQ(saved.Map(5, 2, 1), Tile::BowlingBallStart);  // markers stay markers
  EXPECT_EQ(saved.Info.TowerTitle, "Edit Me");

  // "Untitled.tow" in any letter case is no name yet.
  f.State.TowerFile = "UNTITLED.TOW";
  // Nothing has changed since the save above and the mark is 0, yet Save still opens the dialog:
  // it goes by the file name, not by the mark.
  e.RunMenu("mnuSave");
  EXPECT_EQ(f.Dialogs(), std::vector<std::string>{"save:Save Nibbet 3 Tower As"});
}

// Only a name without an extension gets .nbt: "mine" becomes "mine.nbt", "mine.tow" stays as
// typed, and the space in "My Tower" does not count as an extension.
TEST(EditorSave, SaveAsAddsTheExtensionAndShowsTheNewName) {
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"mine", "mine.nbt"}, {"mine.tow", "mine.tow"}, {"My Tower", "My Tower.nbt"}};
  for (const Case& c : cases) {
    EditorFixture f;
    DMain& e = f.Open();
    e.Picture1_MouseDown(1, 0, 40, 40);
    f.Answers({(f.Folder / "towers/" + c.chosen).c_str()});
    e.RunMenu("mnuSaveAs");
    const std::string written = f.Folder / (std::string("towers/") + c.written);
    ASSERT_EQ(f.Platform.Log.size(), 1u);
    const FileDialogRequest& request = f.Platform.Log[0].Request;
    EXPECT_EQ(request.Title, "Save Nibbet 3 Tower As");
    EXPECT_EQ(request.Filter, Filter);
    EXPECT_EQ(request.InitialFolder, TowersFolder(f.Folder.Path.string()));
    EXPECT_EQ(request.FileName, f.TowerPath);
    // Replacing a file that is there is asked about, by the name it will have.
    EXPECT_TRUE(request.ConfirmOverwrite);
    EXPECT_EQ(request.DefaultSuffix, "nbt");
    // The state must hold the name with its added extension, or the next plain Save would go to
    // another file.
    EXPECT_EQ(f.State.TowerFile, written);
    EXPECT_EQ(ReadTowerBack(written).Map(2, 2, 1), Tile::Wall);
    EXPECT_EQ(e.Modified, 0);
    EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + written + ": Edit Me");
  }
  // A cancelled dialog changes nothing.
  EditorFixture f;
  DMain& e = f.Open();
  // With the mark set beforehand, a cancel that cleared it would show.
  e.Modified = VbTrue;
  f.Answers({"cancel"});
  e.RunMenu("mnuSaveAs");
  EXPECT_EQ(e.Modified, VbTrue);
  EXPECT_EQ(f.State.TowerFile, f.TowerPath);
}

TEST(EditorSave, AFailedSaveKeepsTheEditsMarkedAndTheOldFileWhole) {
  EditorFixture f;
  DMain& e = f.Open();
  std::vector<uint8_t> before;
  // ReadFileBytes gives a false value when it succeeds, hence ASSERT_FALSE. The bytes are kept to
  // prove that the failed save did not touch the file.
  ASSERT_FALSE(ReadFileBytes(f.TowerPath, before));
  ::chmod(f.TowerPath.c_str(), 0444);
  // The system's own text for the failure follows the editor's sentence after a carriage return.
  const std::string readOnly = "msgbox:The Tower " + f.TowerPath + " is read only and could not be saved.\rPermission denied";

  e.Picture1_MouseDown(1, 0, 40, 40);
  e.RunMenu("mnuSave");
  EXPECT_EQ(f.Dialogs(), std::vector<std::string>{readOnly});
  EXPECT_EQ(e.Modified, VbTrue);
  EXPECT_EQ(f.State.TowerFile, f.TowerPath);
  std::vector<uint8_t> after;
  ASSERT_FALSE(ReadFileBytes(f.TowerPath, after));
  EXPECT_EQ(after, before);

  // Save As onto it: the same, and the caption keeps the old name.
  f.Platform.ClearLog();
  // The tower gets another name, so that a failed Save As taking over the chosen path can be told
  // from one that leaves the name alone. Draw_Screen is needed to bring the caption in line with
  // the name set by hand.
  f.State.TowerFile = f.Folder / "towers/other.nbt";
  e.Draw_Screen();
  f.Answers({f.TowerPath.c_str()});
  e.RunMenu("mnuSaveAs");
  EXPECT_EQ(f.Dialogs(), (std::vector<std::string>{"save:Save Nibbet 3 Tower As", readOnly}));
  EXPECT_EQ(e.Modified, VbTrue);
  EXPECT_EQ(f.State.TowerFile, f.Folder / "towers/other.nbt");
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + (f.Folder / "towers/other.nbt") + ": Edit Me");
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);

  // Leaving asks again after the failed save; given up, the game plays the
  // old file, which is whole.
  f.State.TowerFile = f.TowerPath;
  f.Platform.ClearLog();
  // One answer for each box in turn: save, dismiss the read-only message, give up at the second
  // question, close the editor.
  f.Answers({"yes", "ok", "no", "yes"});
  e.RunMenu("mnuExit");
  EXPECT_EQ(f.Dialogs(), (std::vector<std::string>{Prompt(f.TowerPath), readOnly, Prompt(f.TowerPath), CloseQuestion}));
  EXPECT_FALSE(f.Game->EditorOpen());
  EXPECT_EQ(f.State.TowerTitle, "Edit Me");
  // The edit put Wall here; FakeWall is what the file held all along, so the game read the file
  // and not the editor's map.
  EXPECT_EQ(f.State.RoomMap(2, 2, 1), Tile::FakeWall);
}

TEST(EditorLeave, EachAnswerOfEachBox) {
  struct Case {
    const char* name;
    bool modified;
    std::vector<const char*> answers;
    std::vector<std::string> dialogs;  // PROMPT: the save prompt
    bool closed;
    bool saved;
  };
  // The last answer of a closed case is always the "yes" to the closing question. A "cancel" at
  // the save question stops before that question comes up, so its list has one box only.
  const Case cases[] = {
      {"unmodified, yes", false, {"yes"}, {CloseQuestion}, true, false},
      {"unmodified, no", false, {"no"}, {CloseQuestion}, false, false},
      {"modified, cancel", true, {"cancel"}, {"PROMPT"}, false, false},
      {"modified, no, yes", true, {"no", "yes"}, {"PROMPT", CloseQuestion}, true, false},
      {"modified, no, no", true, {"no", "no"}, {"PROMPT", CloseQuestion}, false, false},
      {"modified, yes (saved), yes", true, {"yes", "yes"}, {"PROMPT", CloseQuestion}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    DMain& e = f.Open();
    if (c.modified) e.Picture1_MouseDown(1, 0, 40, 40);
    f.Platform.ClearLog();
    for (const char* a : c.answers) f.Platform.Answer(a);
    e.RunMenu("mnuExit");
    std::vector<std::string> expected;
    // The question names the tower's path, which is known only once this round's fixture exists.
    for (const std::string& d : c.dialogs) expected.push_back(d == "PROMPT" ? Prompt(f.TowerPath) : d);
    const auto dialogs = f.Dialogs();
    // Guards the range in the next line, which compares the leading boxes only; whatever is logged
    // after them is not looked at.
    ASSERT_GE(dialogs.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(dialogs.begin(), dialogs.begin() + expected.size()), expected);
    EXPECT_EQ(f.Game->EditorOpen(), !c.closed);
    EXPECT_EQ(f.Game->Window.Visible, c.closed);
    EXPECT_EQ(e.Window.Visible, !c.closed);
    if (c.closed) {
      // The game plays the tower from its file again.
      EXPECT_EQ(f.Game->panel.MessageShown(), "Edit Me Loaded.");
      EXPECT_EQ(f.State.RoomMap(5, 2, 1), Tile::Floor);  // the marker became an actor
      // The edited cell tells which tower the game got: Wall only if the edit reached the file,
      // otherwise the stored FakeWall.
      EXPECT_EQ(f.State.RoomMap(2, 2, 1), c.saved ? Tile::Wall : Tile::FakeWall);
    }
    // Looked up by its text, because the closing question comes first or second depending on the
    // save question, and not at all after "cancel".
    const auto& close = std::find_if(f.Platform.Log.begin(), f.Platform.Log.end(),
                                     [](const auto& entry) { return "msgbox:" + entry.Text == CloseQuestion; });
    if (close != f.Platform.Log.end()) {
      EXPECT_EQ(close->Buttons, MsgButtons::YesNo);
      EXPECT_EQ(close->Icon, MsgIcon::Question);
    }
  }
}

TEST(EditorLeave, ACancelledSaveDialogBringsTheQuestionBack) {
  EditorFixture f;
  DMain& e = f.Open();
  e.RunMenu("mnuNew");
  e.Picture1_MouseDown(1, 0, 40, 40);
  f.Platform.ClearLog();
  // The answers pair up with the boxes: "yes" then "cancel" twice, each time back to the question,
  // then "no" to give up the edits and "yes" to close.
  f.Answers({"yes", "cancel", "yes", "cancel", "no", "yes"});
  e.RunMenu("mnuExit");
  const std::string save = "save:Save Nibbet 3 Tower As";
  EXPECT_EQ(f.Dialogs(), (std::vector<std::string>{Prompt(""), save, Prompt(""), save, Prompt(""), CloseQuestion}));
  EXPECT_FALSE(f.Game->EditorOpen());
  // Nothing was saved: the game plays the start tower.
  EXPECT_EQ(f.State.TowerFile, StartTowerPath(f.Folder.Path.string()));
}

// Closing takes two steps. EditorOpen() turns false at once, but the editor object stays until the
// platform runs on, since destroying it inside RunMenu would pull it from under its own command.
TEST(EditorLeave, TheEditorGoesOnceTheClosingCommandHasReturned) {
  EditorFixture f;
  std::vector<DMain*> shown;
  // Set before the editor is opened, so that the list holds both calls: the editor when it opens
  // and null when it has gone.
  f.Game->OnEditor = [&](DMain* e) { shown.push_back(e); };
  f.Game->OpenEditor();
  // After RunFor this pointer is only compared with the recorded one, never followed, since the
  // editor it points to is gone by then.
  DMain* editor = f.Game->Editor.get();
  f.Answers({"yes"});
  editor->RunMenu("mnuExit");
  EXPECT_EQ(f.Game->Editor.get(), editor);  // still there: its command was running
  f.Platform.RunFor(10);
  EXPECT_EQ(f.Game->Editor, nullptr);
  EXPECT_EQ(shown, (std::vector<DMain*>{editor, nullptr}));
  // The game's clock runs again: the loading message times out.
  EXPECT_EQ(f.Game->panel.MessageShown(), "Edit Me Loaded.");
  f.Platform.RunFor(3000);
  EXPECT_EQ(f.Game->panel.MessageShown(), "");
  // It can be opened again.
  f.Game->OpenEditor();
  EXPECT_TRUE(f.Game->EditorOpen());
}

// Form_Unload returns normally when the editor is kept and throws ProgramEnded when the program
// really ends. The edit stays marked after "cancel", so the second try asks both questions again.
TEST(EditorLeave, QuittingTheProgramLeavesTheEditorFirst) {
  EditorFixture f;
  DMain& e = f.Open();
  e.Picture1_MouseDown(1, 0, 40, 40);
  f.Answers({"cancel"});
  f.Game->lifecycle.Form_Unload();  // kept open: the program goes on
  EXPECT_FALSE(f.Platform.Ended);
  EXPECT_TRUE(f.Game->EditorOpen());

  f.Answers({"no", "yes"});
  EXPECT_THROW(f.Game->lifecycle.Form_Unload(), ProgramEnded);
  EXPECT_FALSE(f.Game->EditorOpen());
}

}  // namespace
}  // namespace nibbet::test
