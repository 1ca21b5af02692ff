/*
 * Builds the tower editor's window and keeps its room map, palette strip and menu captions in step
 * with the game state it shares. The constructor makes controls, menu and timers but draws no
 * tile; Form_Load must follow, since it fills the tile pictures, reads the tower and draws. Menu
 * and control events enter through small wrappers that open an Entry and then call a member
 * function. Map and palette both draw through DrawTileAt, from the pictures in g.BlockPics. The
 * selected tile is held as text in a hidden label, and changing that text refreshes the
 * custom-picture controls.
 */
#include "editor/DMain.h"

#include "gfx/SpriteBank.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {

// SetFrame also paints with this colour to wipe a selection frame away, so it has to match the
// strip's background.
constexpr Rgb PanelGrey = MakeRgb(192, 192, 192);
constexpr uint32_t FrameColour = PixelBlack;
constexpr uint32_t NoPictureFrame = Pixel(MakeRgb(128, 128, 128));
constexpr int PaletteRows = 18;

// The palette strip: two columns of buttons, row by row; NoTile leaves a place empty.
constexpr int PaletteTable[PaletteRows][2] = {
    {15, 0},  {3, 2},   {4, 21},  {5, 6},   {10, 8},  {11, 9},  {1, 12},  {13, 14},  {23, 24},
    {20, 19}, {17, 18}, {7, 22},  {25, 26}, {27, 28}, {29, 30}, {31, 32}, {33, 34},  {35, DMain::NoTile},
};
// Columns and rows both lie 36 pixels apart, so row 17, the last, starts at 4 + 36 * 17 = 616. The
// margin of 4 leaves room for the frame drawn one pixel outside a button.
constexpr int PaletteColumnX[2] = {4, 40};
constexpr int PaletteRowY0 = 4, PaletteRowStep = 36;

// Indexed by tile code, so the order is fixed: entry 12 is the switch, entry 27 is Wall A.
// TileName reads entries up to Tile::AppearingDoor, and raising that bound without adding a name
// would read past the end. Codes 16 and 21 share a name, but only 21 has a place in PaletteTable.
const char* const TileNames[] = {
    "Wall",           "Nibbet Start",         "Cracked Wall",       "Fake Wall",         "Breaking Floor",
    "Cherry Bomb",    "Key",                  "Life",               "Locked Up Elevator", "Locked Down Elevator",
    "Up Elevator",    "Down Elevator",        "Switch",             "Switching Wall",    "Switching Floor",
    "Floor",          "Visible Hole",         "Bowling Ball",       "Slug",              "Slug Guts",
    "Nibbet Statue",  "Visible Hole",         "Power",              "Switching Hole",    "Switching Floor",
    "Life Extender",  "Power Extender",       "Wall A",             "Wall B",            "Wall C",
    "Wall D",         "Floor A",              "Floor B",            "Floor C",           "Floor D",
    "Warp Tile",      "Appearing Door",
};

// The border is one pixel wide and lies inside the given rectangle: with x 3 and w 34 it fills
// columns 3 and 36. A caller that wants it around a picture passes a rectangle one pixel larger on
// each side.
void Outline(CPictureDC& surface, int x, int y, int w, int h, uint32_t pixel) {
  FillRect(surface, x, y, w, 1, pixel);
  FillRect(surface, x, y + h - 1, w, 1, pixel);
  FillRect(surface, x, y, 1, h, pixel);
  FillRect(surface, x + w - 1, y, 1, h, pixel);
}

Label MakeLabel(const char* name, const char* caption, int left, int top, int width, int height) {
  Label label;
  label.Name = name;
  label.Caption = caption;
  label.Left = left;
  label.Top = top;
  label.Width = width;
  label.Height = height;
  label.BackColor = PanelGrey;
  label.FontName = "Arial";
  label.FontSize = 8;
  return label;
}

