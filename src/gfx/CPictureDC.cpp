/*
 * Draws on surfaces of 32-bit pixels in plain memory and keeps track of what changed. The drawing
 * calls clip their rectangle first, then report it through NoteDamage, and only then write, so a
 * listener is told before the pixels change. RectList gathers such rectangles into a short list.
 * ZoomCopy goes the other way: it enlarges part of a surface into a caller's buffer and reports
 * nothing.
 */
#include "gfx/CPictureDC.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace nibbet {

namespace {
// Counting starts at 1 because 0 means that no bitmap is attached. Contexts and bitmaps share the
// counter, so their handles differ from each other too.
uintptr_t NewHandle() {
  static std::atomic<uintptr_t> next{1};
  return next++;
}

// The top byte is 0xFF in both operands, and AND and OR both keep it so.
inline uint32_t Combine(uint32_t d, uint32_t s, RasterOp op) {
  switch (op) {
    case RasterOp::SrcCopy: return s;
    case RasterOp::SrcAnd: return d & s;
    case RasterOp::SrcPaint: return d | s;
    case RasterOp::Blackness: return PixelBlack;
  }
  return d;
}
}  // namespace

// Drops r if a stored rectangle contains it, otherwise lets it absorb neighbours where the
// rectangle around both is no larger than their areas added up. Two 10 x 10 squares side by side
// give 200 against 200 and merge; touching only at a corner they give 400 against 200 and stay
// apart.
void RectList::Add(PixelRect r) {
  if (r.Empty()) return;
  for (int i = 0; i < count_;) {
    const PixelRect& o = rects_[i];
    if (o.Contains(r)) return;
    const PixelRect both = r.United(o);
    // The comparisons include equality, so rectangles that share only an edge count as near.
    const bool near = r.X <= o.Right() && o.X <= r.Right() && r.Y <= o.Bottom() && o.Y <= r.Bottom();
    if (near && both.Area() <= r.Area() + o.Area()) {
      // One pass only: the merged one may overlap one looked at before,
      // which costs a few pixels drawn twice rather than a search.
      r = both;
      // The last rectangle fills the gap, and i stays put so that this one is examined next.
      rects_[i] = rects_[--count_];
      continue;
    }
    ++i;
  }
  // Folding everything into one rectangle keeps the array within Capacity and still covers all
  // that was added, at the price of unchanged pixels in between.
  if (count_ == Capacity) {
    r = r.United(Bounds());
    count_ = 0;
  }
  rects_[count_++] = r;
}

PixelRect RectList::Bounds() const {
  PixelRect all;
  for (const PixelRect& r : *this) all = all.United(r);
  return all;
}

CPictureDC::CPictureDC() : hDC_(NewHandle()) {}

// The blank bitmap counts as the one attachment, so a later SethBitmap on this surface is ignored.
CPictureDC::CPictureDC(int width, int height) : CPictureDC() {
  Image blank;
  blank.Width = width;
  blank.Height = height;
  blank.Pixels.assign(static_cast<std::size_t>(width) * height, PixelBlack);
  SethBitmap(std::move(blank));
}

CPictureDC::~CPictureDC() {
  if (attached_) hBitmap_ = previousBitmap_;
}

// The picture must bring Width * Height pixels, since Row and At find their place from Width
// alone. Because a second call does nothing, Bits stays valid for the life of the surface.
void CPictureDC::SethBitmap(Image picture) {
  if (attached_) return;
  previousBitmap_ = hBitmap_;
  hBitmap_ = NewHandle();
  pixels_ = std::move(picture.Pixels);
  // Image pixels may come without the top byte; setting it here keeps to the 0xFFRRGGBB form.
  for (uint32_t& p : pixels_) p |= 0xFF000000u;
  bmType = 0;
  Width = picture.Width;
  Height = picture.Height;
  // Rows follow each other without padding, four bytes to a pixel: 272 pixels make 1088 bytes.
  WidthBytes = Width * 4;
  Planes = 1;
  BitsPerPixel = 32;
  Bits = pixels_.empty() ? nullptr : pixels_.data();
  attached_ = true;
}

Image CPictureDC::ToImage() const {
  Image out;
  out.Width = Width;
  out.Height = Height;
  out.Pixels = pixels_;
  return out;
}

