/*
 * Takes the game window from start-up through new games to its end, and carries the options
 * between the settings store and the menu and window state. Form_Load reads the options and then
 * starts the first game through mnew_Click. Each new game runs ResetGame, then StartLoadedTower,
 * which reads the tower named by g_.TowerFile, so that path must be set before the second step.
 * Steps wrapped in ResumeNext may fail without stopping those after them. Form_Unload stores the
 * options and ends the program, unless test play or an open editor keeps it going.
 */
#include "game/Lifecycle.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "game/Progress.h"
#include "game/RoomNavigation.h"
#include "game/SoundMusic.h"
#include "game/TestPlay.h"
#include "gfx/Effects.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "platform/ResumeNext.h"
#include "play/Abilities.h"
#include "state/Declarations.h"
#include "state/FileAccess.h"
#include "state/ProgramPaths.h"
#include "state/TowerFile.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
const std::string SettingsApp = "Nibbet3";
const std::string SettingsSection = "Options";
const std::string ZoomKey = "Zoom";
const std::string FullScreenKey = "FullScreen";
// The window's frame and menu bar around the client area, in pixels.
constexpr int FrameWidth = 10, FrameHeight = 60;
const std::string ClosingCredit = "Made with care by the Nibbet 3 team. Thanks for playing!";

// Lets ReadOptions accept "True", as SaveOptions writes it, in any mix of case.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// Everything but programFolder_, which is copied, is held by reference and must outlive this
// object.
Lifecycle::Lifecycle(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
                     WindowState& window, MenuItem& menu, TowerFiles& towers, SpriteBank& sprites, Renderer& renderer,
                     Effects& effects, StatusPanel& panel, Abilities& abilities, RoomNavigation& nav, SoundMusic& sound,
                     TestPlay& testPlay, Progress& progress)
    : g_(g),
      vars_(vars),
      platform_(platform),
      programFolder_(programFolder),
      window_(window),
      menu_(menu),
      towers_(towers),
      sprites_(sprites),
      renderer_(renderer),
      effects_(effects),
      panel_(panel),
      abilities_(abilities),
      nav_(nav),
      sound_(sound),
      testPlay_(testPlay),
      progress_(progress) {}

namespace {

// The stored zoom, 0 when none is stored.
int StoredZoom(Platform& platform) {
  const std::string zoom = platform.GetSetting(SettingsApp, SettingsSection, ZoomKey, std::string());
  // Only a single digit from 1 to MaxZoom counts: "3" gives 3, while "0", "5" and "12" are treated
  // as nothing stored.
  if (zoom.size() == 1 && zoom[0] >= '1' && zoom[0] < '1' + MaxZoom) return zoom[0] - '0';
  return 0;
}

// The window may take nine tenths of the free screen each way, for instance 1728 of 1920 pixels.
// The result is 1 even where that zoom doesn't fit.
int ComfortableZoom(Platform& platform) {
  int width = 0, height = 0;
  platform.AvailableScreenSize(width, height);
  // Leave room for the menu bar and the window frame, and a margin around.
  constexpr int Chrome = 40;
  int best = 1;
  for (int z = 2; z <= MaxZoom; ++z)
    if (FieldSize * z <= width * 9 / 10 && StatusPanel::WindowHeight * z + Chrome <= height * 9 / 10) best = z;
  return best;
}

}  // namespace

// The frame is added after scaling, because its size doesn't grow with the zoom. Unlike
// ComfortableZoom this asks for no margin, so a zoom the player chose may fill the free area
// exactly.
bool ZoomFits(Platform& platform, int zoom) {
  int width = 0, height = 0;
  platform.AvailableScreenSize(width, height);
  return FieldSize * zoom + FrameWidth <= width && StatusPanel::WindowHeight * zoom + FrameHeight <= height;
}

int GameZoom(Platform& platform) {
  int zoom = StoredZoom(platform);
  if (zoom == 0) zoom = ComfortableZoom(platform);
  while (zoom > 1 && !ZoomFits(platform, zoom)) --zoom;
  return zoom;
}

