#include "qt/Pictures.h"

#include <QImage>
#include <QImageReader>
#include <cstring>

#include "qt/QtText.h"

namespace nibbet {

std::optional<Image> DecodePictureFile(const std::string& path) {
  QImageReader reader(ToQt(path));
  // Old bitmap files often carry the wrong extension; trust the content.
  reader.setDecideFormatFromContent(true);
  QImage picture = reader.read();
  if (picture.isNull()) return std::nullopt;
  picture.convertTo(QImage::Format_ARGB32);
  Image out;
  out.Width = picture.width();
  out.Height = picture.height();
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
  for (int y = 0; y < out.Height; ++y)
    std::memcpy(&out.At(0, y), picture.constScanLine(y), static_cast<std::size_t>(out.Width) * sizeof(uint32_t));
  return out;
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
