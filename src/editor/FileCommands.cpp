#include <filesystem>

#include "editor/DMain.h"
#include "platform/ResumeNext.h"
#include "state/LegacyImport.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {

const std::string UntitledName = "Untitled.tow";

}  // namespace

FileDialogRequest DMain::TowerDialog(const std::string& title) const {
  FileDialogRequest request;
  request.Title = title;
  request.Filter = "Nibbet Saves (*.nbt) | *.nbt";
  // The player's own towers: beside the program, or theirs when it is
  // installed; the shipped ones a click away.
  TowerDialogFolders folders = TowerFoldersFor(ProgramFolder, platform.UserDataFolder());
  request.FileName = g.TowerFile;
  // A shipped tower of an installed game is offered under its name in the
  // player's folder: the dialog starts there, and Save As keeps it there.
  const std::string shipped = TowersFolder(ProgramFolder);
  if (!SamePath(folders.Start, shipped) && SamePath(std::filesystem::path(g.TowerFile).parent_path().string(), shipped))
    request.FileName = std::filesystem::path(g.TowerFile).filename().string();
  request.InitialFolder = std::move(folders.Start);
  request.Sidebar = std::move(folders.Offered);
  return request;
}

void DMain::ShowLoadedTower() {
  g.CurRoom = static_cast<uint8_t>(RoomForStart());
  LoadNewGraphics();
  Draw_Screen();
  vsTower.SetValue(-g.CurRoom);
  Drawtoolbar();
}

bool DMain::OfferToSave() {
  // A save that fails or whose dialog is cancelled leaves the tower modified:
  // the question comes back until the edits are saved or given up.
  while (Modified) {
    const MsgAnswer answer = platform.MessageBox("The tower " + g.TowerFile + " has not been saved. Save it now?",
                                                 MsgButtons::YesNoCancel, MsgIcon::None);
    if (answer == MsgAnswer::Cancel) return false;
    if (answer == MsgAnswer::No) {
      DropRecovery(g.TowerFile);  // the edits are given up
      return true;
    }
    mnuSave_Click();
  }
  return true;
}

bool DMain::SaveTo(const std::string& path) {
  const std::string before = g.TowerFile;
  bool saved = false;
  {
    BusyPointer busy(platform);
    saved = towers_.WriteTowerFile(path);
  }
  // Only a save that happened clears the mark; after a failure the writer
  // has said why and the edits are still unsaved.
  if (!saved) return false;
  History.MarkSaved();
  pictureTyping_ = -1;  // typing on makes a new step
  HistoryChanged();
  DropRecovery(before);
  importedFrom_.clear();
  ShowCaptions();
  return true;
}

void DMain::mnuNew_Click() {
  Entry entry(*this);
  if (!OfferToSave()) return;
  for (int r = 1; r <= RoomCount; ++r) {
    g.Rooms[r] = RoomInfo{};
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x)
        g.RoomMap(x, y, r) = x == 1 || x == RoomSide || y == 1 || y == RoomSide ? Tile::Wall : Tile::Floor;
  }
  for (std::string& name : g.NewGraphics) name.clear();
  LoadNewGraphics();
  g.TowerFile.clear();
  importedFrom_.clear();
  g.TowerTitle = "UNTITLED";
  g.StartRoom = 1;
  g.EndMessage.clear();
  g.CurRoom = 1;
  vsTower.SetValue(-1);
  Draw_Screen();
  Drawtoolbar();
  TowerReplaced(!Modified);
}

void DMain::mnuOpen_Click() {
  Entry entry(*this);
  if (!OfferToSave()) return;
  std::string path = platform.OpenFileDialog(TowerDialog("Open Nibbet 3 Tower"));
  if (path.empty()) return;
  BusyPointer busy(platform);
  // A failing step ends the command there; the reader reports its own failures.
  ResumeNext([&] {
    towers_.ReadTowerFile(path, true);
    importedFrom_.clear();
    // The tower is its file now: leaving asks nothing until it is edited.
    TowerReplaced(true);
    ShowLoadedTower();
    OfferRecovery(g.TowerFile, false);
  });
}

