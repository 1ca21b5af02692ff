#include "gfx/Assets.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "gfx/CPictureDC.h"

namespace nibbet {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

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
      if (line.size() < 9 || line[1] != ' ' || line[2] != '#' ||
          std::sscanf(line.c_str() + 3, "%6x", &rgb) != 1)
        Malformed(file.Name, number, "expected \"C #RRGGBB name\"");
      if (line[0] == '.' || legend.count(line[0])) Malformed(file.Name, number, "character used twice");
      if (legend.size() >= 256) Malformed(file.Name, number, "more than 256 colours");
      const auto index = static_cast<int16_t>(legend.size());
      legend[line[0]] = index;
      palette_[static_cast<std::size_t>(index)] = rgb;
    }
  }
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
        if (static_cast<int>(line.size()) != pic.Width)
          Malformed(file.Name, number + row + 1, "row of " + pic.Name + " is not " + std::to_string(pic.Width) + " wide");
        for (char c : line) {
          if (c == '.') {
            pic.Index.push_back(-1);
            continue;
          }
          auto it = legend.find(c);
          if (it == legend.end()) Malformed(file.Name, number + row + 1, std::string("unknown colour '") + c + "'");
          pic.Index.push_back(it->second);
        }
      }
      number += pic.Height;
      const std::string key = Lower(pic.Name);
      if (drawn_.count(key)) Malformed(file.Name, number, "picture " + pic.Name + " drawn twice");
      order_.push_back(pic.Name);
      drawn_[key] = std::move(pic);
    }
  }
}

const AssetLibrary::Drawn* AssetLibrary::Find(const std::string& name) const {
  auto it = drawn_.find(Lower(name));
  return it == drawn_.end() ? nullptr : &it->second;
}

const AssetLibrary::Drawn* AssetLibrary::MaskSource(const std::string& name) const {
  const std::string n = Lower(name);
  // "<sprite>Mask<frame>" and "<sprite>Mask" (the hero and the boss)
  if (auto at = n.find("mask"); at != std::string::npos && at > 0)
    if (const Drawn* d = Find(n.substr(0, at) + n.substr(at + 4))) return d;
  if (n == "bowlmask") return Find("bowl0");  // one mask for every ball frame
  if (StartsWith(n, "mslug")) return Find("slug" + n.substr(5));
  if (StartsWith(n, "mslg")) return Find("slg" + n.substr(4));
  if (StartsWith(n, "mbomb")) return Find("bomb" + n.substr(5));
  return nullptr;
}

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
  const bool mask = !drawn && (drawn = MaskSource(n)) != nullptr;
  if (!drawn) return std::nullopt;
  Image img;
  img.Width = drawn->Width;
  img.Height = drawn->Height;
  img.Pixels.reserve(drawn->Index.size());
  for (int16_t i : drawn->Index) {
    if (mask) img.Pixels.push_back(i < 0 ? PixelWhite : PixelBlack);
    else img.Pixels.push_back(i < 0 ? PixelBlack : Pixel(palette_[static_cast<std::size_t>(i)]));
  }
  return img;
}

}  // namespace nibbet
