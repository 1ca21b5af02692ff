// The tower editor's window: palette, selection, drawing, captions, rooms,
// start-up, painting and custom tile pictures.

#include <gtest/gtest.h>

#include <set>

#include "EditorSupport.h"

namespace nibbet::test {
namespace {

// Drives the tower editor's window as a player would and checks what it stores and draws. Each
// test builds an EditorFixture, which writes a tower file and starts the game on it; Open then
// switches to the editor and empties the dialog log. Clicks, keys, bar values and typed names go
// into the DMain object, and results are read back from the shared GameState, the captions and the
// pixels of the picture surfaces. Expected pixels come from EditorTile or Square, and Shows
// compares a whole 32 x 32 cell. Whatever the editor must see on opening, such as the tower info
// or a data folder, has to be set before Open.
constexpr uint32_t Red = 0xFFFF0000u;

// Buttons are 32 pixels wide on a 36 pixel pitch, so the columns start at 4 and 40 and row n,
// counted from 0, starts at 4 + 36 * n. The layout is checked both ways: from a code to its
// rectangle, and from a pixel back to the code.
TEST(EditorPalette, EveryPaintableTileHasOneButtonInTheTwoColumns) {
  std::set<std::pair<int, int>> places;
  for (int code = 0; code <= Tile::AppearingDoor; ++code) {
    SCOPED_TRACE(code);
    const DMain::Rect r = DMain::PaletteButton(code);
    // These two codes cannot be picked from the palette. An empty rectangle marks them, and they
    // must be skipped here because the position checks below would fail on it.
    if (code == Tile::LitCherryBomb || code == Tile::AppearingDoor) {
      EXPECT_EQ(r.W, 0);
      continue;
    }
    EXPECT_EQ(r.W, 32);
    EXPECT_EQ(r.H, 32);
    EXPECT_TRUE(r.X == 4 || r.X == 40);
    EXPECT_EQ((r.Y - 4) % 36, 0);
    EXPECT_LE(r.Y + r.H, DMain::StripHeight);
    // The insert reports false for a position already taken, so two codes can't share a button.
    EXPECT_TRUE(places.insert({r.X, r.Y}).second);
    EXPECT_EQ(DMain::PaletteCodeAt(r.X, r.Y), code);
    // The last pixel inside the button, at +31, still belongs to it; the first one past it, at
    // +32, is gap.
    EXPECT_EQ(DMain::PaletteCodeAt(r.X + 31, r.Y + 31), code);
  }
  // Codes 0 to 36 make 37, less the two without a button. They fill 17 full rows and the left
  // place of an eighteenth.
  EXPECT_EQ(places.size(), 35u);
  // Besides real buttons, this tries the places between and around them: x 36 is the gap after the
  // left column (4 + 32), y 37 lies in the gap under the first row, (40, 616) is the empty right
  // place of the last row, and y 652 is 4 + 36 * 18, one row too far.
  struct Case {
    int x, y, code;
  } cases[] = {{4, 4, 15},  {40, 4, 0},   {4, 220, 1},  {40, 220, 12}, {4, 616, 35}, {40, 616, DMain::NoTile},
               {36, 4, DMain::NoTile}, {4, 37, DMain::NoTile}, {0, 0, DMain::NoTile}, {4, 652, DMain::NoTile}};
  for (const Case& c : cases) EXPECT_EQ(DMain::PaletteCodeAt(c.x, c.y), c.code) << c.x << "," << c.y;
  // Names are not unique: codes 16 and 21 share one, so a name can't be used to find a code.
  EXPECT_STREQ(DMain::TileName(16), "Visible Hole");
  EXPECT_STREQ(DMain::TileName(21), "Visible Hole");
  EXPECT_STREQ(DMain::TileName(36), "Appearing Door");
}

TEST(EditorWindow, OpensOnTheGamesTowerAsStored) {
  EditorFixture f;
  // The zoom is set on the game's window before the editor opens, to show that the editor takes it
  // over.
  f.Game->lifecycle.SetZoom(2);
  DMain& e = f.Open();
  EXPECT_FALSE(f.Game->Window.Visible);
  EXPECT_TRUE(e.Window.Visible);
  EXPECT_EQ(e.Window.Zoom, 2);
  EXPECT_EQ(e.Window.ClientWidth, 453);
  EXPECT_EQ(e.Window.ClientHeight, 342);
  // The map as stored: the game had turned the marker into Floor.
  EXPECT_EQ(f.State.RoomMap(5, 2, 1), Tile::BowlingBallStart);
  EXPECT_EQ(e.SelectedTile(), "0");
  EXPECT_EQ(e.FramedButton(), 0);
  EXPECT_EQ(e.BlockName.Caption, "Wall");
  EXPECT_EQ(e.txtFile.Text, "");
  EXPECT_EQ(e.Modified, 0);
  EXPECT_EQ(e.scrlToolbar.Max, 429);
  // The bar holds the negated room number, so room 1 is -1 and higher rooms lie further up.
  EXPECT_EQ(e.vsTower.Value, -1);
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + f.TowerPath + ": Edit Me");
  EXPECT_TRUE(Shows(e.picOld.Picture, 0, 0, EditorTile(Tile::Wall)));
  EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, EditorTile(Tile::Wall)));
  EXPECT_TRUE(f.Dialogs().empty());
}

