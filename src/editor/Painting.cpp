#include "editor/DMain.h"
#include "editor/Numbers.h"

namespace nibbet {

void DMain::Picture1_MouseDown(int16_t buttons, int16_t, double x, double y) {
  Entry entry(*this);
  Paint(buttons, x, y);
}

void DMain::Picture1_MouseMove(int16_t buttons, int16_t, double x, double y) {
  Entry entry(*this);
  if (buttons == 0) return;
  Paint(buttons, x, y);
}

void DMain::Paint(int16_t buttons, double px, double py) {
  const double x = RoundHalfEven(px), y = RoundHalfEven(py);
  // A pointer left of or above the map (a drag that left it) is outside the
  // room too; so is the border strip beyond the tenth cell.
  if (x >= 0 && y >= 0 && x < FieldSize && y < FieldSize) {
    const int cx = static_cast<int>(x) / CellSize + 1, cy = static_cast<int>(y) / CellSize + 1;
    // The right button alone paints Floor; with another button held it paints
    // the selected tile like the others.
    const int tile = buttons == 2 ? Tile::Floor : SelectedCode();
    g.RoomMap(cx, cy, g.CurRoom) = static_cast<uint8_t>(tile);
    DrawMapCell(cx, cy);
  }
  Modified = VbTrue;
}

void DMain::AddFake(CPictureDC& surface, bool dark, int x, int y) {
  BitBlt(surface, x, y, CellSize, CellSize, picFake_.get(), 0, 0, dark ? RasterOp::SrcAnd : RasterOp::SrcPaint);
}

void DMain::AddSwitch(CPictureDC& surface, int x, int y) {
  // The badge sits in the cell's top-right corner.
  BitBlt(surface, x + 24, y, picSwitch_->Width, picSwitch_->Height, picSwitch_.get(), 0, 0, RasterOp::SrcCopy);
}

}  // namespace nibbet
