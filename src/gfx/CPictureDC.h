#pragma once
// A memory drawing surface holding one bitmap of 32-bit pixels, and the
// rectangle copies the game draws with.
//
// Pixels are 0xFFRRGGBB. The raster operations combine the colour bits the
// way the old screen drivers did: a mask is white (all bits set) where a
// sprite is transparent and black where it is opaque, the sprite black where
// it is transparent, so AND-ing the mask and then OR-ing the sprite draws it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace nibbet {

enum class RasterOp { SrcCopy, SrcAnd, SrcPaint, Blackness };

class CPictureDC;

// A rectangle of pixels; empty when it has no width or no height.
struct PixelRect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Empty() const { return W <= 0 || H <= 0; }
  int Right() const { return X + W; }
  int Bottom() const { return Y + H; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(W) * H; }
  PixelRect Intersected(const PixelRect& o) const {
    const int x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
    const int x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect United(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    const int x0 = std::min(X, o.X), y0 = std::min(Y, o.Y);
    const int x1 = std::max(Right(), o.Right()), y1 = std::max(Bottom(), o.Bottom());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  bool Contains(const PixelRect& o) const {
    return o.X >= X && o.Y >= Y && o.Right() <= Right() && o.Bottom() <= Bottom();
  }
  bool operator==(const PixelRect&) const = default;
};

// A few rectangles that together cover what has changed. A rectangle that
// overlaps or touches another merges with it when that covers little more
// than the two (they may still overlap); past Capacity all of them become
// the one around them all.
class RectList {
 public:
  static constexpr int Capacity = 64;
  void Add(PixelRect r);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }
  int Size() const { return count_; }
  const PixelRect* begin() const { return rects_; }
  const PixelRect* end() const { return rects_ + count_; }
  PixelRect Bounds() const;

 private:
  PixelRect rects_[Capacity];
  int count_ = 0;
};

// Told of every rectangle the drawing calls change on a surface it watches.
class DamageListener {
 public:
  virtual void Damaged(const CPictureDC& surface, const PixelRect& changed) = 0;

 protected:
  ~DamageListener() = default;
};

constexpr uint32_t PixelBlack = 0xFF000000u;
constexpr uint32_t PixelWhite = 0xFFFFFFFFu;
constexpr uint32_t Pixel(uint32_t rgb) { return 0xFF000000u | rgb; }

class CPictureDC {
 public:
  CPictureDC();
  // A surface of its own size, filled with black.
  CPictureDC(int width, int height);
  ~CPictureDC();
  CPictureDC(const CPictureDC&) = delete;
  CPictureDC& operator=(const CPictureDC&) = delete;

  // The drawing context: this surface's own handle, valid for its lifetime.
  uintptr_t hDC() const { return hDC_; }
  // The attached bitmap's handle (0 while none is attached).
  uintptr_t hBitmap() const { return hBitmap_; }
  // Attaches a picture's pixels. Write-once: when a bitmap is attached
  // already the call is ignored and the first bitmap stays.
  void SethBitmap(Image picture);

  // The attached bitmap's header.
  int32_t bmType = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t WidthBytes = 0;
  uint32_t* Bits = nullptr;
  int16_t Planes = 0;
  int16_t BitsPerPixel = 0;

  bool Attached() const { return attached_; }
  uint32_t& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * Width + x]; }
  uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * Width + x]; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Width; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * Width; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  // A copy of the pixels as a picture.
  Image ToImage() const;

  // Told of each rectangle the drawing calls below change (nullptr: nobody).
  DamageListener* Listener = nullptr;
  void NoteDamage(int x, int y, int w, int h) const {
    if (Listener) Listener->Damaged(*this, {x, y, w, h});
  }

 private:
  uintptr_t hDC_;
  uintptr_t hBitmap_ = 0;
  uintptr_t previousBitmap_ = 0;  // what the context held before the bitmap
  bool attached_ = false;
  std::vector<uint32_t> pixels_;
};

// Copies the w x h rectangle at (sx, sy) of src to (x, y) of dst, combining
// by op. Both rectangles are clipped at their surfaces' edges; src may be
// dst itself, overlapping rectangles included. src is unused for Blackness.
void BitBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC* src, int sx, int sy, RasterOp op);

// Stretches the sw x sh rectangle at (sx, sy) of src over the w x h
// rectangle at (x, y) of dst, nearest neighbour, clipped at dst's edges.
void StretchBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC& src, int sx, int sy, int sw, int sh,
                RasterOp op);

// A filled circle of radius r centred on (cx, cy), outline and fill in one colour.
void FillCircle(CPictureDC& dst, int cx, int cy, int r, uint32_t pixel);

// A line from (x1, y1) to (x2, y2), both ends included.
void DrawLine(CPictureDC& dst, int x1, int y1, int x2, int y2, uint32_t pixel);

// A sprite through its mask in one pass: what BitBlt with SrcAnd from the
// mask and then SrcPaint from the picture gives (clipped the same way).
void MaskedBlt(CPictureDC& dst, int x, int y, int w, int h, const CPictureDC& mask, const CPictureDC& picture, int sx,
               int sy);

// Fills the rectangle with one colour (clipped).
void FillRect(CPictureDC& dst, int x, int y, int w, int h, uint32_t pixel);

// The part of src (clipped to it) with each pixel made a zoom x zoom square,
// written to dst from its first pixel on; dst's rows are stride pixels
// apart.
void ZoomCopy(const CPictureDC& src, PixelRect part, int zoom, uint32_t* dst, std::size_t stride);

}  // namespace nibbet