TEST(EditorWindow, StartsInRoomOneWhenTheStartRoomIsOutsideTheTower) {
  // Four numbers outside 1 to 100, on both sides, and 37 as the valid one that must be kept.
  for (int16_t start : {int16_t{0}, int16_t{-3}, int16_t{101}, int16_t{250}, int16_t{37}}) {
    TowerInfo info = EditorFixture::DefaultInfo();
    info.StartRoom = start;
    EditorFixture f(info);
    DMain& e = f.Open();
    const int room = start >= 1 && start <= 100 ? start : 1;
    EXPECT_EQ(f.State.CurRoom, room) << start;
    EXPECT_EQ(e.vsTower.Value, -room) << start;
    // Only the room on show falls back to 1. The stored number stays as it was, and the caption
    // echoes the stored one, so opening the editor does not alter the tower.
    EXPECT_EQ(f.State.StartRoom, start);
    EXPECT_EQ(f.E().Item("mnuStartRoom")->Caption, "Change &Start Room... (" + std::to_string(start) + ")");
  }
}

TEST(EditorWindow, AMissingTowerGivesWayToTheStartTowerAndNoTowerMeansTheStartTower) {
  EditorFixture missing;
  // The path is changed only after the fixture has started the game, so the game itself runs
  // normally and just the editor meets the missing file.
  missing.State.TowerFile = missing.Folder / "towers/gone.nbt";
  // OpenEditor is called directly because the fixture's Open clears the log, and the message
  // checked next would be lost.
  missing.Game->OpenEditor();
  const std::string start = StartTowerPath(missing.Folder.Path.string());
  EXPECT_EQ(missing.Platform.Texts("msgbox"),
            std::vector<std::string>{"The Tower " + (missing.Folder / "towers/gone.nbt") + " was not found! \rNibbet 3 will load " +
                                     start + " instead."});
  EXPECT_EQ(missing.State.TowerFile, start);
  EXPECT_EQ(missing.State.TowerTitle, "Start Tower");

  EditorFixture none;
  // An empty path means no tower was chosen, which is no error: the start tower loads without a
  // message.
  none.State.TowerFile.clear();
  none.Game->OpenEditor();
  EXPECT_TRUE(none.Platform.Texts("msgbox").empty());
  EXPECT_EQ(none.State.TowerTitle, "Start Tower");
  EXPECT_EQ(none.State.TowerFile, StartTowerPath(none.Folder.Path.string()));
}

