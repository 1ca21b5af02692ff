/*
 * Turns a tower into text that can be edited by hand and reads such text back, for a whole tower
 * or a single room. Printing and parsing use the same field tables and tile legend, so both
 * directions agree on names and characters. SourceParser cuts the text into lines, hands them to a
 * LineReader, and holds a room's '?' cells back until the room ends, because their codes stand on
 * lines of their own. The first error ends parsing with a TowerTextError that carries a line
 * number. TowerWarnings works apart from this and reports values that are well formed but will not
 * play as expected.
 */
#include "state/TowerText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "state/Cp1252.h"
#include "state/MessageText.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

// Ch is part of the text format, so changing one alters what existing texts mean. Name goes into
// the printed legend alone, which the parser skips as comments.
struct LegendEntry {
  char Ch;
  const char* Name;
};

// Index = tile code.
constexpr std::array<LegendEntry, 37> Legend = {{
    {'#', "Wall"},          {'@', "Nibbet Start"},     {'%', "Cracked Wall"},         {'=', "Fake Wall"},
    {',', "Breaking Floor"}, {'b', "Cherry Bomb"},     {'k', "Key"},                  {'l', "Life"},
    {'U', "Locked Up Elevator"}, {'D', "Locked Down Elevator"}, {'u', "Up Elevator"}, {'d', "Down Elevator"},
    {'s', "Switch"},        {'W', "Switching Wall"},   {'w', "Switching Floor"},      {'.', "Floor"},
    {'*', "Lit Cherry Bomb"}, {'o', "Bowling Ball"},   {'S', "Slug"},                 {'x', "Slug Guts"},
    {'&', "Nibbet Statue"}, {'_', "Visible Hole"},     {'p', "Power"},                {'H', "Switching Hole"},
    {'h', "Switching Hole Floor"}, {'L', "Life Extender"}, {'P', "Power Extender"},   {'1', "Wall A"},
    {'2', "Wall B"},        {'3', "Wall C"},           {'4', "Wall D"},               {'5', "Floor A"},
    {'6', "Floor B"},       {'7', "Floor C"},          {'8', "Floor D"},              {'~', "Warp Tile"},
    {'+', "Appearing Door"},
}};
// Must not appear in Legend: it marks a cell whose code has no character, and such a cell needs a
// cell line to be complete.
constexpr char OwnCode = '?';

// The fields of the text that stand for one member each, in printing order.
template <class Record, class Member>
struct Field {
  const char* Name;
  Member Record::*Ptr;
};
// The names are the very words the parser looks up, so renaming one makes texts printed before
// unreadable.
constexpr std::array<Field<TowerInfo, std::string>, 4> TowerTexts = {{{"title", &TowerInfo::TowerTitle},
                                                                       {"linkTop", &TowerInfo::LinkTop},
                                                                       {"linkBottom", &TowerInfo::LinkBottom},
                                                                       {"endMessage", &TowerInfo::EndMessage}}};
constexpr std::array<Field<RoomInfo, std::string>, 3> RoomTexts = {
    {{"music", &RoomInfo::Music}, {"enterText", &RoomInfo::EnterText}, {"exitText", &RoomInfo::ExitText}}};
// TowerWarnings walks this table too, so an exit listed here is printed, parsed and checked.
constexpr std::array<Field<RoomInfo, uint8_t>, 4> RoomExits = {{{"exitTop", &RoomInfo::ExitTop},
                                                                {"exitLeft", &RoomInfo::ExitLeft},
                                                                {"exitRight", &RoomInfo::ExitRight},
                                                                {"exitBottom", &RoomInfo::ExitBottom}}};

// Returns a pointer into the table, or null when the name is not there; callers use the null to go
// on to the next kind of field.
template <class Table>
const typename Table::value_type* FindField(const Table& table, std::string_view name) {
  for (const auto& field : table)
    if (name == field.Name) return &field;
  return nullptr;
}

// Tells the parser that a word is known but stands in the wrong place, as startRoom after a room
// line. The fields tested by name here have their own branches in Header, so a new one must go
// into both.
bool IsTowerField(std::string_view word) {
  return FindField(TowerTexts, word) || word == "startRoom" || word == "fileVersion" || word == "graphic" ||
         word == "trailing";
}

