#include "editor/DMain.h"
#include "gfx/SpriteBank.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"
#include "state/FileAccess.h"

namespace nibbet {

std::shared_ptr<CPictureDC> DMain::TilePicture(int code, const std::string& fileName) {
  std::shared_ptr<CPictureDC> custom;
  // Any failure, a name that leaves the PICS folder included, gives the built-in picture.
  if (!fileName.empty()) ResumeNext([&] { custom = CustomTile(platform, ProgramFolder, fileName); });
  return custom ? custom : builtin_[code];
}

void DMain::LoadNewGraphics() {
  for (int code = 0; code < Tile::PictureCount; ++code) g.BlockPics[code] = TilePicture(code, g.NewGraphics[code]);
  Drawtoolbar();
  Draw_Screen();
  const int code = SelectedCode();
  ResumeNext([&] { txtFile.SetText(g.NewGraphics[code]); });
  picBlock_Click(code);
}

void DMain::curcolor_Change() {
  const int code = SelectedCode();
  if (code == SelectingMarker || code < 0 || code >= Tile::PictureCount) return;
  pictureTyping_ = -1;  // a name typed for this tile is a step of its own
  ShowPicture(picOld, builtin_[code].get());
  // Its text is the tile's name already when the change handler looks.
  txtFile.SetText(g.NewGraphics[code]);
  ShowPicture(picNew, g.BlockPics[code].get());
  ShowPictureNote();
}

void DMain::txtFile_Change() {
  const int code = SelectedCode();
  if (code < 0 || code >= Tile::PictureCount) return;
  const std::string& text = txtFile.Text;
  if (text == g.NewGraphics[code]) return;
  const std::string before = g.NewGraphics[code];
  g.NewGraphics[code] = text;
  ShowNewPicture(code);
  PictureNamed(code, before);
}

void DMain::ShowNewPicture(int code) {
  g.BlockPics[code] = TilePicture(code, g.NewGraphics[code]);
  DrawToolButton(code);
  RedrawCellsOf(code);
  if (code != SelectedCode()) return;
  ShowPicture(picNew, g.BlockPics[code].get());
  ShowPictureNote();
}

void DMain::ShowPictureNote() {
  const int code = SelectedCode();
  const std::string name = code >= 0 && code < Tile::PictureCount ? g.NewGraphics[code] : std::string();
  // Said while the name is typed, not only when Check Tower runs; play
  // shows the built-in picture for it, and so does the palette.
  const bool missing = !name.empty() && !IsRegularFile(CustomPicturePath(ProgramFolder, platform.UserDataFolder(), name));
  lblPictureNote.SetCaption(missing ? "not found in PICS" : "");
}

void DMain::ShowPicture(PictureBox& box, const CPictureDC* picture) {
  BitBlt(box.Picture, 0, 0, CellSize, CellSize, picture, 0, 0, RasterOp::SrcCopy);
  box.Touch(0, 0, CellSize, CellSize);
}

void DMain::RedrawCellsOf(int code) {
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x)
      if (g.RoomMap(x, y, g.CurRoom) == code) DrawMapCell(x, y);
}

}  // namespace nibbet
