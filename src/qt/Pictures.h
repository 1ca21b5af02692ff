#pragma once
// Picture files: the tile pictures a tower names, decoded for the game and
// the headless runner; PNG writing for the runner's screenshots.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace nibbet {

// A tile is 32 x 32; a picture many times that is no tile, and decoding one
// of thousands of pixels a side would hold up start-up and take gigabytes.
constexpr int MaxPictureSide = 256;
// Generous for a picture of MaxPictureSide a side in any format (an
// uncompressed 32-bit bitmap of that size is 256 KiB).
constexpr std::size_t MaxPictureFileSize = std::size_t{4} << 20;

// The top-left cell (at most CellSize x CellSize) of a picture file, all
// that a tile shows of it: BMP, PNG, GIF, JPEG ... as 0xAARRGGBB pixels,
// the content deciding the format, whatever the name. Nothing when the file
// is missing, not a regular file, larger than MaxPictureFileSize, not a
// picture, or wider or taller than MaxPictureSide (told by its header,
// before decoding). Buffers are kept from one picture to the next.
std::optional<Image> DecodeTilePicture(const std::string& path);

// False when the file could not be written.
bool SavePngFile(const Image& image, const std::string& path);

}  // namespace nibbet