bool IsRoomField(std::string_view word) {
  return FindField(RoomTexts, word) || FindField(RoomExits, word) || word == "tags" || word == "cell";
}

// '?' gives nullopt like an unknown character, so a caller that accepts it has to test for OwnCode
// first.
std::optional<uint8_t> CodeOfChar(char c) {
  for (std::size_t code = 0; code < Legend.size(); ++code)
    if (Legend[code].Ch == c) return static_cast<uint8_t>(code);
  return std::nullopt;
}

// Both the record and the 100 cells must be untouched. A room that is all Wall but has a tag or an
// exit still has to be printed, or that value would be lost.
bool IsDefaultRoom(const TileMap& map, const TowerInfo& info, int room) {
  // A room's cells lie together in the map, so its first cell and a count of 100 cover the whole
  // room.
  const auto first = map.Bytes.begin() + static_cast<long>(TileMap::Offset(1, 1, room));
  return info.Rooms[room] == RoomInfo{} &&
         std::all_of(first, first + RoomSide * RoomSide, [](uint8_t c) { return c == Tile::Wall; });
}

// ---- printing --------------------------------------------------------------

std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    // Lies above any byte value, so it cannot be mistaken for a control character, not even for
    // NUL.
    constexpr unsigned None = 0x100;
    unsigned control = None;
    if (c < 0x20 || c == 0x7F) {
      control = c;
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) < 0xA0) {
      control = static_cast<uint8_t>(utf8[++i]);  // U+0080..U+009F, the C1 controls
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (control == '\r') {
      out += "\\r";
    } else if (control == '\n') {
      out += "\\n";
    } else if (control == '\t') {
      out += "\\t";
    } else if (control != None) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", control);
      out += buf;
    } else {
      // Bytes of other UTF-8 sequences pass through one at a time and come out unchanged.
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The lines start with '#', so the parser reads over them when the text comes back.
void PrintLegend(std::string& out) {
  constexpr int Columns = 3;
  for (std::size_t code = 0; code < Legend.size(); ++code) {
    char buf[40];
    // Makes 28 characters: the name is padded to 21 and the longest has 20, which keeps the
    // columns straight and fits the buffer.
    std::snprintf(buf, sizeof buf, "  %c %2zu %-21s", Legend[code].Ch, code, Legend[code].Name);
    if (code % Columns == 0) out += "#";
    out += buf;
    // 37 entries fill twelve rows of three and leave one over; the second test ends that last
    // short row.
    if (code % Columns == Columns - 1 || code + 1 == Legend.size()) {
      while (out.back() == ' ') out.pop_back();
      out += '\n';
    }
  }
  out += "#  ? a code of its own (37..255), given by the room's line \"cell X Y CODE\"\n";
}

// Gives the set bits as a comment behind the number, or nothing when none of the low eight is set.
// Tags 3 gives "  # Little Light, No Light". The number alone is read back, so higher bits are
// kept though they have no name.
std::string TagNames(int16_t tags) {
  static const char* names[] = {"Little Light", "No Light", "If Nibbet Falls, He Dies", "Floors Fall In Spiral",
                                "Mecha Nibbet", "Options Room", "No ESP", "Last Mecha Nibbet"};
  std::string out;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(tags & (1 << bit))) continue;
    out += out.empty() ? "  # " : ", ";
    out += names[bit];
  }
  return out;
}

// Writes the room in a form that FinishRoom accepts: ten rows, and exactly one cell line for each
// '?' in them.
void PrintRoom(std::string& out, const TileMap& map, const RoomInfo& room, int r) {
  out += "\nroom " + std::to_string(r) + "\n";
  for (const auto& field : RoomTexts) out += std::string(field.Name) + " " + Quote(room.*field.Ptr) + "\n";
  out += "tags " + std::to_string(room.Tags) + TagNames(room.Tags) + "\n";
  for (const auto& field : RoomExits) out += std::string(field.Name) + " " + std::to_string(room.*field.Ptr) + "\n";
  std::string cells;
  for (int y = 1; y <= RoomSide; ++y) {
    out += '|';
    for (int x = 1; x <= RoomSide; ++x) {
      const int code = map(x, y, r);
      out += TileChar(code);
      // A code of 200 in column 3 of row 4 shows as '?' in the row and adds "cell 3 4 200". The
      // lines are gathered and put below the grid so that the rows stay together.
      if (TileChar(code) == OwnCode)
        cells += "cell " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code) + "\n";
    }
    out += "|\n";
  }
  out += cells;
}

