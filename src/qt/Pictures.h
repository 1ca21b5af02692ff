#pragma once
// Picture files through QImage: decoding for the game and the headless
// runner, PNG writing for the runner's screenshots.

#include <optional>
#include <string>

#include "platform/Platform.h"

namespace nibbet {

// BMP, PNG, GIF, JPEG ... as 0xAARRGGBB pixels; nothing when the file is
// missing or not a picture.
std::optional<Image> DecodePictureFile(const std::string& path);

// False when the file could not be written.
bool SavePngFile(const Image& image, const std::string& path);

}  // namespace nibbet
