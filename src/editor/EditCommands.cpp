/*
 * Turns changes to the tower into undoable steps, and runs undo and redo, room copy and paste,
 * test play, the tower check and the recovery copies. Record compares the tower before and after
 * an edit, while TagsEdited and PictureNamed are told of a change already made and build the step
 * by hand. All three go through Commit to HistoryChanged, which derives Modified, the Undo and
 * Redo items and the recovery timer from the history's position. While undo or redo puts values
 * back, applying_ keeps those three from recording. An open stroke of painting is ended before
 * another step is made, so the steps stay in order.
 */
#include <algorithm>
#include <filesystem>

#include "editor/DMain.h"
#include "state/ProgramPaths.h"
#include "state/TowerCheck.h"

namespace nibbet {

namespace {

constexpr uint32_t FindingFrame = Pixel(MakeRgb(255, 0, 0));
constexpr int FindingFrameWidth = 2;

// The state an edit may change, to tell afterwards what it changed.
struct TowerSnapshot {
  TileMap Map, Switch;
  TowerInfo Info;
};

// Relies on TowerField listing the fields of a room before StartRoom. A room field placed after it
// would leave step.Room at 0, and undoing it would not turn to that room.
bool ChangesRoom(const FieldChange& c) { return c.Field < TowerField::StartRoom; }

}  // namespace

// ---- the history -------------------------------------------------------------

void DMain::Record(const char* name, const std::function<void()>& edit) {
  // Ending an open stroke first puts its cells into the snapshot, so they are not counted again as
  // part of this edit.
  EndStroke();
  if (applying_) return edit();
  const auto before = std::make_unique<TowerSnapshot>(TowerSnapshot{g.RoomMap, g.SwitchMap, g.Tower()});
  // Put back when the edit sets Modified itself but turns out to have changed nothing.
  const int16_t modified = Modified;
  // Taken before the edit runs, in case the edit moves to another room.
  const uint8_t room = g.CurRoom;
  // What the edit changed is kept even when it stops half-way.
  const auto finish = [&] {
    EditStep step;
    step.Name = name;
    DiffCells(before->Map, g.RoomMap, false, step.Cells);
    DiffCells(before->Switch, g.SwitchMap, true, step.Cells);
    DiffFields(before->Info, g.Tower(), step.Fields);
    if (step.Empty()) {
      Modified = modified;
      return;
    }
    const bool inRoom = !step.Cells.empty() || std::any_of(step.Fields.begin(), step.Fields.end(), ChangesRoom);
    // Room 0 tells ShowStep to stay in the room on show, as after a change of the tower title
    // alone.
    step.Room = inRoom ? room : 0;
    Commit(std::move(step));
  };
  try {
    edit();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void DMain::Commit(EditStep step) {
  // Any other step ends the run of typing; PictureNamed sets the tile again after its own Commit.
  pictureTyping_ = -1;
  History.Push(std::move(step));
  HistoryChanged();
}

void DMain::HistoryChanged() {
  // Follows the history's position, so undoing back to the saved state clears the mark without a
  // save.
  Modified = History.AtSaved() ? int16_t{0} : VbTrue;
  ShowHistoryItems();
  // Not restarted by later edits: a copy at least every interval of editing.
  timRecovery_->SetEnabled(Modified != 0);
}

void DMain::HistoryMoved() {
  HistoryChanged();
  // Back where the file is: the recovery copy would only repeat the file.
  if (!Modified) DropRecovery(g.TowerFile);
}

void DMain::ShowHistoryItems() {
  const auto show = [this](const char* name, const char* caption, const EditStep* step) {
    MenuItem* item = Item(name);
    if (!item) return;
    item->SetCaption(step ? std::string(caption) + " " + step->Name : std::string(caption));
    item->SetEnabled(step != nullptr);
  };
  show("mnuUndo", "&Undo", History.NextUndo());
  show("mnuRedo", "&Redo", History.NextRedo());
}

// The tag has already changed when this runs, so Record would find no difference; the caller
// passes the old value instead.
void DMain::TagsEdited(int16_t before) {
  EndStroke();
  const int16_t after = g.Rooms[g.CurRoom].Tags;
  if (applying_ || after == before) return;
  EditStep step;
  step.Name = "Room Tag";
  step.Room = g.CurRoom;
  step.Fields.push_back({TowerField::Tags, g.CurRoom, {}, {}, before, after});
  Commit(std::move(step));
}

void DMain::PictureNamed(int code, const std::string& before) {
  if (applying_) return;
  EndStroke();
  // Each key typed into the name changes it; the whole name is one step.
  EditStep* last = pictureTyping_ == code ? History.Last() : nullptr;
  // Typing "a" and then "b" into an empty name first commits a step from "" to "a", then only
  // moves its AfterText to "ab". The step itself is checked too, because pictureTyping_ still
  // names the tile after an emptied step has been removed.
  if (last && last->Fields.size() == 1 && last->Fields[0].Field == TowerField::Graphic &&
      last->Fields[0].Index == code) {
    last->Fields[0].AfterText = g.NewGraphics[code];
    // A name typed back to what it was leaves nothing to undo; LastChanged removes the emptied
    // step.
    if (last->Fields[0].AfterText == last->Fields[0].BeforeText) last->Fields.clear();
    History.LastChanged();
    // Removing the step can bring the tower back to its saved state, where the recovery copy has
    // to go as it does after an undo.
    HistoryMoved();
    return;
  }
  EditStep step;
  step.Name = "Picture Name";
  step.Fields.push_back({TowerField::Graphic, static_cast<int16_t>(code), before, g.NewGraphics[code]});
  Commit(std::move(step));
  pictureTyping_ = code;
}

void DMain::mnuUndo_Click() {
  if (!History.NextUndo()) return;
  const EditStep& step = History.Undo();
  // Stays set through ShowStep as well, so a control changed there cannot record the undo as a new
  // edit.
  applying_ = true;
  ApplyStep(g, step, false);
  ShowStep(step);
  applying_ = false;
  pictureTyping_ = -1;
  HistoryMoved();
}

void DMain::mnuRedo_Click() {
  if (!History.NextRedo()) return;
  const EditStep& step = History.Redo();
  applying_ = true;
  ApplyStep(g, step, true);
  ShowStep(step);
  applying_ = false;
  pictureTyping_ = -1;
  HistoryMoved();
}

void DMain::ShowStep(const EditStep& step) {
  std::vector<int> pictures;
  bool fields = false, tags = false;
  for (const FieldChange& c : step.Fields) {
    fields = true;
    tags = tags || c.Field == TowerField::Tags;
    if (c.Field != TowerField::Graphic) continue;
    pictures.push_back(c.Index);
    // ApplyStep restores only the name. The picture is fetched again here, before the cells that
    // show it are redrawn below.
    g.BlockPics[c.Index] = TilePicture(c.Index, g.NewGraphics[c.Index]);
    DrawToolButton(c.Index);
    if (c.Index == SelectedCode()) {
      txtFile.SetText(g.NewGraphics[c.Index]);
      ShowPicture(picNew, g.BlockPics[c.Index].get());
    }
  }
  // Another room is shown whole; in the room on show only what changed is drawn.
  if (step.Room != 0 && step.Room != g.CurRoom) {
    // The scroll bar holds the negated room number: room 12 is value -12.
    vsTower.SetValue(-step.Room);
    return;
  }
  for (const CellChange& c : step.Cells) {
    if (c.Switch || c.Index / (RoomSide * RoomSide) + 1 != g.CurRoom) continue;
    // The index runs through the rooms, then rows, then columns. With 10 x 10 rooms, index 234 is
    // room 234 / 100 + 1 = 3, x = 234 % 10 + 1 = 5 and y = 23 % 10 + 1 = 4.
    DrawMapCell(c.Index % RoomSide + 1, c.Index / RoomSide % RoomSide + 1);
  }
  for (int code : pictures) RedrawCellsOf(code);
  if (fields) ShowCaptions();
  if (tags) RoomTags.RefreshChecks();
}

// ---- copy and paste -----------------------------------------------------------

void DMain::mnuCopyRoom_Click() {
  RoomCopy copy;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      const auto i = static_cast<std::size_t>((y - 1) * RoomSide + x - 1);
      copy.Room.Cells[i] = g.RoomMap(x, y, g.CurRoom);
      copy.Switch[i] = g.SwitchMap(x, y, g.CurRoom);
    }
  copy.Room.Info = g.Rooms[g.CurRoom];
  // The text is printed from RoomMap alone; the switch map is kept only in our own copy.
  copy.Text = PrintRoomText(g.RoomMap, g.Rooms[g.CurRoom], g.CurRoom);
  platform.SetClipboardText(copy.Text);
  *clipboard_ = std::move(copy);
}

void DMain::mnuPasteRoom_Click() {
  // The clipboard's text is the room to paste; our own copy when it is the
  // text we put there (or the clipboard holds no text).
  const std::string text = platform.ClipboardText();
  RoomCopy paste;
  if (*clipboard_ && (text.empty() || text == (*clipboard_)->Text)) {
    paste = **clipboard_;
  } else if (text.empty()) {
    platform.MessageBox("There is no room on the clipboard to paste.");
    return;
  } else {
    try {
      paste.Room = ParseRoomText(text);
    } catch (const TowerTextError& e) {
      platform.MessageBox("The clipboard does not hold a Nibbet 3 room: line " + std::to_string(e.Line) + ": " +
                          e.what() + ".");
      return;
    }
    // A room that came as text brings no switch map, so it starts out equal to the tiles.
    paste.Switch = paste.Room.Cells;
  }
  // Tiles, switch map and room record change inside one Record, so a single undo takes the whole
  // paste back. Pasting a room over its equal leaves no step.
  Record("Paste Room", [&] {
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x) {
        const auto i = static_cast<std::size_t>((y - 1) * RoomSide + x - 1);
        g.RoomMap(x, y, g.CurRoom) = paste.Room.Cells[i];
        g.SwitchMap(x, y, g.CurRoom) = paste.Switch[i];
      }
    g.Rooms[g.CurRoom] = paste.Room.Info;
  });
  Draw_Screen();
}

// ---- test play ------------------------------------------------------------------

std::optional<TestPlayStart> DMain::TestPlayCell() const {
  const auto find = [this](auto wanted) -> std::optional<TestPlayStart> {
    // Scans row by row, so the topmost match wins and, within a row, the leftmost. A start tile
    // low in the room still goes before floor higher up, because the floor search runs only when
    // no start was found.
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x)
        if (wanted(g.RoomMap(x, y, g.CurRoom))) return TestPlayStart{g.CurRoom, x, y};
    return std::nullopt;
  };
  if (auto start = find([](int code) { return code == Tile::NibbetStart; })) return start;
  return find([](int code) { return code == Tile::Floor || (code >= Tile::FloorA && code <= Tile::FloorD); });
}