// ---- parsing ---------------------------------------------------------------

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Not a digit; callers must test for a negative result before they use the value.
  return -1;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto lead = static_cast<uint8_t>(s[i]);
  if (lead < 0x80) return 1;
  // 0x80..0xC1 and 0xF5 upwards cannot begin a well-formed sequence and give 0. C0 and C1 could
  // only start overlong forms.
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of the line is refused here, before its later bytes are read.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
  // The lead byte narrows the range of the second: E0 9F would be overlong, ED A0 begins a
  // surrogate and F4 90 lies past U+10FFFF.
  const auto second = static_cast<uint8_t>(s[i + 1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second >= 0x90))
    return 0;  // overlong, surrogate or beyond U+10FFFF
  return n;
}

// One line being read, left to right.
class LineReader {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive the reader.
  LineReader(std::string_view text, int line) : rest_(text), line_(line) {}

  // Never returns, so the code after a failed check may rely on that check having held.
  [[noreturn]] void Fail(const std::string& message) const { throw TowerTextError(line_, message); }

  void SkipSpace() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
  }
  // A '#' counts as the end, which is how comments are skipped. Tile rows must not be read this
  // way, since '#' is Wall there.
  bool AtEnd() {
    SkipSpace();
    return rest_.empty() || rest_.front() == '#';
  }
  void ExpectEnd() {
    if (!AtEnd()) Fail("unexpected text \"" + ShortenedField(std::string(rest_)) + "\" at the end of the line");
  }
  // Stops before a '#' even without a space, so "tags 5#x" gives 5. Returns an empty word at the
  // end of the line, which callers have to handle.
  std::string_view Word() {
    SkipSpace();
    std::size_t n = 0;
    while (n < rest_.size() && rest_[n] != ' ' && rest_[n] != '\t' && rest_[n] != '#') ++n;
    const std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return word;
  }
  // Takes the whole word or fails: "12x", "+5" and a number too large for long long are all
  // refused. The range is checked in the wide type, so callers can narrow the result without
  // losing digits.
  long long Number(long long lo, long long hi, const std::string& what) {
    const std::string_view word = Word();
    long long v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size())
      Fail(what + " needs a whole number" + (word.empty() ? "" : ", not \"" + ShortenedField(std::string(word)) + "\""));
    if (v < lo || v > hi) Fail(what + " " + std::string(word) + " is outside " + std::to_string(lo) + ".." +
                                std::to_string(hi));
    return v;
  }
  std::string String(const std::string& what) {
    SkipSpace();
    if (rest_.empty() || rest_.front() != '"') Fail(what + " needs a text in double quotes");
    std::string out;
    // Starts behind the opening quote. A '#' inside the quotes is ordinary text here, because the
    // loop looks for the closing quote alone.
    std::size_t i = 1;
    for (;;) {
      if (i >= rest_.size()) Fail("the text of " + what + " has no closing double quote");
      const char c = rest_[i];
      if (c == '"') break;
      if (c != '\\') {
        const std::size_t n = Utf8Length(rest_, i);
        if (n == 0) Fail("the text of " + what + " is not valid UTF-8");
        out += rest_.substr(i, n);
        i += n;
        continue;
      }
      const char e = i + 1 < rest_.size() ? rest_[i + 1] : '\0';
      i += 2;
      if (e == 'r') {
        out += '\r';
      } else if (e == 'n') {
        out += '\n';
      } else if (e == 't') {
        out += '\t';
      } else if (e == '"' || e == '\\') {
        out += e;
      } else if (e == 'u') {
        unsigned code = 0;
        for (int k = 0; k < 4; ++k, ++i) {
          const int h = i < rest_.size() ? HexValue(rest_[i]) : -1;
          if (h < 0) Fail("\\u in the text of " + what + " needs four hex digits");
          code = code * 16 + static_cast<unsigned>(h);
        }
        // Two escapes are not joined into one character, so anything above U+FFFF has to stand in
        // the text as itself.
        if (code >= 0xD800 && code <= 0xDFFF) Fail("\\u in the text of " + what + " names half a surrogate pair");
        AppendUtf8(out, code);
      } else {
        Fail(std::string("unknown escape \\") + e + " in the text of " + what);
      }
    }
    // Drops the closing quote too, so that ExpectEnd sees just what follows the text.
    rest_.remove_prefix(i + 1);
    return out;
  }
  // Appends, so several trailing lines add up to one run of bytes in the order they are given.
  void Hex(std::vector<uint8_t>& out) {
    const std::string_view word = Word();
    if (word.empty() || word.size() % 2 != 0) Fail("trailing needs an even number of hex digits");
    for (std::size_t i = 0; i < word.size(); i += 2) {
      const int hi = HexValue(word[i]);
      const int lo = HexValue(word[i + 1]);
      if (hi < 0 || lo < 0) Fail("trailing needs hex digits, not \"" + ShortenedField(std::string(word)) + "\"");
      out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
  }
  std::string_view Rest() const { return rest_; }
  int Line() const { return line_; }

 private:
  std::string_view rest_;
  int line_;
};

