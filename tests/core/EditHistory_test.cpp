// The editor's undo and redo: every kind of edit as one step, what undo
// shows, and when the tower counts as modified.

#include <gtest/gtest.h>

#include <functional>

#include "EditorSupport.h"

namespace nibbet::test {
namespace {

// Everything an edit may change.
struct Tower {
  TileMap Map, Switch;
  TowerInfo Info;
  bool operator==(const Tower&) const = default;
};
Tower Of(const GameState& g) { return {g.RoomMap, g.SwitchMap, g.Tower()}; }

constexpr int Room = 2;  // where the edits are made

struct Edit {
  const char* step;  // its name in the Edit menu
  bool inRoom;       // undo shows the room it was made in
  std::function<void(EditorFixture&, DMain&)> run;
};

std::function<void(EditorFixture&, DMain&)> Asked(const char* item, const char* answer) {
  return [=](EditorFixture& f, DMain& e) {
    f.Platform.Answer(answer);
    e.RunMenu(item);
  };
}

std::vector<Edit> Edits() {
  return {
      {"Paint", true,
       [](EditorFixture&, DMain& e) {
         e.picBlock_Click(Tile::Key);
         e.Picture1_MouseDown(1, 0, 40, 40);
         e.Picture1_MouseMove(1, 0, 80, 40);
         e.Picture1_MouseMove(3, 0, 80, 80);  // a second button joins the stroke
         e.Picture1_MouseUp(0, 0, 80, 80);
       }},
      {"Midi Music", true, Asked("mnuMusic", "cave")},
      {"Enter Room Text", true, Asked("mnuEnterText", "Hello")},
      {"Exit Room Text", true, Asked("mnuExitText", "Bye")},
      {"Exit Top", true, Asked("mnuExitTop", "12")},
      {"Exit Bottom", true, Asked("mnuExitBottom", "101")},
      {"Exit Left", true, Asked("mnuExitLeft", "3")},
      {"Exit Right", true, Asked("mnuExitRight", "255")},
      {"Title", false, Asked("mnuTitle", "Renamed")},
      {"End Message", false, Asked("mnuEndMessage", "The end")},
      {"Link Top", false, Asked("mnuLinkTop", "up.nbt")},
      {"Link Bottom", false, Asked("mnuLinkBottom", "down.nbt")},
      {"Start Room", false, Asked("mnuStartRoom", "7")},
      {"Clear With", true, [](EditorFixture&, DMain& e) { e.RunMenu("mnuClear28"); }},
      {"Clear All With", true, Asked("mnuClearAll29", "yes")},
      {"Place Doors", true, [](EditorFixture&, DMain& e) { e.RunMenu("mnuPlaceDoors"); }},
      {"Room Tag", true,
       [](EditorFixture&, DMain& e) {
         e.RunMenu("mnuRoomTag");
         e.RoomTags.Box(TagMecha)->Clicked(true);
       }},
      {"Picture Name", false,
       [](EditorFixture&, DMain& e) {
         e.txtFile.Edited("b");  // typed key by key: one step
         e.txtFile.Edited("br");
       }},
      {"Paste Room", true,
       [](EditorFixture&, DMain& e) {
         e.vsTower.SetValue(-1);
         e.RunMenu("mnuCopyRoom");
         e.vsTower.SetValue(-Room);
         e.RunMenu("mnuPasteRoom");
       }},
  };
}

TEST(EditorUndo, EveryEditIsOneStepUndoneAndRedoneWhole) {
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.step);
    EditorFixture f;
    DMain& e = f.Open();
    e.vsTower.SetValue(-Room);
    f.State.RoomMap(3, 3, Room - 1) = Tile::UpElevator;  // for Place Doors
    f.State.SwitchMap(4, 4, 1) = Tile::SwitchingWall;      // for Paste Room
    const Tower before = Of(f.State);
    edit.run(f, e);
    const Tower after = Of(f.State);
    ASSERT_NE(after, before);
    EXPECT_EQ(e.History.Size(), 1u);
    EXPECT_EQ(e.Modified, VbTrue);
    EXPECT_EQ(e.Item("mnuUndo")->Caption, std::string("&Undo ") + edit.step);
    EXPECT_TRUE(e.Item("mnuUndo")->Enabled);
    EXPECT_FALSE(e.Item("mnuRedo")->Enabled);