void DMain::mnuOpenAscii_Click() { ImportTower("Open Nibbet 3 Tower", false); }

void DMain::mnuOpenNb2_Click() { ImportTower("Open Nibbet 2 Tower", true); }

void DMain::ImportTower(const std::string& title, bool nb2) {
  Entry entry(*this);
  if (!OfferToSave()) return;
  FileDialogRequest request = TowerDialog(title);
  // The files of the old format come first, so they show without a search;
  // towers and anything else can still be picked.
  request.Filter = (nb2 ? "Nibbet 2 Towers (*.txt *.nb2) | *.txt;*.nb2 | " : "ASCII Towers (*.txt *.asc) | *.txt;*.asc | ") +
                   request.Filter + " | All Files (*) | *";
  const std::string path = platform.OpenFileDialog(request);
  if (path.empty()) return;
  BusyPointer busy(platform);
  LegacyImports imports(g, platform);
  LegacyImports::Result result = LegacyImports::Result::Unchanged;
  ResumeNext([&] { result = nb2 ? imports.ReadNb2Tower(path) : imports.ReadAsciiTower(path); });
  if (result == LegacyImports::Result::Unchanged) return;
  if (result == LegacyImports::Result::Imported) {
    // The tower exists only here until it is saved as a tower file.
    importedFrom_ = path;
    Modified = VbTrue;
  } else {
    importedFrom_.clear();
  }
  TowerReplaced(!Modified);
  ResumeNext([&] { ShowLoadedTower(); });
}

void DMain::mnuSave_Click() {
  Entry entry(*this);
  if (g.TowerFile.empty() || SameNameIgnoringCase(g.TowerFile, UntitledName) || !importedFrom_.empty()) {
    mnuSaveAs_Click();
    return;
  }
  ResumeNext([&] { SaveTo(g.TowerFile); });
}

void DMain::mnuSaveAs_Click() {
  Entry entry(*this);
  FileDialogRequest request = TowerDialog("Save Nibbet 3 Tower As");
  // The question names the file that would be replaced, ".nbt" included.
  request.ConfirmOverwrite = true;
  request.DefaultSuffix = "nbt";
  if (!importedFrom_.empty()) {
    // An imported tower is offered a tower file of its own name in the
    // towers folder, never the file it came from.
    const std::string stem = std::filesystem::path(importedFrom_).stem().string();
    request.FileName = stem + ".nbt";
    if (SamePath(JoinPath(request.InitialFolder, request.FileName), importedFrom_))
      request.FileName = stem + "-imported.nbt";
  }
  std::string path = platform.SaveFileDialog(request);
  if (path.empty()) return;
  if (std::filesystem::path(path).extension().empty()) path += ".nbt";
  if (!importedFrom_.empty() && SamePath(path, importedFrom_)) {
    platform.MessageBox("The Tower " + path +
                        " is the file this tower was imported from and is kept as it is. Please choose another name.");
    return;
  }
  ResumeNext([&] { SaveTo(path); });
}

void DMain::mnuExit_Click() { Form_QueryUnload(); }

bool DMain::Form_QueryUnload() {
  Entry entry(*this);
  if (closed_) return false;
  if (!OfferToSave()) return true;
  if (platform.MessageBox("This will close the tower editor. Are you sure?", MsgButtons::YesNo, MsgIcon::Question) !=
      MsgAnswer::Yes)
    return true;
  closed_ = true;
  EndStroke();
  timPalette_->SetEnabled(false);
  timRecovery_->SetEnabled(false);
  RoomTags.Window.SetVisible(false);
  Window.SetVisible(false);
  if (returnToGame_) returnToGame_();
  return false;
}

}  // namespace nibbet
