/*
 * Collects the changed parts of a picture until the mirror clears them, dropping whatever falls
 * outside it.
 */
#include "gfx/PictureBox.h"

namespace nibbet {

PictureBox::PictureBox(int width, int height) : Picture(width, height) {}

void PictureBox::Mark(int x, int y, int w, int h) {
  const PixelRect r = PixelRect{x, y, w, h}.Intersected({0, 0, Picture.Width, Picture.Height});
  if (r.Empty()) return;
  DirtyRects.Add(r);
  const PixelRect all = PixelRect{Dirty.X, Dirty.Y, Dirty.W, Dirty.H}.United(r);
  Dirty = {all.X, all.Y, all.W, all.H};
}

void PictureBox::Touch(int x, int y, int w, int h) {
  Mark(x, y, w, h);
  // Dirty may still hold earlier marks, so even a rectangle clipped away entirely can notify the
  // mirror.
  if (Dirty.W > 0) Changed();
}

void PictureBox::ClearDirty() {
  Dirty = {};
  DirtyRects.Clear();
}

}  // namespace nibbet