// Good for one text: Parse does not reset the room number, the rooms seen or the fields seen, so
// every text needs a parser of its own.
class SourceParser {
 public:
  // roomOnly: the text holds one whole room and nothing of the tower.
  explicit SourceParser(bool roomOnly = false) : roomOnly_(roomOnly) {}

  TowerSource Parse(std::string_view text) {
    tower_ = std::make_unique<TowerSource>();
    tower_->Info.FileVersion = 3;  // a hand-written tower is a current one
    int line = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      // Without a final newline, end is npos and the rest of the text is taken as the last line.
      std::string_view current = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      // Lets texts with CR LF line ends through; otherwise the CR would count as unexpected text
      // at the end of the line.
      if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
      ParseLine(LineReader(current, ++line));
    }
    // No room line follows the last room, so its rows and cells are checked here.
    FinishRoom();
    if (roomOnly_ && rooms_.empty()) throw TowerTextError(1, "there is no \"room N\" line");
    return std::move(*tower_);
  }

  // After Parse this is the last room read; with roomOnly it is the single one.
  int Room() const { return room_; }

 private:
  struct OwnCell {
    int X, Y, Code, Line;
  };

  void ParseLine(LineReader in) {
    // Also skips leading blanks and makes sure a character is left, which the next line needs.
    if (in.AtEnd()) return;
    if (in.Rest().front() == '|') return TileRow(in);
    const std::string word(in.Word());
    if (word == "room") {
      // Has to come before room_ changes, because it checks and fills the room that ends here.
      FinishRoom();
      if (roomOnly_ && room_ != 0) in.Fail("a second room begins here; there can be only one");
      room_ = static_cast<int>(in.Number(1, RoomCount, "room"));
      roomLine_ = in.Line();
      if (!rooms_.insert(room_).second) in.Fail("room " + std::to_string(room_) + " is given twice");
      // The three hold one room's state. Clearing seen_ lets each room give the same fields again,
      // while rooms_ goes on guarding the whole text.
      seen_.clear();
      rows_.clear();
      cells_.clear();
    } else if (room_ == 0) {
      Header(in, word);
    } else {
      RoomField(in, word);
    }
    in.ExpectEnd();
  }

  // Keys are built from parsed numbers where there are any, so "cell 03 4" and "cell 3 4" count as
  // the same cell.
  void Once(const LineReader& in, const std::string& key) {
    if (!seen_.insert(key).second)
      in.Fail(key + " is given twice" + (room_ ? " in room " + std::to_string(room_) : std::string()));
  }

  void Header(LineReader& in, const std::string& word) {
    if (roomOnly_) in.Fail("\"" + ShortenedField(word) + "\" comes before the \"room N\" line");
    TowerInfo& info = tower_->Info;
    if (word == "graphic") {
      const int code = static_cast<int>(in.Number(0, Tile::PictureCount - 1, "graphic"));
      Once(in, "graphic " + std::to_string(code));
      info.NewGraphics[code] = in.String("graphic " + std::to_string(code));
      return;
    }
    if (word == "trailing") return in.Hex(tower_->Trailing);
    // Comes after graphic, which is counted per code, and trailing, which may be repeated.
    Once(in, word);
    if (const auto* text = FindField(TowerTexts, word)) {
      info.*text->Ptr = in.String(word);
    } else if (word == "startRoom") {
      // Takes any 16-bit value, even one that is no room; TowerWarnings reports that, so such a
      // tower can still be carried as text.
      info.StartRoom = static_cast<int16_t>(in.Number(INT16_MIN, INT16_MAX, word));
    } else if (word == "fileVersion") {
      info.FileVersion = static_cast<int32_t>(in.Number(INT32_MIN, INT32_MAX, word));
    } else if (IsRoomField(word)) {
      in.Fail(word + " belongs to a room; put it after a \"room N\" line");
    } else {
      in.Fail("unknown field \"" + ShortenedField(word) + "\"");
    }
  }

  void RoomField(LineReader& in, const std::string& word) {
    RoomInfo& room = tower_->Info.Rooms[room_];
    if (word == "cell") {
      const int x = static_cast<int>(in.Number(1, RoomSide, "cell column"));
      const int y = static_cast<int>(in.Number(1, RoomSide, "cell row"));
      const int code = static_cast<int>(in.Number(0, 255, "cell code"));
      Once(in, "cell " + std::to_string(x) + " " + std::to_string(y));
      // Only stored, since the row with its '?' may come later in the text. FinishRoom puts the
      // code in place.
      cells_.push_back({x, y, code, in.Line()});
      return;
    }
    if (IsTowerField(word)) in.Fail(word + " belongs to the tower; put it before the first room");
    if (!IsRoomField(word)) in.Fail("unknown field \"" + ShortenedField(word) + "\"");
    Once(in, word);
    if (const auto* text = FindField(RoomTexts, word)) {
      room.*text->Ptr = in.String(word);
    } else if (const auto* exit = FindField(RoomExits, word)) {
      room.*exit->Ptr = static_cast<uint8_t>(in.Number(0, 255, word));
    } else {
      // Only tags is left here: cell has returned, and the texts and exits were found above.
      room.Tags = static_cast<int16_t>(in.Number(INT16_MIN, INT16_MAX, word));
    }
  }

  void TileRow(LineReader& in) {
    if (room_ == 0) in.Fail("a row of tiles comes before the first \"room N\" line");
    if (rows_.size() == RoomSide) in.Fail("room " + std::to_string(room_) + " has more than 10 rows of tiles");
    const std::string_view rest = in.Rest();
    // A row is taken by position: bar, ten characters, bar, so the closing bar is at index 11.
    // Splitting it into words would end it at the first Wall.
    if (rest.size() < RoomSide + 2 || rest[RoomSide + 1] != '|')
      in.Fail("a row of tiles is 10 characters between two bars");
    // Rows carry no number; their order in the text gives y.
    const int y = static_cast<int>(rows_.size()) + 1;
    for (int x = 1; x <= RoomSide; ++x) {
      const char c = rest[static_cast<std::size_t>(x)];
      if (c != OwnCode && !CodeOfChar(c)) in.Fail(std::string("'") + c + "' is not a tile character");
      // A '?' leaves the map as it was until FinishRoom fills it in.
      if (c != OwnCode) tower_->Map(x, y, room_) = *CodeOfChar(c);
    }
    rows_.push_back({std::string(rest.substr(1, RoomSide)), in.Line()});
    // The caller's own end check is not reached for a row, so what follows the closing bar is
    // checked here; blanks and a comment are allowed.
    LineReader after(rest.substr(RoomSide + 2), in.Line());
    after.ExpectEnd();
  }

  // Checks the rows and puts the codes of '?' cells in place.
  void FinishRoom() {
    if (room_ == 0) return;
    // A room in a tower may have no rows at all and then keeps the cells it began with. A text for
    // one room must have all ten.
    if ((roomOnly_ || !rows_.empty()) && rows_.size() != RoomSide)
      throw TowerTextError(roomLine_, "room " + std::to_string(room_) + " has " + std::to_string(rows_.size()) +
                                          " rows of tiles; it needs 10");
    std::map<std::pair<int, int>, int> given;
    // The errors below use stored line numbers, because reading has already moved on past the
    // lines at fault.
    for (const OwnCell& cell : cells_) {
      // Without rows the room counts as Wall throughout, so a cell line in it fails. With rows
      // there are exactly ten, which keeps the index in range.
      const char inGrid = rows_.empty() ? TileChar(Tile::Wall) : rows_[cell.Y - 1].Text[cell.X - 1];
      if (inGrid != OwnCode)
        throw TowerTextError(cell.Line, "cell " + std::to_string(cell.X) + " " + std::to_string(cell.Y) +
                                            " is '" + inGrid + "' in the rows; a cell line needs '?' there");
      tower_->Map(cell.X, cell.Y, room_) = static_cast<uint8_t>(cell.Code);
      given[{cell.X, cell.Y}] = cell.Code;
    }
    // The other half of the check: the loop above refuses a code without a '?', and this one a '?'
    // without a code.
    for (std::size_t y = 0; y < rows_.size(); ++y)
      for (int x = 0; x < RoomSide; ++x)
        if (rows_[y].Text[static_cast<std::size_t>(x)] == OwnCode && !given.count({x + 1, static_cast<int>(y) + 1}))
          throw TowerTextError(rows_[y].Line, "cell " + std::to_string(x + 1) + " " + std::to_string(y + 1) +
                                                  " is '?' but no \"cell X Y CODE\" line gives its code");
  }

  struct Row {
    std::string Text;
    int Line;
  };

  const bool roomOnly_;
  std::unique_ptr<TowerSource> tower_;
  int room_ = 0;  // the room being read, 0 in the header
  int roomLine_ = 0;
  std::set<int> rooms_;
  std::set<std::string> seen_;
  std::vector<Row> rows_;
  std::vector<OwnCell> cells_;
};

}  // namespace

