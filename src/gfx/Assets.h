#pragma once
// The named pictures that travel with the game. They are drawn as text pixel
// art (data/art) over one shared palette and compiled into the program.
//
// Art format: "palette.txt" lists one colour per line, "C #RRGGBB name",
// C being the character that stands for it; the line order is the palette
// index. Every other file holds pictures: a line "picture NAME WxH" followed
// by H lines of W characters, '.' for a transparent pixel. Lines starting
// with '#' are comments.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace nibbet {

struct ArtFile {
  const char* Name;
  const char* Text;
};
// The art files compiled into the program.
const std::vector<ArtFile>& EmbeddedArtFiles();

class AssetLibrary {
 public:
  // The pictures compiled into the program.
  static const AssetLibrary& Builtin();
  // Reads art files; throws std::runtime_error naming the file and line of
  // a malformed one.
  explicit AssetLibrary(const std::vector<ArtFile>& files);

  // A picture by name, ignoring letter case: a drawn picture (transparent
  // pixels black), a mask derived from a drawn sprite ("NibbetUpMask2",
  // "BowlMask", "MSLug4", "MBOMB3", "MechaNibbetMask5" ...: white where the
  // sprite is transparent, black where it is opaque), the 320 x 320 "Dark"
  // checkerboard, the editor's 32 x 32 "picFake" checkerboard, or the 1 x 1
  // "Palette". Nothing when there is no such picture.
  std::optional<Image> Picture(const std::string& name) const;
  bool Has(const std::string& name) const { return Picture(name).has_value(); }

  // The name of the mask derived from a drawn sprite ("NibbetUp2" ->
  // "NibbetUpMask2", "Slug4" -> "MSLug4", "Bowl0" -> "BowlMask" ...), or ""
  // when the picture has none.
  std::string MaskOf(const std::string& drawnName) const;

  // The shared palette: 256 colours 0x00RRGGBB (unused entries black).
  const std::vector<uint32_t>& Palette() const { return palette_; }
  // The drawn pictures' names, in the order they were read.
  const std::vector<std::string>& DrawnNames() const { return order_; }

 private:
  struct Drawn {
    std::string Name;
    int Width = 0, Height = 0;
    std::vector<int16_t> Index;  // palette index per pixel, -1 transparent
  };
  const Drawn* Find(const std::string& name) const;
  // The naming rule of the masks.
  static std::string MaskNameFor(const std::string& sprite);

  std::vector<uint32_t> palette_;
  std::map<std::string, Drawn> drawn_;  // by lower-case name
  std::map<std::string, const Drawn*> masks_;  // derived masks by lower-case name: their sprite
  std::map<std::string, std::string> maskOf_;  // lower-case sprite name: its mask's name
  std::vector<std::string> order_;
};

// Checkerboards: pixel (x, y) black when x + y is even, white when odd.
Image Checkerboard(int width, int height);

}  // namespace nibbet
