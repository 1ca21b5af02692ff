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
      floors(*this),
      cheats(*this),
      explosion(*this),
      boss(*this),
      nav(*this),
      sound(*this),
      saves(*this),
      lifecycle(*this),
      clock(*this),
      laser(state, renderer, panel, sound, explosion, keys, lifecycle, cheats) {
  Window.Caption = AppTitle;
  Window.ClientWidth = FieldSize;
  Window.ClientHeight = StatusPanel::WindowHeight;
  lifecycle.BuildMenu();
  towers.LoadNewGraphics = [this] { sprites.LoadNewGraphics(); };
}

frmMain::~frmMain() = default;

bool frmMain::RunMenu(const std::string& name) {
  MenuItem* item = Item(name);
  if (!item) return false;
  if (item->Click && item->Enabled) item->Click();
  return true;
}

void frmMain::Form_KeyDown(int16_t keyCode, int16_t shift) { keys.Form_KeyDown(keyCode, shift); }

void frmMain::Form_KeyUp(int16_t keyCode, int16_t shift) { keys.Form_KeyUp(keyCode, shift); }

void frmMain::Form_MouseDown(int16_t button, int16_t shift, double x, double y) {
  keys.Form_MouseDown(button, shift, x, y);
}

void frmMain::Image1_MouseDown() { keys.Image1_MouseDown(); }

}  // namespace nibbet
