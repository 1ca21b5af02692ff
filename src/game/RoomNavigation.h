#pragma once
// Room set-up, room exits, tower links and floor changes.

#include <cstdint>
#include <string>

namespace nibbet {

class frmMain;
struct GameState;

class RoomNavigation {
 public:
  explicit RoomNavigation(frmMain& f);

  int16_t FallKills = 0;      // the room kills a hero who falls
  int16_t TowerLinkLoad = 0;  // -1 while a linked tower is loaded from an elevator ride

  // Sets up room CurRoom from the map; 1 when the hero stands on a cell that
  // has just become a Switching Wall (and infinite life is off), else 0.
  int EnterRoom();
  void PlaceNibbetAtStart();
  // After each movement step: moves to the next room when the hero has
  // crossed an edge.
  void CheckRoomExit();
  // Follows a tower link of the exit in direction (0 bottom, 1 left, 2 top,
  // 4 right); true when one was followed.
  bool CheckIfNewTower(int direction);
  void StartNewTower();
  void GoUp();
  void GoDown();
  // Makes room r (1..100) the current room and shows it.
  void GoToRoom(int room);

  // The tower file behind a link exit 101..107 ("" for other values).
  std::string LinkFile(int exit) const;

 private:
  enum class Entry { Up, Down };
  void Arrive(Entry entry);
  bool CanFall() const;
  // The tile under the hero, or -1 when he stands outside the room.
  int HeroTile() const;
  bool HeroOnHole() const { return IsHoleCode(HeroTile()); }
  static bool IsHoleCode(int code);
  // The fall animation's first steps on the hero's cell: sound, hero hidden,
  // a Breaking Floor opens, the cell is painted.
  void BreakUnderHero();
  void ShowRoomNumber();

  frmMain& f_;
  GameState& g_;
};

}  // namespace nibbet
