#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "EditorSupport.h"
#include "gfx/TowerMap.h"

namespace nibbet::test {
namespace {

constexpr uint32_t TileColour(int code) { return Pixel(0x102030 + 0x050403 * static_cast<uint32_t>(code)); }
constexpr uint32_t Grey = Pixel(0x7F7F7F);

std::shared_ptr<CPictureDC> Picture(const Image& image) {
  auto picture = std::make_shared<CPictureDC>();
  picture->SethBitmap(image);
  return picture;
}

// A tower of rooms 1, 2, 3, 5, 9 and 10 in use (the rest never built), of
// which 3 is not seen, and 11 seen although nobody built it. Every tile
// picture is one colour but Life's, whose top-left 8 x 8 block is a black
// and white checkerboard.
struct MapFixture {
  TileMap Map;
  TowerInfo Info;
  TowerMap::TilePictures Pictures;
  std::set<int> Seen{1, 2, 5, 9, 10, 11};
  TowerMap Drawn;

  MapFixture() {
    for (int room : {1, 2, 3, 5, 9, 10})
      for (int y = 1; y <= RoomSide; ++y)
        for (int x = 1; x <= RoomSide; ++x)
          Map(x, y, room) = x == 1 || x == RoomSide || y == 1 || y == RoomSide ? Tile::Wall : Tile::Floor;
    Map(2, 2, 1) = Tile::Key;
    Map(3, 2, 1) = 200;  // no picture
    Map(4, 2, 1) = Tile::NibbetStatue;
    Map(5, 2, 1) = Tile::Life;
    Map(5, 5, 2) = Tile::UpElevator;  // to 3, not seen
    Map(5, 5, 3) = Tile::Key;
    Map(5, 5, 5) = Tile::Key;
    Map(5, 5, 9) = Tile::UpElevator;  // to 10
    Map(5, 5, 10) = Tile::LockedUpElevator;  // to 11, never built

    Info.Rooms[1].ExitTop = 2;
    Info.Rooms[1].ExitLeft = 101;  // another tower
    Info.Rooms[1].ExitRight = 1;   // the room itself
    Info.Rooms[2].ExitTop = 3;
    Info.Rooms[3].ExitBottom = 2;
    Info.Rooms[2].ExitRight = 9;
    Info.Rooms[3].ExitLeft = 1;
    Info.Rooms[1].ExitBottom = 9;  // a room above, not below
    Info.Rooms[9].ExitBottom = 5;  // across the rooms never built

    for (int code = 0; code < Tile::PictureCount; ++code) Pictures[code] = Picture(Square(TileColour(code)));
    Image life = Square(TileColour(Tile::Life));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) life.At(x, y) = (x + y) % 2 ? PixelWhite : PixelBlack;
    Pictures[Tile::Life] = Picture(life);
  }

