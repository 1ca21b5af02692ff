#include "game/SavedGames.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/Progress.h"
#include "game/SoundMusic.h"
#include "gfx/Effects.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "platform/Platform.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"
#include "state/SavedGameFile.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace fs = std::filesystem;

namespace nibbet {

namespace {

// Whether path lies inside folder (both already normalised).
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

}  // namespace

SavedGames::SavedGames(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
                       WindowCommands& commands, StatusPanel& panel, Effects& effects, SpriteBank& sprites,
                       SoundMusic& sound, Progress& progress)
    : g_(g),
      vars_(vars),
      platform_(platform),
      programFolder_(programFolder),
      commands_(commands),
      panel_(panel),
      effects_(effects),
      sprites_(sprites),
      sound_(sound),
      progress_(progress) {}

SavedGames::~SavedGames() = default;

std::string SavedGames::SaveFolder() {
  const std::string folder = PlayerFolder(programFolder_, platform_.UserDataFolder(), "savegame");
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

// What is done from here on is progress a command asks about before it
// throws the game away.
void SavedGames::MarkProgress() {
  vars_.MarkSteps = g_.Steps;
  vars_.MarkRoom = g_.CurRoom;
}

// A box is no place for the hourglass: the pointer is normal while it shows.
void SavedGames::Report(const std::string& text) {
  platform_.SetPointer(PointerShape::Normal);
  platform_.MessageBox(text, MsgButtons::Ok, MsgIcon::None);
}

bool SavedGames::SaveGame(const std::string& path) { return !WriteSave(path); }

void SavedGames::SaveAndReport(const std::string& path) {
  if (const std::error_code ec = WriteSave(path))
    Report("Nibbet 3 could not save the file " + path + ".\r" + WriteFailureReason(path, ec));
  else
    g_.LastSaveFile = path;
}

std::error_code SavedGames::WriteSave(const std::string& path) {
  if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::string music = platform_.Music().FileName();
  if (music.empty()) music = NoMusicName;
  if (g_.TowerFile.empty()) g_.TowerFile = StartTowerPath(programFolder_);
  g_.FileVersion = 3;
  std::error_code ec;
  try {
    ec = ReplaceWritableFile(path, SerializeSavedGame(g_, music));
  } catch (const std::exception&) {
    ec = std::make_error_code(std::errc::io_error);
  }
  if (ec) return ec;
  MarkProgress();
  ResumeNext([&] { panel_.ShowText("Game Saved."); });
  return {};
}

std::string SavedGames::MusicFromSave(const std::string& stored) const {
  // A path no folder of this game could hold is not looked up at all.
  if (stored.empty() || stored == NoMusicName || !IsUsablePath(stored)) return {};
  std::string name = stored;
  std::replace(name.begin(), name.end(), '\\', '/');  // a save from the old platform
  std::error_code ec;
  const fs::path midi = fs::path(JoinPath(programFolder_, "midi")).lexically_normal();
  const fs::path path = fs::path(ResolveCaseInsensitive(name)).lexically_normal();
  bool trusted = path.is_absolute() && IsInside(path, midi);
  for (int k = 1; k <= 4 && !trusted; ++k)
    trusted = path == fs::path(JoinPath(programFolder_, "Song" + std::to_string(k) + ".mid")).lexically_normal();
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
    if (onFailure == OnFailure::StartOver) commands_.mnew_Click();
    return false;
  }
  if (check.Status == SavedGameStatus::Damaged) {
    Report("Nibbet 3 could not open the file " + path + ".\r" + check.Reason);
    if (onFailure == OnFailure::StartOver) commands_.mnewgame_Click();
    return false;
  }
  try {
    Resume(*save);
  } catch (const ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    Report("Their was an unexpected error while loading " + path + " " + ". Nibbet 3 cannot continue.");
    commands_.mnewgame_Click();
    return false;
  }
  return true;
}

void SavedGames::Resume(const SavedGame& save) {
  effects_.SlideClearUp();
  panel_.ShowTextWait("Loading Saved Game...");
  for (PlacedBomb& bomb : g_.BombList) bomb.Active = 0;

  ApplySavedGame(save, g_);
  ++vars_.GameCount;  // a rule running under the load must not act on the old game
  vars_.HeldKey = 0;  // nor a walk of it go on (see ResetGame)

  // The music: the song the save names, restarted only when it changes.
  const std::string music = MusicFromSave(save.MusicFile);
  if (music != platform_.Music().FileName()) sound_.SwitchFile(music);

  sprites_.LoadNewGraphics();
  panel_.skey.SetCaption(std::to_string(g_.Inventory[1]));
  panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
  panel_.sRoom.SetCaption(std::to_string(g_.CurRoom));
  g_.HeroVisible = VbTrue;
  panel_.DrawMeters();

  progress_.GameLoaded();
  commands_.EnterRoom();
  MarkProgress();
  panel_.ShowText("Saved Game Loaded.");
  effects_.SlideDrawUp();
}

void SavedGames::mSave_Click() {
  const std::string path = g_.LastSaveFile;
  if (path.empty()) {
    mSaveAs_Click();
    return;
  }
  BusyPointer busy(platform_);
  SaveAndReport(path);
}

void SavedGames::mSaveAs_Click() {
  FileDialogRequest request = DialogRequest("Save A Nibbet 3 Game As");
  request.FileName = g_.LastSaveFile;
  request.ConfirmOverwrite = true;
  request.DefaultSuffix = "nb3";
  const std::string chosen = platform_.SaveFileDialog(request);
  if (chosen.empty()) return;
  BusyPointer busy(platform_);
  SaveAndReport(chosen);
}

void SavedGames::mopen_Click() {
  const std::string chosen = platform_.OpenFileDialog(DialogRequest("Open A Nibbet 3 Saved Game"));
  if (chosen.empty()) return;
  BusyPointer busy(platform_);
  if (LoadGame(chosen)) g_.LastSaveFile = chosen;
}

void SavedGames::mOpenLast_Click() {
  const std::string path = g_.LastSaveFile;
  if (path.empty()) {
    mopen_Click();
    return;
  }
  BusyPointer busy(platform_);
  LoadGame(path);
}

}  // namespace nibbet
