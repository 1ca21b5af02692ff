#include "game/SavedGames.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/frmMain.h"
#include "state/ProgramPaths.h"
#include "state/ResumeNext.h"
#include "state/SavedGameFile.h"

namespace fs = std::filesystem;

namespace nibbet {

namespace {

// Whether path lies inside folder (both already normalised).
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

}  // namespace

SavedGames::SavedGames(frmMain& f) : f_(f) {}

SavedGames::~SavedGames() = default;

std::string SavedGames::SaveFolder() {
  const std::string folder = PlayerFolder(f_.ProgramFolder, f_.platform.UserDataFolder(), "savegame");
  std::error_code ec;
  fs::create_directories(folder, ec);  // a dialog can still start elsewhere when this fails
  return folder;
}

FileDialogRequest SavedGames::DialogRequest(const std::string& title) {
  FileDialogRequest request;
  request.Title = title;
  request.Filter = Filter;
  request.InitialFolder = SaveFolder();
  return request;
}

// A box is no place for the hourglass: the pointer is normal while it shows.
void SavedGames::Report(const std::string& text) {
  f_.platform.SetPointer(PointerShape::Normal);
  f_.platform.MessageBox(text, MsgButtons::Ok, MsgIcon::None);
}

bool SavedGames::SaveGame(const std::string& path) {
  if (path.empty()) return false;
  GameState& g = f_.g;
  std::string music = f_.platform.Music().FileName();
  if (music.empty()) music = NoMusicName;
  if (g.TowerFile.empty()) g.TowerFile = StartTowerPath(f_.ProgramFolder);
  g.FileVersion = 3;
  std::error_code ec;
  try {
    ec = ReplaceWritableFile(path, SerializeSavedGame(g, music));
  } catch (const std::exception&) {
    ec = std::make_error_code(std::errc::io_error);
  }
  if (ec) return false;
  ResumeNext([&] { f_.panel.ShowText("Game Saved."); });
  return true;
}

std::string SavedGames::MusicFromSave(const std::string& stored) const {
  if (stored.empty() || stored == NoMusicName) return {};
  std::string name = stored;
  std::replace(name.begin(), name.end(), '\\', '/');  // a save from the old platform
  std::error_code ec;
  const fs::path midi = fs::path(JoinPath(f_.ProgramFolder, "midi")).lexically_normal();
  const fs::path path = fs::path(ResolveCaseInsensitive(name)).lexically_normal();
  bool trusted = path.is_absolute() && IsInside(path, midi);
  for (int k = 1; k <= 4 && !trusted; ++k)
    trusted = path == fs::path(JoinPath(f_.ProgramFolder, "Song" + std::to_string(k) + ".mid")).lexically_normal();
  if (trusted && fs::is_regular_file(path, ec)) return path.string();
  // Saved by another installation: the same song in this one's midi folder.
  const std::string last = name.substr(name.find_last_of('/') + 1);
  if (last.empty() || last == "." || last == "..") return {};
  const std::string here = JoinPath(midi.string(), last);
  if (fs::is_regular_file(here, ec)) return here;
  return {};
}

bool SavedGames::LoadGame(const std::string& path, OnFailure onFailure) {
  if (path.empty()) return false;
  // The whole file is read and checked before anything changes, so a
  // wrong or damaged file leaves the running game as it was.
  std::unique_ptr<SavedGame> save = image_ ? std::move(image_) : std::make_unique<SavedGame>();
  struct GiveBack {
    std::unique_ptr<SavedGame>& kept;
    std::unique_ptr<SavedGame>& save;
    ~GiveBack() { kept = std::move(save); }
  } giveBack{image_, save};
  SavedGameCheck check;
  std::vector<uint8_t> bytes;
  if (const std::error_code ec = ReadFileBytes(path, bytes, MaxSavedGameFileSize))
    check = {SavedGameStatus::Damaged, "The file cannot be read: " + ec.message() + "."};
  else
    check = ParseSavedGame(bytes, *save);
  bytes = {};
  if (check.Status == SavedGameStatus::OtherVersion) {
    Report("This file is incompatible with the current version of Nibbet 3.");
    if (onFailure == OnFailure::StartOver) f_.lifecycle.mnew_Click();
    return false;
  }
  if (check.Status == SavedGameStatus::Damaged) {
    Report("Nibbet 3 could not open the file " + path + ".\r" + check.Reason);
    if (onFailure == OnFailure::StartOver) f_.lifecycle.mnewgame_Click();
    return false;
  }
  try {
    Resume(*save);
  } catch (const ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    Report("Their was an unexpected error while loading " + path + " " + ". Nibbet 3 cannot continue.");
    f_.lifecycle.mnewgame_Click();
    return false;
  }
  return true;
}

void SavedGames::Resume(const SavedGame& save) {
  GameState& g = f_.g;
  StatusPanel& panel = f_.panel;
  f_.effects.SlideClearUp();
  panel.ShowTextWait("Loading Saved Game...");
  for (PlacedBomb& bomb : g.BombList) bomb.Active = 0;

  ApplySavedGame(save, g);
  f_.lifecycle.CountGame();  // a rule running under the load must not act on the old game
  f_.keys.HeldKey = 0;       // nor a walk of it go on (see ResetGame)

  // The music: the song the save names, restarted only when it changes.
  const std::string music = MusicFromSave(save.MusicFile);
  if (music != f_.platform.Music().FileName()) f_.sound.SwitchFile(music);

  f_.sprites.LoadNewGraphics();
  panel.skey.SetCaption(std::to_string(g.Inventory[1]));
  panel.sbomb.SetCaption(std::to_string(g.Inventory[0]));
  panel.sRoom.SetCaption(std::to_string(g.CurRoom));
  g.HeroVisible = VbTrue;
  panel.DrawMeters();

  f_.nav.EnterRoom();
  panel.ShowText("Saved Game Loaded.");
  f_.effects.SlideDrawUp();
}

void SavedGames::mSave_Click() {
  const std::string path = f_.g.LastSaveFile;
  if (path.empty()) {
    mSaveAs_Click();
    return;
  }
  BusyPointer busy(f_.platform);
  if (!SaveGame(path)) Report("Nibbet 3 could not save the file " + path + ".");
}

void SavedGames::mSaveAs_Click() {
  FileDialogRequest request = DialogRequest("Save A Nibbet 3 Game As");
  request.FileName = f_.g.LastSaveFile;
  request.ConfirmOverwrite = true;
  request.DefaultSuffix = "nb3";
  const std::string chosen = f_.platform.SaveFileDialog(request);
  if (chosen.empty()) return;
  BusyPointer busy(f_.platform);
  if (SaveGame(chosen))
    f_.g.LastSaveFile = chosen;
  else
    Report("Nibbet 3 could not save the file " + chosen + ".");
}

void SavedGames::mopen_Click() {
  const std::string chosen = f_.platform.OpenFileDialog(DialogRequest("Open A Nibbet 3 Saved Game"));
  if (chosen.empty()) return;
  BusyPointer busy(f_.platform);
  if (LoadGame(chosen)) f_.g.LastSaveFile = chosen;
}

void SavedGames::mOpenLast_Click() {
  const std::string path = f_.g.LastSaveFile;
  if (path.empty()) {
    mopen_Click();
    return;
  }
  BusyPointer busy(f_.platform);
  LoadGame(path);
}

}  // namespace nibbet
