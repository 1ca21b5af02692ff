#include <gtest/gtest.h>

#include "gfx/CPictureDC.h"

namespace nibbet {
namespace {

// A w x h surface whose pixel (x, y) is 0xFF000000 | (y << 8 | x).
std::unique_ptr<CPictureDC> Numbered(int w, int h) {
  Image img;
  img.Width = w;
  img.Height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Pixels.push_back(0xFF000000u | static_cast<uint32_t>(y << 8 | x));
  auto s = std::make_unique<CPictureDC>();
  s->SethBitmap(img);
  return s;
}

TEST(Raster, OperationsCombineColourBits) {
  struct Case {
    RasterOp op;
    uint32_t dst, src, result;
  } cases[] = {
      {RasterOp::SrcCopy, 0xFF123456, 0xFF00FF00, 0xFF00FF00},
      {RasterOp::SrcAnd, 0xFF123456, PixelWhite, 0xFF123456},  // a white mask keeps the background
      {RasterOp::SrcAnd, 0xFF123456, PixelBlack, PixelBlack},  // a black mask cuts the sprite's shape
      {RasterOp::SrcPaint, PixelBlack, 0xFF00FF00, 0xFF00FF00},
      {RasterOp::SrcPaint, 0xFF123456, PixelBlack, 0xFF123456},  // black sprite pixels leave it alone
      {RasterOp::Blackness, 0xFF123456, PixelWhite, PixelBlack},
  };
  for (const Case& c : cases) {
    CPictureDC dst(2, 2), src(2, 2);
    dst.At(1, 1) = c.dst;
    src.At(0, 0) = c.src;
    BitBlt(dst, 1, 1, 1, 1, &src, 0, 0, c.op);
    EXPECT_EQ(dst.At(1, 1), c.result) << static_cast<int>(c.op);
    EXPECT_EQ(dst.At(0, 0), PixelBlack);
  }
}

TEST(Raster, CopiesAreClippedAtBothSurfaces) {
  auto src = Numbered(4, 4);
  CPictureDC dst(4, 4);
  BitBlt(dst, -1, -2, 4, 4, src.get(), 0, 0, RasterOp::SrcCopy);  // sprite half outside the top left
  EXPECT_EQ(dst.At(0, 0), src->At(1, 2));
  EXPECT_EQ(dst.At(2, 1), src->At(3, 3));
  EXPECT_EQ(dst.At(3, 0), PixelBlack);  // beyond the source's right edge
  EXPECT_EQ(dst.At(0, 2), PixelBlack);

  CPictureDC dst2(4, 4);
  BitBlt(dst2, 0, 0, 4, 4, src.get(), -2, 3, RasterOp::SrcCopy);  // source rectangle outside its surface
  EXPECT_EQ(dst2.At(2, 0), src->At(0, 3));
  EXPECT_EQ(dst2.At(1, 0), PixelBlack);
  EXPECT_EQ(dst2.At(2, 1), PixelBlack);
  BitBlt(dst2, 5, 5, 4, 4, src.get(), 0, 0, RasterOp::SrcCopy);  // nothing left after clipping
}

// The one-pass masked draw gives what the mask and then the picture give,
// wherever the sprite lies, half outside included.
TEST(Raster, AMaskedDrawIsTheMaskThenThePicture) {
  struct Case {
    int x, y, w, h, sx, sy;
  } cases[] = {{1, 1, 4, 4, 0, 0}, {-2, -1, 4, 4, 0, 0}, {4, 5, 4, 4, 0, 0},
               {2, 0, 3, 2, 1, 2}, {0, 0, 6, 6, -1, -2}, {7, 7, 4, 4, 0, 0}};
  auto mask = Numbered(4, 4), picture = Numbered(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      mask->At(x, y) = (x + y) % 2 ? PixelWhite : PixelBlack;
      picture->At(x, y) = (x + y) % 2 ? PixelBlack : Pixel(0x00FF00u + static_cast<uint32_t>(y * 4 + x));
    }
  for (const Case& c : cases) {
    auto once = Numbered(8, 8), twice = Numbered(8, 8);
    MaskedBlt(*once, c.x, c.y, c.w, c.h, *mask, *picture, c.sx, c.sy);
    BitBlt(*twice, c.x, c.y, c.w, c.h, mask.get(), c.sx, c.sy, RasterOp::SrcAnd);
    BitBlt(*twice, c.x, c.y, c.w, c.h, picture.get(), c.sx, c.sy, RasterOp::SrcPaint);
    EXPECT_EQ(once->ToImage().Pixels, twice->ToImage().Pixels) << c.x << ", " << c.y;
  }
}

TEST(Raster, OverlappingCopiesWithinOneSurfaceMoveThePicture) {
  struct Case {
    int dx, dy;
  } cases[] = {{0, 3}, {0, -3}, {3, 0}, {-3, 0}, {2, -1}};
  for (const Case& c : cases) {
    auto moved = Numbered(10, 10);
    auto original = Numbered(10, 10);
    BitBlt(*moved, c.dx, c.dy, 10, 10, moved.get(), 0, 0, RasterOp::SrcCopy);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const int sx = x - c.dx, sy = y - c.dy;
        const uint32_t expected = original->Inside(sx, sy) ? original->At(sx, sy) : original->At(x, y);
        ASSERT_EQ(moved->At(x, y), expected) << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST(Raster, StretchIsNearestNeighbour) {
  auto src = Numbered(2, 2);
  CPictureDC dst(5, 5);
  StretchBlt(dst, 1, 1, 4, 4, *src, 0, 0, 2, 2, RasterOp::SrcCopy);
  EXPECT_EQ(dst.At(0, 0), PixelBlack);
  EXPECT_EQ(dst.At(1, 1), src->At(0, 0));
  EXPECT_EQ(dst.At(2, 2), src->At(0, 0));
  EXPECT_EQ(dst.At(3, 2), src->At(1, 0));
  EXPECT_EQ(dst.At(4, 4), src->At(1, 1));
  CPictureDC one(3, 3);
  StretchBlt(one, 0, 0, 3, 3, *src, 1, 1, 1, 1, RasterOp::SrcCopy);  // one pixel over the whole surface
  EXPECT_EQ(one.At(2, 0), src->At(1, 1));
  // Clipped at the top-left: the columns and rows left keep their source.
  CPictureDC clipped(3, 3);
  StretchBlt(clipped, -2, -2, 4, 4, *src, 0, 0, 2, 2, RasterOp::SrcCopy);
  EXPECT_EQ(clipped.At(0, 0), src->At(1, 1));
  EXPECT_EQ(clipped.At(1, 1), src->At(1, 1));
  EXPECT_EQ(clipped.At(2, 2), PixelBlack);
  StretchBlt(clipped, 0, 0, 2, 2, *src, 0, 1, 2, 1, RasterOp::SrcPaint);
  EXPECT_EQ(clipped.At(0, 1), src->At(1, 1) | src->At(0, 1));
}

// Every pixel of a stretch is its nearest source pixel, whatever the shortcuts
// taken for repeated rows; pixels whose source lies outside the source
// surface keep what they had, row by row.
TEST(Raster, AStretchMatchesNearestNeighbourEverywhere) {
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
  } cases[] = {
      {0, 0, 16, 16, 0, 0, 5, 5},     // magnified: rows repeat
      {-3, -5, 20, 19, 1, 1, 4, 4},   // magnified and clipped
      {2, 2, 6, 6, 0, 0, 8, 8},       // shrunk
      {0, 0, 16, 16, 3, 0, 6, 4},     // the source's right part outside its surface
      {0, 0, 16, 16, 0, -2, 4, 8},    // its top outside
      {1, 0, 12, 16, 2, 2, 1, 3},     // one source column
  };
  auto src = Numbered(5, 5);
  for (const Case& c : cases) {
    auto stretched = Numbered(16, 16);
    const auto before = Numbered(16, 16);
    StretchBlt(*stretched, c.x, c.y, c.w, c.h, *src, c.sx, c.sy, c.sw, c.sh, RasterOp::SrcCopy);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t expected = before->At(x, y);
        if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) {
          const int px = c.sx + (x - c.x) * c.sw / c.w, py = c.sy + (y - c.y) * c.sh / c.h;
          if (src->Inside(px, py)) expected = src->At(px, py);
        }
        ASSERT_EQ(stretched->At(x, y), expected) << "case " << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
}

TEST(Raster, ABitmapIsAttachedOnlyOnce) {
  CPictureDC s;
  EXPECT_FALSE(s.Attached());
  EXPECT_EQ(s.hBitmap(), 0u);
  Image first = Numbered(3, 2)->ToImage();
  Image second = Numbered(7, 7)->ToImage();
  s.SethBitmap(first);
  const auto handle = s.hBitmap();
  s.SethBitmap(second);
  EXPECT_EQ(s.hBitmap(), handle);
  EXPECT_EQ(s.Width, 3);
  EXPECT_EQ(s.Height, 2);
  EXPECT_EQ(s.WidthBytes, 12);
  EXPECT_EQ(s.BitsPerPixel, 32);
  EXPECT_EQ(s.Planes, 1);
  EXPECT_EQ(s.At(2, 1), first.At(2, 1));
}

TEST(Raster, CirclesAndLinesStayInside) {
  CPictureDC s(20, 20);
  FillCircle(s, 10, 10, 3, PixelWhite);
  EXPECT_EQ(s.At(10, 10), PixelWhite);
  EXPECT_EQ(s.At(13, 10), PixelWhite);
  EXPECT_EQ(s.At(10, 7), PixelWhite);
  EXPECT_EQ(s.At(13, 13), PixelBlack);
  FillCircle(s, 0, 0, 30, PixelWhite);  // far past the edges
  DrawLine(s, -5, 19, 25, 19, PixelBlack);
  EXPECT_EQ(s.At(19, 19), PixelBlack);
  EXPECT_EQ(s.At(19, 18), PixelWhite);
}

TEST(Raster, ACircleHoldsThePixelsWithinItsRadiusAndAHalf) {
  // A pixel belongs to a circle of radius r when dx * dx + dy * dy <= r * r + r.
  struct Case {
    int cx, cy, r;
  } cases[] = {{20, 20, 0}, {20, 20, 1}, {20, 20, 5}, {3, 37, 10}, {16, 16, 24}, {-4, 30, 32}};
  for (const Case& c : cases) {
    CPictureDC s(40, 40);
    FillCircle(s, c.cx, c.cy, c.r, PixelWhite);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const int dx = x - c.cx, dy = y - c.cy;
        const bool inside = dx * dx + dy * dy <= c.r * c.r + c.r;
        ASSERT_EQ(s.At(x, y), inside ? PixelWhite : PixelBlack) << c.r << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace nibbet
