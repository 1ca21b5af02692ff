#include "editor/DMain.h"
#include "editor/Numbers.h"

namespace nibbet {

void DMain::Picture1_MouseDown(int16_t buttons, int16_t, double x, double y) {
  Entry entry(*this);
  Paint(buttons, x, y);
}

void DMain::Picture1_MouseMove(int16_t buttons, int16_t, double x, double y) {
  Entry entry(*this);
  // No button held: the release of the stroke went elsewhere.
  if (buttons == 0) return EndStroke();
  Paint(buttons, x, y);
}

void DMain::Picture1_MouseUp(int16_t buttons, int16_t, double, double) {
  Entry entry(*this);
  if (buttons == 0) EndStroke();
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
    PaintCell(cx, cy, static_cast<uint8_t>(tile));
  }
}

void DMain::PaintCell(int x, int y, uint8_t code) {
  if (!stroke_) {
    stroke_.emplace();
    stroke_->Name = "Paint";
    stroke_->Room = g.CurRoom;
    modifiedBeforeStroke_ = Modified;
    if (strokeSlot_.empty()) strokeSlot_.assign(TileMap::Size, -1);
  }
  uint8_t& cell = g.RoomMap(x, y, g.CurRoom);
  const uint8_t before = cell;
  cell = code;
  DrawMapCell(x, y);
  if (before == code) return;
  // A cell painted twice in one stroke is one change: from what it was to
  // what it is last.
  const auto index = static_cast<uint16_t>(TileMap::Offset(x, y, g.CurRoom));
  int32_t& slot = strokeSlot_[index];
  if (slot < 0) {
    slot = static_cast<int32_t>(stroke_->Cells.size());
    stroke_->Cells.push_back({index, before, code, false});
  } else {
    stroke_->Cells[static_cast<std::size_t>(slot)].After = code;
  }
  Modified = VbTrue;
}

void DMain::EndStroke() {
  if (!stroke_) return;
  EditStep step = std::move(*stroke_);
  stroke_.reset();
  for (const CellChange& c : step.Cells) strokeSlot_[c.Index] = -1;
  std::erase_if(step.Cells, [](const CellChange& c) { return c.Before == c.After; });
  if (step.Empty()) {
    Modified = modifiedBeforeStroke_;
    return;
  }
  Commit(std::move(step));
}

void DMain::AddFake(CPictureDC& surface, bool dark, int x, int y) {
  BitBlt(surface, x, y, CellSize, CellSize, picFake_.get(), 0, 0, dark ? RasterOp::SrcAnd : RasterOp::SrcPaint);
}

void DMain::AddSwitch(CPictureDC& surface, int x, int y) {
  // The badge sits in the cell's top-right corner.
  BitBlt(surface, x + 24, y, picSwitch_->Width, picSwitch_->Height, picSwitch_.get(), 0, 0, RasterOp::SrcCopy);
}

}  // namespace nibbet
