#pragma once
// The shared game state: the tower being played or edited, the enemies, the
// bombs, the hero and the game-wide variables. Every window reads and writes
// these members directly. The records keep their member order and integer
// widths because tower files and saved games are written member by member
// from them.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "state/VbArray.h"

namespace nibbet {

class CPictureDC;  // a tile picture (graphics)

// Booleans kept in 16-bit integers.
constexpr int16_t VbTrue = -1;
constexpr int16_t VbFalse = 0;
inline int16_t VbBool(bool b) { return b ? VbTrue : VbFalse; }

constexpr int RoomCount = 100;
constexpr int RoomSide = 10;   // cells per row and per column
constexpr int CellSize = 32;   // pixels per cell side
constexpr int FieldSize = 320; // play field side in pixels

// Tile codes of RoomMap.
namespace Tile {
constexpr uint8_t Wall = 0;
constexpr uint8_t NibbetStart = 1;
constexpr uint8_t CrackedWall = 2;
constexpr uint8_t FakeWall = 3;
constexpr uint8_t BreakingFloor = 4;
constexpr uint8_t CherryBomb = 5;
constexpr uint8_t Key = 6;
constexpr uint8_t Life = 7;
constexpr uint8_t LockedUpElevator = 8;
constexpr uint8_t LockedDownElevator = 9;
constexpr uint8_t UpElevator = 10;
constexpr uint8_t DownElevator = 11;
constexpr uint8_t Switch = 12;
constexpr uint8_t SwitchingWall = 13;
constexpr uint8_t SwitchingFloor = 14;
constexpr uint8_t Floor = 15;
constexpr uint8_t LitCherryBomb = 16;
constexpr uint8_t BowlingBallStart = 17;
constexpr uint8_t SlugStart = 18;
constexpr uint8_t SlugGuts = 19;
constexpr uint8_t NibbetStatue = 20;
constexpr uint8_t VisibleHole = 21;
constexpr uint8_t Power = 22;
constexpr uint8_t SwitchingHole = 23;
constexpr uint8_t SwitchingHoleFloor = 24;
constexpr uint8_t LifeExtender = 25;
constexpr uint8_t PowerExtender = 26;
constexpr uint8_t WallA = 27;
constexpr uint8_t WallB = 28;
constexpr uint8_t WallC = 29;
constexpr uint8_t WallD = 30;
constexpr uint8_t FloorA = 31;
constexpr uint8_t FloorB = 32;
constexpr uint8_t FloorC = 33;
constexpr uint8_t FloorD = 34;
constexpr uint8_t WarpTile = 35;
constexpr uint8_t AppearingDoor = 36;

constexpr int PictureCount = 36;  // codes 0..35 have a picture; 36 has none
}  // namespace Tile

// Sets of tile codes used by several rules.
constexpr bool IsSolidForHero(int code) {
  return code == Tile::Wall || code == Tile::CrackedWall || code == Tile::SwitchingWall ||
         (code >= Tile::WallA && code <= Tile::WallD);
}
constexpr bool IsHole(int code) {
  return code == Tile::BreakingFloor || code == Tile::VisibleHole || code == Tile::SwitchingHole;
}
constexpr bool CanHoldBomb(int code) {
  return code == Tile::NibbetStart || code == Tile::FakeWall || code == Tile::SwitchingFloor ||
         code == Tile::Floor || code == Tile::NibbetStatue || code == Tile::SwitchingHoleFloor ||
         (code >= Tile::FloorA && code <= Tile::FloorD);
}
constexpr bool IsSpawnMarker(int code) {
  return code == Tile::BowlingBallStart || code == Tile::SlugStart || code == Tile::SlugGuts;
}

// Room tag bits (RoomInfo::Tags).
constexpr int16_t TagLittleLight = 1;
constexpr int16_t TagNoLight = 2;
constexpr int16_t TagFallDeath = 4;
constexpr int16_t TagSpiral = 8;
constexpr int16_t TagMecha = 16;
constexpr int16_t TagOptionsRoom = 32;
constexpr int16_t TagNoEsp = 64;
constexpr int16_t TagLastMecha = 128;

// Tile code of every cell of all 100 rooms; x varies fastest, then y, then
// the room: cell (x, y) of room r is byte (x-1) + 10(y-1) + 100(r-1).
struct TileMap {
  static constexpr std::size_t Size = RoomCount * RoomSide * RoomSide;
  std::array<uint8_t, Size> Bytes{};