// Sets name and geometry only; range, steps and change handler are left to the caller.
void Place(ScrollBar& bar, const char* name, int left, int top, int width, int height) {
  bar.Name = name;
  bar.Left = left;
  bar.Top = top;
  bar.Width = width;
  bar.Height = height;
}

}  // namespace

namespace {

// The per-user folder of the recovery copies, "" when there is none.
std::string RecoveryFolderOf(Platform& platform) {
  // An empty data folder is passed on as an empty result, not joined, so that "no recovery folder"
  // stays distinguishable from a relative path.
  const std::string data = platform.UserDataFolder();
  return data.empty() ? std::string() : JoinPath(data, "recovery");
}

}  // namespace

// A clipboard passed in stays the caller's: only its address is kept, so it must outlive the
// editor, and a room copied there can outlast it. With null the editor uses its own. The callbacks
// made here capture this, so the object must stay at its address. Members are initialised in the
// order the class declares them, so recoveryFolder_ has to be declared before recovery_, which is
// built from it.
DMain::DMain(GameState& gameState, Platform& platform_, std::function<void()> returnToGame,
             std::optional<RoomCopy>* clipboard)
    : g(gameState),
      platform(platform_),
      ProgramFolder(platform_.ProgramFolder()),
      Picture1(MapArea.W, MapArea.H),
      picToolbar(StripWidth, StripHeight),
      picOld(CellSize, CellSize),
      picNew(CellSize, CellSize),
      // A tag change is an edit like any other: it can be undone, and leaving
      // asks to save it.
      RoomTags(gameState, [this](int16_t before) { TagsEdited(before); }),
      TowerCheck([this](const TowerFinding& finding) { ShowFinding(finding); }, [this] { FindingsClosed(); }),
      returnToGame_(std::move(returnToGame)),
      towers_(gameState, platform_),
      picFake_(AssetSurface("picFake")),
      picSwitch_(AssetSurface("picSwitch")),
      clipboard_(clipboard ? clipboard : &ownClipboard_),
      recoveryFolder_(RecoveryFolderOf(platform_)),
      recovery_(recoveryFolder_) {
  Window.Caption = "Nibbet 3 Tower Editor";
  Window.ClientWidth = ClientWidth;
  Window.ClientHeight = ClientHeight;
  BuildControls();
  BuildMenu();
  timPalette_ = platform.CreateTimer([this] { timPalette_Timer(); });
  timPalette_->SetInterval(500);
  timPalette_->SetEnabled(true);
  // Runs once RecoveryIntervalMs after the first edit since the last copy.
  timRecovery_ = platform.CreateTimer([this] { timRecovery_Timer(); });
  // Only the interval is set here; unlike the palette timer, this one is not started by the
  // constructor.
  timRecovery_->SetInterval(RecoveryIntervalMs);
}

DMain::~DMain() = default;

// Turns a member function without arguments into an event callback. The callback holds a bare
// this, so it must not be called once the editor is gone.
std::function<void()> DMain::Handler(void (DMain::*method)()) {
  return [this, method] {
    // Made first, so that it covers the end of the stroke as well as the command. Entries nest:
    // Form_Load holds one while LoadNewGraphics calls picBlock_Click, which opens another.
    Entry entry(*this);
    // A command ends the stroke of painting first (a key during a drag).
    EndStroke();
    (this->*method)();
  };
}

