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

void frmMain::Form_KeyDown(int16_t, int16_t) {}

void frmMain::Form_KeyUp(int16_t, int16_t) {}

void frmMain::Form_MouseDown(int16_t, int16_t, double, double) {}

Image frmMain::ClientAreaImage() {
  Image shot;
  shot.Width = Window.ClientWidth;
  shot.Height = Window.ClientHeight;
  shot.Pixels.assign(static_cast<std::size_t>(shot.Width) * shot.Height, 0xFF000000u);
  const uint32_t white = 0xFFFFFFFFu;
  const uint32_t grey = 0xFF000000u | MakeRgb(192, 192, 192);
  for (int y = FieldSize; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x)
      shot.At(x, y) = (y == FieldSize || x == 0) ? white : grey;
  return shot;
}

}  // namespace nibbet
