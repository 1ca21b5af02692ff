#include <gtest/gtest.h>

#include <QImage>

#include "qt/Pictures.h"
#include "TempFolder.h"

namespace nibbet {
namespace {

class PicturesTest : public testing::Test, protected TempFolder {
 protected:
  // 3 x 2: red, green, blue over white, black, grey.
  static QImage Sample() {
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)};
    for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, colours[i]);
    return image;
  }
};

TEST_F(PicturesTest, DecodesTheCommonFormatsToOpaquePixels) {
  struct Case {
    const char* name;
    const char* format;
  };
  // A bitmap under a .gif name is still read: the content decides.
  for (const Case c : {Case{"tile.bmp", "BMP"}, Case{"tile.png", "PNG"}, Case{"bitmap.gif", "BMP"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Sample().save(File(c.name), c.format));
    const auto image = DecodePictureFile(Path(c.name));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width, 3);
    ASSERT_EQ(image->Height, 2);
    EXPECT_EQ(image->At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image->At(2, 0), 0xFF0000FFu);
    EXPECT_EQ(image->At(1, 1), 0xFF000000u);
    EXPECT_EQ(image->At(2, 1), 0xFF808080u);
  }
}

TEST_F(PicturesTest, DecodesJpegAndGifThroughTheirPlugins) {
  QImage orange(8, 8, QImage::Format_RGB32);
  orange.fill(qRgb(255, 128, 0));
  ASSERT_TRUE(orange.save(File("photo.jpg"), "JPEG", 100));
  const auto jpeg = DecodePictureFile(Path("photo.jpg"));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->Width, 8);
  const uint32_t p = jpeg->At(4, 4);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 255, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0, 4);

  // A 1 x 1 GIF whose only colour is red (Qt cannot write GIFs).
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                               0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  Write("dot.gif", QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
  const auto dot = DecodePictureFile(Path("dot.gif"));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->Width, 1);
  EXPECT_EQ(dot->At(0, 0), 0xFFFF0000u);
}

TEST_F(PicturesTest, MissingOrBrokenFilesGiveNothing) {
  Write("broken.bmp", "BM this is not a bitmap");
  Write("empty.png", "");
  for (const char* name : {"missing.bmp", "broken.bmp", "empty.png"}) EXPECT_FALSE(DecodePictureFile(Path(name))) << name;
}

TEST_F(PicturesTest, PngRoundTripKeepsEveryPixel) {
  Image image;
  image.Width = 2;
  image.Height = 2;
  image.Pixels = {0xFFFF0000u, 0x8000FF00u, 0x00000000u, 0xFF123456u};
  ASSERT_TRUE(SavePngFile(image, Path("shot.png")));
  const auto back = DecodePictureFile(Path("shot.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixels, image.Pixels);

  EXPECT_FALSE(SavePngFile(Image{}, Path("nothing.png")));
  EXPECT_FALSE(SavePngFile(image, Path("no/such/folder/shot.png")));
}

}  // namespace
}  // namespace nibbet
