#pragma once
// The picture banks: the tile pictures (BlockPics, shared with the editor)
// and the game window's own sprite surfaces, built once when the window
// loads so that drawing a frame is nothing but rectangle copies.

#include <array>
#include <memory>
#include <string>

#include "gfx/CPictureDC.h"

namespace nibbet {

class Platform;
struct GameState;

// A sprite and its mask.
struct MaskedSprite {
  std::unique_ptr<CPictureDC> Picture;
  std::unique_ptr<CPictureDC> Mask;
};

// The built-in picture of a tile code ("B" + code) as a new surface.
std::shared_ptr<CPictureDC> BuiltinTile(int code);
// A surface for a built-in picture by name; an empty surface when there is none.
std::unique_ptr<CPictureDC> AssetSurface(const std::string& name);
// A tile picture from a file in the PICS folder, the program's or else the
// player's (CustomPicturePath): the file's top-left 32 x 32,
// padded with black where the picture is smaller; nullptr when the name
// leaves the folder or the file cannot be read as a picture.
std::shared_ptr<CPictureDC> CustomTile(Platform& platform, const std::string& programFolder,
                                       const std::string& fileName);

class SpriteBank {
 public:
  // The tile pictures go to the game state's BlockPics; a tower's own
  // pictures come from a PICS folder (CustomTile).
  SpriteBank(GameState& g, Platform& platform, const std::string& programFolder)
      : g_(g), platform_(platform), programFolder_(programFolder) {}

  // Walking pictures by direction: 0 up, 1 left, 2 right, 3 down.
  enum Direction { Up = 0, Left = 1, Right = 2, Down = 3 };
  std::array<std::array<MaskedSprite, 4>, 4> NibbetWalk;
  MaskedSprite NibbetDead, NibbetHurt, NibbetFly;
  std::array<std::unique_ptr<CPictureDC>, 4> Bowl;
  std::unique_ptr<CPictureDC> BowlMask;
  std::array<MaskedSprite, 11> Slug;  // 1..10; 7 and 9 stay empty
  MaskedSprite SlugGuts;
  std::array<std::unique_ptr<CPictureDC>, 2> SwitchPics;  // 0 up, 1 down
  std::array<std::unique_ptr<CPictureDC>, 2> DoorPics;    // 0 opening, 1 open
  std::unique_ptr<CPictureDC> WarpGlow, Dark;
  std::array<MaskedSprite, 9> Mecha;
  std::array<MaskedSprite, 6> Bomb;

  void LoadSprites();
  void UnloadSprites();
  // The tile pictures of the loaded tower: its custom pictures where it
  // names them and they can be read, else the built-in ones.
  void LoadNewGraphics();

  bool Loaded() const { return loaded_; }

 private:
  GameState& g_;
  Platform& platform_;
  const std::string programFolder_;
  bool loaded_ = false;
};

}  // namespace nibbet