  static constexpr bool InRange(long x, long y, long room) {
    return x >= 1 && x <= RoomSide && y >= 1 && y <= RoomSide && room >= 1 && room <= RoomCount;
  }
  static std::size_t Offset(long x, long y, long room) {
    if (!InRange(x, y, room)) throw std::out_of_range("Subscript out of range: cell outside the tower");
    return static_cast<std::size_t>((x - 1) + RoomSide * (y - 1) + RoomSide * RoomSide * (room - 1));
  }
  uint8_t& operator()(long x, long y, long room) { return Bytes[Offset(x, y, room)]; }
  uint8_t operator()(long x, long y, long room) const { return Bytes[Offset(x, y, room)]; }
  bool operator==(const TileMap&) const = default;
};

struct RoomInfo {
  std::string Music;
  std::string EnterText;
  std::string ExitText;
  int16_t Tags = 0;
  uint8_t ExitTop = 0;
  uint8_t ExitLeft = 0;
  uint8_t ExitRight = 0;
  uint8_t ExitBottom = 0;
  bool operator==(const RoomInfo&) const = default;
};

// The tower's header and per-room data, stored and loaded as one unit.
struct TowerInfo {
  std::string LinkTop;
  std::string LinkBottom;
  std::string TowerTitle;
  int16_t StartRoom = 0;
  VbArray<std::string, 0, 35> NewGraphics;
  VbArray<RoomInfo, 1, 100> Rooms;
  int32_t FileVersion = 0;
  std::string EndMessage;
  bool operator==(const TowerInfo&) const = default;
};

// A bowling ball, a slug, or the Mecha boss.
struct Actor {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
  uint8_t Room = 0;
  int16_t Alive = 0;
  int16_t Strength = 0;
  uint8_t Step = 0;
  int16_t Reserved = 0;
  int16_t SlugFrame = 0;
  int16_t Frame = 0;
  int16_t Dir = 0;
  uint8_t Cooldown = 0;
  uint8_t Kind = 0;
  bool operator==(const Actor&) const = default;
};

constexpr uint8_t KindBowlingBall = 1;
constexpr uint8_t KindSlug = 2;

struct PlacedBomb {
  uint8_t X = 0;
  uint8_t Y = 0;
  uint8_t Fuse = 0;
  uint8_t Tick = 0;
  uint8_t TileUnder = 0;
  int16_t Active = 0;
  uint8_t Room = 0;
  bool operator==(const PlacedBomb&) const = default;
};

// The hero, saved as one block.
struct HeroState {
  VbArray<int16_t, 0, 1> Inventory;  // [0] bombs carried, [1] keys carried
  int32_t HeroY = 0;
  int32_t HeroX = 0;
  int32_t HeroW = 0;
  int32_t HeroH = 0;
  int16_t HeroVisible = 0;
  int16_t Life = 0;
  int16_t MaxLife = 0;
  int16_t Power = 0;
  int16_t MaxPower = 0;
  int16_t HeroPose = 0;
  int16_t SavedPose = 0;
  int32_t LastCellX = 0;
  int32_t LastCellY = 0;
  uint8_t HeroFrame = 0;
  uint8_t StepSize = 0;
  int16_t EnemiesKilled = 0;
  int16_t Steps = 0;
  bool operator==(const HeroState&) const = default;
};

// The one random generator of a run: uniform numbers in [0, 1) like the
// classic Rnd function, seeded from the clock at start-up or by a test.
class Random {
 public:
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A uniform number in [0, 1).
  double Rnd() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // The integer part of n times Rnd(): a uniform whole number 0..n-1.
  int Below(int n) {
    int v = static_cast<int>(n * Rnd());
    return v < n ? v : n - 1;
  }

 private:
  std::mt19937_64 engine_{0};
};

// The TowerInfo and HeroState groups are bases so that the rules name their
// members directly (StartRoom, Rooms, HeroX, Life ...) while a whole group can
// still be read, written and replaced as one record.
struct GameState : TowerInfo, HeroState {
  // Tower content
  TileMap RoomMap;
  TileMap SwitchMap;  // copy of RoomMap taken at each load for play
  std::string TowerFile;

  // Enemies and bombs
  VbArray<Actor, 0, 1000> Actors;  // 1..ActorCount used; 0 never
  int16_t ActorCount = 0;
  VbArray<PlacedBomb, 0, 100> BombList;
  Actor Mecha;  // MechaX = Mecha.X, MechaActive = Mecha.Alive, MechaLife = Mecha.Strength ...
  uint8_t BowlStep = 0;
  uint8_t SlugStep = 0;
  uint8_t TickCount = 0;
  uint8_t SlugSoundCount = 0;

  // Game-wide
  uint8_t CurRoom = 0;
  uint8_t SwitchState = 0;
  int16_t KeyBusy = 0;
  int16_t CheatsUsed = 0;
  int16_t ElevatorRide = 0;
  std::string LastSaveFile;
  std::array<std::shared_ptr<CPictureDC>, Tile::PictureCount> BlockPics{};
  uint8_t EffectsSpeed = 0;

  // Not saved anywhere: the run's random generator.
  Random Rnd;

  TowerInfo& Tower() { return *this; }
  const TowerInfo& Tower() const { return *this; }
  HeroState& Hero() { return *this; }
  const HeroState& Hero() const { return *this; }
};

}  // namespace nibbet
