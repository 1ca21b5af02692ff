#include "state/TowerFile.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/Platform.h"
#include "state/Cp1252.h"
#include "state/MessageText.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {

// The TowerInfo record in file order, for a ByteWriter or a ByteReader. Read,
// it sets every member, so nothing of an earlier tower is left behind.
template <class Io, class Info>
void TowerInfoFields(Io& io, Info& info) {
  io(info.LinkTop);
  io(info.LinkBottom);
  io(info.TowerTitle);
  io(info.StartRoom);
  for (auto& name : info.NewGraphics) io(name);
  for (auto& room : info.Rooms) {
    io(room.Music);
    io(room.EnterText);
    io(room.ExitText);
    io(room.Tags);
    io(room.ExitTop);
    io(room.ExitLeft);
    io(room.ExitRight);
    io(room.ExitBottom);
  }
  io(info.FileVersion);
  io(info.EndMessage);
}

// A path for a message: a refused one may be any length.
std::string QuotedPath(const std::string& path) { return IsUsablePath(path) ? path : ShortenedField(path); }

// What became of one attempt to load a tower file.
enum class Outcome {
  Loaded,
  CannotOpen,  // missing file or folder, access denied, a folder
  Invalid,     // opened, but not a whole tower (or too many spawn markers)
  Failed,      // anything else
};

struct LoadedTower {
  TileMap Map;
  TowerInfo Info;
};

Outcome LoadTower(const std::string& path, bool rawForEditor, LoadedTower& out) {
  std::vector<uint8_t> bytes;
  const std::error_code ec = ReadFileBytes(ResolveCaseInsensitive(path), bytes, MaxTowerFileSize);
  // A FIFO or a device is not a tower there to be read, as a missing file.
  if (IsMissingFileError(ec) || IsAccessError(ec) || ec == std::errc::filename_too_long) return Outcome::CannotOpen;
  // A read error of an opened file, or more than any tower can hold.
  if (ec == std::errc::io_error || ec == FileTooLargeError()) return Outcome::Invalid;
  if (ec) return Outcome::Failed;
  if (!ParseTowerPrefix(bytes, out.Map, out.Info)) return Outcome::Invalid;
  if (!rawForEditor && CountSpawnMarkers(out.Map) > MaxSpawnMarkers) return Outcome::Invalid;
  return Outcome::Loaded;
}

}  // namespace

std::vector<uint8_t> SerializeTower(const TileMap& map, const TowerInfo& info) {
  std::vector<uint8_t> out;
  ByteWriter w(out, EmptyTowerFileSize + 4096);
  w.Raw(map.Bytes);
  WriteTowerInfo(w, info);
  w.Finish();
  return out;
}

void WriteTowerInfo(ByteWriter& out, const TowerInfo& info) { TowerInfoFields(out, info); }
void ReadTowerInfo(ByteReader& in, TowerInfo& info) { TowerInfoFields(in, info); }

bool ParseTowerPrefix(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used) {
  ByteReader in(bytes);
  in.Raw(map.Bytes);
  ReadTowerInfo(in, info);
  if (used) *used = in.Used();
  return in.Complete();
}

bool ParseTower(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used) {
  auto parsed = std::make_unique<LoadedTower>();
  std::size_t n = 0;
  if (!ParseTowerPrefix(bytes, parsed->Map, parsed->Info, &n)) return false;
  map = parsed->Map;
  info = std::move(parsed->Info);
  if (used) *used = n;
  return true;
}

std::string LinkTowerFile(const TowerInfo& info, int exit) {
  switch (exit) {
    case 101: return "Nibbet3E1.nbt";
    case 102: return "Nibbet3E2.nbt";
    case 103: return "Nibbet3E3.nbt";
    case 104: return "Nibbet3T.nbt";
    case 105: return "Start.nbt";
    case 106: return info.LinkTop;
    case 107: return info.LinkBottom;
    default: return {};
  }
}

int CountSpawnMarkers(const TileMap& map) {
  return static_cast<int>(std::count_if(map.Bytes.begin(), map.Bytes.end(), IsSpawnMarker));
}

