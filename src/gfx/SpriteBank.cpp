#include "gfx/SpriteBank.h"

#include <algorithm>
#include <map>

#include "gfx/Assets.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/FileAccess.h"
#include "state/ProgramPaths.h"

namespace nibbet {

std::unique_ptr<CPictureDC> AssetSurface(const std::string& name) {
  auto surface = std::make_unique<CPictureDC>();
  if (auto picture = AssetLibrary::Builtin().Picture(name)) surface->SethBitmap(std::move(*picture));
  return surface;
}

std::shared_ptr<CPictureDC> BuiltinTile(int code) { return AssetSurface("B" + std::to_string(code)); }

std::shared_ptr<CPictureDC> CustomTile(Platform& platform, const std::string& programFolder,
                                       const std::string& fileName) {
  // The name comes from a tower file: it may only name a file inside a PICS
  // folder, the program's or the player's own.
  const std::string path = CustomPicturePath(programFolder, platform.UserDataFolder(), fileName);
  if (path.empty() || IsNonRegularFile(path)) return nullptr;
  const auto picture = platform.DecodePicture(path);
  if (!picture || picture->Width <= 0 || picture->Height <= 0) return nullptr;
  // A tile shows the top-left cell of its picture and only that is kept; a
  // picture smaller than a cell leaves the rest of its cell black.
  Image cell;
  cell.Width = CellSize;
  cell.Height = CellSize;
  cell.Pixels.assign(static_cast<std::size_t>(CellSize) * CellSize, PixelBlack);
  for (int y = 0; y < std::min(picture->Height, CellSize); ++y)
    for (int x = 0; x < std::min(picture->Width, CellSize); ++x) cell.At(x, y) = picture->At(x, y);
  auto surface = std::make_shared<CPictureDC>();
  surface->SethBitmap(std::move(cell));
  return surface;
}

void SpriteBank::LoadSprites() {
  // On a true-colour display the shared palette needs no window palette:
  // every picture already carries its colours.
  for (int code = 0; code < Tile::PictureCount; ++code) g_.BlockPics[code] = BuiltinTile(code);

  auto masked = [](MaskedSprite& s, const std::string& picture, const std::string& mask) {
    s.Mask = AssetSurface(mask);
    s.Picture = AssetSurface(picture);
  };
  masked(NibbetDead, "NibbetDead", "NibbetDeadMask");
  masked(NibbetHurt, "NibbetHurt", "NibbetHurtMask");
  masked(NibbetFly, "NibbetFly", "NibbetFlyMask");
  static const char* directions[] = {"NibbetUp", "NibbetLeft", "NibbetRight", "NibbetDown"};
  for (int n = 0; n <= 3; ++n) {
    for (int d = 0; d < 4; ++d)
      masked(NibbetWalk[d][n], directions[d] + std::to_string(n), directions[d] + std::string("Mask") + std::to_string(n));
    Bowl[n] = AssetSurface("Bowl" + std::to_string(n));
  }
  masked(SlugGuts, "SLGGUTS", "MSLGGUTS");
  for (int n = 1; n <= 10; ++n)
    if (n != 7 && n != 9) masked(Slug[n], "Slug" + std::to_string(n), "MSLug" + std::to_string(n));
  BowlMask = AssetSurface("BowlMask");
  SwitchPics[0] = AssetSurface("SwitchUp");
  SwitchPics[1] = AssetSurface("SwitchDown");
  DoorPics[1] = AssetSurface("DoorOpen");
  DoorPics[0] = AssetSurface("DoorOpening");
  WarpGlow = AssetSurface("WarpGlow");
  Dark = AssetSurface("Dark");
  for (int n = 0; n <= 8; ++n)
    masked(Mecha[n], "MechaNibbet" + std::to_string(n), "MechaNibbetMask" + std::to_string(n));
  for (int n = 0; n <= 5; ++n) masked(Bomb[n], "BOMB" + std::to_string(n), "MBOMB" + std::to_string(n));
  loaded_ = true;
}

void SpriteBank::UnloadSprites() {
  for (auto& picture : g_.BlockPics) picture.reset();
  for (auto& direction : NibbetWalk)
    for (auto& s : direction) s = {};
  NibbetDead = {};
  NibbetHurt = {};
  NibbetFly = {};
  for (auto& b : Bowl) b.reset();
  BowlMask.reset();
  for (auto& s : Slug) s = {};
  SlugGuts = {};
  for (auto& p : SwitchPics) p.reset();
  for (auto& p : DoorPics) p.reset();
  WarpGlow.reset();
  Dark.reset();
  for (auto& s : Mecha) s = {};
  for (auto& s : Bomb) s = {};
  loaded_ = false;
}

void SpriteBank::LoadNewGraphics() {
  // A picture named for several tile kinds is read and decoded once.
  std::map<std::string, std::shared_ptr<CPictureDC>> loaded;
  for (int code = 0; code < Tile::PictureCount; ++code) {
    const std::string& name = g_.NewGraphics[code];
    std::shared_ptr<CPictureDC> custom;
    if (!name.empty()) {
      auto [known, first] = loaded.try_emplace(name);
      if (first) known->second = CustomTile(platform_, programFolder_, name);
      custom = known->second;
    }
    g_.BlockPics[code] = custom ? custom : BuiltinTile(code);
  }
}

}  // namespace nibbet