// Gives '?' for negative codes and for those from 37 up.
char TileChar(int code) {
  return code >= 0 && static_cast<std::size_t>(code) < Legend.size() ? Legend[static_cast<std::size_t>(code)].Ch
                                                                       : OwnCode;
}

std::string PrintTowerText(const TowerSource& tower) {
  const TowerInfo& info = tower.Info;
  std::string out =
      "# A Nibbet 3 tower. Build the tower file with: nibbet3-tower build THIS.txt OUT.nbt\n"
      "#\n"
      "# Strings are UTF-8 in double quotes, with the escapes \\r \\n \\t \\\" \\\\ and \\uXXXX.\n"
      "# '#' starts a comment. Rooms that are left out are all Wall, with empty\n"
      "# texts, tags 0 and exits 0. Each room's tiles are ten rows between bars,\n"
      "# from the top, one character per cell from the left:\n";
  PrintLegend(out);
  out += "\n";
  for (const auto& field : TowerTexts) out += std::string(field.Name) + " " + Quote(info.*field.Ptr) + "\n";
  out += "startRoom " + std::to_string(info.StartRoom) + "\n";
  // Printed even when it is 3, because the parser assumes 3 when the line is missing and another
  // version has to survive.
  out += "fileVersion " + std::to_string(info.FileVersion) + "\n";
  for (int code = 0; code < Tile::PictureCount; ++code)
    if (!info.NewGraphics[code].empty())
      out += "graphic " + std::to_string(code) + " " + Quote(info.NewGraphics[code]) + "\n";
  constexpr std::size_t HexPerLine = 32;
  // 40 bytes give one line of 64 digits and one of 16, which Hex joins again.
  for (std::size_t i = 0; i < tower.Trailing.size(); i += HexPerLine) {
    out += "trailing ";
    for (std::size_t k = i; k < std::min(i + HexPerLine, tower.Trailing.size()); ++k) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02x", tower.Trailing[k]);
      out += buf;
    }
    out += "\n";
  }
  for (int r = 1; r <= RoomCount; ++r)
    if (!IsDefaultRoom(tower.Map, info, r)) PrintRoom(out, tower.Map, info.Rooms[r], r);
  return out;
}

