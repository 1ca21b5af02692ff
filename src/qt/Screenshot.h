#pragma once
// Pictures of the game without a window: the client area as the game
// window's widgets draw it, and a contact sheet of the built-in pictures.
// Both need a QApplication (any platform, offscreen included).

#include <QImage>
#include <string>

namespace nibbet {

class AssetLibrary;
class frmMain;

// The client area (play field and status panel) at the window's zoom, drawn
// by an off-screen client area that shows the models once.
QImage ClientAreaImage(frmMain& game);
// The same as a PNG file; false when it could not be written.
bool SaveClientArea(frmMain& game, const std::string& path);
// The client area of the window shown: the tower editor's while it is
// open, else the game's. False when it could not be written.
bool SaveShownWindow(frmMain& game, const std::string& path);

// Every picture of the library, sprites followed by their masks, then
// "Dark", "picFake" and "Palette", at twice their size in rows on a dark
// grey background, each with its name under it.
QImage ContactSheet(const AssetLibrary& library);

}  // namespace nibbet