TEST(EditorWindow, SelectingATileMovesTheFrameAndRefreshesEvenWhenItIsSelectedAgain) {
  EditorFixture f;
  DMain& e = f.Open();
  // The frame lies one pixel outside the button, so the pixel diagonally up and left of the
  // button's corner tells whether the button is framed.
  const auto frameTopLeft = [&](int code) {
    const DMain::Rect r = DMain::PaletteButton(code);
    return e.picToolbar.Picture.At(r.X - 1, r.Y - 1);
  };
  ASSERT_EQ(frameTopLeft(Tile::Wall), PixelBlack);
  e.picBlock_Click(Tile::CherryBomb);
  EXPECT_EQ(e.SelectedTile(), "5");
  EXPECT_EQ(e.BlockName.Caption, "Cherry Bomb");
  EXPECT_EQ(e.FramedButton(), Tile::CherryBomb);
  EXPECT_EQ(frameTopLeft(Tile::CherryBomb), PixelBlack);
  // The old frame has to be wiped when the selection moves, or two buttons would look selected.
  EXPECT_NE(frameTopLeft(Tile::Wall), PixelBlack);
  EXPECT_TRUE(Shows(e.picOld.Picture, 0, 0, EditorTile(Tile::CherryBomb)));

  // The file name of the same tile changed behind the controls' back: the
  // marker makes a second click refresh them, without marking an edit.
  f.State.NewGraphics[Tile::CherryBomb] = "bomb.png";
  e.picBlock_Click(Tile::CherryBomb);
  EXPECT_EQ(e.txtFile.Text, "bomb.png");
  EXPECT_EQ(e.Modified, 0);
  // Another tile shows its own name, still without an edit.
  e.picBlock_Click(Tile::Key);
  EXPECT_EQ(e.txtFile.Text, "");
  // Filling the name box from code must not count as typing, or just looking through the tiles
  // would mark the tower as changed.
  EXPECT_EQ(e.Modified, 0);
}

TEST(EditorWindow, LookAlikeTilesCarryTheirOverlaysInTheMapAndThePalette) {
  EditorFixture f;
  DMain& e = f.Open();
  // The six codes with an overlay, and two without one to show that plain tiles stay plain.
  for (int code : {Tile::FakeWall, Tile::BreakingFloor, Tile::SwitchingWall, Tile::SwitchingFloor, Tile::SwitchingHole,
                   Tile::SwitchingHoleFloor, Tile::Floor, Tile::Key}) {
    SCOPED_TRACE(code);
    const DMain::Rect r = DMain::PaletteButton(code);
    EXPECT_TRUE(Shows(e.picToolbar.Picture, r.X, r.Y, EditorTile(code)));
  }
  // Cell (x, y) starts at pixel ((x - 1) * 32, (y - 1) * 32), so cell (2, 2) of the editing map is
  // at 32, 32 and cell (6, 2), which holds code 200, at 160, 32.
  EXPECT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::FakeWall)));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 64, 32, EditorTile(Tile::BreakingFloor)));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 96, 32, EditorTile(Tile::SwitchingWall)));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 128, 32, EditorTile(Tile::BowlingBallStart)));
  // A code without a picture: black inside a dark grey frame; the rest of
  // the room is drawn.
  Image noPicture = Square(PixelBlack);
  // One pass draws all four sides, one pixel thick; the corners are simply set twice.
  for (int i = 0; i < CellSize; ++i)
    noPicture.At(i, 0) = noPicture.At(i, 31) = noPicture.At(0, i) = noPicture.At(31, i) = Pixel(MakeRgb(128, 128, 128));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 160, 32, noPicture));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 192, 32, EditorTile(Tile::Floor)));
  // The border strip beyond the room stays black.
  EXPECT_EQ(e.Picture1.Picture.At(322, 100), PixelBlack);
}