    e.vsTower.SetValue(-5);  // looking at another room
    e.RunMenu("mnuUndo");
    EXPECT_EQ(Of(f.State), before);
    EXPECT_EQ(f.State.CurRoom, edit.inRoom ? Room : 5);
    EXPECT_EQ(e.Modified, 0);  // back to the file
    EXPECT_EQ(e.Item("mnuUndo")->Caption, "&Undo");
    EXPECT_FALSE(e.Item("mnuUndo")->Enabled);
    EXPECT_EQ(e.Item("mnuRedo")->Caption, std::string("&Redo ") + edit.step);
    EXPECT_TRUE(e.Item("mnuRedo")->Enabled);

    e.RunMenu("mnuRedo");
    EXPECT_EQ(Of(f.State), after);
    EXPECT_EQ(e.Modified, VbTrue);
    EXPECT_EQ(e.Item("mnuRedo")->Caption, "&Redo");
  }
}

TEST(EditorUndo, WhatUndoShowsFollowsTheTower) {
  EditorFixture f;
  f.Pictures["brick.png"] = 0xFFFF0000u;
  DMain& e = f.Open();
  // The title in the window caption, the music in its echo caption.
  f.Platform.Answer("cave");
  e.RunMenu("mnuMusic");
  f.Platform.Answer("Renamed");
  e.RunMenu("mnuTitle");
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + f.TowerPath + ": Edit Me");
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Item("mnuMusic")->Caption, "Change &Midi Music... ()");
  // A picture name: the palette, the map, picNew and the text box.
  e.txtFile.Edited("brick.png");
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.txtFile.Text, "");
  EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, EditorTile(Tile::Wall)));
  EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, EditorTile(Tile::Wall)));
  e.RunMenu("mnuRedo");
  EXPECT_EQ(e.txtFile.Text, "brick.png");
  EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, Square(0xFFFF0000u)));
  // A tag: the open tags dialog follows.
  e.RunMenu("mnuRoomTag");
  e.RoomTags.Box(TagNoLight)->Clicked(true);
  e.RunMenu("mnuUndo");
  EXPECT_FALSE(e.RoomTags.Box(TagNoLight)->Value);
  EXPECT_EQ(e.RoomTags.Window.Caption, "Room Tags - 1 (0)");
}

TEST(EditorUndo, AStrokeAcrossManyCellsIsOneStepAndUndoRedrawsOnlyThem) {
  EditorFixture f;
  DMain& e = f.Open();
  e.picBlock_Click(Tile::Key);
  // Row 2 of room 1, cells 2 to 10, two of them painted twice.
  e.Picture1_MouseDown(1, 0, 40, 40);
  for (double x = 40; x < 320; x += 16) e.Picture1_MouseMove(1, 0, x, 40);
  e.Picture1_MouseUp(0, 0, 310, 40);
  ASSERT_EQ(e.History.Size(), 1u);
  EXPECT_EQ(e.History.NextUndo()->Cells.size(), 9u);
  // A press and release that paint nothing new make no step.
  e.Picture1_MouseDown(1, 0, 40, 40);
  e.Picture1_MouseUp(0, 0, 40, 40);
  EXPECT_EQ(e.History.Size(), 1u);

  e.Picture1.ClearDirty();
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Picture1.Dirty.X, 32);
  EXPECT_EQ(e.Picture1.Dirty.Y, 32);
  EXPECT_EQ(e.Picture1.Dirty.W, 9 * 32);
  EXPECT_EQ(e.Picture1.Dirty.H, 32);
  const TileMap map = EditingMap();
  for (int x = 2; x <= 10; ++x) {
    EXPECT_EQ(f.State.RoomMap(x, 2, 1), map(x, 2, 1));
    if (map(x, 2, 1) < Tile::PictureCount) {
      EXPECT_TRUE(Shows(e.Picture1.Picture, (x - 1) * 32, 32, EditorTile(map(x, 2, 1)))) << x;
    }
  }
  // A release that never came: a move without a button ends the stroke.
  e.Picture1_MouseDown(1, 0, 40, 200);
  e.Picture1_MouseMove(0, 0, 80, 200);
  e.Picture1_MouseDown(1, 0, 80, 200);
  e.Picture1_MouseUp(0, 0, 80, 200);
  EXPECT_EQ(e.History.Size(), 2u);  // the undone stroke is gone; two new ones
  EXPECT_EQ(e.History.NextUndo()->Cells.size(), 1u);
}

