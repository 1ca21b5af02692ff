#include "game/Lifecycle.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "game/frmMain.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {
const std::string SettingsApp = "Nibbet3";
const std::string SettingsSection = "Options";
constexpr int MaxZoom = 4;
const std::string ZoomKey = "Zoom";
const std::string FullScreenKey = "FullScreen";
// The window's frame and menu bar around the client area, in pixels.
constexpr int FrameWidth = 10, FrameHeight = 60;
const std::string ClosingCredit = "Made with care by the Nibbet 3 team. Thanks for playing!";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

void Lifecycle::BuildMenu() {
  MenuItem& bar = f_.Menu;
  bar.Name = "menubar";
  auto click = [](MenuItem& item, std::function<void()> command) -> MenuItem& {
    item.Click = std::move(command);
    return item;
  };

  MenuItem& file = bar.Add("mfile", "&File");
  click(file.Add("mnewgame", "&New Game"), [this] { mnewgame_Click(); });
  click(file.Add("mnew", "&Restart Tower", "F2"), [this] { mnew_Click(); });
  SavedGames& saves = f_.saves;
  click(file.Add("mOpenLast", "Open &Last Saved Game", "F3"), [&saves] { saves.mOpenLast_Click(); });
  click(file.Add("mopen", "&Open Saved Game...", "Shift+F3"), [&saves] { saves.mopen_Click(); });
  click(file.Add("mSave", "&Save Game", "F4"), [&saves] { saves.mSave_Click(); });
  click(file.Add("mSaveAs", "Save Game &As...", "Shift+F4"), [&saves] { saves.mSaveAs_Click(); });
  file.Add("sep1", "-").Separator = true;
  click(file.Add("mquit", "&Quit", "Ctrl+X; Ctrl+Q"), [this] { mquit_Click(); });

  MenuItem& options = bar.Add("moptions", "&Options");
  click(options.Add("mSlide", "3d Room &Effects", "F5"), [this] { mSlide_Click(); }).Checked = true;
  click(options.Add("mnuShowText", "Enter/Exit Room Text", "F6"), [this] { mnuShowText_Click(); }).Checked = true;
  click(options.Add("msound", "&Sound Effects", "F7"), [this] { msound_Click(); }).Checked = true;
  click(options.Add("mmusic", "&Music", "F8"), [this] { f_.sound.mmusic_Click(); }).Checked = true;
  MenuItem& tunes = options.Add("mtunes", "&Tunes");
  tunes.Visible = false;
  for (int k = 0; k < 4; ++k)
    click(tunes.Add("msong" + std::to_string(k), "&" + std::to_string(k + 1)), [this, k] { f_.sound.msong_Click(k); });
  tunes.Items[0]->Checked = true;
  MenuItem& zoom = options.Add("mzoom", "&Zoom");
  for (int z = 1; z <= MaxZoom; ++z)
    click(zoom.Add("mzoom" + std::to_string(z), "&" + std::to_string(z) + "\u00d7"), [this, z] { mzoom_Click(z); });
  click(options.Add("mnuFullScreen", "&Full Screen", "F11; Alt+Return"), [this] { SetFullScreen(!f_.Window.FullScreen); });
  // Dialogs of the desktop front end, which gives them their commands.
  options.Add("mnuControls", "&Controls\u2026");
  options.Add("mnuVolume", "&Volume\u2026");

  MenuItem& towers = bar.Add("mlevels", "&Towers");
  click(towers.Add("mloadtow", "Open Custom &Tower..."), [this] { mloadtow_Click(); });
  click(towers.Add("mLevEdit", "&Start Tower Editor..."), [this] { mLevEdit_Click(); });

  MenuItem& secret = bar.Add("RCLICK", "&Secret");
  secret.Visible = false;
  click(secret.Add("mpws", "Enter Cheat..."), [this] { f_.cheats.mpws_Click(); });

  MenuItem& attack = bar.Add("mnuMagic", "&Attack");
  Abilities& a = f_.abilities;
  click(attack.Add("mnuLasers", "&Laser 1"), [&a] { a.mnuLasers_Click(); }).Checked = true;
  click(attack.Add("mnuBombs", "&Bomb 2"), [&a] { a.mnuBombs_Click(); });
  click(attack.Add("mnuEsp", "&ESP 3"), [&a] { a.mnuEsp_Click(); });
  click(attack.Add("mnuFreeze", "Time &Freeze 4"), [&a] { a.mnuFreeze_Click(); });
  click(attack.Add("mnuLight", "L&ight 5"), [&a] { a.mnuLight_Click(); });

  MenuItem& help = bar.Add("mhelp", "&Help");
  click(help.Add("mhow", "&Help File...", "F1"), [this] { mhow_Click(); });
}

