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
      cheats(*this),
      nav(*this),
      sound(*this),
      lifecycle(*this) {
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

}  // namespace nibbet