void DMain::BuildControls() {
  FillRect(picToolbar.Picture, 0, 0, StripWidth, StripHeight, Pixel(PanelGrey));
  BlockName = MakeLabel("BlockName", "New Graphics:", 4, 232, 105, 17);
  labOld = MakeLabel("labOld", "Old", 4, 248, 30, 16);
  labNew = MakeLabel("labNew", "New", 72, 248, 30, 16);
  // Never shown: its caption is the record of the selected tile, a code in decimal text that
  // SelectedCode turns back into a number.
  curcolor = MakeLabel("curcolor", "0", 0, 0, 0, 0);
  curcolor.Visible = false;

  txtFile.Name = "txtFile";
  txtFile.Left = 4;
  txtFile.Top = 300;
  txtFile.Width = 100;
  txtFile.Height = 19;
  txtFile.Change = Handler(&DMain::txtFile_Change);
  lblPictureNote = MakeLabel("lblPictureNote", "", 4, 325, 104, 16);
  lblPictureNote.ForeColor = MakeRgb(160, 0, 0);

  Place(scrlToolbar, "scrlToolbar", 88, 4, 17, PaletteViewport.H);
  scrlToolbar.Min = 0;
  scrlToolbar.Max = 0;  // set at start-up, once the strip is drawn
  scrlToolbar.SmallChange = 10;
  scrlToolbar.LargeChange = 100;

  // The top end is room 100, the bottom end room 1.
  Place(vsTower, "vsTower", 435, 0, 17, 323);
  // The bar holds the negated room number, because its value grows downwards while room numbers
  // grow upwards: room 7 is -7, and one step down gives -6, room 6.
  vsTower.Min = -RoomCount;
  vsTower.Max = -1;
  vsTower.SmallChange = 1;
  vsTower.LargeChange = 10;
  // Assigned directly and before Change is attached, so no room is drawn while there is no tower
  // to draw.
  vsTower.Value = -1;
  vsTower.Change = Handler(&DMain::vsTower_Change);
}

