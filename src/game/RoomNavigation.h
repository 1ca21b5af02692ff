#pragma once
// Room set-up, room exits, tower links and floor changes.

#include <cstdint>
#include <string>

namespace nibbet {

class BombExplosion;
class CellInteractions;
class Damage;
class Effects;
class EnemyClock;
class FallingFloors;
struct GameState;
class Lifecycle;
class Platform;
class Progress;
class Renderer;
class SoundMusic;
class SpriteBank;
class StatusPanel;
class TestPlay;
class TowerFiles;
struct WindowVars;

class RoomNavigation {
 public:
  // Moving from room to room touches most of the game: the room's picture,
  // its enemies, bombs and tags, the effects between rooms, the doors and
  // holes on the way, the music, and a new tower behind a link (read from
  // the towers folders, or test play's copy).
  RoomNavigation(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
                 TowerFiles& towers, StatusPanel& panel, Renderer& renderer,
                 const SpriteBank& sprites, Effects& effects, CellInteractions& cells, Damage& damage,
                 FallingFloors& floors, BombExplosion& explosion, EnemyClock& clock, SoundMusic& sound,
                 TestPlay& testPlay, Lifecycle& lifecycle, Progress& progress);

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
  // The steps of EnterRoom.
  bool PaintAndSwitch(uint8_t room);
  void ActorsOnSwitchedCells(uint8_t room);
  void DropBombs();
  void ApplyRoomTags(uint8_t room);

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

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  const std::string programFolder_;
  TowerFiles& towers_;
  StatusPanel& panel_;
  Renderer& renderer_;
  const SpriteBank& sprites_;
  Effects& effects_;
  CellInteractions& cells_;
  Damage& damage_;
  FallingFloors& floors_;
  BombExplosion& explosion_;
  EnemyClock& clock_;
  SoundMusic& sound_;
  TestPlay& testPlay_;
  Lifecycle& lifecycle_;
  Progress& progress_;
};

}  // namespace nibbet
