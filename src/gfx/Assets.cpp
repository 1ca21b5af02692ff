/*
 * Parses text pixel art into palette indices when a library is constructed, and turns a picture
 * into 32-bit pixels each time one is asked for. The constructor goes over the files twice, the
 * palette first, because a picture's characters mean nothing until their colours are known. Names
 * are looked up in lower case. A mask is not stored as pixels: it is a pointer to its sprite, and
 * Picture derives the black and white image from the sprite's transparent pixels.
 */
#include "gfx/Assets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "gfx/CPictureDC.h"

namespace nibbet {

namespace {

// std::tolower is undefined for most negative values, so each character passes through unsigned
// char first.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

[[noreturn]] void Malformed(const char* file, int line, const std::string& what) {
  throw std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

Image Checkerboard(int width, int height) {
  Image img;
  img.Width = width;
  img.Height = height;
  img.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.At(x, y) = (x + y) % 2 == 0 ? PixelBlack : PixelWhite;
  return img;
}

// Built on the first call and shared from then on; the language lets only one thread run the
// construction.
const AssetLibrary& AssetLibrary::Builtin() {
  static const AssetLibrary library(EmbeddedArtFiles());
  return library;
}

AssetLibrary::AssetLibrary(const std::vector<ArtFile>& files) : palette_(256, 0) {
  std::map<char, int16_t> legend;
  // The palette first: pictures refer to its characters.
  for (const ArtFile& file : files) {
    if (Lower(file.Name) != "palette.txt") continue;
    std::istringstream in(file.Text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.empty() || line[0] == '#') continue;
      unsigned rgb = 0;
      // Nine characters are the least that hold C, a space, '#' and six digits; the digits start
      // at offset 3.
      if (line.size() < 9 || line[1] != ' ' || line[2] != '#' ||
          std::sscanf(line.c_str() + 3, "%6x", &rgb) != 1)
        Malformed(file.Name, number, "expected \"C #RRGGBB name\"");
      // '.' is kept for transparent pixels, and a line starting with '#' was skipped above, so
      // neither can name a colour.
      if (line[0] == '.' || legend.count(line[0])) Malformed(file.Name, number, "character used twice");
      if (legend.size() >= 256) Malformed(file.Name, number, "more than 256 colours");
      // Taken before the insertion, so the first colour gets index 0 and the second 1.
      const auto index = static_cast<int16_t>(legend.size());
      legend[line[0]] = index;
      palette_[static_cast<std::size_t>(index)] = rgb;
    }
  }
  // Looked up for every pixel of every picture at start-up: a table, not the map.
  std::array<int16_t, 256> colourOf;
  // -1 marks characters without a colour, which the row loop below rejects.
  colourOf.fill(-1);
  for (const auto& [c, index] : legend) colourOf[static_cast<unsigned char>(c)] = index;
  for (const ArtFile& file : files) {
    if (Lower(file.Name) == "palette.txt") continue;
    std::istringstream in(file.Text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      Drawn pic;
      char x = 0;
      std::istringstream header(line);
      std::string word;
      if (!(header >> word >> pic.Name) || word != "picture" ||
          !(header >> pic.Width >> x >> pic.Height) || x != 'x' || pic.Width <= 0 || pic.Height <= 0)
        Malformed(file.Name, number, "expected \"picture NAME WxH\"");
      pic.Index.reserve(static_cast<std::size_t>(pic.Width) * pic.Height);
      for (int row = 0; row < pic.Height; ++row) {
        if (!std::getline(in, line)) Malformed(file.Name, number + row + 1, "picture " + pic.Name + " ends early");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Exact row widths keep Index at Width * Height entries, row after row, as an Image needs
        // them.
        if (static_cast<int>(line.size()) != pic.Width)
          Malformed(file.Name, number + row + 1, "row of " + pic.Name + " is not " + std::to_string(pic.Width) + " wide");
        for (char c : line) {
          if (c == '.') {
            pic.Index.push_back(-1);
            continue;
          }
          const int16_t index = colourOf[static_cast<unsigned char>(c)];
          if (index < 0) Malformed(file.Name, number + row + 1, std::string("unknown colour '") + c + "'");
          pic.Index.push_back(index);
        }
      }
      number += pic.Height;
      const std::string key = Lower(pic.Name);
      if (drawn_.count(key)) Malformed(file.Name, number, "picture " + pic.Name + " drawn twice");
      order_.push_back(pic.Name);
      // Worked out while pic still holds its name, before the move below.
      const std::string maskName = MaskNameFor(pic.Name);
      // Entries of a std::map stay in place as others are added, so masks_ can keep a pointer to
      // this one.
      const Drawn& stored = drawn_[key] = std::move(pic);
      if (!maskName.empty()) {
        masks_[Lower(maskName)] = &stored;
        maskOf_[key] = maskName;
      }
    }
  }
}

const AssetLibrary::Drawn* AssetLibrary::Find(const std::string& name) const {
  auto it = drawn_.find(Lower(name));
  return it == drawn_.end() ? nullptr : &it->second;
}

// Prefixes are compared in lower case, but the parts taken from the sprite keep their spelling.
// For "NibbetUp12" digits is 8, which gives "NibbetUpMask12"; without a number "Mask" goes at the
// end.
std::string AssetLibrary::MaskNameFor(const std::string& sprite) {
  const std::string n = Lower(sprite);
  if (StartsWith(n, "nibbet") || StartsWith(n, "mechanibbet")) {  // "Mask" goes before the frame number
    const auto digits = sprite.find_last_not_of("0123456789") + 1;
    return sprite.substr(0, digits) + "Mask" + sprite.substr(digits);
  }
  if (n == "bowl0") return "BowlMask";  // one mask for every ball frame
  if (StartsWith(n, "slug")) return "MSLug" + sprite.substr(4);
  if (n == "slgguts") return "MSLGGUTS";
  if (StartsWith(n, "bomb")) return "MBOMB" + sprite.substr(4);
  return {};
}

std::string AssetLibrary::MaskOf(const std::string& drawnName) const {
  auto it = maskOf_.find(Lower(drawnName));
  return it == maskOf_.end() ? std::string() : it->second;
}

// The three fixed names are tried first, then drawn pictures, then masks, so a drawn picture hides
// a mask of the same name.
std::optional<Image> AssetLibrary::Picture(const std::string& name) const {
  const std::string n = Lower(name);
  if (n == "dark") return Checkerboard(320, 320);
  if (n == "picfake") return Checkerboard(32, 32);
  if (n == "palette") {
    Image one;
    one.Width = one.Height = 1;
    one.Pixels = {Pixel(palette_[0])};
    return one;
  }
  const Drawn* drawn = Find(n);
  const bool mask = !drawn && masks_.count(n);
  if (mask) drawn = masks_.at(n);
  if (!drawn) return std::nullopt;
  Image img;
  img.Width = drawn->Width;
  img.Height = drawn->Height;
  img.Pixels.reserve(drawn->Index.size());
  for (int16_t i : drawn->Index) {
    // An index below 0 is the only sign of transparency; an opaque pixel may be black too, and its
    // mask pixel is still black.
    if (mask) img.Pixels.push_back(i < 0 ? PixelWhite : PixelBlack);
    else img.Pixels.push_back(i < 0 ? PixelBlack : Pixel(palette_[static_cast<std::size_t>(i)]));
  }
  return img;
}

}  // namespace nibbet
