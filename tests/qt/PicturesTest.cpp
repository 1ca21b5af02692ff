/*
 * Checks how picture files become tile images and how an image is written as PNG. Most tests make
 * a file in a temporary folder, often with Qt's own writers, pass its path to DecodeTilePicture
 * and compare the pixels, which are 32-bit values with alpha in the top byte. A file that is
 * refused gives an empty optional, so the tests assert that there is a result before they look
 * into it. The limits on sides, bytes and kind of file are tested on both sides where that is
 * possible.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include "FifoWatch.h"
#include "qt/Pictures.h"
#include "state/Declarations.h"
#include "TempFolder.h"

namespace nibbet {
namespace {

// TempFolder is a base class, so every test has a folder of its own and can call File, Path and
// Write directly. File serves the Qt calls and Path the functions under test.
class PicturesTest : public testing::Test, protected TempFolder {
 protected:
  // 3 x 2: red, green, blue over white, black, grey.
  static QImage Sample() {
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)};
    // Counts along the rows: i = 5 gives x = 5 % 3 = 2 and y = 5 / 3 = 1, the grey pixel at the
    // bottom right.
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
    const auto image = DecodeTilePicture(Path(c.name));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width, 3);
    ASSERT_EQ(image->Height, 2);
    EXPECT_EQ(image->At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image->At(2, 0), 0xFF0000FFu);
    EXPECT_EQ(image->At(1, 1), 0xFF000000u);
    // Grey 128 is 0x80 in each colour, with 0xFF for alpha on top.
    EXPECT_EQ(image->At(2, 1), 0xFF808080u);
  }
}

TEST_F(PicturesTest, DecodesJpegAndGifThroughTheirPlugins) {
  QImage orange(8, 8, QImage::Format_RGB32);
  orange.fill(qRgb(255, 128, 0));
  ASSERT_TRUE(orange.save(File("photo.jpg"), "JPEG", 100));
  const auto jpeg = DecodeTilePicture(Path("photo.jpg"));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->Width, 8);
  // JPEG loses a little even at quality 100, so the colours may be off by 4. Alpha must be exact,
  // because JPEG has none and the decoder has to fill it in.
  const uint32_t p = jpeg->At(4, 4);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 255, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0, 4);

  // A 1 x 1 GIF whose only colour is red (Qt cannot write GIFs).
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                               0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  // The size is passed because the data contains zero bytes; without it the array would end at the
  // first one.
  Write("dot.gif", QByteArray(reinterpret_cast<const char*>(gif), sizeof gif));
  const auto dot = DecodeTilePicture(Path("dot.gif"));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->Width, 1);
  EXPECT_EQ(dot->At(0, 0), 0xFFFF0000u);
}

TEST_F(PicturesTest, MissingOrBrokenFilesGiveNothing) {
  Write("broken.bmp", "BM this is not a bitmap");
  Write("empty.png", "");
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(Sample().save(&buffer, "PNG"));
  // Half a PNG still starts with a valid signature and header, so the failure has to be noticed
  // while the rows are read. A partly decoded picture must not come back.
  Write("cut.png", png.left(png.size() / 2));
  // A folder exists and has a fitting name, but it is no file to read.
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("folder.png")));
  for (const char* name : {"missing.bmp", "broken.bmp", "empty.png", "cut.png", "folder.png"})
    EXPECT_FALSE(DecodeTilePicture(Path(name))) << name;
}

TEST_F(PicturesTest, PicturesOverTheSizeCapAreRefusedByTheirHeader) {
  struct Case {
    const char* name;
    const char* format;
    int width;
    int height;
    bool decoded;
  };
  // One bit a pixel keeps even the 5000 x 5000 file small to make; decoded,
  // it would be 100 MB.
  for (const Case c : {Case{"cap.png", "PNG", MaxPictureSide, MaxPictureSide, true},
                       Case{"cap.bmp", "BMP", MaxPictureSide, MaxPictureSide, true},
                       Case{"wide.png", "PNG", MaxPictureSide + 1, 1, false},
                       Case{"tall.bmp", "BMP", 1, MaxPictureSide + 1, false},
                       Case{"wide.jpg", "JPEG", MaxPictureSide + 1, 8, false},
                       Case{"huge.png", "PNG", 5000, 5000, false},
                       Case{"huge-png-named.bmp", "PNG", 5000, 5000, false}}) {
    SCOPED_TRACE(c.name);
    QImage image(c.width, c.height, QImage::Format_Mono);
    image.fill(1);
    ASSERT_TRUE(image.save(File(c.name), c.format));
    const auto decoded = DecodeTilePicture(Path(c.name));
    ASSERT_EQ(decoded.has_value(), c.decoded);
    if (!decoded) continue;
    // An accepted picture is cut to one cell, however large the file's picture is.
    EXPECT_EQ(decoded->Width, CellSize);
    EXPECT_EQ(decoded->Height, CellSize);
  }
}

TEST_F(PicturesTest, FilesOverTheByteCapAreRefused) {
  // A small PNG padded after its end, which decoders never read: only the
  // file's size tells the two apart.
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(Sample().save(&buffer, "PNG"));
  const auto padded = [&png](std::size_t size) {
    // The fill length must not be negative, so the PNG has to be smaller than the size asked for;
    // the 3 x 2 sample is.
    return png + QByteArray(static_cast<qsizetype>(size) - png.size(), '\0');
  };
  Write("at-cap.png", padded(MaxPictureFileSize));
  Write("over-cap.png", padded(MaxPictureFileSize + 1));
  const auto atCap = DecodeTilePicture(Path("at-cap.png"));
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->Width, 3);
  EXPECT_FALSE(DecodeTilePicture(Path("over-cap.png")));
}

TEST_F(PicturesTest, AFifoIsNeverOpened) {
  // Opening one to read would wait for a writer for ever: start-up would hang.
  const FifoWatch fifo(Path("fifo.png"));
  // A path that does not exist gives no picture either, so without the FIFO in place the next
  // check would prove nothing.
  ASSERT_TRUE(fifo.Made());
  EXPECT_FALSE(DecodeTilePicture(Path("fifo.png")));
  EXPECT_FALSE(fifo.Opened());
}

// The bytes of an 8-bit RGB PNG file of picture, interlaced (Adam7: seven
// passes over a grid of 8 x 8) or not, its rows unfiltered. Qt writes no
// interlaced PNG.
QByteArray PngFile(const QImage& picture, bool interlaced) {
  // The CRC-32 that PNG puts after each chunk, worked out bit by bit. 0u - (c & 1u) is all ones
  // when the low bit is set and 0 otherwise, so the polynomial is mixed in without a branch.
  const auto crc = [](const QByteArray& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes) {
      c ^= static_cast<uint8_t>(byte);
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  // PNG stores its numbers with the highest byte first, whatever the machine's own order.
  const auto be32 = [](uint32_t v) {
    const char b[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                      static_cast<char>(v)};
    return QByteArray(b, 4);
  };
  const auto chunk = [&](const char* kind, const QByteArray& data) {
    const QByteArray typed = QByteArray(kind) + data;
    // The length counts the data alone, while the checksum covers the four letters of the kind as
    // well.
    return be32(static_cast<uint32_t>(data.size())) + typed + be32(crc(typed));
  };
  struct Pass {
    int x, y, dx, dy;
  };
  // Each pass gives its first column and row and the steps between them. Without interlacing, one
  // pass with steps of 1 visits every pixel.
  const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                              : std::vector<Pass>{{0, 0, 1, 1}};
  QByteArray raw;
  for (const Pass& pass : passes) {
    // Without this a pass would still write a filter byte for each row. For a 2 x 2 picture the
    // passes starting at x = 4 and x = 2 are skipped; three rows remain, with 1, 1 and 2 pixels,
    // which make 3 + 4 * 3 = 15 bytes.
    if (pass.x >= picture.width()) continue;  // a pass without columns has no rows either
    for (int y = pass.y; y < picture.height(); y += pass.dy) {
      // Each row starts with its filter type; 0 means the bytes are stored as they are.
      raw += '\0';
      for (int x = pass.x; x < picture.width(); x += pass.dx) {
        const QRgb p = picture.pixel(x, y);
        raw += static_cast<char>(qRed(p));
        raw += static_cast<char>(qGreen(p));
        raw += static_cast<char>(qBlue(p));
      }
    }
  }
  QByteArray header = be32(static_cast<uint32_t>(picture.width())) + be32(static_cast<uint32_t>(picture.height()));
  // The literal contains zero bytes, so its length is given; the last byte says whether the rows
  // are interlaced.
  header += QByteArray("\x08\x02\x00\x00", 4) + QByteArray(1, interlaced ? '\x01' : '\x00');
  // qCompress puts a four-byte length of its own before the zlib stream. PNG wants the bare
  // stream, so mid(4) drops it.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(raw).mid(4)) +
         chunk("IEND", {});
}

TEST_F(PicturesTest, ATilePictureIsTheTopLeftCellOfTheWholePicture) {
  // PNG files are read a cell's rows at a time; every kind of them, and the
  // other formats (decoded whole), give the pixels the whole picture has.
  QImage picture(40, 36, QImage::Format_ARGB32);
  // Colours change with both x and y, so a shifted or swapped row or column shows up. Columns from
  // 20 on are partly transparent, which tests the formats that keep alpha.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgba(x * 6, y * 7, (x * y) % 256, x < 20 ? 255 : 40 + 5 * y));
  struct Case {
    const char* name;
    QImage::Format format;
    const char* writer;
  };
  for (const Case c : {Case{"mono.png", QImage::Format_Mono, "PNG"}, Case{"indexed.png", QImage::Format_Indexed8, "PNG"},
                       Case{"grey.png", QImage::Format_Grayscale8, "PNG"},
                       Case{"grey16.png", QImage::Format_Grayscale16, "PNG"},
                       Case{"rgb.png", QImage::Format_RGB32, "PNG"}, Case{"argb.png", QImage::Format_ARGB32, "PNG"},
                       Case{"rgba64.png", QImage::Format_RGBA64, "PNG"}, Case{"rgb.bmp", QImage::Format_RGB32, "BMP"},
                       Case{"rgb.jpg", QImage::Format_RGB32, "JPEG"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(picture.convertToFormat(c.format).save(File(c.name), c.writer));
    // The expected pixels are read back from the same file, not taken from picture: the conversion
    // and JPEG have already changed them.
    const QImage whole = QImage(File(c.name)).convertToFormat(QImage::Format_ARGB32);
    const auto tile = DecodeTilePicture(Path(c.name));
    ASSERT_FALSE(whole.isNull());
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->Width, CellSize);
    ASSERT_EQ(tile->Height, CellSize);
    for (int y = 0; y < CellSize; ++y)
      for (int x = 0; x < CellSize; ++x) ASSERT_EQ(tile->At(x, y), whole.pixel(x, y)) << x << "," << y;
  }

  // Interlaced or not, larger or smaller than a cell.
  for (const bool interlaced : {true, false}) {
    for (const QSize size : {QSize(40, 36), QSize(2, 2)}) {
      SCOPED_TRACE(testing::Message() << (interlaced ? "interlaced " : "plain ") << size.width() << "x" << size.height());
      Write("made.png", PngFile(picture.copy(0, 0, size.width(), size.height()), interlaced));
      const auto tile = DecodeTilePicture(Path("made.png"));
      ASSERT_TRUE(tile);
      ASSERT_EQ(tile->Width, std::min(size.width(), CellSize));
      ASSERT_EQ(tile->Height, std::min(size.height(), CellSize));
      // PngFile writes no alpha, so the tile must be opaque where picture is not.
      for (int y = 0; y < tile->Height; ++y)
        for (int x = 0; x < tile->Width; ++x) ASSERT_EQ(tile->At(x, y), picture.pixel(x, y) | 0xFF000000u) << x << "," << y;
    }
  }
}

TEST_F(PicturesTest, PngRoundTripKeepsEveryPixel) {
  Image image;
  image.Width = 2;
  image.Height = 2;
  image.Pixels = {0xFFFF0000u, 0x8000FF00u, 0x00000000u, 0xFF123456u};
  ASSERT_TRUE(SavePngFile(image, Path("shot.png")));
  const auto back = DecodeTilePicture(Path("shot.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixels, image.Pixels);

  // An image without pixels is refused, and a missing folder is not created on the way.
  EXPECT_FALSE(SavePngFile(Image{}, Path("nothing.png")));
  EXPECT_FALSE(SavePngFile(image, Path("no/such/folder/shot.png")));
}

}  // namespace
}  // namespace nibbet