void DMain::mnuTestPlay_Click() {
  const std::optional<TestPlayStart> start = TestPlayCell();
  if (!start) {
    platform.MessageBox("This room has no floor to stand on.");
    return;
  }
  if (!StartTestPlay) return;
  // Has to come before testPlaying_ is set, since WriteRecovery does nothing during test play.
  WriteRecovery();
  testPlaying_ = true;
  // Both are read before the windows are hidden; TestPlayEnded reopens just those that were
  // showing.
  tagsShownBeforePlay_ = RoomTags.Window.Visible;
  checkShownBeforePlay_ = TowerCheck.Window.Visible;
  RoomTags.Window.SetVisible(false);
  TowerCheck.Window.SetVisible(false);
  Window.SetVisible(false);
  StartTestPlay(*start);
}

void DMain::TestPlayEnded() {
  // The tower, its pictures and the room are the editor's again, as they
  // were: the map shows them still.
  testPlaying_ = false;
  Window.SetVisible(true);
  RoomTags.Window.SetVisible(tagsShownBeforePlay_);
  TowerCheck.Window.SetVisible(checkShownBeforePlay_);
}

// ---- the tower check ----------------------------------------------------------

void DMain::mnuCheckTower_Click() {
  TowerCheck.Show(CheckTower(g.RoomMap, g.Tower(), ProgramFolder, platform.UserDataFolder()));
}