namespace {

// Rows of two different surfaces never overlap, so the pixels can be
// combined eight at a time (a loop of fixed length the compiler turns into
// vector instructions), the rest one by one.
template <class Combine>
void CombineRow(uint32_t* __restrict d, const uint32_t* __restrict s, int w, Combine combine) {
  // With w = 20 the chunks cover columns 0 to 15 and the last loop 16 to 19. The __restrict
  // promise holds because BitBlt comes here only when source and destination are different
  // surfaces.
  constexpr int Chunk = 8;
  int col = 0;
  for (; col + Chunk <= w; col += Chunk)
    for (int k = 0; k < Chunk; ++k) d[col + k] = combine(d[col + k], s[col + k]);
  for (; col < w; ++col) d[col] = combine(d[col], s[col]);
}

// A row of a sprite through its mask, eight pixels at a time as above.
void MaskRow(uint32_t* __restrict d, const uint32_t* __restrict m, const uint32_t* __restrict p, int w) {
  // MaskedBlt comes here only when neither source is the destination, as __restrict demands.
  constexpr int Chunk = 8;
  int col = 0;
  for (; col + Chunk <= w; col += Chunk)
    for (int k = 0; k < Chunk; ++k) d[col + k] = (d[col + k] & m[col + k]) | p[col + k];
  for (; col < w; ++col) d[col] = (d[col] & m[col]) | p[col];
}

}  // namespace

void BitBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC* src, int sx, int sy, RasterOp op) {
  if (!dst.Attached() || w <= 0 || h <= 0) return;
  const bool needsSource = op != RasterOp::Blackness;
  if (needsSource && (!src || !src->Attached())) return;
  // Clip against the destination, moving the source along.
  if (x < 0) { sx -= x; w += x; x = 0; }
  // What is cut off at the top is skipped in the source too: y = -3, h = 10, sy = 0 becomes y = 0,
  // h = 7, sy = 3.
  if (y < 0) { sy -= y; h += y; y = 0; }
  w = std::min(w, dst.Width - x);
  h = std::min(h, dst.Height - y);
  if (needsSource) {
    // Here the destination moves instead: sx = -2 adds 2 to x and takes 2 from w. x + w stays the
    // same, so the clip against the destination still holds.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min(w, src->Width - sx);
    h = std::min(h, src->Height - sy);
  }
  if (w <= 0 || h <= 0) return;
  dst.NoteDamage(x, y, w, h);
  if (!needsSource) {
    for (int row = 0; row < h; ++row) std::fill_n(dst.Row(y + row) + x, w, PixelBlack);
    return;
  }
  // A copy within one surface must read every source pixel before it is
  // overwritten: walk rows and columns away from the overlap.
  const bool self = src == &dst;
  if (op == RasterOp::SrcCopy && !self) {
    // The most common case (a tile, a frame): row after row, nothing to decide on the way.
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(uint32_t);
    uint32_t* d = dst.Row(y) + x;
    const uint32_t* s = src->Row(sy) + sx;
    for (int row = 0; row < h; ++row, d += dst.Width, s += src->Width) std::memcpy(d, s, bytes);
    return;
  }
  // When copying downwards, the upper rows would overwrite lower ones not yet read: moving down by
  // one, row 1 would be replaced before it was copied to row 2. Starting at the bottom avoids
  // that.
  const bool bottomUp = self && y > sy;
  const bool sameRows = self && y == sy;
  for (int i = 0; i < h; ++i) {
    const int row = bottomUp ? h - 1 - i : i;
    uint32_t* d = dst.Row(y + row) + x;
    const uint32_t* s = src->Row(sy + row) + sx;
    switch (op) {
      case RasterOp::SrcCopy:
        // Only within the same row can the two ranges overlap, and memcpy does not allow that.
        if (sameRows) std::memmove(d, s, static_cast<std::size_t>(w) * sizeof(uint32_t));
        else std::memcpy(d, s, static_cast<std::size_t>(w) * sizeof(uint32_t));
        break;
      case RasterOp::SrcAnd:  // a combination reads each pixel once, so overlap does not matter within a row
        // Direction matters when a row is combined with itself: with x = sx + 1, column 0 writes
        // the pixel that column 1 reads, so the walk starts at the right. Otherwise left to right
        // reads each pixel before it changes.
        if (!self)
          CombineRow(d, s, w, [](uint32_t a, uint32_t b) { return a & b; });
        else if (sameRows && x > sx)
          for (int col = w - 1; col >= 0; --col) d[col] &= s[col];
        else
          for (int col = 0; col < w; ++col) d[col] &= s[col];
        break;
      // The same choice of direction as for SrcAnd.
      case RasterOp::SrcPaint:
        if (!self)
          CombineRow(d, s, w, [](uint32_t a, uint32_t b) { return a | b; });
        else if (sameRows && x > sx)
          for (int col = w - 1; col >= 0; --col) d[col] |= s[col];
        else
          for (int col = 0; col < w; ++col) d[col] |= s[col];
        break;
      // Blackness returned before the loop; the case only completes the switch.
      case RasterOp::Blackness: break;
    }
  }
}