TEST(EditorUndo, NewAndOpenStartAFreshHistory) {
  for (const char* item : {"mnuNew", "mnuOpen"}) {
    SCOPED_TRACE(item);
    EditorFixture f;
    DMain& e = f.Open();
    e.Picture1_MouseDown(2, 0, 16, 16);
    e.Picture1_MouseUp(0, 0, 16, 16);
    ASSERT_EQ(e.History.Size(), 1u);
    f.Answers({"no", f.TowerPath.c_str()});  // the save prompt, then the tower to open
    e.RunMenu(item);
    EXPECT_EQ(e.History.Size(), 0u);
    EXPECT_FALSE(e.Item("mnuUndo")->Enabled);
    EXPECT_FALSE(e.Item("mnuRedo")->Enabled);
    // A new tower keeps the mark, as it always did; an opened one is its file.
    EXPECT_EQ(e.Modified, std::string(item) == "mnuNew" ? VbTrue : 0);
  }
}

TEST(EditorUndo, ModifiedTellsWhetherTheTowerDiffersFromItsFile) {
  EditorFixture f;
  DMain& e = f.Open();
  const auto paint = [&](double x) {
    e.Picture1_MouseDown(2, 0, x, 40);
    e.Picture1_MouseUp(0, 0, x, 40);
  };
  paint(40);
  paint(72);
  e.RunMenu("mnuSave");  // saved in the middle of the history
  EXPECT_EQ(e.Modified, 0);
  paint(104);
  EXPECT_EQ(e.Modified, VbTrue);
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Modified, 0);  // as saved
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Modified, VbTrue);  // before the save
  e.RunMenu("mnuRedo");
  EXPECT_EQ(e.Modified, 0);
  e.RunMenu("mnuRedo");
  EXPECT_EQ(e.Modified, VbTrue);  // past it
  e.RunMenu("mnuUndo");

  // Back at the saved state, leaving asks only whether to leave.
  f.Platform.ClearLog();
  f.Answers({"no"});
  e.RunMenu("mnuExit");
  EXPECT_EQ(f.Dialogs(), std::vector<std::string>{"msgbox:This will close the tower editor. Are you sure?"});

  // An edit made after undoing past the save: the saved state is out of reach.
  e.RunMenu("mnuUndo");
  paint(136);
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Modified, VbTrue);
  e.RunMenu("mnuUndo");
  EXPECT_EQ(e.Modified, VbTrue);
}

TEST(EditorUndo, APictureNameIsOneStepUntilAnotherTileIsChosen) {
  EditorFixture f;
  DMain& e = f.Open();
  for (const char* typed : {"a", "ab", "abc"}) e.txtFile.Edited(typed);
  EXPECT_EQ(e.History.Size(), 1u);
  e.picBlock_Click(Tile::Key);
  e.picBlock_Click(Tile::Wall);
  e.txtFile.Edited("abcd");
  EXPECT_EQ(e.History.Size(), 2u);
  // Typed back to what it was: the step is gone.
  e.txtFile.Edited("abc");
  EXPECT_EQ(e.History.Size(), 1u);
  EXPECT_EQ(e.History.NextUndo()->Fields[0].AfterText, "abc");
}

TEST(EditHistory, TheOldestStepsGoBeyondTheMemoryCap) {
  EditHistory h;
  EditStep big;
  big.Name = "Clear All With";
  for (int i = 0; i < static_cast<int>(TileMap::Size); ++i)
    big.Cells.push_back({static_cast<uint16_t>(i), 0, 15, false});
  constexpr std::size_t Pushed = 300;  // about 18 MiB of cells
  for (std::size_t i = 0; i < Pushed; ++i) h.Push(big);
  EXPECT_LE(h.Bytes(), EditHistory::MemoryCap);
  EXPECT_LT(h.Size(), Pushed);
  EXPECT_GT(h.Bytes() + big.Bytes(), EditHistory::MemoryCap);  // no more were dropped than needed
  EXPECT_EQ(h.Position(), h.Size());
  // The saved state (the start) was dropped: no step is the file's.
  std::size_t undone = 0;
  for (; h.NextUndo(); ++undone) {
    EXPECT_FALSE(h.AtSaved());
    h.Undo();
  }
  EXPECT_EQ(undone, h.Size());
  EXPECT_FALSE(h.AtSaved());

  // Small steps: thousands fit, a thousand of them well within a MiB.
  EditHistory small;
  EditStep cell;
  cell.Name = "Paint";
  cell.Cells.push_back({5, 0, 6, false});
  for (int i = 0; i < 1000; ++i) small.Push(cell);
  EXPECT_LE(small.Bytes(), std::size_t{1} << 20);
  for (int i = 0; i < 4000; ++i) small.Push(cell);
  EXPECT_EQ(small.Size(), 5000u);
}

}  // namespace
}  // namespace nibbet::test
