#include "game/frmMain.h"

namespace nibbet {

frmMain::frmMain(GameState& state, Platform& platform_)
    : g(state),
      platform(platform_),
      ProgramFolder(platform_.ProgramFolder()),
      towers(state, platform_),
      sprites(state, platform_, ProgramFolder),
      renderer(state, sprites, panel),
      effects(state, vars, platform_, Menu, renderer, panel, sprites),
      panel(state, vars, platform_, Window, Menu, sprites, *this),
      abilities(state, vars, Menu, *this, panel, renderer, sprites, laser),
      keys(state, vars, platform_, Menu, *this, panel, renderer, cells, abilities, damage),
      cells(state, vars, Menu, *this, panel, renderer, sprites, damage, abilities),
      damage(state, vars, platform_, *this, panel, renderer),
      floors(state, vars, *this, renderer, panel, clock, damage),
      cheats(state, vars, platform_, *this, panel, renderer, cells, end),
      explosion(state, vars, *this, renderer, panel, cells, damage, boss),
      boss(state, vars, *this, renderer, panel, explosion, clock, end),
      nav(state, vars, platform_, ProgramFolder, towers, panel, renderer, sprites, effects, cells, damage, floors,
          explosion, clock, sound, testPlay, lifecycle),
      sound(state, platform_, ProgramFolder, Menu, panel),
      saves(state, vars, platform_, ProgramFolder, *this, panel, effects, sprites, sound),
      lifecycle(*this),
      clock(state, vars, platform_, Window, *this, panel, renderer, keys, cells, damage, floors, explosion, boss),
      laser(state, vars, *this, renderer, panel, explosion, keys),
      end(state, vars, *this, renderer, effects, panel, floors, clock),
      testPlay(state, vars, platform_, Window, Menu, *this, sprites, sound) {
  Window.Caption = AppTitle;
  Window.ClientWidth = FieldSize;
  Window.ClientHeight = StatusPanel::WindowHeight;
  lifecycle.BuildMenu();
  towers.LoadNewGraphics = [this] { sprites.LoadNewGraphics(); };
  testPlay.OnReturned = [this] {
    if (Editor) Editor->TestPlayEnded();
  };
}

frmMain::~frmMain() = default;

bool frmMain::RunMenu(const std::string& name) { return Menu.Run(name); }

namespace {
std::string KeyLine(int16_t keyCode, bool down, int16_t shift) {
  return "key " + std::to_string(keyCode) + (down ? " down" : " up") + (shift ? " shift" : "");
}
}  // namespace

void frmMain::Form_KeyDown(int16_t keyCode, int16_t shift) {
  Recorder::Input input(recorder, KeyLine(keyCode, true, shift));
  // Esc leaves full screen; in test play it goes back to the editor first.
  if (keyCode == Vk::Escape && Window.FullScreen && !testPlay.Active()) return lifecycle.SetFullScreen(false);
  keys.Form_KeyDown(keyCode, shift);
}

void frmMain::Form_KeyUp(int16_t keyCode, int16_t shift) {
  Recorder::Input input(recorder, KeyLine(keyCode, false, shift));
  keys.Form_KeyUp(keyCode, shift);
}

void frmMain::Form_MouseDown(int16_t button, int16_t shift, double x, double y) {
  Recorder::Input input(recorder, "click " + std::to_string(button) + " " + std::to_string(static_cast<int>(x)) + " " +
                                      std::to_string(static_cast<int>(y)));
  keys.Form_MouseDown(button, shift, x, y);
}

void frmMain::Image1_MouseDown() { keys.Image1_MouseDown(); }

void frmMain::OpenEditor() {
  ReapEditor();
  if (Editor) return;
  Window.SetVisible(false);
  // The clock does nothing while the game window is hidden: it need not wake.
  clock.SetEnabled(false);
  Editor = std::make_unique<DMain>(g, platform, [this] { EditorClosed(); }, &EditorClipboard);
  Editor->StartTestPlay = [this](const TestPlayStart& start) { testPlay.Start(start); };
  Editor->Window.Zoom = Window.Zoom;
  if (OnEditor) OnEditor(Editor.get());
  Editor->Form_Load();
  Editor->Window.SetVisible(true);
}

void frmMain::EditorClosed() {
  // The closing command is still running: the editor goes once it returns.
  if (!editorReaper_) editorReaper_ = platform.CreateTimer([this] { ReapEditor(); });
  editorReaper_->SetEnabled(true);
  Window.SetVisible(true);
  clock.SetEnabled(true);
  lifecycle.mnew_Click();
}

void frmMain::ReapEditor() {
  if (!Editor || Editor->Open() || Editor->Busy()) return;
  if (editorReaper_) editorReaper_->SetEnabled(false);
  if (OnEditor) OnEditor(nullptr);
  Editor.reset();
}

void frmMain::Playsound(int n) { sound.Playsound(n); }
int frmMain::EnterRoom() { return nav.EnterRoom(); }
void frmMain::CheckRoomExit() { nav.CheckRoomExit(); }
void frmMain::GoUp() { nav.GoUp(); }
void frmMain::GoDown() { nav.GoDown(); }
void frmMain::mnew_Click() { lifecycle.mnew_Click(); }
void frmMain::mnewgame_Click() { lifecycle.mnewgame_Click(); }
void frmMain::LoadGameAfterDeath(const std::string& path) { saves.LoadGame(path, SavedGames::OnFailure::StartOver); }
bool frmMain::TestPlayActive() const { return testPlay.Active(); }
void frmMain::EndTestPlay() { testPlay.End(); }
bool frmMain::ClockEnabled() const { return clock.Enabled(); }
void frmMain::SetClockEnabled(bool on) { clock.SetEnabled(on); }

}  // namespace nibbet
