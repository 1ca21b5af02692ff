#include "state/LegacyImport.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "state/Cp1252.h"
#include "state/FileAccess.h"
#include "state/MessageText.h"
#include "state/ProgramPaths.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

// A failed field; caught by the import, which then leaves the tower alone.
struct BadField {
  int Line;
  std::string What;
};

// Names a field for a failure; put into words only when one happens.
struct FieldName {
  const char* What;  // "the start room", "the music", "tile", "the picture name of tile"
  int Room = 0;      // of a room's field
  int X = 0, Y = 0;  // of a tile
  int Code = -1;     // of a picture name

  std::string Text() const {
    std::string text = What;
    if (X) text += " (" + std::to_string(X) + ", " + std::to_string(Y) + ")";
    if (Code >= 0) text += " " + std::to_string(Code);
    if (Room) text += " of room " + std::to_string(Room);
    return text;
  }
};

// The fields of a text written by a "write" statement, one after another.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  struct Field {
    std::string_view Text;
    int Line = 0;
  };

  // The next field; false when the text has no more.
  bool Next(Field& out, const FieldName& name) {
    for (;;) {
      SkipBlanks();
      if (pos_ == text_.size()) {
        // A comma at the very end still promised a field.
        if (!afterComma_) return false;
        afterComma_ = false;
        out = {{}, line_};
        return true;
      }
      if (!LineBreakHere()) break;
      if (afterComma_) {
        // "1,<line break>": the comma's field is empty.
        afterComma_ = false;
        out = {{}, line_};
        SkipLineBreak();
        return true;
      }
      SkipLineBreak();  // the end of the previous field's line, or a blank line
    }
    out.Line = line_;
    if (text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) throw BadField{out.Line, "the quote of " + name.Text() + " is never closed"};
      out.Text = text_.substr(pos_ + 1, close - pos_ - 1);
      for (char c : out.Text) line_ += c == '\n' ? 1 : 0;
      pos_ = close + 1;
      // Whatever follows the closing quote on its line is not part of it.
      while (pos_ < text_.size() && text_[pos_] != ',' && !LineBreakHere()) ++pos_;
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && !LineBreakHere()) ++pos_;
      std::size_t end = pos_;
      while (end > start && IsBlank(text_[end - 1])) --end;
      out.Text = text_.substr(start, end - start);
    }
    afterComma_ = pos_ < text_.size() && text_[pos_] == ',';
    if (afterComma_) ++pos_;
    else if (pos_ < text_.size()) SkipLineBreak();
    return true;
  }

  int Line() const { return line_; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  // LF, CR LF, or a CR alone.
  bool LineBreakHere() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }
  void SkipLineBreak() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool afterComma_ = false;
};

// Reads the fields of a tower into their members.
class TowerFields {
 public:
  explicit TowerFields(std::span<const uint8_t> bytes)
      : in_(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

  std::string Text(const FieldName& name) {
    const FieldReader::Field f = Take(name);
    return Cp1252ToUtf8(f.Text);
  }

  // A whole number that must lie within min..max.
  long Number(const FieldName& name, long min, long max) {
    const FieldReader::Field f = Take(name);
    std::string_view digits = f.Text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
      negative = digits.front() == '-';
      digits.remove_prefix(1);
      if (digits.empty()) throw NotANumber(f, name);
    }
    long value = 0;
    bool tooBig = false;
    for (char c : digits) {
      if (c < '0' || c > '9') throw NotANumber(f, name);
      if (value > 1000000) tooBig = true;  // far outside every field's range; stop counting
      else value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (tooBig || value < min || value > max)
      throw BadField{f.Line, name.Text() + " is " + ShortenedField(std::string(f.Text)) + ", outside " + std::to_string(min) + " to " +
                                 std::to_string(max)};
    return value;
  }

  uint8_t Byte(const FieldName& name) { return static_cast<uint8_t>(Number(name, 0, 255)); }
  int16_t Short(const FieldName& name) { return static_cast<int16_t>(Number(name, -32768, 32767)); }

  // The hundred tile codes of a room, rows from the top and cells from the
  // left; switching walls and floors go into SwitchMap too.
  void Tiles(LegacyTower& tower, int r) {
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x) {
        const uint8_t code = Byte({"tile", r, x, y});
        tower.Map(x, y, r) = code;
        if (code == Tile::SwitchingWall || code == Tile::SwitchingFloor) tower.SwitchMap(x, y, r) = code;
      }
  }

 private:
  FieldReader::Field Take(const FieldName& name) {
    FieldReader::Field f;
    if (!in_.Next(f, name)) throw BadField{in_.Line(), "the file ends before " + name.Text()};
    return f;
  }
  static BadField NotANumber(const FieldReader::Field& f, const FieldName& name) {
    // A binary file makes one long field of whatever it holds: show its start.
    constexpr std::size_t Shown = 40;
    const std::string text = Cp1252ToUtf8(f.Text.substr(0, Shown)) + (f.Text.size() > Shown ? "..." : "");
    return {f.Line, name.Text() + " is \"" + text + "\", not a number"};
  }

  FieldReader in_;
};

FieldName RoomField(const char* what, int r) { return {what, r}; }
FieldName Picture(int code) { return {"the picture name of tile", 0, 0, 0, code}; }

// Reads into a copy, so that a file that fails part of the way changes nothing.
template <class Read>
bool Import(LegacyTower& tower, LegacyImportError* error, Read&& read) {
  auto copy = std::make_unique<LegacyTower>(tower);
  try {
    read(*copy);
  } catch (const BadField& bad) {
    if (error) *error = {bad.Line, bad.What};
    return false;
  }
  tower = std::move(*copy);
  return true;
}

}  // namespace