// The item names are keys: RunMenu and EchoCaptions find items by them. EchoCaptions skips a name
// it cannot find, so an item renamed only here would quietly stop showing its current value.
void DMain::BuildMenu() {
  Menu.Name = "menubar";
  auto command = [this](MenuItem& item, void (DMain::*method)()) { item.Click = Handler(method); };

  // For commands that take a wall code, which Handler cannot pass. The code and method are
  // captured by value, since the loop that supplies them is long over when the item is clicked.
  const auto withWall = [this](MenuItem& item, void (DMain::*method)(uint8_t), uint8_t wall) {
    item.Click = [this, method, wall] {
      Entry entry(*this);
      (this->*method)(wall);
    };
  };

  MenuItem& file = Menu.Add("mnuFile", "&File");
  command(file.Add("mnuNew", "&New Tower", "Ctrl+N"), &DMain::mnuNew_Click);
  command(file.Add("mnuOpen", "&Open Tower...", "Ctrl+O"), &DMain::mnuOpen_Click);
  command(file.Add("mnuOpenAscii", "Open &ASCII Tower..."), &DMain::mnuOpenAscii_Click);
  command(file.Add("mnuOpenNb2", "Open NB&2 Tower..."), &DMain::mnuOpenNb2_Click);
  command(file.Add("mnuSave", "&Save Tower", "Ctrl+S"), &DMain::mnuSave_Click);
  command(file.Add("mnuSaveAs", "&Save Tower As...", "Ctrl+Shift+S"), &DMain::mnuSaveAs_Click);
  file.Add("mnuFileSep", "-").Separator = true;
  command(file.Add("mnuExit", "&Exit back to Nibbet 3..."), &DMain::mnuExit_Click);

  MenuItem& edit = Menu.Add("mnuEdit", "&Edit");
  command(edit.Add("mnuUndo", "&Undo", "Ctrl+Z"), &DMain::mnuUndo_Click);
  command(edit.Add("mnuRedo", "&Redo", "Ctrl+Y; Ctrl+Shift+Z"), &DMain::mnuRedo_Click);
  edit.Add("mnuEditSep1", "-").Separator = true;
  command(edit.Add("mnuCopyRoom", "&Copy Room", "Ctrl+C"), &DMain::mnuCopyRoom_Click);
  command(edit.Add("mnuPasteRoom", "&Paste Room", "Ctrl+V"), &DMain::mnuPasteRoom_Click);
  edit.Add("mnuEditSep2", "-").Separator = true;
  command(edit.Add("mnuTestPlay", "&Test Play", "F5"), &DMain::mnuTestPlay_Click);
  command(edit.Add("mnuCheckTower", "Chec&k Tower...", "F7"), &DMain::mnuCheckTower_Click);
  ShowHistoryItems();

  // Shared by the room's and the tower's clear menus. The tile code ends each item's name, so Wall
  // A, code 27, becomes mnuClear27 in one and mnuClearAll27 in the other.
  static const std::pair<uint8_t, const char*> walls[] = {
      {Tile::Wall, "Wall"}, {Tile::WallA, "Wall A"}, {Tile::WallB, "Wall B"}, {Tile::WallC, "Wall C"}, {Tile::WallD, "Wall D"}};
  MenuItem& room = Menu.Add("mnuRoom", "&Room");
  command(room.Add("mnuPlaceDoors", "&Place Doors"), &DMain::mnuPlaceDoors_Click);
  MenuItem& clear = room.Add("mnuClear", "&Clear With");
  for (const auto& [code, caption] : walls)
    withWall(clear.Add("mnuClear" + std::to_string(code), caption), &DMain::mnuClear_Click, code);
  command(room.Add("mnuMusic", "Change &Midi Music..."), &DMain::mnuMusic_Click);
  command(room.Add("mnuEnterText", "Change &Enter Room Text..."), &DMain::mnuEnterText_Click);
  command(room.Add("mnuExitText", "Change E&xit Room Text..."), &DMain::mnuExitText_Click);
  command(room.Add("mnuRoomTag", "Change Room &Tag..."), &DMain::mnuRoomTag_Click);
  command(room.Add("mnuExitTop", "On Exit Room &Top..."), &DMain::mnuExitTop_Click);
  command(room.Add("mnuExitBottom", "On Exit Room &Bottom..."), &DMain::mnuExitBottom_Click);
  command(room.Add("mnuExitLeft", "&On Exit Room Left..."), &DMain::mnuExitLeft_Click);
  command(room.Add("mnuExitRight", "On Exit Room &Right..."), &DMain::mnuExitRight_Click);

  MenuItem& tower = Menu.Add("mnuTower", "&Tower");
  MenuItem& clearAll = tower.Add("mnuClearAll", "Clear &All With");
  for (const auto& [code, caption] : walls)
    withWall(clearAll.Add("mnuClearAll" + std::to_string(code), caption), &DMain::mnuClearAll_Click, code);
  command(tower.Add("mnuStartRoom", "Change &Start Room..."), &DMain::mnuStartRoom_Click);
  command(tower.Add("mnuTitle", "Change &Title..."), &DMain::mnuTitle_Click);
  command(tower.Add("mnuEndMessage", "Change &End Message"), &DMain::mnuEndMessage_Click);
  command(tower.Add("mnuLinkTop", "&Link Tower Top To..."), &DMain::mnuLinkTop_Click);
  command(tower.Add("mnuLinkBottom", "Link Tower &Bottom To..."), &DMain::mnuLinkBottom_Click);
}

bool DMain::RunMenu(const std::string& name) { return Menu.Run(name); }

// Searches the table for the code's place: 21 stands in row 2, column 1, which gives x 40 and y 4
// + 36 * 2 = 76. The test against NoTile keeps the blank place in the last row from counting as a
// button.
DMain::Rect DMain::PaletteButton(int code) {
  for (int row = 0; row < PaletteRows; ++row)
    for (int column = 0; column < 2; ++column)
      if (PaletteTable[row][column] == code && code != NoTile)
        return {PaletteColumnX[column], PaletteRowY0 + PaletteRowStep * row, CellSize, CellSize};
  // A width of 0 tells callers that the code has no button, as with 16; they test it before
  // drawing.
  return {};
}

// The inverse of PaletteButton, in the same strip coordinates. A point in the gap between buttons,
// or on the blank place, gives NoTile.
int DMain::PaletteCodeAt(int x, int y) {
  for (int code = 0; code < Tile::PictureCount; ++code) {
    const Rect r = PaletteButton(code);
    if (r.W > 0 && x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H) return code;
  }
  return NoTile;
}

