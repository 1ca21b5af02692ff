#pragma once
// The text source of a tower: a readable, editable form of a tower file that
// the tower tool exports and builds. It holds every byte of the file, so a
// tower exported and built again is the same file.
//
//   title "The Tower"                  header fields, then the rooms
//   startRoom 1
//   graphic 12 "lever.bmp"             NewGraphics entries that are set
//   trailing 0aff                      bytes after the end message, in hex
//   room 1
//   enterText "Welcome!"               music, enterText, exitText, tags,
//   exitRight 2                        exitTop, exitLeft, exitRight, exitBottom
//   |##########|                       ten rows of ten tile characters
//   |#@.....?.#|
//   cell 8 2 200                       the code of a '?' cell
//
// Strings are UTF-8 in double quotes with the escapes \r \n \t \" \\ and
// \uXXXX. '#' starts a comment outside strings and tile rows. Rooms that are
// left out are all Wall with empty texts, tags 0 and exits 0.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace nibbet {

struct TowerSource {
  TileMap Map;
  TowerInfo Info;
  std::vector<uint8_t> Trailing;  // bytes after EndMessage
  bool operator==(const TowerSource&) const = default;
};

// A source that cannot be built; Line counts from 1.
struct TowerTextError : std::runtime_error {
  TowerTextError(int line, const std::string& message) : std::runtime_error(message), Line(line) {}
  int Line;
};

// The character of a tile code in the text, '?' for codes without one.
char TileChar(int code);

// The longest source a tower prints to: every byte of the largest tower
// file as a six-character \uXXXX escape, with room for the lines around.
constexpr std::size_t MaxTowerTextSize = 6 * MaxTowerFileSize + (1u << 20);

std::string PrintTowerText(const TowerSource& tower);
// Throws TowerTextError naming the first line that is wrong.
TowerSource ParseTowerText(std::string_view text);

// One room: its cells row by row (x fastest) and its record.
struct RoomSource {
  std::array<uint8_t, RoomSide * RoomSide> Cells{};
  RoomInfo Info;
  bool operator==(const RoomSource&) const = default;
};

// Room r of a tower in the notation of the text source: its "room r" line,
// its fields and its ten rows, so it can go into a tower's source as it is.
std::string PrintRoomText(const TileMap& map, const RoomInfo& room, int r);
// Reads a text that holds one room in that notation, with its ten rows and
// nothing of the tower; its number is not kept. Throws TowerTextError naming
// the first line that is wrong.
RoomSource ParseRoomText(std::string_view text);

// A whole tower file and back. False when the bytes are not a whole tower.
bool TowerSourceFromFile(std::span<const uint8_t> bytes, TowerSource& out);
std::vector<uint8_t> TowerSourceToFile(const TowerSource& tower);

// What the game would never use, or would refuse, in a tower: exits that are
// neither rooms nor links, a start room out of range, codes above 36, rooms
// with two Nibbet Start tiles, too many spawn markers.
std::vector<std::string> TowerWarnings(const TileMap& map, const TowerInfo& info);

}  // namespace nibbet
