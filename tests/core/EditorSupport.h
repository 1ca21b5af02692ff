#pragma once
// The tower editor opened from a running game on a tower of the test's own,
// with picture files that exist only in the fake platform's decoder.

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gfx/Assets.h"
#include "gfx/SpriteBank.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {

// Room 1 of the editing tower: a walled box with a few tiles the editor marks.
inline TileMap EditingMap() {
  TileMap map;
  for (int r = 1; r <= RoomCount; ++r)
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x)
        map(x, y, r) = x == 1 || x == RoomSide || y == 1 || y == RoomSide ? Tile::Wall : Tile::Floor;
  map(2, 2, 1) = Tile::FakeWall;
  map(3, 2, 1) = Tile::BreakingFloor;
  map(4, 2, 1) = Tile::SwitchingWall;
  map(5, 2, 1) = Tile::BowlingBallStart;
  map(6, 2, 1) = 200;  // a code without a picture
  map(2, 2, 2) = Tile::Key;
  return map;
}

// A 32 x 32 square of one colour.
inline Image Square(uint32_t colour) {
  Image image;
  image.Width = image.Height = CellSize;
  image.Pixels.assign(CellSize * CellSize, colour);
  return image;
}

struct EditorFixture : GameFixture {
  std::string TowerPath;
  // Picture files by name in PICS, the program's or the player's (when the
  // platform has a data folder): a 32 x 32 square of one colour.
  std::map<std::string, uint32_t> Pictures;
  std::vector<std::string> Decoded;  // every path the decoder was asked for

  explicit EditorFixture(TowerInfo info = DefaultInfo(), const TileMap& map = EditingMap()) {
    TowerPath = Folder / "towers/edit.nbt";
    WriteTowerFile(TowerPath, map, info);
    Platform.Decoder = [this](const std::string& path) -> std::optional<Image> {
      Decoded.push_back(path);
      for (const auto& [name, colour] : Pictures)
        if (path == JoinPath(Folder / "PICS", name) ||
            (!Platform.DataFolder.empty() && path == JoinPath(Platform.DataFolder + "/PICS", name)))
          return Square(colour);
      return std::nullopt;
    };
    Start(TowerPath);
  }
  static TowerInfo DefaultInfo() {
    TowerInfo info;
    info.TowerTitle = "Edit Me";
    info.StartRoom = 1;
    info.FileVersion = 3;
    return info;
  }

  DMain& Open() {
    Game->OpenEditor();
    Platform.ClearLog();
    return *Game->Editor;
  }
  DMain& E() { return *Game->Editor; }

  // The dialogs shown since the log was last cleared, as "kind:text" lines.
  std::vector<std::string> Dialogs() const {
    std::vector<std::string> out;
    for (const auto& e : Platform.Log)
      if (e.Kind != "sound") out.push_back(e.Kind + ":" + e.Text);
    return out;
  }
  void Answers(std::initializer_list<const char*> answers) {
    for (const char* a : answers) Platform.Answer(a);
  }
  // A key pressed and released in the game window, and the clock let run.
  void Key(int16_t code) {
    Game->Form_KeyDown(code, 0);
    Game->Form_KeyUp(code, 0);
    Platform.RunFor(100);
  }
};

// A tile's picture as the editor shows it: the built-in picture with the
// overlay that tells look-alike tiles apart.
inline Image EditorTile(int code) {
  Image tile = BuiltinTile(code)->ToImage();
  const auto badge = AssetLibrary::Builtin().Picture("picSwitch");
  for (int y = 0; y < CellSize; ++y)
    for (int x = 0; x < CellSize; ++x) {
      const bool odd = (x + y) % 2 == 1;
      if (code == Tile::FakeWall && odd) tile.At(x, y) = PixelWhite;
      if (code == Tile::BreakingFloor && !odd) tile.At(x, y) = PixelBlack;
    }
  if (code == Tile::SwitchingWall || code == Tile::SwitchingFloor || code == Tile::SwitchingHole ||
      code == Tile::SwitchingHoleFloor)
    for (int y = 0; y < badge->Height; ++y)
      for (int x = 0; x < badge->Width; ++x) tile.At(24 + x, y) = badge->At(x, y);
  return tile;
}

// Whether the 32 x 32 square at (x, y) of a surface shows the picture.
inline bool Shows(const CPictureDC& surface, int x, int y, const Image& picture) {
  for (int j = 0; j < CellSize; ++j)
    for (int i = 0; i < CellSize; ++i)
      if (surface.At(x + i, y + j) != picture.At(i, j)) return false;
  return true;
}

}  // namespace nibbet::test