TEST(EditorWindow, MenuCaptionsEchoTheRoomAndTheTower) {
  TowerInfo info = EditorFixture::DefaultInfo();
  // The start room decides which room opens, so the room captions below must come from record 3.
  info.StartRoom = 3;
  info.LinkTop = "up.nbt";
  RoomInfo& room = info.Rooms[3];
  room.Music = "cave.mid";
  room.EnterText = "Hello";
  room.Tags = 5;
  room.ExitTop = 2;
  // Exits are echoed as bare numbers, even those above the last room, 100.
  room.ExitLeft = 101;
  room.ExitRight = 255;
  EditorFixture f(info);
  DMain& e = f.Open();
  const std::pair<const char*, const char*> expected[] = {
      {"mnuRoom", "&Room (3)"},
      {"mnuRoomTag", "Change Room &Tag... (5)"},
      {"mnuEnterText", "Change &Enter Room Text... (Hello)"},
      {"mnuExitText", "Change &Exit Room Text... ()"},
      {"mnuMusic", "Change &Midi Music... (cave.mid)"},
      {"mnuStartRoom", "Change &Start Room... (3)"},
      {"mnuTitle", "Change &Title... (Edit Me)"},
      {"mnuEndMessage", "Change &End Message... ()"},
      {"mnuLinkTop", "&Link Tower Top To... (up.nbt)"},
      {"mnuLinkBottom", "Link Tower &Bottom To... ()"},
      {"mnuExitTop", "On Exit On &Top... (2)"},
      {"mnuExitBottom", "On Exit On &Bottom... (0)"},
      {"mnuExitLeft", "&On Exit On Left... (101)"},
      {"mnuExitRight", "On Exit On &Right... (255)"},
      // Items that echo nothing keep their plain captions.
      {"mnuPlaceDoors", "&Place Doors"},
      {"mnuClear28", "Wall B"},
      {"mnuSaveAs", "&Save Tower As..."},
  };
  for (const auto& [name, caption] : expected) EXPECT_EQ(e.Item(name)->Caption, caption) << name;
  // Room 4 has empty fields.
  e.vsTower.SetValue(-4);
  // Moving the bar must refresh the captions too, or room 3's texts would still stand beside room
  // 4.
  EXPECT_EQ(e.Item("mnuRoom")->Caption, "&Room (4)");
  EXPECT_EQ(e.Item("mnuMusic")->Caption, "Change &Midi Music... ()");
  EXPECT_EQ(e.Item("mnuExitLeft")->Caption, "&On Exit On Left... (0)");
}

TEST(EditorWindow, RoomsFollowTheBarAndTheArrowKeysWithinItsLimits) {
  EditorFixture f;
  DMain& e = f.Open();
  // The arrows stop at both ends: down in room 1 and up in room 100 leave the room as it is,
  // without wrapping round.
  e.Form_KeyDown(40, 0);  // down at room 1
  EXPECT_EQ(f.State.CurRoom, 1);
  e.Form_KeyDown(38, 0);  // up
  EXPECT_EQ(f.State.CurRoom, 2);
  EXPECT_EQ(e.vsTower.Value, -2);
  // Room 2 has a Key where room 1 has a Fake Wall, so this shows that the map was redrawn and not
  // just the number changed.
  EXPECT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::Key)));
  // Since the values are negated, the bar's minimum, -100, is the highest room.
  e.vsTower.SetValue(e.vsTower.Min);  // the top end
  EXPECT_EQ(f.State.CurRoom, 100);
  EXPECT_EQ(e.Item("mnuRoom")->Caption, "&Room (100)");
  e.Form_KeyDown(38, 0);
  EXPECT_EQ(f.State.CurRoom, 100);
  e.Form_KeyDown(40, 0);
  EXPECT_EQ(f.State.CurRoom, 99);
  e.Form_KeyDown(65, 0);  // other keys do nothing
  EXPECT_EQ(f.State.CurRoom, 99);
}

// ---- painting -------------------------------------------------------------