// Surfaces of different sizes need their own clipping, and a source that is also the destination
// breaks the promise made to MaskRow, so both cases take the two-step way. There the AND must come
// first: it clears the sprite's shape for the OR to fill.
void MaskedBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC& mask, const CPictureDC& picture, int sx,
               int sy) {
  if (&mask == &dst || &picture == &dst || mask.Width != picture.Width || mask.Height != picture.Height) {
    BitBlt(dst, x, y, w, h, &mask, sx, sy, RasterOp::SrcAnd);
    BitBlt(dst, x, y, w, h, &picture, sx, sy, RasterOp::SrcPaint);
    return;
  }
  if (!dst.Attached() || !mask.Attached() || !picture.Attached()) return;
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  // The mask's size stands for the picture's as well, since they are equal here.
  w = std::min({w, dst.Width - x, mask.Width - sx});
  h = std::min({h, dst.Height - y, mask.Height - sy});
  if (w <= 0 || h <= 0) return;
  dst.NoteDamage(x, y, w, h);
  for (int row = 0; row < h; ++row)
    MaskRow(dst.Row(y + row) + x, mask.Row(sy + row) + sx, picture.Row(sy + row) + sx, w);
}

// Walks the destination pixels and looks up the source pixel for each. Destination pixels whose
// source lies outside src keep their old value, though the reported rectangle includes them.
void StretchBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC& src, int sx, int sy, int sw, int sh,
                RasterOp op) {
  if (!dst.Attached() || !src.Attached() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  const CPictureDC* from = &src;
  // Declared out here because from may point to it until the function ends.
  CPictureDC copy;
  if (&src == &dst) {  // stretching within one surface reads a snapshot
    copy.SethBitmap(src.ToImage());
    from = &copy;
  }
  const int x0 = std::max(x, 0), x1 = std::min(x + w, dst.Width);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, dst.Height);
  if (x0 >= x1 || y0 >= y1) return;
  dst.NoteDamage(x0, y0, x1 - x0, y1 - y0);
  // The source column of each destination column, worked out once (-1:
  // outside the source).
  std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
  bool everyColumn = true;
  for (int dx = x0; dx < x1; ++dx) {
    // Measured from the unclipped x and w, so cutting an edge off does not shift the picture.
    // Stretching 2 columns over 6 gives 0, 0, 0, 1, 1, 1. The product is 64 bits wide so that it
    // cannot overflow.
    const int px = sx + static_cast<int>((static_cast<int64_t>(dx - x) * sw) / w);
    columns[static_cast<std::size_t>(dx - x0)] = px < 0 || px >= from->Width ? -1 : px;
    everyColumn = everyColumn && columns[static_cast<std::size_t>(dx - x0)] >= 0;
  }
  int lastRow = -1, lastDy = 0;
  for (int dy = y0; dy < y1; ++dy) {
    const int py = sy + static_cast<int>((static_cast<int64_t>(dy - y) * sh) / h);
    if (py < 0 || py >= from->Height) continue;
    const uint32_t* s = from->Row(py);
    uint32_t* d = dst.Row(dy) + x0;
    // Copying the row above is right only for a plain copy with every column inside the source:
    // AND and OR depend on what each row held before, and skipped columns must keep their own
    // pixels. lastRow starts at -1, which no valid row equals.
    if (op == RasterOp::SrcCopy && everyColumn && py == lastRow) {
      // Stretched taller: this row is the one above again (a zoom's rows repeat).
      std::memcpy(d, dst.Row(lastDy) + x0, columns.size() * sizeof(uint32_t));
      lastDy = dy;
      continue;
    }
    lastRow = py;
    lastDy = dy;
    // With one source column every entry of columns is the same, so checking the first is enough.
    if (op == RasterOp::SrcCopy && sw == 1 && columns.front() >= 0) {
      std::fill_n(d, columns.size(), s[columns.front()]);  // one source column: a fill (the ring, the meters)
    } else if (op == RasterOp::SrcCopy && everyColumn) {
      const int* c = columns.data();
      for (std::size_t i = 0; i < columns.size(); ++i) d[i] = s[c[i]];  // no test per pixel: it vectorises
    } else if (op == RasterOp::SrcCopy) {
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0) d[i] = s[columns[i]];
    } else {
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0) d[i] = Combine(d[i], s[columns[i]], op);
    }
  }
}

// The colour is stored as given, so the caller supplies the 0xFF top byte, as Pixel() does. An
// unattached surface has size 0 and is left alone.
void FillRect(CPictureDC& dst, int x, int y, int w, int h, uint32_t pixel) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, dst.Width);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, dst.Height);
  if (x0 >= x1 || y0 >= y1) return;
  dst.NoteDamage(x0, y0, x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row) std::fill(dst.Row(row) + x0, dst.Row(row) + x1, pixel);
}