// Both divisions round down, and the smaller result is the one that fits both ways. A screen
// smaller than the client area would give 0, hence the lower bound.
int FullScreenZoom(int screenWidth, int screenHeight) {
  return std::max(1, std::min(screenWidth / FieldSize, screenHeight / StatusPanel::WindowHeight));
}

// zoomSetting_ keeps the stored choice apart from the zoom in use. With 4 stored and a screen that
// takes only 2, the window opens at 2, but SaveOptions writes 4 back.
void Lifecycle::ReadOptions() {
  zoomSetting_ = StoredZoom(platform_);
  // Comes before full screen is switched on, since SetZoom sets windowZoom_, the zoom to return
  // to.
  SetZoom(GameZoom(platform_));
  if (zoomSetting_ == 0) zoomSetting_ = window_.Zoom;
  if (Lower(platform_.GetSetting(SettingsApp, SettingsSection, FullScreenKey, std::string())) == "true")
    SetFullScreen(true);
  WindowState& w = window_;
  // std::stoi throws on text that is no number or is too large. Both values are then reset, so a
  // good Left is never paired with a bad Top.
  try {
    w.Left = std::stoi(platform_.GetSetting(SettingsApp, SettingsSection, "WindowLeft", "-1"));
    w.Top = std::stoi(platform_.GetSetting(SettingsApp, SettingsSection, "WindowTop", "-1"));
  } catch (const std::exception&) {
    w.Left = w.Top = -1;  // no place worth keeping
  }
  w.Screen = platform_.GetSetting(SettingsApp, SettingsSection, "WindowScreen", std::string());
  // Any value other than true or false, such as a missing entry, leaves the check mark the menu
  // already has.
  for (const OptionKey& option : OptionKeys) {
    const std::string value =
        Lower(platform_.GetSetting(SettingsApp, SettingsSection, option.Key, std::string()));
    MenuItem* item = menu_.Find(option.Item);
    if (!item) continue;
    if (value == "true") item->SetChecked(true);
    else if (value == "false") item->SetChecked(false);
  }
}

// Each option has its own ResumeNext, so one failed write doesn't keep the others from being
// stored.
void Lifecycle::SaveOptions() {
  for (const OptionKey& option : OptionKeys)
    ResumeNext([&] {
      platform_.SaveSetting(SettingsApp, SettingsSection, option.Key, menu_.IsChecked(option.Item) ? "True" : "False");
    });
  const WindowState& w = window_;
  ResumeNext([&] {
    // The window's zoom stands in only while zoomSetting_ is still 0, before ReadOptions has run.
    // In full screen it would be the screen's zoom, not the player's.
    platform_.SaveSetting(SettingsApp, SettingsSection, ZoomKey,
                            std::to_string(zoomSetting_ ? zoomSetting_ : w.Zoom));
  });
  ResumeNext([&] { platform_.SaveSetting(SettingsApp, SettingsSection, FullScreenKey, w.FullScreen ? "True" : "False"); });
  // A negative Left means no known place; the entries stored earlier are then left as they are.
  if (w.Left >= 0)
    ResumeNext([&] {
      platform_.SaveSetting(SettingsApp, SettingsSection, "WindowLeft", std::to_string(w.Left));
      platform_.SaveSetting(SettingsApp, SettingsSection, "WindowTop", std::to_string(w.Top));
      platform_.SaveSetting(SettingsApp, SettingsSection, "WindowScreen", w.Screen);
    });
}

// In full screen the zoom is only remembered in windowZoom_ and ticked in the menu;
// SetFullScreen(false) applies it later. Changed is called only when the window's zoom really
// differs.
void Lifecycle::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, MaxZoom);
  windowZoom_ = zoom;
  UpdateZoomItems();
  if (window_.FullScreen) return;  // comes with leaving full screen
  if (window_.Zoom != zoom) {
    window_.Zoom = zoom;
    window_.Changed();
  }
}

// Besides ReadOptions, this alone sets zoomSetting_, so a zoom set directly through SetZoom isn't
// stored as the player's choice.
void Lifecycle::mzoom_Click(int zoom) {
  zoomSetting_ = std::clamp(zoom, 1, MaxZoom);
  SetZoom(zoom);
}