TEST(EditorPainting, APressPaintsTheCellUnderThePointerByTheRule) {
  // Buttons is a bit mask: 1 left, 2 right, 4 middle. A position is rounded to a whole pixel
  // before it is divided into cells: 319.4 becomes 319, and 319 / 32 + 1 gives cell 10, while
  // 319.5 becomes 320, just past the ten cells. Rounding comes first on the negative side as well,
  // where -0.6 becomes -1 and misses the map.
  struct Case {
    int16_t buttons;
    double x, y;
    int cellX, cellY;  // 0: nothing painted
    int code;
  } cases[] = {
      {1, 40, 40, 2, 2, Tile::Key},
      {2, 40, 40, 2, 2, Tile::Floor},      // right alone paints Floor
      {3, 40, 40, 2, 2, Tile::Key},        // left and right together: the selected tile
      {4, 40, 40, 2, 2, Tile::Key},        // middle
      {6, 40, 40, 2, 2, Tile::Key},        // right and middle
      {1, 31.5, 0, 2, 1, Tile::Key},       // halves round to even: 32
      {1, 32.5, 0, 2, 1, Tile::Key},       // 32
      {1, 30.5, 0, 1, 1, Tile::Key},       // 30
      {1, 319.4, 319.4, 10, 10, Tile::Key},
      {1, 319.5, 100, 0, 0, 0},            // the border strip
      {1, 100, 319.5, 0, 0, 0},
      {1, 324, 324, 0, 0, 0},
      {1, -1, 100, 0, 0, 0},               // left of the map
      {1, 100, -0.6, 0, 0, 0},             // above it
  };
  EditorFixture f;
  DMain& e = f.Open();
  e.picBlock_Click(Tile::Key);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buttons << " at " << c.x << "," << c.y);
    // The room is refilled with Wall for each case, so that both possible results, Key and Floor,
    // differ from what was there.
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 10; ++x) f.State.RoomMap(x, y, 1) = Tile::Wall;
    // Writing to the map directly bypasses the editor, so the screen is redrawn by hand. The dirty
    // area is cleared after that, not before, so that it holds only what the press redraws.
    e.Draw_Screen();
    e.Picture1.ClearDirty();
    e.Modified = 0;
    const TileMap before = f.State.RoomMap;
    e.Picture1_MouseDown(c.buttons, 0, c.x, c.y);
    // A press that paints nothing leaves the tower as its file is.
    EXPECT_EQ(e.Modified, c.cellX ? VbTrue : 0);
    TileMap expected = before;
    if (c.cellX) expected(c.cellX, c.cellY, 1) = static_cast<uint8_t>(c.code);
    // The whole tower is compared, so a stray change in another cell or room fails as well.
    EXPECT_EQ(f.State.RoomMap, expected);
    if (c.cellX) {
      const int px = (c.cellX - 1) * 32, py = (c.cellY - 1) * 32;
      EXPECT_TRUE(Shows(e.Picture1.Picture, px, py, EditorTile(c.code)));
      // Only the painted cell was redrawn.
      EXPECT_EQ(e.Picture1.Dirty.X, px);
      EXPECT_EQ(e.Picture1.Dirty.Y, py);
      EXPECT_EQ(e.Picture1.Dirty.W, 32);
      EXPECT_EQ(e.Picture1.Dirty.H, 32);
    } else {
      EXPECT_EQ(e.Picture1.Dirty.W, 0);
    }
  }
}

TEST(EditorPainting, MovesPaintOnlyWithAButtonHeldAndOnlyWhereTheyAreReported) {
  EditorFixture f;
  DMain& e = f.Open();
  e.picBlock_Click(Tile::Key);
  const TileMap before = f.State.RoomMap;
  // A move without a button is mere hovering and must leave the map alone.
  e.Picture1_MouseMove(0, 0, 40, 40);
  EXPECT_EQ(f.State.RoomMap, before);
  EXPECT_EQ(e.Modified, 0);
  // A fast drag: two reports far apart change two cells, not those between.
  e.Picture1_MouseDown(1, 0, 48, 150);
  // From x 48 to 240 at y 150 is from cell 2 (48 / 32 + 1) to cell 8 (240 / 32 + 1) in row 5.
  // Cells 3 to 7 keep their tiles.
  e.Picture1_MouseMove(1, 0, 240, 150);
  TileMap expected = before;
  expected(2, 5, 1) = Tile::Key;
  expected(8, 5, 1) = Tile::Key;
  EXPECT_EQ(f.State.RoomMap, expected);
  // Dragged out of the map to the left: nothing more.
  e.Picture1_MouseMove(1, 0, -20, 150);
  EXPECT_EQ(f.State.RoomMap, expected);
  // Painting changes nothing but the cell: no actors, no room record.
  EXPECT_EQ(f.State.Rooms[1], RoomInfo{});
}

TEST(EditorPainting, FloorOverAFakeWallLosesTheCheckerAtOnce) {
  EditorFixture f;
  DMain& e = f.Open();
  ASSERT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::FakeWall)));
  // The right button paints Floor whatever is selected, here Wall. The whole cell has to be
  // redrawn, as any checker pixel left over would make Floor look like a Fake Wall.
  e.Picture1_MouseDown(2, 0, 40, 40);
  EXPECT_EQ(f.State.RoomMap(2, 2, 1), Tile::Floor);
  EXPECT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::Floor)));
}

// ---- custom tile pictures -------------------------------------------------

