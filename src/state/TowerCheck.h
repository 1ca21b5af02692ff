#pragma once
// The tower checker: what keeps a tower from being played as its author
// meant. It looks at the tower alone and at the program's folders (linked
// towers, room music, tile pictures); the tower tool's "check" and the
// editor's Check Tower both use it.

#include <array>
#include <string>
#include <vector>

#include "state/Declarations.h"

namespace nibbet {

// One problem: its room (0 for the tower as a whole), its cell (0, 0 when it
// has none) and a sentence for the author.
struct TowerFinding {
  int Room = 0;
  int X = 0;
  int Y = 0;
  std::string Text;
  bool operator==(const TowerFinding&) const = default;
};

// The findings in the order: the tower as a whole, then room by room.
// programFolder holds the towers, midi and PICS folders the game reads;
// links and pictures may also be in the player's own towers and PICS under
// userFolder ("" for none), as the game finds them.
std::vector<TowerFinding> CheckTower(const TileMap& map, const TowerInfo& info, const std::string& programFolder,
                                     const std::string& userFolder);

// Only the walk from the start room: which rooms the hero can reach and which
// locked elevators he finds without a key left for them. Part of CheckTower.
struct TowerReach {
  std::array<bool, RoomCount + 1> Rooms{};  // by room number; [0] unused
  std::vector<TowerFinding> KeysShort;       // locked elevators with no key left
};
TowerReach WalkTower(const TileMap& map, const TowerInfo& info);

// A room nobody has built yet: every cell Wall (or the walled Floor box a
// new tower starts with) and an empty record. It is never reported.
bool IsUnusedRoom(const TileMap& map, const TowerInfo& info, int room);

}  // namespace nibbet
