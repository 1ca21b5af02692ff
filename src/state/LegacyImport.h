#pragma once
// Towers of the two older text formats, imported by the editor: an ASCII
// tower (the whole tower as text, except the end message) and a tower of the
// previous game, an NB2 tower (music and tiles of the rooms, the start room,
// 23 picture names and the title).
//
// Both are lists of fields as a "write" statement puts them out:
//   5,"A title, with a comma","up.nbt",""
//   0,0,0,27,15,15
// A comma or a line break (CR LF or LF) ends a field; a quoted text runs to
// its closing quote, commas and line breaks inside included, and whatever
// follows the quote up to the next comma or line break is ignored; spaces
// and tabs around a field are ignored; blank lines are skipped; fields are
// read one after another however they are spread over lines, and what
// follows the last one is ignored. Texts are Windows-1252. Numbers are whole
// decimals with an optional sign; an empty numeric field is 0. Letters in a
// number, a value its field cannot hold (a tile code or an exit outside
// 0..255, tags or a start room outside -32768..32767), an unterminated
// quote or a file that ends before its last field fail the import.
//
// The parsers are pure functions over the file's bytes; ReadLegacyTowers
// wraps them with the editor's messages and the fallback to the start tower.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/Declarations.h"

namespace nibbet {

class Platform;

// What an import reads into. It holds the tower edited before: the members a
// format does not name keep their values.
struct LegacyTower {
  TileMap Map;
  TileMap SwitchMap;
  TowerInfo Info;
};

// Why a file is not a tower of its format; Line counts from 1 and names the
// line where the failing field starts (or the last line when the file ends).
struct LegacyImportError {
  int Line = 0;
  std::string What;
};

// Reads an ASCII tower over tower; FileVersion becomes 3. A switching wall or
// floor (13, 14) is also written into the same cell of SwitchMap. On failure
// tower is left exactly as it was and error (when given) says why.
bool ImportAsciiTower(std::span<const uint8_t> bytes, LegacyTower& tower, LegacyImportError* error = nullptr);

// Reads an NB2 tower over tower: the picture names of tiles 23..35, the end
// message and FileVersion keep their values; the links, the enter and exit
// texts, the tags and the exits of every room are cleared (the format has
// none). On failure tower is left exactly as it was.
bool ImportNb2Tower(std::span<const uint8_t> bytes, LegacyTower& tower, LegacyImportError* error = nullptr);

// The longest legacy file an import reads; a full ASCII tower is about 30 KB.
constexpr std::size_t MaxLegacyFileSize = 64u << 20;

// The editor's two import commands' readers, with their messages.
class LegacyImports {
 public:
  LegacyImports(GameState& g, Platform& platform) : g_(g), platform_(platform) {}

  enum class Result {
    Imported,          // the file replaced the tower; TowerFile is its path
    StartTowerLoaded,  // the file failed and the start tower was read instead
    Unchanged,         // the file failed and the tower is as it was
  };

  // An ASCII tower. A file that is there but cannot be read or is not a
  // whole tower is reported with its fault ("line 7: ...") and changes
  // nothing. A file that is not there is reported and the start tower read
  // in its stead by the tower reader (editing mode); when the missing file is
  // the start tower itself, the tower stays as it was.
  Result ReadAsciiTower(const std::string& path);
  // An NB2 tower. A file that is there but cannot be read or is not a whole
  // tower is reported with its fault, a missing one as not a valid tower;
  // either changes nothing.
  Result ReadNb2Tower(const std::string& path);

 private:
  GameState& g_;
  Platform& platform_;
};

}  // namespace nibbet