bool ImportAsciiTower(std::span<const uint8_t> bytes, LegacyTower& tower, LegacyImportError* error) {
  return Import(tower, error, [&](LegacyTower& t) {
    TowerFields in(bytes);
    TowerInfo& info = t.Info;
    info.FileVersion = 3;
    info.StartRoom = in.Short({"the start room"});
    info.TowerTitle = in.Text({"the title"});
    info.LinkTop = in.Text({"the top link"});
    info.LinkBottom = in.Text({"the bottom link"});
    for (int code = 0; code < Tile::PictureCount; ++code) info.NewGraphics[code] = in.Text(Picture(code));
    for (int r = 1; r <= RoomCount; ++r) {
      RoomInfo& room = info.Rooms[r];
      room.Music = in.Text(RoomField("the music", r));
      room.EnterText = in.Text(RoomField("the enter text", r));
      room.ExitText = in.Text(RoomField("the exit text", r));
      room.Tags = in.Short(RoomField("the tags", r));
      room.ExitTop = in.Byte(RoomField("the top exit", r));
      room.ExitLeft = in.Byte(RoomField("the left exit", r));
      room.ExitRight = in.Byte(RoomField("the right exit", r));
      room.ExitBottom = in.Byte(RoomField("the bottom exit", r));
      in.Tiles(t, r);
    }
  });
}

bool ImportNb2Tower(std::span<const uint8_t> bytes, LegacyTower& tower, LegacyImportError* error) {
  return Import(tower, error, [&](LegacyTower& t) {
    TowerFields in(bytes);
    TowerInfo& info = t.Info;
    for (int r = 1; r <= RoomCount; ++r) {
      info.Rooms[r].Music = in.Text(RoomField("the music", r));
      in.Tiles(t, r);
    }
    info.StartRoom = in.Short({"the start room"});
    constexpr int Nb2Pictures = 23;
    for (int code = 0; code < Nb2Pictures; ++code) info.NewGraphics[code] = in.Text(Picture(code));
    info.TowerTitle = in.Text({"the title"});
    // The older game had no links, room texts, tags or exits.
    info.LinkTop.clear();
    info.LinkBottom.clear();
    for (RoomInfo& room : info.Rooms) {
      room.EnterText.clear();
      room.ExitText.clear();
      room.Tags = 0;
      room.ExitTop = room.ExitLeft = room.ExitRight = room.ExitBottom = 0;
    }
  });
}

namespace {

using ImportFn = bool (*)(std::span<const uint8_t>, LegacyTower&, LegacyImportError*);

// Why a file was not imported: there is no such file, or the file is there
// and this is what is wrong with it, in the words the tower tool uses.
struct ImportFailure {
  bool Missing = false;
  std::string Reason;
};

// Reads path and imports it over the game's tower. Nothing is changed when
// the file cannot be read or is not a whole tower of its format.
std::optional<ImportFailure> ImportFile(GameState& g, const std::string& path, ImportFn import) {
  try {
    std::vector<uint8_t> bytes;
    if (const std::error_code ec = ReadFileBytes(ResolveCaseInsensitive(path), bytes, MaxLegacyFileSize))
      return ImportFailure{ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory,
                           ec.message()};
    auto tower = std::make_unique<LegacyTower>();
    tower->Map = g.RoomMap;
    tower->SwitchMap = g.SwitchMap;
    tower->Info = g.Tower();
    LegacyImportError why;
    if (!import(bytes, *tower, &why)) return ImportFailure{false, "line " + std::to_string(why.Line) + ": " + why.What};
    g.RoomMap = tower->Map;
    g.SwitchMap = tower->SwitchMap;
    g.Tower() = std::move(tower->Info);
    g.TowerFile = path;
    return std::nullopt;
  } catch (const std::exception& e) {
    return ImportFailure{false, e.what()};
  }
}

// A file that is there but wrong is named with its fault; false for a file
// that is not there, which the caller reports in its own words.
bool ReportFault(Platform& platform, const std::string& path, const ImportFailure& failure) {
  if (failure.Missing) return false;
  platform.MessageBox("The tower " + path + " could not be imported: " + failure.Reason);
  return true;
}

}  // namespace

LegacyImports::Result LegacyImports::ReadAsciiTower(const std::string& path) {
  const std::optional<ImportFailure> failure = ImportFile(g_, path, ImportAsciiTower);
  if (!failure) return Result::Imported;
  // Only a file that is not there sends the editor to the start tower.
  if (ReportFault(platform_, path, *failure)) return Result::Unchanged;
  const std::string start = StartTowerPath(platform_.ProgramFolder());
  if (SamePath(path, start)) {
    platform_.MessageBox("Their was an unexpected error while loading " + path + " Nibbet 3 will try and continue.");
    return Result::Unchanged;
  }
  platform_.MessageBox("The Tower " + path + " was not found! Nibbet 3 will load " + start + " instead.");
  std::string startPath = start;
  TowerFiles(g_, platform_).ReadTowerFile(startPath, true);
  return Result::StartTowerLoaded;
}

LegacyImports::Result LegacyImports::ReadNb2Tower(const std::string& path) {
  const std::optional<ImportFailure> failure = ImportFile(g_, path, ImportNb2Tower);
  if (!failure) return Result::Imported;
  if (!ReportFault(platform_, path, *failure))
    platform_.MessageBox("The Tower " + path + " is not a valid Nibbet 2 Tower! It may be damaged or corrupt.");
  return Result::Unchanged;
}

}  // namespace nibbet