TowerSource ParseTowerText(std::string_view text) { return SourceParser().Parse(text); }

std::string PrintRoomText(const TileMap& map, const RoomInfo& room, int r) {
  std::string out;
  PrintRoom(out, map, room, r);
  return out.substr(1);  // without the blank line that parts rooms in a tower
}

// The room number in the text does not matter to the result: the room is parsed into a whole
// tower, then its cells and record are taken out.
RoomSource ParseRoomText(std::string_view text) {
  SourceParser parser(true);
  const TowerSource tower = parser.Parse(text);
  const int r = parser.Room();
  RoomSource room;
  // Cells run row by row from 0, so column 3 of row 2 goes to index 12.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) room.Cells[static_cast<std::size_t>((y - 1) * RoomSide + x - 1)] = tower.Map(x, y, r);
  room.Info = tower.Info.Rooms[r];
  return room;
}

// On false, out is left as it was, since ParseTower writes nothing and Trailing is not reached.
// Bytes behind the tower are kept, so that TowerSourceToFile can put them back.
bool TowerSourceFromFile(std::span<const uint8_t> bytes, TowerSource& out) {
  std::size_t used = 0;
  if (!ParseTower(bytes, out.Map, out.Info, &used)) return false;
  out.Trailing.assign(bytes.begin() + static_cast<long>(used), bytes.end());
  return true;
}