const char* DMain::TileName(int code) {
  return code >= 0 && code <= Tile::AppearingDoor ? TileNames[code] : "";
}

// Text that is empty, not a number or too large for an int makes stoi throw, and the result is
// NoTile. A number is not checked further: it may be SelectingMarker or lie outside the pictures,
// so callers test the range before using it as an index.
int DMain::SelectedCode() const {
  try {
    return std::stoi(SelectedTile());
  } catch (const std::exception&) {
    return NoTile;
  }
}

// A tower can hold a start room outside 1 to RoomCount; room 1 then stands in. g.StartRoom keeps
// its stored value, so merely opening such a tower does not change it.
int16_t DMain::RoomForStart() const {
  return g.StartRoom >= 1 && g.StartRoom <= RoomCount ? g.StartRoom : int16_t{1};
}

// Decides which tiles get a mark drawn over their picture. A code added here gets the switch mark
// unless DrawOverlay is given a branch for it.
bool DMain::HasOverlay(int code) {
  switch (code) {
    case Tile::FakeWall:
    case Tile::BreakingFloor:
    case Tile::SwitchingWall:
    case Tile::SwitchingFloor:
    case Tile::SwitchingHole:
    case Tile::SwitchingHoleFloor:
      return true;
    default:
      return false;
  }
}

// Call it only for codes that HasOverlay accepts: whatever is neither a breaking floor nor a fake
// wall falls through to the switch mark.
void DMain::DrawOverlay(CPictureDC& surface, int x, int y, int code) {
  if (code == Tile::BreakingFloor) AddFake(surface, true, x, y);
  else if (code == Tile::FakeWall) AddFake(surface, false, x, y);
  else AddSwitch(surface, x, y);
}

// The code must have a picture, which DrawTileAt checks first. The result belongs to the cache and
// lasts until a call for the same code finds a new picture.
const CPictureDC* DMain::TileWithOverlay(int code) {
  // Kept until the tile's picture changes, so a cell is drawn with one copy.
  Composed& c = composed_[static_cast<std::size_t>(code)];
  // Pictures are compared by pointer, so a changed picture has to be a new object; one painted
  // over in place would keep its old composed copy. Holding Source keeps the old object alive, so
  // a new one cannot appear at the same address and pass for it.
  if (!c.Picture || c.Source != g.BlockPics[code]) {
    c.Source = g.BlockPics[code];
    c.Picture = std::make_unique<CPictureDC>(CellSize, CellSize);
    // The overlay goes onto a copy, because the picture in g.BlockPics is shared and would
    // otherwise keep the mark.
    BitBlt(*c.Picture, 0, 0, CellSize, CellSize, c.Source.get(), 0, 0, RasterOp::SrcCopy);
    DrawOverlay(*c.Picture, 0, 0, code);
  }
  return c.Picture.get();
}

void DMain::DrawTileAt(CPictureDC& surface, int x, int y, int code) {
  const CPictureDC* picture = code >= 0 && code < Tile::PictureCount ? g.BlockPics[code].get() : nullptr;
  if (!picture) {
    // A code without a picture (only a tower file can hold one).
    FillRect(surface, x, y, CellSize, CellSize, PixelBlack);
    Outline(surface, x, y, CellSize, CellSize, NoPictureFrame);
    return;
  }
  // Has to follow the check above, since the composed copy is indexed by code and made from that
  // picture.
  if (HasOverlay(code)) picture = TileWithOverlay(code);
  BitBlt(surface, x, y, CellSize, CellSize, picture, 0, 0, RasterOp::SrcCopy);
}

// Cells count from 1, so cell (3, 1) starts at pixel (2 * CellSize, 0).
void DMain::DrawMapCell(int x, int y) {
  // Drawing the cell wipes a frame on it, so the record must go too. Cell (0, 0) does not exist
  // and means that no cell is framed.
  if (framedCell_ == std::pair{x, y}) framedCell_ = {0, 0};
  const int px = (x - 1) * CellSize, py = (y - 1) * CellSize;
  DrawTileAt(Picture1.Picture, px, py, g.RoomMap(x, y, g.CurRoom));
  Picture1.Touch(px, py, CellSize, CellSize);
}