// The tick follows windowZoom_, not window_.Zoom, so full screen still shows the zoom it will
// return to. Zoom 1 stays on offer outside full screen even if it doesn't fit, so there is always
// a choice.
void Lifecycle::UpdateZoomItems() {
  const bool full = window_.FullScreen;
  for (int z = 1; z <= MaxZoom; ++z)
    if (MenuItem* item = menu_.Find("mzoom" + std::to_string(z))) {
      item->SetChecked(z == windowZoom_);
      // A zoom whose window would leave the screen is not offered.
      item->SetEnabled(!full && (z == 1 || ZoomFits(platform_, z)));
    }
  if (MenuItem* item = menu_.Find("mnuFullScreen")) item->SetChecked(full);
}

void Lifecycle::SetFullScreen(bool on) {
  WindowState& w = window_;
  if (w.FullScreen == on) return;
  // Set before UpdateZoomItems, which reads it to disable the zoom items and tick the full screen
  // item.
  w.FullScreen = on;
  if (on) {
    int width = 0, height = 0;
    platform_.AvailableScreenSize(width, height);
    w.Zoom = FullScreenZoom(width, height);
  } else {
    w.Zoom = windowZoom_;
  }
  UpdateZoomItems();
  w.Changed();
}

std::string Lifecycle::TowerPathFromCommandLine(const std::string& commandLine) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (commandLine.size() >= 2 && commandLine.front() == '"' && commandLine.back() == '"')
    return commandLine.substr(1, commandLine.size() - 2);
  return commandLine;
}

// The order matters: mnew_Click loads whatever g_.TowerFile names and calls into progress_, so the
// path must be set and the progress loaded before it. The progress note waits until after it, so
// that it follows the loading texts.
void Lifecycle::Form_Load(const std::string& commandLine) {
  ResumeNext([&] { sprites_.LoadSprites(); });
  g_.Rnd.Seed(platform_.ClockSeed());
  ReadOptions();
  g_.HeroW = 32;
  g_.HeroH = 32;
  g_.SlugStep = 7;
  g_.BowlStep = 15;
  g_.HeroVisible = VbTrue;
  effects_.AdjustScreenSettings();
  RemoveLeftOverSaves();
  // The start room greets the player once he can see it, as after New Game.
  window_.OnFirstShown = [this] { panel_.ShowEnterText(); };
  g_.TowerFile = commandLine.empty() ? StartTowerPath(programFolder_) : TowerPathFromCommandLine(commandLine);
  const std::string progressNote = progress_.Load();
  mnew_Click();
  // Said once; the game goes on with empty progress.
  if (!progressNote.empty()) panel_.ShowText(progressNote);
}

// Covers the towers and savegame folders under both roots. An empty root is skipped, since joining
// it would not name a folder of the game's.
void Lifecycle::RemoveLeftOverSaves() {
  // A save killed part of the way leaves its temporary file beside the file
  // it was to replace; nothing else would ever remove it.
  for (const std::string& root : {programFolder_, platform_.UserDataFolder()})
    if (!root.empty())
      for (const char* kind : {"towers", "savegame"}) RemoveStaleTemporaryFiles(JoinPath(root, kind));
}

// Changes the state only, not the panel: ResetGame writes the two inventory captions afterwards,
// and StartLoadedTower draws the meters.
void Lifecycle::ResetHeroForTower() {
  g_.SwitchState = 0;
  g_.Mecha.Alive = 0;
  g_.Steps = 0;
  g_.Inventory[0] = 0;
  g_.Inventory[1] = 0;
  g_.HeroFrame = 0;
  g_.MaxLife = 10;
  g_.MaxPower = 10;
  g_.Life = 10;
  g_.Power = 10;
}

