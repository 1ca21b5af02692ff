#pragma once
// Tower files (".nbt"): the byte image of RoomMap followed by the TowerInfo
// record, little-endian, strings as counted Windows-1252 text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "state/ByteImage.h"
#include "state/Declarations.h"
#include "state/FileAccess.h"

namespace nibbet {

class Platform;

constexpr int MaxSpawnMarkers = 1000;
constexpr std::size_t EmptyTowerFileSize = 11286;
// The longest a tower can be: every string at the longest count.
constexpr std::size_t MaxTowerFileSize = TileMap::Size + (3 + 36 + 300 + 1) * (2 + 65535) + 2 + 100 * 6 + 4;

// The bytes of a tower file for this map and record (FileVersion as given).
std::vector<uint8_t> SerializeTower(const TileMap& map, const TowerInfo& info);

// The TowerInfo record as the tower file holds it (saved games hold it too).
void WriteTowerInfo(ByteWriter& out, const TowerInfo& info);
// Sets every member; past the end of the image they become zero or empty.
void ReadTowerInfo(ByteReader& in, TowerInfo& info);

// Reads a tower file image. False when the bytes end before the last field
// (a truncated file or a string count running past the end); map and info
// are then left unchanged. Bytes after EndMessage are ignored; *used tells
// how many bytes the tower took.
bool ParseTower(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used = nullptr);

// Reads as much of a tower image as the bytes hold, for tools that show a
// damaged file: fields past the end become zero or empty. Returns whether
// every field was there.
bool ParseTowerPrefix(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used = nullptr);

// The file in the towers folder that an exit value of 101..107 leads to: a
// fixed tower, or the top or bottom link; "" for any other value.
std::string LinkTowerFile(const TowerInfo& info, int exit);

// Number of spawn markers (bowling balls, slugs, slug guts) in a map.
int CountSpawnMarkers(const TileMap& map);

// The play derivation: spawn markers become Floor and Actors, SwitchMap is
// copied and ActorCount set. The caller has checked the marker count; should
// more than MaxSpawnMarkers be there anyway, the extra ones become Floor
// without an actor.
void DerivePlayState(GameState& g);

// The game's tower reader and writer, with their messages and the fallback
// to the start tower.
class TowerFiles {
 public:
  TowerFiles(GameState& g, Platform& platform) : g_(g), platform_(platform) {}

  // Runs at the end of every read for play (the tile pictures are reloaded).
  std::function<void()> LoadNewGraphics;

  // Loads path into RoomMap and TowerInfo. path is replaced by the start
  // tower's path when the reader falls back to it. rawForEditor keeps the
  // map exactly as stored. A tower that cannot be opened or is damaged is
  // reported and the start tower loaded instead; when even that fails the
  // loaded tower stays and the load goes on. Only program end is thrown.
  void ReadTowerFile(std::string& path, bool rawForEditor = false);

  // Stores RoomMap and TowerInfo in path. Writes a temporary file in the same
  // folder and renames it over the target, so a failed save never destroys
  // the previous file. Returns false (after the message) on failure.
  bool WriteTowerFile(const std::string& path);

 private:
  GameState& g_;
  Platform& platform_;
};

}  // namespace nibbet