void DMain::ShowFinding(const TowerFinding& finding) {
  Entry entry(*this);
  EndStroke();
  if (finding.Room < 1 || finding.Room > RoomCount) return;
  // The room is changed before the cell is framed, as the frame is drawn straight onto the map
  // picture of the current room.
  vsTower.SetValue(-finding.Room);
  FrameCell(finding.X, finding.Y);
}

void DMain::FindingsClosed() {
  Entry entry(*this);
  if (framedCell_.first > 0) DrawMapCell(framedCell_.first, framedCell_.second);
}

void DMain::FrameCell(int x, int y) {
  if (framedCell_.first > 0) DrawMapCell(framedCell_.first, framedCell_.second);
  if (x < 1 || x > RoomSide || y < 1 || y > RoomSide) return;
  const int px = (x - 1) * CellSize, py = (y - 1) * CellSize;
  // Draws one ring per step, each a pixel further in. For cell (3, 2) of 32 pixels the outer ring
  // covers x 64 to 95, and the next, with size 30, covers 65 to 94.
  for (int k = 0; k < FindingFrameWidth; ++k) {
    const int size = CellSize - 2 * k;
    FillRect(Picture1.Picture, px + k, py + k, size, 1, FindingFrame);
    FillRect(Picture1.Picture, px + k, py + k + size - 1, size, 1, FindingFrame);
    FillRect(Picture1.Picture, px + k, py + k, 1, size, FindingFrame);
    FillRect(Picture1.Picture, px + k + size - 1, py + k, 1, size, FindingFrame);
  }
  Picture1.Touch(px, py, CellSize, CellSize);
  framedCell_ = {x, y};
}