TEST(EditorPictures, ANameTypedKeyByKeyShowsThePictureOnceItNamesAFile) {
  EditorFixture f;
  f.Pictures["brick.png"] = Red;
  DMain& e = f.Open();  // Wall is selected
  const DMain::Rect button = DMain::PaletteButton(Tile::Wall);
  std::string typed;
  for (char c : std::string("brick.png")) {
    typed += c;
    // Cleared before each key, so that after the loop the dirty rectangles describe the last key
    // alone, the one that made the picture appear.
    e.Picture1.ClearDirty();
    e.txtFile.Edited(typed);
    // Each unfinished name is stored as it stands; only the picture waits until the name fits a
    // file.
    EXPECT_EQ(f.State.NewGraphics[Tile::Wall], typed);
    EXPECT_EQ(e.Modified, VbTrue);
    const bool whole = typed == "brick.png";
    const Image shown = whole ? Square(Red) : EditorTile(Tile::Wall);
    EXPECT_TRUE(Shows(e.picToolbar.Picture, button.X, button.Y, shown)) << typed;
    EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, shown)) << typed;
    EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, shown)) << typed;
  }
  // The old picture keeps showing the built-in tile for comparison, while the new one follows the
  // name.
  EXPECT_TRUE(Shows(e.picOld.Picture, 0, 0, EditorTile(Tile::Wall)));
  // Only the wall cells were redrawn: the corner was, the Fake Wall's cell was not.
  const auto dirty = [&](int px, int py) {
    // Looks for a single rectangle covering the pixel. One bounding box of all wall cells would
    // span the room and hide whether the inner cells were redrawn.
    for (const PixelRect& r : e.Picture1.DirtyRects)
      if (r.Contains({px, py, 1, 1})) return true;
    return false;
  };
  EXPECT_TRUE(dirty(0, 0));
  EXPECT_FALSE(dirty(40, 40));

  // Emptied, once the tower is saved with the name: the built-in picture is
  // back at once everywhere.
  e.History.MarkSaved();
  e.Modified = 0;
  e.txtFile.Edited("");
  EXPECT_EQ(f.State.NewGraphics[Tile::Wall], "");
  EXPECT_EQ(e.Modified, VbTrue);
  EXPECT_TRUE(Shows(e.picToolbar.Picture, button.X, button.Y, EditorTile(Tile::Wall)));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, EditorTile(Tile::Wall)));
  EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, EditorTile(Tile::Wall)));
}

TEST(EditorPictures, AMissingNameIsKeptAndSavedWhileTheBuiltInPictureShows) {
  EditorFixture f;
  DMain& e = f.Open();
  e.picBlock_Click(Tile::Key);
  e.txtFile.Edited("nothere.png");
  EXPECT_EQ(f.State.NewGraphics[Tile::Key], "nothere.png");
  EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, EditorTile(Tile::Key)));
  // The save dialog takes its answer from the platform, so the path has to be queued before the
  // menu runs.
  f.Answers({(f.Folder / "towers/kept.nbt").c_str()});
  e.RunMenu("mnuSaveAs");
  // Read back from the file, which shows that the name was written and not just kept in memory.
  EXPECT_EQ(ReadTowerBack(f.Folder / "towers/kept.nbt").Info.NewGraphics[Tile::Key], "nothere.png");
}

