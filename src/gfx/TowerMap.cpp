/*
 * Draws a tower as one column of shrunken rooms, the highest-numbered used room on top, with lines
 * for the ways between them. Draw runs the whole job: it brings the cached small tiles up to date,
 * gives each used room its rectangle, then paints numbers, rooms, links and last the frame round
 * the current room. The rectangles are all laid out before painting starts, because the links of a
 * room depend on where its neighbours stand. They stay afterwards, so RoomRect answers for the map
 * as last drawn.
 */
#include "gfx/TowerMap.h"

#include <algorithm>
#include <string>
#include <vector>

#include "state/TowerCheck.h"

namespace nibbet {

namespace {

// Each Shrink x Shrink block of the picture averaged to one pixel; what lies
// outside a smaller picture counts as black, as a tile shows it.
std::array<uint32_t, TowerMap::TilePixels * TowerMap::TilePixels> Shrunk(const CPictureDC* picture) {
  constexpr int n = TowerMap::TilePixels, s = TowerMap::Shrink;
  std::array<uint32_t, n * n> out;
  out.fill(PixelBlack);
  if (!picture || !picture->Attached()) return out;
  for (int by = 0; by < n; ++by)
    for (int bx = 0; bx < n; ++bx) {
      // The sums are divided by the full block even where the picture ends inside it, so the
      // missing pixels weigh in as black: a block half covered by white gives 255 / 2, cut to 127.
      uint32_t r = 0, g = 0, b = 0;
      for (int y = by * s; y < std::min((by + 1) * s, picture->Height); ++y) {
        const uint32_t* row = picture->Row(y);
        for (int x = bx * s; x < std::min((bx + 1) * s, picture->Width); ++x) {
          r += (row[x] >> 16) & 0xFF;
          g += (row[x] >> 8) & 0xFF;
          b += row[x] & 0xFF;
        }
      }
      constexpr uint32_t count = s * s;
      out[by * n + bx] = Pixel((r / count) << 16 | (g / count) << 8 | b / count);
    }
  return out;
}

// A ring of this thickness just inside the rectangle.
void Outline(CPictureDC& dc, const PixelRect& r, int thickness, uint32_t pixel) {
  FillRect(dc, r.X, r.Y, r.W, thickness, pixel);
  FillRect(dc, r.X, r.Bottom() - thickness, r.W, thickness, pixel);
  FillRect(dc, r.X, r.Y, thickness, r.H, pixel);
  FillRect(dc, r.Right() - thickness, r.Y, thickness, r.H, pixel);
}

enum class Side { Top, Bottom, Left, Right };

// A line of this length out of the middle of a room's side.
void DrawExit(CPictureDC& dc, const PixelRect& room, Side side, int length) {
  constexpr int w = TowerMap::LineWidth, across = TowerMap::RoomPixels / 2 - w / 2;
  const uint32_t pixel = TowerMap::ExitLine;
  // Each line starts at the room's edge and runs outwards, so it never covers the room's own
  // pixels.
  switch (side) {
    case Side::Top: FillRect(dc, room.X + across, room.Y - length, w, length, pixel); break;
    case Side::Bottom: FillRect(dc, room.X + across, room.Bottom(), w, length, pixel); break;
    case Side::Left: FillRect(dc, room.X - length, room.Y + across, length, w, pixel); break;
    case Side::Right: FillRect(dc, room.Right(), room.Y + across, length, w, pixel); break;
  }
}

// Digits three pixels wide and five high, a row per entry, the leftmost
// pixel in the highest of three bits.
constexpr std::array<std::array<uint8_t, 5>, 10> Digits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// A room's number with its top left at (x, y).
void DrawNumber(CPictureDC& dc, int x, int y, int number) {
  const std::string text = std::to_string(number);
  for (const char c : text) {
    // The number must not be negative, since a minus sign would index outside the table.
    const auto& rows = Digits[static_cast<std::size_t>(c - '0')];
    // The mask 4 >> col tests the bits from left to right: the second row of "1" is 6, binary 110,
    // which lights the left and middle columns.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (rows[static_cast<std::size_t>(row)] & (4 >> col)) FillRect(dc, x + col, y + row, 1, 1, TowerMap::Number);
    x += 4;
  }
}

}  // namespace

void TowerMap::RefreshTiles(const TilePictures& pictures) {
  for (std::size_t code = 0; code < pictures.size(); ++code) {
    SmallTile& tile = tiles_[code];
    const std::shared_ptr<CPictureDC>& picture = pictures[code];
    // The address alone can't prove the picture is the same, as a new surface may get the address
    // of a freed one; the expired weak pointer reveals that. An absent picture has nothing to
    // expire and stays valid as black.
    if (tile.Valid && tile.Made == picture.get() && (!picture || !tile.Source.expired())) continue;
    tile.Pixels = Shrunk(picture.get());
    tile.Source = picture;
    tile.Made = picture.get();
    tile.Valid = true;
  }
}

void TowerMap::DrawRoom(const TileMap& map, int room, const PixelRect& at) {
  static constexpr std::array<uint32_t, TilePixels * TilePixels> black = [] {
    std::array<uint32_t, TilePixels * TilePixels> a{};
    a.fill(PixelBlack);
    return a;
  }();
  // Rooms count from 1 and their codes lie one room after another, so room 2 starts at RoomSide *
  // RoomSide.
  const uint8_t* codes = map.Bytes.data() + static_cast<std::size_t>(room - 1) * RoomSide * RoomSide;
  for (int y = 0; y < RoomSide; ++y)
    for (int x = 0; x < RoomSide; ++x) {
      int code = codes[y * RoomSide + x];
      if (code == Tile::NibbetStatue) code = Tile::Floor;  // as the play field shows it
      const auto& small = code < Tile::PictureCount ? tiles_[static_cast<std::size_t>(code)].Pixels : black;
      // These copies write straight into the picture's rows without clipping, so the room's
      // rectangle must lie wholly inside it.
      for (int row = 0; row < TilePixels; ++row)
        std::copy_n(small.data() + row * TilePixels, TilePixels,
                    picture_->Row(at.Y + y * TilePixels + row) + at.X + x * TilePixels);
    }
}

void TowerMap::DrawLinks(const TileMap& map, const TowerInfo& info, int room,
                         const std::array<bool, RoomCount + 1>& seen) {
  // A way to a room that is unused or not yet seen gets no line.
  const auto shown = [&](int r) { return r >= 1 && r <= RoomCount && seen[r] && !rooms_[r].Empty(); };
  // The floors next to it in the column; 0 at an end.
  int above = 0, below = 0;
  // Unused rooms take no floor and are skipped: with 4 unused, the floor above room 3 is room 5.
  for (int r = room + 1; r <= RoomCount && !above; ++r)
    if (!rooms_[r].Empty()) above = r;
  for (int r = room - 1; r >= 1 && !below; --r)
    if (!rooms_[r].Empty()) below = r;

  const PixelRect& at = rooms_[room];
  const RoomInfo& exits = info.Rooms[room];
  // An exit to the adjoining floor fills the whole gap between the two; one to a room elsewhere in
  // the column gets only a stub.
  const auto vertical = [&](int target, int neighbour, Side side) {
    if (!shown(target) || target == room) return;
    DrawExit(*picture_, at, side, target == neighbour ? FloorGap : StubLength);
  };
  vertical(exits.ExitTop, above, Side::Top);
  vertical(exits.ExitBottom, below, Side::Bottom);
  if (shown(exits.ExitLeft) && exits.ExitLeft != room) DrawExit(*picture_, at, Side::Left, StubLength);
  if (shown(exits.ExitRight) && exits.ExitRight != room) DrawExit(*picture_, at, Side::Right, StubLength);

  // An elevator rides to the next room up or down, which is the floor beside
  // it whenever that room is drawn.
  bool up = false, down = false;
  const uint8_t* codes = map.Bytes.data() + static_cast<std::size_t>(room - 1) * RoomSide * RoomSide;
  for (int i = 0; i < RoomSide * RoomSide; ++i) {
    up = up || codes[i] == Tile::UpElevator || codes[i] == Tile::LockedUpElevator;
    down = down || codes[i] == Tile::DownElevator || codes[i] == Tile::LockedDownElevator;
  }
  if (up && shown(room + 1)) DrawExit(*picture_, at, Side::Top, FloorGap);
  if (down && shown(room - 1)) DrawExit(*picture_, at, Side::Bottom, FloorGap);
}

const CPictureDC& TowerMap::Draw(const TileMap& map, const TowerInfo& info, const TilePictures& pictures,
                                 const std::set<int>& seen, int current) {
  RefreshTiles(pictures);

  rooms_.fill({});
  int floors = 0;
  // Counting down puts high rooms on top: with rooms 1, 2 and 5 in use, 5 gets floor 0, 2 floor 1
  // and 1 floor 2.
  for (int room = RoomCount; room >= 1; --room) {
    if (IsUnusedRoom(map, info, room)) continue;
    rooms_[room] = {Margin, Margin + floors * (RoomPixels + FloorGap), RoomPixels, RoomPixels};
    ++floors;
  }
  const int height = HeightFor(floors);
  // The surface is replaced when the number of floors changes its height, so a reference returned
  // earlier doesn't outlive that.
  if (!picture_ || picture_->Height != height) picture_ = std::make_unique<CPictureDC>(Width, height);
  FillRect(*picture_, 0, 0, Width, height, Background);

  std::array<bool, RoomCount + 1> wasSeen{};
  // Numbers outside the tower are dropped here, before they could index the array.
  for (int room : seen)
    if (room >= 1 && room <= RoomCount) wasSeen[room] = true;

  for (int room = 1; room <= RoomCount; ++room) {
    const PixelRect& at = rooms_[room];
    if (at.Empty()) continue;
    // Over the room's left corner, clear of the lines through the middle.
    DrawNumber(*picture_, at.X, at.Y - NumberHeight - 3, room);
    if (wasSeen[room]) {
      DrawRoom(map, room, at);
      DrawLinks(map, info, room, wasSeen);
    } else {
      FillRect(*picture_, at.X, at.Y, at.W, at.H, UnseenFill);
      Outline(*picture_, at, 1, UnseenEdge);
    }
  }
  if (current >= 1 && current <= RoomCount && !rooms_[current].Empty()) {
    const PixelRect& at = rooms_[current];
    // Outline paints inside the rectangle it is given, so growing that by FrameWidth on each side
    // puts the ring around the room, not over it. Coming last, it also covers the inner ends of
    // the links.
    Outline(*picture_, {at.X - FrameWidth, at.Y - FrameWidth, at.W + 2 * FrameWidth, at.H + 2 * FrameWidth},
            FrameWidth, Frame);
  }
  return *picture_;
}

PixelRect TowerMap::RoomRect(int room) const {
  return room >= 1 && room <= RoomCount ? rooms_[static_cast<std::size_t>(room)] : PixelRect{};
}

}  // namespace nibbet
