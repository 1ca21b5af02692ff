#include "qt/Pictures.h"

#include <png.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qt/QtText.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

bool FitsTheCap(const QSize& size) {
  return size.isValid() && size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
}

// The bytes of a picture file: false unless it is a regular file within the
// byte cap.
bool ReadPictureBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  // The name comes from a shared tower: a FIFO or a device under it must
  // not hold up start-up, and only a regular file holds a picture.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return !ReadFileBytes(path, bytes, MaxPictureFileSize + 1) && bytes.size() <= MaxPictureFileSize;
}

// Decodes a picture file's bytes into picture, whose buffer is used again
// when the size and format match; false when they are no picture or one
// over the size cap.
bool DecodeBytes(const std::vector<uint8_t>& bytes, QImage& picture) {
  QBuffer buffer;
  buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size())));
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer);
  // Old bitmap files often carry the wrong extension; trust the content.
  reader.setDecideFormatFromContent(true);
  // The size from the header, before a single pixel is decoded; a format
  // that cannot tell it is not trusted with a decode either.
  if (!FitsTheCap(reader.size())) return false;
  // A header may understate what its data decodes to.
  return reader.read(&picture) && !picture.isNull() && FitsTheCap(picture.size());
}

Image ToImage(QImage picture) {
  picture.convertTo(QImage::Format_ARGB32);
  Image out;
  out.Width = picture.width();
  out.Height = picture.height();
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
  for (int y = 0; y < out.Height; ++y)
    std::memcpy(&out.At(0, y), picture.constScanLine(y), static_cast<std::size_t>(out.Width) * sizeof(uint32_t));
  return out;
}

// A PNG file's bytes as libpng reads them, front to back.
struct PngBytes {
  const std::vector<uint8_t>& bytes;
  std::size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, std::size_t count) {
  auto& in = *static_cast<PngBytes*>(png_get_io_ptr(png));
  if (count > in.bytes.size() - in.at) png_error(png, "the file ends early");
  std::memcpy(out, in.bytes.data() + in.at, count);
  in.at += count;
}

[[noreturn]] void PngFails(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// The top-left cell of a PNG, decoding only as far as the cell's last row:
// of a picture at the cap, the rows below are most of the work, and no tile
// shows them. An interlaced picture sends its rows in seven passes, so all
// but the last pass are decoded whole. False for any other file, or when
// libpng finds fault with it before the cell is whole.
bool ReadPngCell(const std::vector<uint8_t>& bytes, Image& cell) {
  constexpr std::size_t Signature = 8;
  if (bytes.size() < Signature || png_sig_cmp(bytes.data(), 0, Signature) != 0) return false;
  // libpng leaves by longjmp on a fault, back to the setjmp below: whatever
  // must be freed is made before it and not changed after. The cell's rows
  // as libpng gives them (whole rows: each pass adds its pixels), and one
  // row for the rows below the cell.
  constexpr std::size_t RowBytes = static_cast<std::size_t>(MaxPictureSide) * 4;
  std::vector<uint8_t> rows(RowBytes * CellSize);
  std::vector<uint8_t> below(RowBytes);
  PngBytes in{bytes, Signature};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFails, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, ReadPngBytes);
  png_set_sig_bytes(png, Signature);
  png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
  png_read_info(png, info);
  // Every kind of PNG to 8-bit channels of red, green, blue and alpha
  // (opaque where the file has none), laid out as a 0xAARRGGBB word.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const auto width = static_cast<int>(png_get_image_width(png, info));
  const auto height = static_cast<int>(png_get_image_height(png, info));
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != static_cast<std::size_t>(width) * 4 || rowBytes > RowBytes) png_longjmp(png, 1);
  cell.Width = std::min(width, CellSize);
  cell.Height = std::min(height, CellSize);
  for (int pass = 0; pass < passes; ++pass) {
    // The last pass ends the cell's rows; nothing after them is needed.
    const int last = pass == passes - 1 ? cell.Height : height;
    for (int y = 0; y < last; ++y)
      png_read_row(png, y < cell.Height ? rows.data() + RowBytes * static_cast<std::size_t>(y) : below.data(), nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  cell.Pixels.resize(static_cast<std::size_t>(cell.Width) * cell.Height);
  for (int y = 0; y < cell.Height; ++y)
    std::memcpy(&cell.At(0, y), rows.data() + RowBytes * static_cast<std::size_t>(y),
                static_cast<std::size_t>(cell.Width) * sizeof(uint32_t));
  return true;
}

}  // namespace

std::optional<Image> DecodeTilePicture(const std::string& path) {
  // The file's bytes and a picture decoded whole go into the same buffers
  // each time: fresh ones cost their allocation and the first touch of each
  // page, as much again as reading and decoding a picture at the cap. Only
  // a file far over what a picture at the cap needs gives its buffer back.
  thread_local std::vector<uint8_t> bytes;
  thread_local QImage decoded;
  struct GiveBackALargeBuffer {
    ~GiveBackALargeBuffer() {
      if (bytes.capacity() > MaxPictureFileSize / 4) std::vector<uint8_t>().swap(bytes);
    }
  } giveBack;
  if (!ReadPictureBytes(path, bytes)) return std::nullopt;
  if (Image cell; ReadPngCell(bytes, cell)) return cell;
  if (!DecodeBytes(bytes, decoded)) return std::nullopt;
  return ToImage(decoded.copy(0, 0, std::min(decoded.width(), CellSize), std::min(decoded.height(), CellSize)));
}

bool SavePngFile(const Image& image, const std::string& path) {
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() < static_cast<std::size_t>(image.Width) * image.Height)
    return false;
  QImage picture(image.Width, image.Height, QImage::Format_ARGB32);
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(picture.scanLine(y), image.Pixels.data() + static_cast<std::size_t>(y) * image.Width, static_cast<std::size_t>(image.Width) * sizeof(uint32_t));
  return picture.save(ToQt(path), "PNG");
}

}  // namespace nibbet