namespace {

// The stored zoom, 0 when none is stored.
int StoredZoom(Platform& platform) {
  const std::string zoom = platform.GetSetting(SettingsApp, SettingsSection, ZoomKey, std::string());
  if (zoom.size() == 1 && zoom[0] >= '1' && zoom[0] < '1' + MaxZoom) return zoom[0] - '0';
  return 0;
}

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

int FullScreenZoom(int screenWidth, int screenHeight) {
  return std::max(1, std::min(screenWidth / FieldSize, screenHeight / StatusPanel::WindowHeight));
}

void Lifecycle::ReadOptions() {
  zoomSetting_ = StoredZoom(f_.platform);
  SetZoom(GameZoom(f_.platform));
  if (zoomSetting_ == 0) zoomSetting_ = f_.Window.Zoom;
  if (Lower(f_.platform.GetSetting(SettingsApp, SettingsSection, FullScreenKey, std::string())) == "true")
    SetFullScreen(true);
  WindowState& w = f_.Window;
  try {
    w.Left = std::stoi(f_.platform.GetSetting(SettingsApp, SettingsSection, "WindowLeft", "-1"));
    w.Top = std::stoi(f_.platform.GetSetting(SettingsApp, SettingsSection, "WindowTop", "-1"));
  } catch (const std::exception&) {
    w.Left = w.Top = -1;  // no place worth keeping
  }
  w.Screen = f_.platform.GetSetting(SettingsApp, SettingsSection, "WindowScreen", std::string());
  for (const OptionKey& option : OptionKeys) {
    const std::string value =
        Lower(f_.platform.GetSetting(SettingsApp, SettingsSection, option.Key, std::string()));
    MenuItem* item = f_.Item(option.Item);
    if (!item) continue;
    if (value == "true") item->SetChecked(true);
    else if (value == "false") item->SetChecked(false);
  }
}

void Lifecycle::SaveOptions() {
  for (const OptionKey& option : OptionKeys)
    ResumeNext([&] {
      f_.platform.SaveSetting(SettingsApp, SettingsSection, option.Key, f_.Checked(option.Item) ? "True" : "False");
    });
  const WindowState& w = f_.Window;
  ResumeNext([&] {
    f_.platform.SaveSetting(SettingsApp, SettingsSection, ZoomKey,
                            std::to_string(zoomSetting_ ? zoomSetting_ : w.Zoom));
  });
  ResumeNext([&] { f_.platform.SaveSetting(SettingsApp, SettingsSection, FullScreenKey, w.FullScreen ? "True" : "False"); });
  if (w.Left >= 0)
    ResumeNext([&] {
      f_.platform.SaveSetting(SettingsApp, SettingsSection, "WindowLeft", std::to_string(w.Left));
      f_.platform.SaveSetting(SettingsApp, SettingsSection, "WindowTop", std::to_string(w.Top));
      f_.platform.SaveSetting(SettingsApp, SettingsSection, "WindowScreen", w.Screen);
    });
}

void Lifecycle::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, MaxZoom);
  windowZoom_ = zoom;
  UpdateZoomItems();
  if (f_.Window.FullScreen) return;  // comes with leaving full screen
  if (f_.Window.Zoom != zoom) {
    f_.Window.Zoom = zoom;
    f_.Window.Changed();
  }
}

void Lifecycle::mzoom_Click(int zoom) {
  zoomSetting_ = std::clamp(zoom, 1, MaxZoom);
  SetZoom(zoom);
}