void Lifecycle::ResetAbilitiesAndBombs() {
  // The label and laser calls are guarded together, so the cheat, freeze and bomb resets below
  // happen even if one of them fails.
  ResumeNext([&] {
    panel_.labMagic.SetForeColor(Abilities::RestColour);
    abilities_.mnuLasers_Click();
  });
  vars_.InfiniteLife = 0;
  vars_.InfinitePower = 0;
  vars_.FreezeActive = 0;
  vars_.FreezeCountdown = 10;
  panel_.labMagic.Changed();
  g_.CheatsUsed = 0;
  // Clearing Active is enough to remove a bomb; its other fields keep their old values.
  for (PlacedBomb& bomb : g_.BombList) bomb.Active = 0;
}

// Puts up the loading text and the busy pointer before the slow part. StartLoadedTower sets the
// pointer back to normal, so the two belong together.
void Lifecycle::ResetGame(const std::string& loadingText) {
  ++vars_.GameCount;
  // A walk of the game before stops: its key may have come up while a box
  // (the death question) had the keyboard, and the game never heard it.
  vars_.HeldKey = 0;
  ResumeNext([&] {
    panel_.ShowTextWait(loadingText);
    platform_.SetPointer(PointerShape::Busy);
  });
  ResetHeroForTower();
  g_.KeyBusy = 0;
  g_.HeroVisible = VbTrue;
  g_.EnemiesKilled = 0;
  g_.HeroPose = 0;
  g_.SavedPose = 0;
  g_.HeroX = 145;
  g_.HeroY = 145;
  ResetAbilitiesAndBombs();
  // Must follow ResetHeroForTower, or the captions would show the last game's counts.
  panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
  panel_.skey.SetCaption(std::to_string(g_.Inventory[1]));
}

// The steps New Game and Restart Tower share after the tower file is known.
void Lifecycle::StartLoadedTower() {
  // Test play reads its own copy instead of the file that g_.TowerFile names.
  ResumeNext([&] {
    if (testPlay_.Active()) testPlay_.LoadCopy();
    else towers_.ReadTowerFile(g_.TowerFile);
  });
  progress_.RunStarts();
  // A start room outside 1 to RoomCount becomes room 1; a tower with 0 there starts in room 1. The
  // range is tested before the cast, which could otherwise wrap a large number into a valid one.
  g_.CurRoom = static_cast<uint8_t>(g_.StartRoom >= 1 && g_.StartRoom <= RoomCount ? g_.StartRoom : 1);
  panel_.sRoom.SetCaption(std::to_string(g_.CurRoom));
  ResumeNext([&] { nav_.EnterRoom(); });
  platform_.SetPointer(PointerShape::Normal);
  ResumeNext([&] { panel_.ShowText(LoadedText()); });
  ResumeNext([&] { panel_.DrawMeters(); });
  // Comes last, once the room and step count are those of the fresh game, so that MayLeaveGame
  // asks nothing until the player has moved on.
  MarkProgress();
}

std::string Lifecycle::LoadedText() {
  // A record the tower before has just broken is told with the arrival.
  const std::string news = progress_.TakeNews();
  return g_.TowerTitle + " Loaded." + (news.empty() ? "" : " " + news);
}

// Goes back to the start tower whatever was being played, by replacing g_.TowerFile before
// StartLoadedTower reads it.
void Lifecycle::mnewgame_Click() {
  ResetGame("Loading Tower...");
  g_.TowerFile = StartTowerPath(programFolder_);
  StartLoadedTower();
  ResumeNext([&] { renderer_.RefreshRoom(); });
  ResumeNext([&] { panel_.ShowEnterText(); });
}

// Restarts the current tower, and also serves Form_Load and PlayTower, which set the path first.
// TowerLinkLoad suppresses the redraw for one load only: it is cleared here, so the next restart
// draws again.
void Lifecycle::mnew_Click() {
  ResetGame("Reloading Tower...");
  if (g_.TowerFile.empty()) g_.TowerFile = StartTowerPath(programFolder_);
  StartLoadedTower();
  if (!vars_.TowerLinkLoad) ResumeNext([&] { renderer_.RefreshRoom(); });
  vars_.TowerLinkLoad = 0;
  // While the window is still hidden at start-up, the OnFirstShown callback set in Form_Load shows
  // this text instead.
  if (window_.Visible) ResumeNext([&] { panel_.ShowEnterText(); });
}

