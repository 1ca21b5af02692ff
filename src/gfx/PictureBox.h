#pragma once
// A picture area of a window (the play field, the meters, the editor's map
// and palette): the core draws into its surface, the front end mirrors it.

#include <cstdint>

#include "gfx/CPictureDC.h"
#include "platform/ControlModels.h"

namespace nibbet {

// A picture area of a window: the core draws into Picture and calls
// Changed(). What changed since the mirror last looked is kept as a few
// rectangles (a mirror repaints just those, which for sprites scattered over
// the field is far less than the rectangle around them all) and as the one
// rectangle around them all (Dirty).
struct PictureBox : Control {
  PictureBox(int width, int height);
  CPictureDC Picture;
  struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
  } Dirty;
  RectList DirtyRects;

  // Notes a changed rectangle (clipped to the picture) without telling the mirror.
  void Mark(int x, int y, int w, int h);
  // Notes it and tells the mirror.
  void Touch(int x, int y, int w, int h);
  // The mirror has taken all that changed.
  void ClearDirty();
};

}  // namespace nibbet