// ---- recovery copies ------------------------------------------------------------

void DMain::TowerReplaced(bool saved) {
  EndStroke();
  History.Clear(saved);
  pictureTyping_ = -1;
  HistoryChanged();
}

// Goes through the copies until one is restored. A copy that is declined or cannot be read is
// removed, so it is not offered again.
bool DMain::OfferRecovery(const std::string& onlyFor, bool all) {
  for (const RecoveryCopies::Copy& copy : recovery_.Newer()) {
    if (!all && copy.TowerFile != onlyFor) continue;
    const std::string name =
        copy.TowerFile.empty() ? std::string("Untitled") : std::filesystem::path(copy.TowerFile).filename().string();
    if (platform.MessageBox("Nibbet 3 found unsaved changes to " + name + " from " +
                                RecoveryCopies::TimeText(copy.Time) + ". Restore them?",
                            MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
      recovery_.Remove(copy.TowerFile);
      continue;
    }
    // Read into a scratch tower first, so a copy that fails to read leaves the tower in the editor
    // untouched.
    auto tower = std::make_unique<TowerSnapshot>();
    if (!RecoveryCopies::Read(copy, tower->Map, tower->Info)) {
      recovery_.Remove(copy.TowerFile);
      continue;
    }
    g.RoomMap = tower->Map;
    g.Tower() = tower->Info;
    g.TowerFile = copy.TowerFile;
    importedFrom_.clear();
    // No saved position: the restored tower counts as modified and cannot be undone to what was
    // there before.
    History.Clear(false);
    HistoryChanged();
    ShowLoadedTower();
    return true;
  }
  return false;
}

void DMain::DropRecovery(const std::string& towerFile) { recovery_.Remove(towerFile); }

void DMain::WriteRecovery() {
  // During test play the game holds its own copy of the tower.
  if (!Modified || testPlaying_) return;
  recovery_.Write(g.TowerFile, g.RoomMap, g.Tower());
}

void DMain::timRecovery_Timer() {
  Entry entry(*this);
  // Fires once per enabling; the next edit that leaves the tower modified starts it again through
  // HistoryChanged.
  timRecovery_->SetEnabled(false);
  WriteRecovery();
}

}  // namespace nibbet
