#pragma once
// Paths under the program folder. The game names its files and folders in
// one letter case ("towers", "PICS", "Start.NBT") but the file system may hold
// them in another, so names are matched without regard to case.

#include <cstddef>
#include <string>
#include <vector>

namespace nibbet {

// The limits on a name a file gives relative to one of the game's folders
// (a tower's links, tile pictures, room music), and on any path the game
// opens. Far beyond what a tower needs, far below what makes a look-up slow.
inline constexpr std::size_t MaxComponentBytes = 255;
inline constexpr std::size_t MaxNameBytes = 1024;
inline constexpr std::size_t MaxNameComponents = 8;
inline constexpr std::size_t MaxPathBytes = 4096;

// Whether a name a file gives stays inside the folder it is relative to:
// not empty, not absolute, no "..", no NUL, and within the limits above.
// Backslashes count as separators (names written on the old platform).
bool IsNameInsideFolder(const std::string& name);

// Whether a full path is one the game will open: no NUL, no component over
// MaxComponentBytes, MaxPathBytes in all.
bool IsUsablePath(const std::string& path);

// The path with each component that does not exist as written replaced by an
// entry of the same name in another letter case, when its folder holds one.
// Components that match nothing are kept as written.
std::string ResolveCaseInsensitive(const std::string& path);

// folder + "/" + name, resolved case-insensitively. A name that starts with a
// separator does not start a new root: "/Song1.mid" stays under folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// A file a tower names inside one of the program's folders (a room's music
// in midi, a tile picture in PICS): folder + "/" + name with backslashes
// read as separators, resolved case-insensitively; "" for a name that does
// not stay inside the folder (IsNameInsideFolder).
std::string FileInFolder(const std::string& folder, const std::string& name);

// Where a program in this folder finds the game's data: beside it (a
// portable game), or in share/nibbet3 of its prefix when it is installed
// (no towers folder beside it, one there).
std::string GameDataFolder(const std::string& programFolder);

// The start tower: program folder + "/towers/" + "start.nbt".
std::string StartTowerPath(const std::string& programFolder);

// The towers folder: program folder + "/towers/".
std::string TowersFolder(const std::string& programFolder);

// Where the player's own files of a kind ("savegame", "towers") go: that
// folder of the program when the player may write there (a portable game),
// else, and always for an installed game (its data in prefix/share/nibbet3),
// the same folder in the per-user data folder, created. No per-user folder
// ("") keeps the program's.
std::string PlayerFolder(const std::string& programFolder, const std::string& userFolder, const std::string& name);
// Whether the player's files of that kind go in the program's own folder:
// PlayerFolder's rule without a per-user folder to fall back on, nothing
// created.
bool PlayerWritesInProgramFolder(const std::string& programFolder, const std::string& name);

// Where a tower dialog starts, the player's towers folder (PlayerFolder),
// and the folders it offers beside its files: the program's towers folder
// and, when it exists, the player's own. Each ends in "/".
struct TowerDialogFolders {
  std::string Start;
  std::vector<std::string> Offered;
};
TowerDialogFolders TowerFoldersFor(const std::string& programFolder, const std::string& userFolder);

// A tile picture a tower names: in the program's PICS folder, else in the
// player's own (per-user) one when it is there; the program's path when
// neither holds it, "" when the name would leave the folder.
std::string CustomPicturePath(const std::string& programFolder, const std::string& userFolder, const std::string& name);

// A tower a link names: in the program's towers folder, else in the
// player's own (per-user) one when it is there; as written for the
// program's folder when neither holds it, or when the name would leave the
// folder (nothing is looked up then).
std::string LinkedTowerPath(const std::string& programFolder, const std::string& userFolder, const std::string& name);

// Whether the tower reader may open path: a usable path without "..", and
// under a towers folder only a name that stays inside it. Refused paths are
// reported as missing towers.
bool IsTowerPathAllowed(const std::string& path, const std::string& programFolder, const std::string& userFolder);

// Same file or folder name in any letter case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// The same file: the same path in any letter case, or two names of one file.
// Also answers for files that do not exist.
bool SamePath(const std::string& a, const std::string& b);

}  // namespace nibbet
