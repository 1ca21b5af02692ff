#pragma once
// Saved games: the File menu's four commands and the save and load behind
// them. A load checks the whole file before it changes anything, and a save
// replaces the old file only once the new one is safely written.

#include <memory>
#include <string>
#include <system_error>

namespace nibbet {

class Effects;
struct FileDialogRequest;
struct GameState;
class Platform;
class Progress;
struct SavedGame;
class SoundMusic;
class SpriteBank;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class SavedGames {
 public:
  static constexpr const char* Filter = "Nibbet 3 Saved Games (*.nb3) | *.nb3";

  // What a refused load leaves: the running game (a menu command), or, after
  // the hero died and nothing is left to keep, a new game (damaged file) or
  // the tower restarted (file of another version).
  enum class OnFailure { KeepGame, StartOver };

  // Saves go to the savegame folder (beside the program, or the player's
  // own); a load sets up the room and a failed one starts over through the
  // window.
  SavedGames(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
             WindowCommands& commands, StatusPanel& panel, Effects& effects, SpriteBank& sprites, SoundMusic& sound,
             Progress& progress);
  ~SavedGames();

  // Writes the running game to path and says "Game Saved.". False when path
  // is empty or the file could not be written; the commands report that.
  bool SaveGame(const std::string& path);
  // Reads path and, when the whole file is good, resumes play from it. A
  // refused file is reported and handled as onFailure says. True when the
  // game was loaded.
  bool LoadGame(const std::string& path, OnFailure onFailure = OnFailure::KeepGame);

  void mSave_Click();      // "&Save Game"
  void mSaveAs_Click();    // "Save Game &As..."
  void mopen_Click();      // "&Open Saved Game..."
  void mOpenLast_Click();  // "Open &Last Saved Game"

  // The savegame folder beside the program, made when it is missing.
  std::string SaveFolder();
  // The music file a save's stored name stands for here: the file itself
  // when it lies in the midi folder or is one of the songs beside the
  // program, else the file of the same name in the midi folder; "" for none.
  std::string MusicFromSave(const std::string& stored) const;

 private:
  FileDialogRequest DialogRequest(const std::string& title);
  void Report(const std::string& text);
  void MarkProgress();
  // Writes the running game; the error of the write, if any.
  std::error_code WriteSave(const std::string& path);
  // Saves, remembers path as the last save, or reports why it failed.
  void SaveAndReport(const std::string& path);
  // The steps that resume play from a checked save.
  void Resume(const SavedGame& save);

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  const std::string programFolder_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Effects& effects_;
  SpriteBank& sprites_;
  SoundMusic& sound_;
  Progress& progress_;
  // The image a load reads into, kept so that the next load reuses its
  // storage. A load that starts while another one waits takes a new one.
  std::unique_ptr<SavedGame> image_;
};

}  // namespace nibbet