// Fills one horizontal run per row. With r = 3 the limit is 12, so the top row has room 12 - 9 = 3
// and reaches 1 pixel to each side; a limit of 9 would leave a single pixel there. A radius of 0
// gives one pixel.
void FillCircle(CPictureDC& dst, int cx, int cy, int r, uint32_t pixel) {
  if (r < 0) return;
  const PixelRect touched = PixelRect{cx - r, cy - r, 2 * r + 1, 2 * r + 1}.Intersected({0, 0, dst.Width, dst.Height});
  if (touched.Empty()) return;
  dst.NoteDamage(touched.X, touched.Y, touched.W, touched.H);
  const int64_t limit = static_cast<int64_t>(r) * r + r;  // a round edge rather than a spiky one
  for (int dy = -r; dy <= r; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= dst.Height) continue;
    // The widest dx of this row inside the circle.
    const int64_t room = limit - static_cast<int64_t>(dy) * dy;
    // The floating-point root is only a first guess; the two loops settle it on the largest whole
    // number whose square fits. room is never negative, as dy runs no further than r.
    int64_t half = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
    while (half * half > room) --half;
    while ((half + 1) * (half + 1) <= room) ++half;
    // x1 is the last pixel itself, hence the + 1 in the fill.
    const int64_t x0 = std::max<int64_t>(cx - half, 0), x1 = std::min<int64_t>(cx + half, dst.Width - 1);
    if (x0 <= x1) std::fill(dst.Row(y) + x0, dst.Row(y) + x1 + 1, pixel);
  }
}

// Bresenham's method: err holds in whole numbers how far the steps have strayed from the true
// line. From (0, 0) to (4, 2) it draws (0,0), (1,1), (2,1), (3,2), (4,2). Points off the surface
// are stepped through but not drawn, and the reported rectangle is the line's whole bounding box.
void DrawLine(CPictureDC& dst, int x1, int y1, int x2, int y2, uint32_t pixel) {
  const PixelRect touched = PixelRect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1}
                                .Intersected({0, 0, dst.Width, dst.Height});
  if (!touched.Empty()) dst.NoteDamage(touched.X, touched.Y, touched.W, touched.H);
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (dst.Inside(x1, y1)) dst.At(x1, y1) = pixel;
    // Tested after drawing, so the far end is included and a line of no length still gives one
    // pixel.
    if (x1 == x2 && y1 == y2) break;
    // Both tests use this one value; when both pass, the step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

namespace {

// Each of n pixels repeated Zoom times; a zoom known to the compiler lets it
// write whole vectors.
template <int Zoom>
void WidenRow(const uint32_t* from, int n, uint32_t* to) {
  // to needs room for n * Zoom pixels: 5, 7 at Zoom 3 becomes 5, 5, 5, 7, 7, 7.
  for (int x = 0; x < n; ++x)
    for (int k = 0; k < Zoom; ++k) to[x * Zoom + k] = from[x];
}

}  // namespace

// The first pixel left after clipping goes to dst[0], so a caller whose part sticks out at the
// left or top must allow for the shift. Stride must be at least the clipped width times zoom, or
// rows would overwrite each other.
void ZoomCopy(const CPictureDC& src, PixelRect part, int zoom, uint32_t* dst, std::size_t stride) {
  part = part.Intersected({0, 0, src.Width, src.Height});
  if (part.Empty() || zoom < 1) return;
  const std::size_t rowBytes = static_cast<std::size_t>(part.W) * zoom * sizeof(uint32_t);
  for (int y = 0; y < part.H; ++y) {
    const uint32_t* from = src.Row(part.Y + y) + part.X;
    // Each source row takes zoom rows of dst: at zoom 3, row 2 starts at row 6.
    uint32_t* first = dst + static_cast<std::size_t>(y) * zoom * stride;
    if (zoom == 1) {
      std::memcpy(first, from, rowBytes);
      continue;
    }
    switch (zoom) {
      case 2: WidenRow<2>(from, part.W, first); break;
      case 3: WidenRow<3>(from, part.W, first); break;
      case 4: WidenRow<4>(from, part.W, first); break;
      default:
        for (int x = 0; x < part.W; ++x) std::fill_n(first + x * zoom, zoom, from[x]);
    }
    // Only the first of the zoom rows is widened; the others are copies of it.
    for (int k = 1; k < zoom; ++k) std::memcpy(first + k * stride, first, rowBytes);
  }
}

}  // namespace nibbet