// An installed game's author keeps his pictures in his own PICS folder; a
// name that matches no file is noted while it is typed.
TEST(EditorPictures, ThePlayersOwnPicturesAreFoundAndANameWithoutAFileIsNoted) {
  constexpr uint32_t Blue = 0xFF0000FFu;
  EditorFixture f;
  // Must be set before Open, and the decoder reads it at each call to accept paths in the player's
  // PICS folder.
  f.Platform.DataFolder = f.Folder / "data";
  std::filesystem::create_directories(f.Folder / "PICS");
  std::filesystem::create_directories(f.Folder / "data/PICS");
  // The single bytes are no pictures. The files only give the folders entries to be found, while
  // the pixels come from the fake decoder. As that compares paths exactly, "mine.png" gets its
  // colour only if the name is first matched to the entry "Mine.png".
  WriteBytes(f.Folder / "PICS/brick.png", std::vector<uint8_t>{1});
  WriteBytes(f.Folder / "data/PICS/Mine.png", std::vector<uint8_t>{1});
  f.Pictures["brick.png"] = Red;
  f.Pictures["Mine.png"] = Blue;
  DMain& e = f.Open();  // Wall is selected
  const DMain::Rect button = DMain::PaletteButton(Tile::Wall);
  // The fourth name would lead back to a file that exists, yet it counts as not found because it
  // steps out of the folder. An empty name asks for no picture and so gets no note.
  struct Case {
    const char* typed;
    const char* note;
    std::optional<uint32_t> colour;  // none: the built-in picture
  } cases[] = {
      {"brick.png", "", Red},
      {"mine.png", "", Blue},  // the player's, in another letter case
      {"nothere.png", "not found in PICS", std::nullopt},
      {"../PICS/brick.png", "not found in PICS", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    e.txtFile.Edited(c.typed);
    EXPECT_EQ(e.lblPictureNote.Caption, c.note);
    const Image shown = c.colour ? Square(*c.colour) : EditorTile(Tile::Wall);
    EXPECT_TRUE(Shows(e.picToolbar.Picture, button.X, button.Y, shown));
    EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, shown));
  }
  // Choosing another tile shows its own name's note.
  e.txtFile.Edited("nothere.png");
  // Key has no name, so the note must go; back on Wall it must return, worked out anew from the
  // stored name.
  e.picBlock_Click(Tile::Key);
  EXPECT_EQ(e.lblPictureNote.Caption, "");
  e.picBlock_Click(Tile::Wall);
  EXPECT_EQ(e.lblPictureNote.Caption, "not found in PICS");

  // In play, the tower's picture from the player's folder shows as well.
  e.txtFile.Edited("mine.png");
  f.Answers({(f.Folder / "data/mine.nbt").c_str(), "yes"});
  e.RunMenu("mnuSaveAs");
  e.RunMenu("mnuExit");
  // The game has to be back in charge before its own tile pictures are looked at.
  ASSERT_FALSE(f.Game->EditorOpen());
  EXPECT_EQ(f.State.TowerFile, f.Folder / "data/mine.nbt");
  EXPECT_TRUE(Shows(*f.State.BlockPics[Tile::Wall], 0, 0, Square(Blue)));
}

TEST(EditorPictures, NamesLeavingThePicturesFolderAreNeverRead) {
  EditorFixture f;
  f.Pictures["brick.png"] = Red;
  DMain& e = f.Open();
  // Four ways out of the folder: one step up, an absolute path, one folder down and two up, and a
  // step up written with a backslash.
  for (const char* name : {"../brick.png", "/etc/passwd", "sub/../../brick.png", "..\\brick.png"}) {
    f.Decoded.clear();
    e.txtFile.Edited(name);
    // This is the check that counts: the decoder has no picture for such paths, so the built-in
    // tile would show even if it had been asked.
    EXPECT_TRUE(f.Decoded.empty()) << name;
    // The name is still kept as typed; only the reading is refused.
    EXPECT_EQ(f.State.NewGraphics[Tile::Wall], name);
    EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, EditorTile(Tile::Wall))) << name;
  }
}

TEST(EditorPictures, TheTowersOwnPicturesAreLoadedAtStartUp) {
  TowerInfo info = EditorFixture::DefaultInfo();
  info.NewGraphics[Tile::Wall] = "brick.png";
  info.NewGraphics[Tile::Key] = "gone.png";
  EditorFixture f(info);
  // Added after the game has started on the tower, when the decoder had nothing for this name. The
  // red squares below therefore must have been loaded as the editor opened.
  f.Pictures["brick.png"] = Red;
  DMain& e = f.Open();
  EXPECT_EQ(e.txtFile.Text, "brick.png");
  EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, Square(Red)));
  EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, Square(Red)));
  const DMain::Rect key = DMain::PaletteButton(Tile::Key);
  // A name without a file falls back to the built-in picture for that tile alone.
  EXPECT_TRUE(Shows(e.picToolbar.Picture, key.X, key.Y, EditorTile(Tile::Key)));
  EXPECT_EQ(e.Modified, 0);
}

}  // namespace
}  // namespace nibbet::test
