#pragma once
// The tower map: the rooms of the current tower as one tall picture, a
// column of floors with room 100 at the top and room 1 at the bottom. A room
// the player has seen shows its tiles at an eighth of their size, one he has
// not is a dark square; lines join the seen rooms that lead into each other.
// Rooms nobody has built (IsUnusedRoom) are left out and take no space.
// Each floor carries its room number over its left corner.
//
// Nothing is drawn until Draw is called, so a closed map window costs
// nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "gfx/CPictureDC.h"
#include "state/Declarations.h"

namespace nibbet {

class TowerMap {
 public:
  using TilePictures = std::array<std::shared_ptr<CPictureDC>, Tile::PictureCount>;

  static constexpr int Shrink = 8;                       // a tile picture's side over its side on the map
  static constexpr int TilePixels = CellSize / Shrink;   // 4
  static constexpr int RoomPixels = RoomSide * TilePixels;  // 40
  static constexpr int Margin = 8;      // around the column
  static constexpr int FloorGap = 16;   // between two floors
  static constexpr int StubLength = 6;  // an exit's line out of its edge
  static constexpr int LineWidth = 2;
  static constexpr int FrameWidth = 2;  // around the current room, outside its tiles
  static constexpr int Width = RoomPixels + 2 * Margin;
  // The picture's height for so many floors; 100 floors is the tallest.
  static constexpr int HeightFor(int floors) {
    return 2 * Margin + floors * RoomPixels + (floors > 0 ? floors - 1 : 0) * FloorGap;
  }

  static constexpr uint32_t Background = Pixel(0x181820);
  static constexpr uint32_t UnseenFill = Pixel(0x3A3A3A);
  static constexpr uint32_t UnseenEdge = Pixel(0x5C5C5C);
  static constexpr uint32_t ExitLine = Pixel(0xB8C8D8);
  static constexpr uint32_t Frame = Pixel(0xFFD23C);
  static constexpr uint32_t Number = Pixel(0x9098A0);  // the room's number over its corner
  static constexpr int NumberHeight = 5;

  // Draws the map of the tower with these tile pictures (a code without a
  // picture is black). seen holds the room numbers the player has been in,
  // current is framed (0: none). The picture is Width wide and as tall as
  // the rooms in use need. It stays the same object while its size does; a
  // tower with another number of rooms in use gets a new one.
  const CPictureDC& Draw(const TileMap& map, const TowerInfo& info, const TilePictures& pictures,
                         const std::set<int>& seen, int current);

  // The last picture drawn; nullptr before the first Draw.
  const CPictureDC* Picture() const { return picture_.get(); }
  // Where the room's tiles landed in the last picture; empty when the room
  // was not drawn.
  PixelRect RoomRect(int room) const;

 private:
  // A tile picture at map size: each Shrink x Shrink block averaged.
  struct SmallTile {
    std::weak_ptr<CPictureDC> Source;  // expires with the picture, so a new one at its address is not taken for it
    const CPictureDC* Made = nullptr;
    bool Valid = false;
    std::array<uint32_t, TilePixels * TilePixels> Pixels{};
  };

  void RefreshTiles(const TilePictures& pictures);
  void DrawRoom(const TileMap& map, int room, const PixelRect& at);
  void DrawLinks(const TileMap& map, const TowerInfo& info, int room, const std::array<bool, RoomCount + 1>& seen);

  std::array<SmallTile, Tile::PictureCount> tiles_;
  std::array<PixelRect, RoomCount + 1> rooms_{};  // by room number; [0] unused
  std::unique_ptr<CPictureDC> picture_;
};

}  // namespace nibbet
