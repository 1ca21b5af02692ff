#pragma once
// Tower files (".nbt"): the byte image of RoomMap followed by the TowerInfo
// record, little-endian, strings as counted Windows-1252 text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "state/Declarations.h"

namespace nibbet {

class Platform;

constexpr int MaxSpawnMarkers = 1000;
constexpr std::size_t EmptyTowerFileSize = 11286;

// The bytes of a tower file for this map and record (FileVersion as given).
std::vector<uint8_t> SerializeTower(const TileMap& map, const TowerInfo& info);

// Reads a tower file image. False when the bytes end before the last field
// (a truncated file or a string count running past the end); map and info
// are then left unchanged. Bytes after EndMessage are ignored; *used tells
// how many bytes the tower took.
bool ParseTower(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used = nullptr);

// Number of spawn markers (bowling balls, slugs, slug guts) in a map.
int CountSpawnMarkers(const TileMap& map);

// The play derivation: spawn markers become Floor and Actors, SwitchMap is
// copied and ActorCount set. The caller has checked the marker count.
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
  // map exactly as stored.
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