void Lifecycle::mloadtow_Click() {
  FileDialogRequest request;
  request.Title = "Open Nibbet 3 Tower";
  request.Filter = "Nibbet 3 Towers (*.nbt) | *.nbt";
  // The player's towers first, as in the editor, the shipped ones beside them.
  TowerDialogFolders folders = TowerFoldersFor(programFolder_, platform_.UserDataFolder());
  request.InitialFolder = std::move(folders.Start);
  request.Sidebar = std::move(folders.Offered);
  const std::string chosen = platform_.OpenFileDialog(request);
  // An empty answer means that no file was chosen, and the running game goes on untouched.
  if (!chosen.empty()) PlayTower(chosen);
}

// The box appears only for a failure that mnew_Click lets through. The new path stays in
// g_.TowerFile even then, so Restart Tower tries the same file again.
void Lifecycle::PlayTower(const std::string& path) {
  g_.TowerFile = path;
  if (!ResumeNext([&] { mnew_Click(); }))
    platform_.MessageBox("Nibbet 3 could not load the tower " + path + ". This tower may not be a Nibbet 3 tower.",
                           MsgButtons::Ok, MsgIcon::Warning);
}

// Progress is judged by the step count and the room alone. Marked at 120 steps in room 7, the game
// asks at 121 steps or in room 8, but not before.
bool Lifecycle::MayLeaveGame(const char* question) {
  if (g_.Steps == vars_.MarkSteps && g_.CurRoom == vars_.MarkRoom) return true;
  return platform_.MessageBox(question, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void Lifecycle::MarkProgress() {
  vars_.MarkSteps = g_.Steps;
  vars_.MarkRoom = g_.CurRoom;
}

// Asks every time, even when MayLeaveGame would see no progress. Without an OpenEditor callback,
// Yes does nothing.
void Lifecycle::mLevEdit_Click() {
  const MsgAnswer answer =
      platform_.MessageBox("This will end the current game. Are you sure?", MsgButtons::YesNo, MsgIcon::Question);
  if (answer == MsgAnswer::Yes && OpenEditor) OpenEditor();
}

void Lifecycle::mhow_Click() {
  if (!platform_.OpenTextViewer(JoinPath(programFolder_, "help.txt")))
    platform_.MessageBox("There was an error opening Help.txt with Notepad.exe.", MsgButtons::Ok, MsgIcon::Warning);
}

// The check mark is itself the option, which SaveOptions stores at the end; a name the menu
// doesn't have is ignored. Music isn't switched here but through sound_.
void Lifecycle::ToggleCheck(const char* name) {
  if (MenuItem* item = menu_.Find(name)) item->SetChecked(!item->Checked);
}

void Lifecycle::mSlide_Click() { ToggleCheck("mSlide"); }
void Lifecycle::mnuShowText_Click() { ToggleCheck("mnuShowText"); }
void Lifecycle::msound_Click() { ToggleCheck("msound"); }

void Lifecycle::Form_Paint() { ResumeNext([&] { renderer_.RefreshRoom(); }); }

// Shares the path of closing the window, so in test play Quit also just returns to the editor.
void Lifecycle::mquit_Click() { Form_Unload(); }

void Lifecycle::Form_Unload() {
  // Closing the game window in test play goes back to the editor.
  if (testPlay_.Active()) return testPlay_.End();
  // Quitting while the tower editor is open leaves the editor first; keeping
  // it open there keeps the program running.
  if (EditorStaysOpen && EditorStaysOpen()) return;
  // Stored before the music is stopped: SaveOptions reads the mmusic check mark, and the click on
  // the next line may change it.
  SaveOptions();
  if (menu_.IsChecked("mmusic")) ResumeNext([&] { sound_.mmusic_Click(); });
  panel_.ShowTextWait(AppTitle + "\r" + ClosingCredit);
  // The farewell is held on screen only when EffectsSpeed is above 1; otherwise closing continues
  // at once.
  if (g_.EffectsSpeed > 1) panel_.Wait(6);
  ResumeNext([&] { sprites_.UnloadSprites(); });
  window_.SetVisible(false);
  platform_.EndProgram();
}

}  // namespace nibbet
