#include "game/frmMain.h"

namespace nibbet {

frmMain::frmMain(GameState& state, Platform& platform_)
    : g(state),
      platform(platform_),
      ProgramFolder(platform_.ProgramFolder()),
      towers(state, platform_),
      sprites(*this),
      renderer(*this),
      effects(*this),
      panel(*this),
      abilities(*this),
      keys(*this),
      cells(*this),
      damage(*this),
      floors(state, renderer, panel, sound, clock, damage, lifecycle),
      cheats(state, platform_, panel, renderer, cells, nav, end),
      explosion(*this),
      boss(state, renderer, panel, sound, explosion, clock, end, lifecycle),
      nav(*this),
      sound(*this),
      saves(*this),
      lifecycle(*this),
      clock(*this),
      laser(state, renderer, panel, sound, explosion, keys, lifecycle, cheats),
      end(state, renderer, effects, panel, floors, clock, lifecycle),
      testPlay(*this) {
  Window.Caption = AppTitle;
  Window.ClientWidth = FieldSize;
  Window.ClientHeight = StatusPanel::WindowHeight;
  lifecycle.BuildMenu();
  towers.LoadNewGraphics = [this] { sprites.LoadNewGraphics(); };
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

}  // namespace nibbet
