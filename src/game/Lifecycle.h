#pragma once
// How the game window starts, starts over, keeps its options between runs,
// and ends; the commands of the menu bar that belong to no other area.

#include <cstdint>
#include <functional>
#include <string>

namespace nibbet {

class Abilities;
class Effects;
struct GameState;
struct MenuItem;
class Platform;
class Progress;
class Renderer;
class RoomNavigation;
class SoundMusic;
class SpriteBank;
class StatusPanel;
class TestPlay;
class TowerFiles;
struct WindowState;
struct WindowVars;

// The largest zoom of the window.
inline constexpr int MaxZoom = 4;

class Lifecycle {
 public:
  // A new game resets the hero, the abilities, the panel and the bombs, reads
  // the tower (or test play's copy) and sets up its first room; the options
  // live in the menu's check marks and the window's zoom.
  Lifecycle(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
            WindowState& window, MenuItem& menu, TowerFiles& towers, SpriteBank& sprites, Renderer& renderer,
            Effects& effects, StatusPanel& panel, Abilities& abilities, RoomNavigation& nav, SoundMusic& sound,
            TestPlay& testPlay, Progress& progress);

  // "<title> Loaded.", with the news of a record just broken.
  std::string LoadedText();

  // Set by the window, which owns the editor: opens it on the game's tower.
  std::function<void()> OpenEditor;
  // Set by the window: the editor is open and, asked to close first, stays
  // open (the program then goes on).
  std::function<bool()> EditorStaysOpen;

  // Start-up of the game window; commandLine is the program's arguments.
  void Form_Load(const std::string& commandLine);
  // A repaint of the window.
  void Form_Paint();
  // Closing the game window: stores the options, says goodbye, ends the program.
  void Form_Unload();

  void mnewgame_Click();   // "&New Game"
  void mnew_Click();       // "&Restart Tower"
  void mloadtow_Click();   // "Open Custom &Tower..."
  // Plays the tower file from its start, as Open Custom Tower does with the
  // file chosen.
  void PlayTower(const std::string& path);
  void mLevEdit_Click();   // "&Start Tower Editor..."
  void mhow_Click();       // "&Help File..."
  void mSlide_Click();     // "3d Room &Effects"
  void mnuShowText_Click();// "Enter/Exit Room Text"
  void msound_Click();     // "&Sound Effects"
  void mquit_Click();  // "&Quit"

  void ReadOptions();
  void SaveOptions();

  // The window's zoom, 1 to 4 (a value outside is brought inside).
  void SetZoom(int zoom);
  // Options > Zoom: the player's choice, kept even when a smaller screen
  // starts the game at a smaller zoom.
  void mzoom_Click(int zoom);
  // Options > Full Screen (F11, Alt+Enter; Esc leaves): the largest zoom
  // that fits the screen; leaving brings the window's own zoom back.
  void SetFullScreen(bool on);

  // The hero as every tower starts him: no switch pressed, no boss, no
  // steps, nothing carried, walking frame 0, 10 of 10 life and power.
  void ResetHeroForTower();
  // The ability label, the laser, the cheat modes, the freeze and the bombs
  // as a new game has them.
  void ResetAbilitiesAndBombs();

  // The questions before a command throws away what was done since the
  // last save.
  static constexpr const char* NewGameQuestion = "Start a new game? What you did since your last save will be lost.";
  static constexpr const char* RestartQuestion = "Restart this tower? What you did since your last save will be lost.";
  static constexpr const char* LeaveQuestion = "Leave this game? What you did since your last save will be lost.";
  // True when nothing was done since the last save, load or start of the
  // tower, or the player answers Yes to question.
  bool MayLeaveGame(const char* question);
  // What is done from now on counts as progress to ask about.
  void MarkProgress();

  // The tower path from the command line: the whole line, without a pair of
  // enclosing double quotes.
  static std::string TowerPathFromCommandLine(const std::string& commandLine);

 private:
  // Removes old temporary files of killed saves from the folders the game saves in.
  void RemoveLeftOverSaves();
  void ResetGame(const std::string& loadingText);
  void StartLoadedTower();
  void ToggleCheck(const char* item);

  void UpdateZoomItems();

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  const std::string programFolder_;
  WindowState& window_;
  MenuItem& menu_;
  TowerFiles& towers_;
  SpriteBank& sprites_;
  Renderer& renderer_;
  Effects& effects_;
  StatusPanel& panel_;
  Abilities& abilities_;
  RoomNavigation& nav_;
  SoundMusic& sound_;
  TestPlay& testPlay_;
  Progress& progress_;
  int zoomSetting_ = 0;  // the zoom the player chose (stored as "Zoom")
  int windowZoom_ = 1;   // the zoom to come back to from full screen
};

// The game window's zoom at start: the stored "Zoom" (or, for a first run,
// the largest at which the window fits comfortably on the screen), brought
// down to the largest whose window fits the screen. The splash shows at it too.
int GameZoom(Platform& platform);
// Does the window at this zoom, frame and menu bar included, fit the
// screen's free area?
bool ZoomFits(Platform& platform, int zoom);
// The largest whole zoom at which the client area fits a screen of this
// size (in device pixels); at least 1.
int FullScreenZoom(int screenWidth, int screenHeight);

// The four options: settings key and menu item.
struct OptionKey {
  const char* Key;
  const char* Item;
};
inline constexpr OptionKey OptionKeys[] = {
    {"3DEffects", "mSlide"}, {"ShowText", "mnuShowText"}, {"Sound", "msound"}, {"Music", "mmusic"}};

}  // namespace nibbet
