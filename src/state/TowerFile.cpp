#include "state/TowerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>

#include "platform/Platform.h"
#include "state/Cp1252.h"
#include "state/ProgramPaths.h"

namespace fs = std::filesystem;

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

std::error_code LastError() { return {errno, std::generic_category()}; }

// The error a test asked this step to fail with, if any.
std::error_code InjectedFault(ReplaceStep step) { return ReplaceFileFault ? ReplaceFileFault(step) : std::error_code(); }

// Closes a descriptor when it goes out of scope.
struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

std::error_code WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// The permissions a newly created file gets.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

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
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
      ec == std::errc::is_a_directory || IsAccessError(ec))
    return Outcome::CannotOpen;
  if (ec == std::errc::io_error) return Outcome::Invalid;  // a read error of an opened file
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

std::error_code ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::size_t limit) {
  FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return LastError();
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return LastError();
  if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  // One more byte than the size tells, to see a file that grew at once.
  const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
  std::size_t got = 0;
  out.resize(std::min(limit, expected));
  while (got < limit) {
    if (got == out.size()) out.resize(std::min(limit, std::max<std::size_t>(got * 2, 65536)));
    const std::size_t asked = out.size() - got;
    const ssize_t n = ::read(file.fd, out.data() + got, asked);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    // A regular file gives less than asked only at its end: no read more to see it.
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(n) < asked) break;
  }
  out.resize(got);
  return {};
}

std::error_code ReplaceFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  fs::path target(path);
  std::error_code ec;
  // Saving through a link writes the file it points at, not over the link.
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::weakly_canonical(target, ec);
    if (ec) return ec;
    target = real;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  if (auto err = InjectedFault(ReplaceStep::Create)) return err;
  FileHandle file{::mkstemp(temp.data())};
  if (file.fd < 0) return LastError();
  struct Cleanup {
    const std::string& temp;
    bool keep = false;
    ~Cleanup() {
      if (!keep) ::unlink(temp.c_str());
    }
  } cleanup{temp};

  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(file.fd, mode) != 0) return LastError();
  if (auto err = InjectedFault(ReplaceStep::Write)) return err;
  if (auto err = WriteAll(file.fd, bytes)) return err;
  if (auto err = InjectedFault(ReplaceStep::Sync)) return err;
  if (::fsync(file.fd) != 0) return LastError();
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return LastError();
  if (auto err = InjectedFault(ReplaceStep::Rename)) return err;
  if (::rename(temp.c_str(), target.c_str()) != 0) return LastError();
  cleanup.keep = true;
  // The rename lives in the folder: flush it too, so a power cut after the
  // save cannot bring the old name back. The file is in place already, so a
  // folder that cannot be flushed (some file systems refuse) is no failure.
  FileHandle dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return {};
}

std::error_code ReplaceWritableFile(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
    return std::make_error_code(std::errc::permission_denied);
  return ReplaceFileBytes(path, bytes);
}

bool IsAccessError(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
         ec == std::errc::read_only_file_system;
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

  step([&] {
    auto loaded = std::make_unique<LoadedTower>();
    Outcome outcome = LoadTower(path, rawForEditor, *loaded);
    if (outcome == Outcome::CannotOpen && !SamePath(path, startPath())) {
      show("The Tower " + path + " was not found! \rNibbet 3 will load " + startPath() + " instead.");
      path = startPath();
      outcome = LoadTower(path, rawForEditor, *loaded);
    }
    // A truncated file, or one whose string count runs past its end, is a
    // damaged tower like one with too many spawn markers: the start tower
    // is played instead of a half-read one.
    if (outcome == Outcome::Invalid) {
      show("The Tower " + path + " is not a valid Nibbet 3 Tower! It may be damaged or corrupt.\rNibbet 3 will load " +
           startPath() + " instead.");
      path = startPath();
      outcome = LoadTower(path, rawForEditor, *loaded);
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
                                                : " can not be saved! Please try again."),
                         MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  g_.TowerFile = path;
  return true;
}

}  // namespace nibbet