void DMain::Draw_Screen() {
  // Must come first: the map and the room's captions below are looked up by CurRoom.
  if (g.CurRoom < 1 || g.CurRoom > RoomCount) g.CurRoom = 1;
  RoomTags.RefreshChecks();
  framedCell_ = {0, 0};
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x)
      DrawTileAt(Picture1.Picture, (x - 1) * CellSize, (y - 1) * CellSize, g.RoomMap(x, y, g.CurRoom));
  // One report for the whole field, instead of one for each cell drawn.
  Picture1.Touch(0, 0, FieldSize, FieldSize);
  ShowCaptions();
}

void DMain::ShowCaptions() {
  EchoCaptions();
  const std::string caption = "Nibbet 3 Tower Editor - " + g.TowerFile + ": " + g.TowerTitle;
  // Compared first, so that redrawing a room does not make the window update an unchanged title.
  if (Window.Caption != caption) {
    Window.Caption = caption;
    Window.Changed();
  }
}

// Writes each caption whole, so values do not pile up behind one another: room 7 gives "&Room
// (7)", then room 8 "&Room (8)". These texts replace the ones from BuildMenu, so a change of
// wording belongs in both places. CurRoom must be in range.
void DMain::EchoCaptions() {
  const RoomInfo& room = g.Rooms[g.CurRoom];
  const auto echo = [this](const char* name, const std::string& caption) {
    if (MenuItem* item = Item(name)) item->SetCaption(caption);
  };
  const auto n = [](int value) { return std::to_string(value); };
  echo("mnuRoom", "&Room (" + n(g.CurRoom) + ")");
  echo("mnuRoomTag", "Change Room &Tag... (" + n(room.Tags) + ")");
  echo("mnuEnterText", "Change &Enter Room Text... (" + room.EnterText + ")");
  echo("mnuExitText", "Change &Exit Room Text... (" + room.ExitText + ")");
  echo("mnuMusic", "Change &Midi Music... (" + room.Music + ")");
  echo("mnuStartRoom", "Change &Start Room... (" + n(g.StartRoom) + ")");
  echo("mnuTitle", "Change &Title... (" + g.TowerTitle + ")");
  echo("mnuEndMessage", "Change &End Message... (" + g.EndMessage + ")");
  echo("mnuLinkTop", "&Link Tower Top To... (" + g.LinkTop + ")");
  echo("mnuLinkBottom", "Link Tower &Bottom To... (" + g.LinkBottom + ")");
  echo("mnuExitTop", "On Exit On &Top... (" + n(room.ExitTop) + ")");
  echo("mnuExitBottom", "On Exit On &Bottom... (" + n(room.ExitBottom) + ")");
  echo("mnuExitLeft", "&On Exit On Left... (" + n(room.ExitLeft) + ")");
  echo("mnuExitRight", "On Exit On &Right... (" + n(room.ExitRight) + ")");
}

void DMain::DrawToolButton(int code) {
  const Rect r = PaletteButton(code);
  if (r.W == 0) return;
  DrawTileAt(picToolbar.Picture, r.X, r.Y, code);
  picToolbar.Touch(r.X, r.Y, r.W, r.H);
}

// Marks each button as it is drawn and reports the strip once at the end, where DrawToolButton
// reports its single button at once.
void DMain::Drawtoolbar() {
  for (int code = 0; code < Tile::PictureCount; ++code) {
    const Rect r = PaletteButton(code);
    if (r.W == 0) continue;
    DrawTileAt(picToolbar.Picture, r.X, r.Y, code);
    picToolbar.Mark(r.X, r.Y, r.W, r.H);
  }
  picToolbar.Changed();
}