void Lifecycle::UpdateZoomItems() {
  const bool full = f_.Window.FullScreen;
  for (int z = 1; z <= MaxZoom; ++z)
    if (MenuItem* item = f_.Item("mzoom" + std::to_string(z))) {
      item->SetChecked(z == windowZoom_);
      // A zoom whose window would leave the screen is not offered.
      item->SetEnabled(!full && (z == 1 || ZoomFits(f_.platform, z)));
    }
  if (MenuItem* item = f_.Item("mnuFullScreen")) item->SetChecked(full);
}

void Lifecycle::SetFullScreen(bool on) {
  WindowState& w = f_.Window;
  if (w.FullScreen == on) return;
  w.FullScreen = on;
  if (on) {
    int width = 0, height = 0;
    f_.platform.AvailableScreenSize(width, height);
    w.Zoom = FullScreenZoom(width, height);
  } else {
    w.Zoom = windowZoom_;
  }
  UpdateZoomItems();
  w.Changed();
}

std::string Lifecycle::TowerPathFromCommandLine(const std::string& commandLine) {
  if (commandLine.size() >= 2 && commandLine.front() == '"' && commandLine.back() == '"')
    return commandLine.substr(1, commandLine.size() - 2);
  return commandLine;
}

void Lifecycle::Form_Load(const std::string& commandLine) {
  GameState& g = f_.g;
  ResumeNext([&] { f_.sprites.LoadSprites(); });
  g.Rnd.Seed(f_.platform.ClockSeed());
  ReadOptions();
  g.HeroW = 32;
  g.HeroH = 32;
  g.SlugStep = 7;
  g.BowlStep = 15;
  g.HeroVisible = VbTrue;
  f_.effects.AdjustScreenSettings();
  g.TowerFile = commandLine.empty() ? StartTowerPath(f_.ProgramFolder) : TowerPathFromCommandLine(commandLine);
  mnew_Click();
}

void Lifecycle::ResetHeroForTower() {
  GameState& g = f_.g;
  g.SwitchState = 0;
  g.Mecha.Alive = 0;
  g.Steps = 0;
  g.Inventory[0] = 0;
  g.Inventory[1] = 0;
  g.HeroFrame = 0;
  g.MaxLife = 10;
  g.MaxPower = 10;
  g.Life = 10;
  g.Power = 10;
}

void Lifecycle::ResetAbilitiesAndBombs() {
  StatusPanel& panel = f_.panel;
  ResumeNext([&] {
    panel.labMagic.SetForeColor(Abilities::RestColour);
    f_.abilities.mnuLasers_Click();
  });
  f_.vars.InfiniteLife = 0;
  f_.vars.InfinitePower = 0;
  f_.vars.FreezeActive = 0;
  f_.vars.FreezeCountdown = 10;
  panel.labMagic.Changed();
  f_.g.CheatsUsed = 0;
  for (PlacedBomb& bomb : f_.g.BombList) bomb.Active = 0;
}

void Lifecycle::ResetGame(const std::string& loadingText) {
  ++f_.vars.GameCount;
  // A walk of the game before stops: its key may have come up while a box
  // (the death question) had the keyboard, and the game never heard it.
  f_.vars.HeldKey = 0;
  GameState& g = f_.g;
  StatusPanel& panel = f_.panel;
  ResumeNext([&] {
    panel.ShowTextWait(loadingText);
    f_.platform.SetPointer(PointerShape::Busy);
  });
  ResetHeroForTower();
  g.KeyBusy = 0;
  g.HeroVisible = VbTrue;
  g.EnemiesKilled = 0;
  g.HeroPose = 0;
  g.SavedPose = 0;
  g.HeroX = 145;
  g.HeroY = 145;
  ResetAbilitiesAndBombs();
  panel.sbomb.SetCaption(std::to_string(g.Inventory[0]));
  panel.skey.SetCaption(std::to_string(g.Inventory[1]));
}

