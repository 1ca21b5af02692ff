#include "gfx/PictureBox.h"

#include <algorithm>

namespace nibbet {

PictureBox::PictureBox(int width, int height)
    : Picture(width, height),
      BlocksAcross((width + Block - 1) / Block),
      BlocksDown((height + Block - 1) / Block),
      DirtyBlocks(static_cast<std::size_t>(BlocksAcross) * BlocksDown, 0) {}

void PictureBox::Mark(int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, Picture.Width), y1 = std::min(y + h, Picture.Height);
  if (x0 >= x1 || y0 >= y1) return;
  if (Dirty.W == 0 || Dirty.H == 0) {
    Dirty = {x0, y0, x1 - x0, y1 - y0};
  } else {
    const int dx0 = std::min(Dirty.X, x0), dy0 = std::min(Dirty.Y, y0);
    const int dx1 = std::max(Dirty.X + Dirty.W, x1), dy1 = std::max(Dirty.Y + Dirty.H, y1);
    Dirty = {dx0, dy0, dx1 - dx0, dy1 - dy0};
  }
  for (int by = y0 / Block; by <= (y1 - 1) / Block; ++by)
    std::fill_n(DirtyBlocks.begin() + by * BlocksAcross + x0 / Block, (x1 - 1) / Block - x0 / Block + 1, 1);
}

void PictureBox::Touch(int x, int y, int w, int h) {
  Mark(x, y, w, h);
  if (Dirty.W > 0) Changed();
}

void PictureBox::ClearDirty() {
  Dirty = {};
  std::fill(DirtyBlocks.begin(), DirtyBlocks.end(), 0);
}

}  // namespace nibbet