void DerivePlayState(GameState& g) {
  int n = 0;
  // The map's storage order is the visiting order: room, then row, then
  // column.
  for (std::size_t i = 0; i < TileMap::Size; ++i) {
    uint8_t& cell = g.RoomMap.Bytes[i];
    if (!IsSpawnMarker(cell)) continue;
    const uint8_t code = cell;
    cell = Tile::Floor;
    if (n == MaxSpawnMarkers) continue;
    const int x = static_cast<int>(i % RoomSide) + 1;
    const int y = static_cast<int>(i / RoomSide % RoomSide) + 1;
    const int r = static_cast<int>(i / (RoomSide * RoomSide)) + 1;
    Actor& a = g.Actors[++n];
    a.X = CellSize * (x - 1);
    a.W = CellSize;
    a.H = CellSize;
    a.Room = static_cast<uint8_t>(r);
    if (code == Tile::BowlingBallStart) {
      a.Y = CellSize * y - 48;
      a.Strength = 1;
      a.Alive = VbTrue;
      a.Frame = static_cast<int16_t>(g.Rnd.Below(3));
      a.Step = 15;
      a.Kind = KindBowlingBall;
    } else {
      const bool guts = code == Tile::SlugGuts;
      a.Y = CellSize * y - 40;
      a.Strength = guts ? 0 : 1;
      a.Alive = guts ? VbFalse : VbTrue;
      a.SlugFrame = 1;
      // 1 right, 3 left, 4 up, 5 down; 2 is no direction and is drawn again.
      int dir = 0;
      do {
        dir = static_cast<int>(5 * g.Rnd.Rnd() + 1);
      } while (dir == 2);
      a.Dir = static_cast<int16_t>(dir);
      a.Kind = KindSlug;
      if (guts) ++g.EnemiesKilled;
    }
  }
  g.SwitchMap = g.RoomMap;
  g.ActorCount = static_cast<int16_t>(n);
}

void TowerFiles::ReadTowerFile(std::string& path, bool rawForEditor) {
  // Looked up on the disk only when a failure needs it.
  std::string start;
  const auto startPath = [&]() -> const std::string& {
    if (start.empty()) start = StartTowerPath(platform_.ProgramFolder());
    return start;
  };
  const auto show = [&](const std::string& text) { platform_.MessageBox(text, MsgButtons::Ok, MsgIcon::None); };
  // Once per call: a failure that follows another is not reported again, and
  // the load always goes on with the next step.
  bool unexpectedShown = false;
  const auto unexpected = [&] {
    if (unexpectedShown) return;
    unexpectedShown = true;
    show("Their was an unexpected error while loading the tower " + path + "Nibbet 3 will try and continue.");
  };
  const auto step = [&](auto&& body) {
    try {
      body();
    } catch (const std::exception&) {
      unexpected();
    }
  };

  // A link that would leave the towers folder, or a path too long to open
  // (and to keep in a saved game), is not opened at all: it is reported as a
  // missing tower.
  const std::string programFolder = platform_.ProgramFolder(), userFolder = platform_.UserDataFolder();
  const auto load = [&](LoadedTower& out) {
    if (!IsTowerPathAllowed(path, programFolder, userFolder)) return Outcome::CannotOpen;
    return LoadTower(path, rawForEditor, out);
  };
  step([&] {
    auto loaded = std::make_unique<LoadedTower>();
    Outcome outcome = load(*loaded);
    if (outcome == Outcome::CannotOpen && !SamePath(path, startPath())) {
      show("The Tower " + QuotedPath(path) + " was not found! \rNibbet 3 will load " + startPath() + " instead.");
      path = startPath();
      outcome = load(*loaded);
    }
    // A truncated file, or one whose string count runs past its end, is a
    // damaged tower like one with too many spawn markers: the start tower
    // is played instead of a half-read one.
    if (outcome == Outcome::Invalid) {
      show("The Tower " + QuotedPath(path) + " is not a valid Nibbet 3 Tower! It may be damaged or corrupt.\rNibbet 3 will load " +
           startPath() + " instead.");
      path = startPath();
      outcome = load(*loaded);
    }
    if (outcome != Outcome::Loaded) {
      // Even the start tower failed: keep what is loaded and go on.
      unexpected();
      return;
    }
    g_.RoomMap = loaded->Map;
    g_.Tower() = std::move(loaded->Info);
  });
  g_.TowerFile = path;
  if (rawForEditor) return;
  step([&] { DerivePlayState(g_); });
  if (LoadNewGraphics) step(LoadNewGraphics);
}

bool TowerFiles::WriteTowerFile(const std::string& path) {
  g_.FileVersion = 3;
  std::error_code ec;
  try {
    ec = ReplaceWritableFile(ResolveCaseInsensitive(path), SerializeTower(g_.RoomMap, g_.Tower()));
  } catch (const std::exception&) {
    ec = std::make_error_code(std::errc::io_error);
  }
  if (ec) {
    platform_.MessageBox("The Tower " + path +
                             (IsAccessError(ec) ? " is read only and could not be saved."
                                                : " can not be saved! Please try again.") +
                             "\r" + WriteFailureReason(path, ec),
                         MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  g_.TowerFile = path;
  return true;
}

}  // namespace nibbet