  const CPictureDC& Draw(int current = 5) { return Drawn.Draw(Map, Info, Pictures, Seen, current); }
  // The pixel of a room's map picture, from its top-left.
  uint32_t At(int room, int x, int y) const {
    const PixelRect r = Drawn.RoomRect(room);
    return Drawn.Picture()->At(r.X + x, r.Y + y);
  }
  // The 4 x 4 square of a cell, when all of it is one colour; else 0.
  uint32_t Cell(int room, int x, int y) const {
    const uint32_t first = At(room, (x - 1) * 4, (y - 1) * 4);
    for (int k = 0; k < 16; ++k)
      if (At(room, (x - 1) * 4 + k % 4, (y - 1) * 4 + k / 4) != first) return 0;
    return first;
  }
};

TEST(TowerMap, NothingIsDrawnBeforeItIsAsked) {
  TowerMap map;
  EXPECT_EQ(map.Picture(), nullptr);
  EXPECT_TRUE(map.RoomRect(1).Empty());
}

TEST(TowerMap, RoomsInUseStandInAColumnFromRoom100Down) {
  MapFixture f;
  const CPictureDC& picture = f.Draw();
  EXPECT_EQ(picture.Width, TowerMap::Width);
  const int order[] = {10, 9, 5, 3, 2, 1};
  const PixelRect top = f.Drawn.RoomRect(10);
  const int step = f.Drawn.RoomRect(9).Y - top.Y;
  EXPECT_GT(step, TowerMap::RoomPixels);  // a gap between floors
  for (int i = 0; i < 6; ++i) {
    const PixelRect r = f.Drawn.RoomRect(order[i]);
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(r, (PixelRect{top.X, top.Y + i * step, TowerMap::RoomPixels, TowerMap::RoomPixels}));
  }
  for (int room : {4, 6, 7, 8, 11, 100}) EXPECT_TRUE(f.Drawn.RoomRect(room).Empty()) << room;
  // Each floor's number over its left corner: "10" has the 1's stem in its
  // second column and the 0's corner four pixels on.
  const int digitsTop = top.Y - TowerMap::NumberHeight - 3;
  EXPECT_EQ(picture.At(top.X + 1, digitsTop), TowerMap::Number);
  EXPECT_EQ(picture.At(top.X, digitsTop + 2), TowerMap::Background);
  EXPECT_EQ(picture.At(top.X + 4, digitsTop), TowerMap::Number);
  EXPECT_EQ(picture.At(top.X + 5, digitsTop + 2), TowerMap::Background);
  // No room for another floor above or below.
  EXPECT_LT(top.Y, TowerMap::RoomPixels);
  EXPECT_LT(picture.Height - f.Drawn.RoomRect(1).Bottom(), TowerMap::RoomPixels);

  // Room 9 torn down: the floors close up and the picture shrinks.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) f.Map(x, y, 9) = Tile::Wall;
  f.Info.Rooms[9] = {};
  const int before = picture.Height;
  const CPictureDC& again = f.Draw();
  EXPECT_EQ(again.Height, before - step);
  EXPECT_TRUE(f.Drawn.RoomRect(9).Empty());
  EXPECT_EQ(f.Drawn.RoomRect(5).Y, top.Y + step);
}

TEST(TowerMap, ASeenRoomShowsItsTilesAtAnEighth) {
  MapFixture f;
  f.Draw();
  struct Case {
    const char* what;
    int x, y;
    uint32_t colour;
  } cases[] = {
      {"wall", 1, 1, TileColour(Tile::Wall)},
      {"floor", 6, 6, TileColour(Tile::Floor)},
      {"key", 2, 2, TileColour(Tile::Key)},
      {"a code without a picture", 3, 2, PixelBlack},
      {"the statue, as the play field shows it", 4, 2, TileColour(Tile::Floor)},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Cell(1, c.x, c.y), c.colour) << c.what;
  // Each 8 x 8 block of a picture is averaged: the checkerboard block grey,
  // the ones beside it the picture's colour.
  EXPECT_EQ(f.At(1, 16, 4), Grey);
  EXPECT_EQ(f.At(1, 17, 4), TileColour(Tile::Life));
  EXPECT_EQ(f.At(1, 16, 5), TileColour(Tile::Life));
}

TEST(TowerMap, ARoomNotSeenIsDarkWithItsOutline) {
  MapFixture f;
  f.Draw();
  for (int y = 0; y < TowerMap::RoomPixels; ++y)
    for (int x = 0; x < TowerMap::RoomPixels; ++x) {
      const bool edge = x == 0 || y == 0 || x == TowerMap::RoomPixels - 1 || y == TowerMap::RoomPixels - 1;
      ASSERT_EQ(f.At(3, x, y), edge ? TowerMap::UnseenEdge : TowerMap::UnseenFill) << x << "," << y;
    }
}

// The frame pixels just outside a room: all of them or none.
int FramePixelsAround(const MapFixture& f, int room) {
  const PixelRect r = f.Drawn.RoomRect(room);
  int count = 0;
  for (int k = -1; k <= r.W; ++k)
    for (auto [x, y] : {std::pair{r.X + k, r.Y - 1}, {r.X + k, r.Bottom()}, {r.X - 1, r.Y + k}, {r.Right(), r.Y + k}})
      count += f.Drawn.Picture()->At(x, y) == TowerMap::Frame;
  return count;
}

TEST(TowerMap, TheCurrentRoomIsFramedOutsideItsTiles) {
  MapFixture f;
  f.Draw(5);
  const int ring = 4 * (TowerMap::RoomPixels + 2);
  EXPECT_EQ(FramePixelsAround(f, 5), ring);
  EXPECT_EQ(f.Cell(5, 1, 1), TileColour(Tile::Wall));
  EXPECT_EQ(f.Cell(5, 10, 10), TileColour(Tile::Wall));
  EXPECT_EQ(FramePixelsAround(f, 9), 0);

  f.Draw(3);  // not seen, framed all the same
  EXPECT_EQ(FramePixelsAround(f, 3), ring);
  EXPECT_EQ(FramePixelsAround(f, 5), 0);

  for (int none : {0, 4, 11}) {  // no room, or one not drawn
    f.Draw(none);
    for (int room : {1, 2, 3, 5, 9, 10}) EXPECT_EQ(FramePixelsAround(f, room), 0) << none << " " << room;
  }
}

enum class Line { None, Stub, Joined };

// The line pixels going out of the middle of a room's side, as far as the
// gap between floors reaches.
Line LineOut(const MapFixture& f, int room, char side) {
  const PixelRect r = f.Drawn.RoomRect(room);
  const CPictureDC& picture = *f.Drawn.Picture();
  const int middle = TowerMap::RoomPixels / 2;
  int count = 0;
  for (int d = 1; d <= TowerMap::FloorGap; ++d) {
    int x = r.X + middle, y = r.Y + middle;
    if (side == 'T') y = r.Y - d;
    if (side == 'B') y = r.Bottom() - 1 + d;
    if (side == 'L') x = r.X - d;
    if (side == 'R') x = r.Right() - 1 + d;
    count += picture.Inside(x, y) && picture.At(x, y) == TowerMap::ExitLine;
  }
  return count == 0 ? Line::None : count == TowerMap::FloorGap ? Line::Joined : Line::Stub;
}

TEST(TowerMap, LinesJoinSeenRoomsThatLeadIntoEachOther) {
  MapFixture f;
  f.Draw(0);
  struct Case {
    const char* what;
    int room;
    char side;
    Line line;
  } cases[] = {
      {"exit to the seen floor above", 1, 'T', Line::Joined},
      {"the same line from above", 2, 'B', Line::Joined},
      {"exit and elevator to a room not seen, and its exit back", 2, 'T', Line::None},
      {"exit to a seen room elsewhere", 2, 'R', Line::Stub},
      {"no exit", 2, 'L', Line::None},
      {"link to another tower", 1, 'L', Line::None},
      {"exit into the room itself", 1, 'R', Line::None},
      {"exit down to a seen room elsewhere", 1, 'B', Line::Stub},
      {"exit down across rooms never built", 9, 'B', Line::Joined},
      {"elevator to the seen room above", 9, 'T', Line::Joined},
      {"elevator to a seen room never built", 10, 'T', Line::None},
      {"a room not seen has no lines", 3, 'L', Line::None},
  };
  for (const Case& c : cases) EXPECT_EQ(LineOut(f, c.room, c.side), c.line) << c.what;
}

TEST(TowerMap, ANewTilePictureIsShrunkAnew) {
  MapFixture f;
  f.Draw();
  ASSERT_EQ(f.Cell(1, 2, 2), TileColour(Tile::Key));
  f.Pictures[Tile::Key] = Picture(Square(Pixel(0xABCDEF)));
  f.Draw();
  EXPECT_EQ(f.Cell(1, 2, 2), Pixel(0xABCDEF));
  f.Pictures[Tile::Key] = nullptr;
  f.Draw();
  EXPECT_EQ(f.Cell(1, 2, 2), PixelBlack);
}

}  // namespace
}  // namespace nibbet::test