// Handles the frame of this one button only; the caller must first turn off the frame of the
// button selected before.
void DMain::SetFrame(int code, bool on) {
  const Rect r = PaletteButton(code);
  if (r.W == 0) return;
  // The frame is drawn just around the button's picture.
  Outline(picToolbar.Picture, r.X - 1, r.Y - 1, r.W + 2, r.H + 2, on ? FrameColour : Pixel(PanelGrey));
  picToolbar.Touch(r.X - 1, r.Y - 1, r.W + 2, r.H + 2);
  if (on) framed_ = code;
  else if (framed_ == code) framed_ = NoTile;
}

void DMain::SetSelectedTile(const std::string& text) {
  // The same text again does nothing, not even a refresh; picBlock_Click relies on a detour to get
  // past this.
  if (curcolor.Caption == text) return;
  curcolor.SetCaption(text);
  curcolor_Change();
}

void DMain::picBlock_Click(int code) {
  Entry entry(*this);
  // Must run before the selection changes: SelectedCode still names the old tile here, and later
  // its frame would stay on the strip.
  SetFrame(SelectedCode(), false);
  // Through the marker, so that choosing the selected tile again still
  // refreshes the custom-picture controls.
  SetSelectedTile(std::to_string(SelectingMarker));
  // With tile 5 already selected, the text goes from "5" to the marker and back to "5".
  // curcolor_Change leaves early for the marker and does its work on this second call.
  SetSelectedTile(std::to_string(code));
  BlockName.SetCaption(TileName(code));
  SetFrame(code, true);
}

void DMain::vsTower_Change() {
  g.CurRoom = static_cast<uint8_t>(-vsTower.Value);
  Draw_Screen();
}

void DMain::Form_KeyDown(int16_t keyCode, int16_t) {
  Entry entry(*this);
  constexpr int16_t KeyUp = 38, KeyDown = 40;
  if (keyCode == KeyDown) vsTower.SetValue(vsTower.Value + 1);  // one room lower
  else if (keyCode == KeyUp) vsTower.SetValue(vsTower.Value - 1);
}

void DMain::timPalette_Timer() {
  Entry entry(*this);
  // Every change reaches the window as it is made; a tick only passes on
  // what the window has not taken yet, so an idle editor repaints nothing.
  for (PictureBox* box : {&Picture1, &picToolbar, &picOld, &picNew})
    if (box->Dirty.W > 0) box->Changed();
}

void DMain::Form_Load() {
  Entry entry(*this);
  // Every step goes on when an earlier one failed.
  ResumeNext([&] {
    // Comes before anything else, because TilePicture falls back on builtin_ when a tile has no
    // usable custom picture.
    for (int code = 0; code < Tile::PictureCount; ++code) g.BlockPics[code] = builtin_[code] = BuiltinTile(code);
  });
  {
    BusyPointer busy(platform);
    ResumeNext([&] {
      // Without a current tower the editor opens Start.NBT from the towers folder. The true below
      // asks for the map as stored, not as prepared for play.
      std::string path = g.TowerFile.empty() ? JoinPath(TowersFolder(ProgramFolder), "Start.NBT") : g.TowerFile;
      towers_.ReadTowerFile(path, true);
    });
    // Follows the read, because the custom picture names in g.NewGraphics are to be those of the
    // tower just opened.
    ResumeNext([&] { LoadNewGraphics(); });
    ResumeNext([&] {
      g.CurRoom = static_cast<uint8_t>(RoomForStart());
      vsTower.SetValue(-g.CurRoom);
    });
    // Drawn in any case, without relying on the bar's change handler: with start room 1 the bar
    // already stands at -1.
    ResumeNext([&] { Draw_Screen(); });
  }
  // The furthest scroll position then puts the strip's bottom edge at the bottom of the viewport.
  ResumeNext([&] { scrlToolbar.SetMax(StripHeight - PaletteViewport.H); });
  ResumeNext([&] {
    TowerReplaced(true);
    OfferRecovery({}, true);
  });
}

}  // namespace nibbet
