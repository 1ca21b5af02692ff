#pragma once
// Room set-up, room exits, tower links and floor changes.

#include <cstdint>

namespace nibbet {

class frmMain;

class RoomNavigation {
 public:
  explicit RoomNavigation(frmMain& f) : f_(f) {}

  int16_t FallKills = 0;      // the room kills a hero who falls
  int16_t TowerLinkLoad = 0;  // -1 while a linked tower is loaded from an elevator ride

  // Sets up room CurRoom; 1 when the hero was crushed by a switching wall.
  int EnterRoom();

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