std::vector<uint8_t> TowerSourceToFile(const TowerSource& tower) {
  std::vector<uint8_t> bytes = SerializeTower(tower.Map, tower.Info);
  bytes.insert(bytes.end(), tower.Trailing.begin(), tower.Trailing.end());
  return bytes;
}

// Reports and changes nothing; an empty list means that none of these checks found anything.
std::vector<std::string> TowerWarnings(const TileMap& map, const TowerInfo& info) {
  std::vector<std::string> out;
  const bool startInRange = info.StartRoom >= 1 && info.StartRoom <= RoomCount;
  if (!startInRange)
    out.push_back("startRoom " + std::to_string(info.StartRoom) + " is outside 1..100; the game starts in room 1");
  // The missing start tile is looked for in the room the game really begins in, so a startRoom of
  // 0 leads to room 1.
  const int startRoom = startInRange ? info.StartRoom : 1;
  for (int r = 1; r <= RoomCount; ++r) {
    const std::string name = "room " + std::to_string(r) + ": ";
    const RoomInfo& room = info.Rooms[r];
    // An exit of 0 passes without a warning, as in a room left at its defaults.
    for (const auto& exit : RoomExits)
      if (room.*exit.Ptr > 107)
        out.push_back(name + exit.Name + " " + std::to_string(room.*exit.Ptr) +
                      " is neither a room nor a tower link (1..107)");
    // A negative number has high bits set as well, so -1 is reported here.
    if (room.Tags & ~0xFF) out.push_back(name + "tags " + std::to_string(room.Tags) + " sets bits above 128");
    int starts = 0;
    int unknown = 0;
    std::string firstUnknown;
    for (int y = 1; y <= RoomSide; ++y) {
      for (int x = 1; x <= RoomSide; ++x) {
        const int code = map(x, y, r);
        if (code == Tile::NibbetStart) ++starts;
        // Counts every unknown cell but keeps the place of the first, so a spoiled room gives one
        // line instead of up to a hundred.
        if (code > Tile::AppearingDoor && unknown++ == 0)
          firstUnknown = " (the first is " + std::to_string(code) + " at cell " + std::to_string(x) + " " +
                         std::to_string(y) + ")";
      }
    }
    if (unknown > 0)
      out.push_back(name + std::to_string(unknown) + " cell(s) hold a tile code above 36, which means nothing" +
                    firstUnknown);
    if (starts > 1)
      out.push_back(name + std::to_string(starts) + " Nibbet Start tiles; the hero is put on the first");
    // Other rooms may lack a start tile without a warning.
    if (r == startRoom && starts == 0)
      out.push_back(name + "the start room has no Nibbet Start tile");
  }
  const int markers = CountSpawnMarkers(map);
  if (markers > MaxSpawnMarkers)
    out.push_back(std::to_string(markers) + " spawn markers; the game refuses a tower with more than " +
                  std::to_string(MaxSpawnMarkers));
  return out;
}

}  // namespace nibbet
