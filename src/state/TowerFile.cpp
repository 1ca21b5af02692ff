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

constexpr std::size_t MaxCountedString = 65535;

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void Byte(uint8_t v) { out_.push_back(v); }
  void Int16(int16_t v) { Unsigned(static_cast<uint16_t>(v), 2); }
  void Int32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
  // A longer text cannot be counted in 16 bits, so it is cut.
  void String(const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > MaxCountedString) bytes.resize(MaxCountedString);
    Unsigned(static_cast<uint32_t>(bytes.size()), 2);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  void Unsigned(uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t>& out_;
};

// Reads fields in order. Past the end every field reads as zero or empty and
// Complete() turns false.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Complete() const { return complete_; }
  std::size_t Used() const { return pos_; }

  std::span<const uint8_t> Take(std::size_t n) {
    if (n > bytes_.size() - pos_) {
      complete_ = false;
      auto rest = bytes_.subspan(pos_);
      pos_ = bytes_.size();
      return rest;
    }
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  uint8_t Byte() { return static_cast<uint8_t>(Unsigned(1)); }
  int16_t Int16() { return static_cast<int16_t>(Unsigned(2)); }
  int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }
  std::string String() {
    const auto n = static_cast<std::size_t>(Unsigned(2));
    auto text = Take(n);
    if (!complete_) return {};
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  }

 private:
  uint32_t Unsigned(std::size_t size) {
    auto part = Take(size);
    if (!complete_) return 0;
    uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(part[i]) << (8 * i);
    return v;
  }
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool complete_ = true;
};

// Sets every member, so nothing of an earlier tower is left behind.
void ReadFields(Reader& in, TileMap& map, TowerInfo& info) {
  auto cells = in.Take(TileMap::Size);
  std::fill(std::copy(cells.begin(), cells.end(), map.Bytes.begin()), map.Bytes.end(), 0);
  info.LinkTop = in.String();
  info.LinkBottom = in.String();
  info.TowerTitle = in.String();
  info.StartRoom = in.Int16();
  for (std::string& name : info.NewGraphics) name = in.String();
  for (RoomInfo& room : info.Rooms) {
    room.Music = in.String();
    room.EnterText = in.String();
    room.ExitText = in.String();
    room.Tags = in.Int16();
    room.ExitTop = in.Byte();
    room.ExitLeft = in.Byte();
    room.ExitRight = in.Byte();
    room.ExitBottom = in.Byte();
  }
  info.FileVersion = in.Int32();
  info.EndMessage = in.String();
}

bool IsAccessError(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
         ec == std::errc::read_only_file_system;
}

std::error_code LastError() { return {errno, std::generic_category()}; }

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

// Names are matched without regard to case, also when the file is missing.
bool SamePath(const std::string& a, const std::string& b) {
  const std::string pa = fs::path(ResolveCaseInsensitive(a)).lexically_normal().string();
  const std::string pb = fs::path(ResolveCaseInsensitive(b)).lexically_normal().string();
  if (SameNameIgnoringCase(pa, pb)) return true;
  std::error_code ec;
  return fs::equivalent(pa, pb, ec);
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
  out.reserve(EmptyTowerFileSize);
  out.insert(out.end(), map.Bytes.begin(), map.Bytes.end());
  Writer w(out);
  w.String(info.LinkTop);
  w.String(info.LinkBottom);
  w.String(info.TowerTitle);
  w.Int16(info.StartRoom);
  for (const std::string& name : info.NewGraphics) w.String(name);
  for (const RoomInfo& room : info.Rooms) {
    w.String(room.Music);
    w.String(room.EnterText);
    w.String(room.ExitText);
    w.Int16(room.Tags);
    w.Byte(room.ExitTop);
    w.Byte(room.ExitLeft);
    w.Byte(room.ExitRight);
    w.Byte(room.ExitBottom);
  }
  w.Int32(info.FileVersion);
  w.String(info.EndMessage);
  return out;
}

bool ParseTowerPrefix(std::span<const uint8_t> bytes, TileMap& map, TowerInfo& info, std::size_t* used) {
  Reader in(bytes);
  ReadFields(in, map, info);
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
    const ssize_t n = ::read(file.fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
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
  if (auto err = WriteAll(file.fd, bytes)) return err;
  if (::fsync(file.fd) != 0) return LastError();
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) return LastError();
  if (::rename(temp.c_str(), target.c_str()) != 0) return LastError();
  cleanup.keep = true;
  return {};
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
  const std::string target = ResolveCaseInsensitive(path);
  std::error_code ec;
  // The read-only attribute of the old platform is the missing owner-write
  // bit; the bit is checked itself because access() always succeeds as root.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR)) {
    ec = std::make_error_code(std::errc::permission_denied);
  } else {
    try {
      ec = ReplaceFileBytes(target, SerializeTower(g_.RoomMap, g_.Tower()));
    } catch (const std::exception&) {
      ec = std::make_error_code(std::errc::io_error);
    }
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