// The steps New Game and Restart Tower share after the tower file is known.
void Lifecycle::StartLoadedTower() {
  GameState& g = f_.g;
  ResumeNext([&] {
    if (f_.testPlay.Active()) f_.testPlay.LoadCopy();
    else f_.towers.ReadTowerFile(g.TowerFile);
  });
  g.CurRoom = static_cast<uint8_t>(g.StartRoom >= 1 && g.StartRoom <= RoomCount ? g.StartRoom : 1);
  f_.panel.sRoom.SetCaption(std::to_string(g.CurRoom));
  ResumeNext([&] { f_.nav.EnterRoom(); });
  f_.platform.SetPointer(PointerShape::Normal);
  ResumeNext([&] { f_.panel.ShowText(g.TowerTitle + " Loaded."); });
  ResumeNext([&] { f_.panel.DrawMeters(); });
}

void Lifecycle::mnewgame_Click() {
  ResetGame("Loading Tower...");
  f_.g.TowerFile = StartTowerPath(f_.ProgramFolder);
  StartLoadedTower();
  ResumeNext([&] { f_.renderer.RefreshRoom(); });
  ResumeNext([&] { f_.panel.ShowEnterText(); });
}

void Lifecycle::mnew_Click() {
  ResetGame("Reloading Tower...");
  if (f_.g.TowerFile.empty()) f_.g.TowerFile = StartTowerPath(f_.ProgramFolder);
  StartLoadedTower();
  if (!f_.vars.TowerLinkLoad) ResumeNext([&] { f_.renderer.RefreshRoom(); });
  f_.vars.TowerLinkLoad = 0;
  if (f_.Window.Visible) ResumeNext([&] { f_.panel.ShowEnterText(); });
}

void Lifecycle::mloadtow_Click() {
  FileDialogRequest request;
  request.Title = "Open Nibbet 3 Tower";
  request.Filter = "Nibbet 3 Towers (*.nbt) | *.nbt";
  request.InitialFolder = TowersFolder(f_.ProgramFolder);
  const std::string chosen = f_.platform.OpenFileDialog(request);
  if (chosen.empty()) return;
  f_.g.TowerFile = chosen;
  if (!ResumeNext([&] { mnew_Click(); }))
    f_.platform.MessageBox("Nibbet 3 could not load the tower " + chosen + ". This tower may not be a Nibbet 3 tower.",
                           MsgButtons::Ok, MsgIcon::Warning);
}

void Lifecycle::mLevEdit_Click() {
  if (f_.platform.MessageBox("This will end the current game. Are you sure?", MsgButtons::YesNo, MsgIcon::Question) ==
      MsgAnswer::Yes)
    f_.OpenEditor();
}

void Lifecycle::mhow_Click() {
  if (!f_.platform.OpenTextViewer(JoinPath(f_.ProgramFolder, "help.txt")))
    f_.platform.MessageBox("There was an error opening Help.txt with Notepad.exe.", MsgButtons::Ok, MsgIcon::Warning);
}

void Lifecycle::ToggleCheck(const char* name) {
  if (MenuItem* item = f_.Item(name)) item->SetChecked(!item->Checked);
}

void Lifecycle::mSlide_Click() { ToggleCheck("mSlide"); }
void Lifecycle::mnuShowText_Click() { ToggleCheck("mnuShowText"); }
void Lifecycle::msound_Click() { ToggleCheck("msound"); }

void Lifecycle::Form_Paint() { ResumeNext([&] { f_.renderer.RefreshRoom(); }); }

void Lifecycle::mquit_Click() { Form_Unload(); }

void Lifecycle::Form_Unload() {
  Recorder::Input input(f_.recorder, "close");
  // Closing the game window in test play goes back to the editor.
  if (f_.testPlay.Active()) return f_.testPlay.End();
  // Quitting while the tower editor is open leaves the editor first; keeping
  // it open there keeps the program running.
  if (f_.EditorOpen() && f_.Editor->Form_QueryUnload()) return;
  SaveOptions();
  if (f_.Checked("mmusic")) ResumeNext([&] { f_.sound.mmusic_Click(); });
  f_.panel.ShowTextWait(AppTitle + "\r" + ClosingCredit);
  if (f_.g.EffectsSpeed > 1) f_.panel.Wait(6);
  ResumeNext([&] { f_.sprites.UnloadSprites(); });
  f_.Window.SetVisible(false);
  f_.platform.EndProgram();
}

}  // namespace nibbet
