#pragma once
// Saved games (".nb3"): the hero, the whole tower as it stands (map, rooms,
// enemies, bombs, boss) and the names of the tower file and the music file.
// Little-endian, no header. A file is read into a SavedGame of its own and
// checked as a whole, so a damaged file never touches the running game.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace nibbet {

// Stored for "no music file was open".
inline const std::string NoMusicName = "*NONE*";

// The longest tower path or music name a save holds (its length is a signed
// 16-bit number).
constexpr std::size_t MaxStoredPathLength = 32767;

// Byte sizes of the blocks and offsets of the fixed fields.
constexpr std::size_t SavedHeroOffset = 2;
constexpr std::size_t SavedHeroSize = 48;
constexpr std::size_t SavedCheatsOffset = 50;
constexpr std::size_t SavedCurRoomOffset = 52;
constexpr std::size_t SavedSwitchStateOffset = 53;
constexpr std::size_t SavedTowerOffset = 54;
constexpr std::size_t SavedBombSize = 8;
constexpr std::size_t SavedActorSize = 32;
// A save whose texts are all empty, the two paths included.
constexpr std::size_t EmptySavedGameSize = SavedTowerOffset + (EmptyTowerFileSize - TileMap::Size) +
                                           2 * TileMap::Size + 101 * SavedBombSize + 2 + 1002 * SavedActorSize +
                                           2 * 4;
// The longest a save can be: every text at its longest.
constexpr std::size_t MaxSavedGameFileSize =
    EmptySavedGameSize + (MaxTowerFileSize - EmptyTowerFileSize) + 2 * MaxStoredPathLength;

// What a saved game holds, read from a file and not yet applied.
struct SavedGame {
  HeroState Hero;
  int16_t CheatsUsed = 0;
  uint8_t CurRoom = 0;
  uint8_t SwitchState = 0;
  TowerInfo Tower;
  TileMap RoomMap;
  TileMap SwitchMap;
  VbArray<PlacedBomb, 0, 100> BombList;
  int16_t ActorCount = 0;
  VbArray<Actor, 0, 1000> Actors;
  Actor Mecha;
  std::string TowerPath;
  std::string MusicFile;  // as stored: a path or NoMusicName
};

// The bytes of a save of this state, with its TowerFile and the music file
// name given (stored as it is). The reserved field is 0 and FileVersion is
// written as the state holds it. Throws std::length_error for a path too
// long to store.
std::vector<uint8_t> SerializeSavedGame(const GameState& g, const std::string& musicFile);

enum class SavedGameStatus {
  Ok,
  Damaged,       // ends early, or a value the game cannot use
  OtherVersion,  // FileVersion is not 3
};

struct SavedGameCheck {
  SavedGameStatus Status = SavedGameStatus::Ok;
  std::string Reason;  // for Damaged: the field and its value, as one sentence
  bool Ok() const { return Status == SavedGameStatus::Ok; }
};

// Reads and checks a save image into out. FileVersion is checked where it is
// read, so a file of another layout is told apart from a damaged one. Bytes
// after the music name are ignored. out holds nothing usable unless the
// result is Ok.
SavedGameCheck ParseSavedGame(std::span<const uint8_t> bytes, SavedGame& out);

// Puts what a checked save holds into the state: the hero, CheatsUsed,
// CurRoom, SwitchState, the tower record, both maps, the bombs, the actors
// and the boss, and the tower path when it is not empty. Everything else
// keeps its value.
void ApplySavedGame(const SavedGame& save, GameState& g);

}  // namespace nibbet
