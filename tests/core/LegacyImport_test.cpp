// Importing towers of the two older text formats: the parsers over bytes,
// the messages and fallbacks, and the editor's two import commands.

#include "state/LegacyImport.h"

#include <gtest/gtest.h>

#include <map>

#include "EditorSupport.h"

namespace nibbet::test {
namespace {

// A legacy tower file as text, written as a "write" statement writes:
// texts quoted, numbers bare, commas between the fields of a line. Every
// field can be replaced by raw text, and the text can be cut after any field.
class LegacyText {
 public:
  using Overrides = std::map<int, std::string>;
  // Overrides are keyed by the zero-based number of the field over the whole file, not within a
  // line. The raw text takes the place of the written field, quotes included, so a test can plant
  // "5a" or a lone quote where a number or text belongs.
  explicit LegacyText(Overrides overrides = {}) : overrides_(std::move(overrides)) {}

  void Text(const std::string& s) { Field("\"" + s + "\""); }
  void Number(long n) { Field(std::to_string(n)); }
  void EndLine() {
    text_ += "\r\n";
    lineStart_ = true;
  }
  // The text up to and including field count - 1 (all of it by default).
  std::string Str(std::size_t count = SIZE_MAX) const {
    // count must be at least 1 when it cuts. Since fields count from 0, passing a field's own
    // number ends the text just before that field: Str(2) keeps fields 0 and 1 of an ASCII tower
    // and stops ahead of the top link. The cut leaves no comma or line break behind.
    return count >= ends_.size() ? text_ : text_.substr(0, ends_[count - 1]);
  }
  std::size_t Fields() const { return ends_.size(); }

 private:
  void Field(const std::string& s) {
    if (!lineStart_) text_ += ",";
    // The size of ends_ before the push below is the number of the field now being written, so the
    // lookup has to come before push_back.
    const auto o = overrides_.find(static_cast<int>(ends_.size()));
    text_ += o == overrides_.end() ? s : o->second;
    // Records where the field ends, before a later comma or line break is added; Str cuts at these
    // offsets.
    ends_.push_back(text_.size());
    lineStart_ = false;
  }

  Overrides overrides_;
  std::string text_;
  std::vector<std::size_t> ends_;
  bool lineStart_ = true;
};

// Field numbers of an ASCII tower.
constexpr int AsciiTitle = 1, AsciiLinkTop = 2, AsciiGraphics = 4, AsciiRooms = 40, AsciiRoomFields = 108;
// room counts from 1 and field from 0 within the room: 0 to 2 are music, enter and exit text, 3
// the tags, 4 to 7 the exits, 8 to 107 the tiles. The top exit of room 2 is 40 + 108 + 4 = 152.
int AsciiRoomField(int room, int field) { return AsciiRooms + (room - 1) * AsciiRoomFields + field; }
// x and y count from 1 and rows lie one after another, so tile (10, 10) is room field 8 + 90 + 9 =
// 107, the last of its room.
int AsciiTile(int room, int x, int y) { return AsciiRoomField(room, 8 + (y - 1) * 10 + (x - 1)); }
// Field numbers of an NB2 tower.
constexpr int Nb2RoomFields = 101, Nb2Start = 100 * Nb2RoomFields, Nb2Graphics = Nb2Start + 1,
              Nb2Title = Nb2Graphics + 23;
// A room here is one music name followed by 100 tiles, hence the 1 added before the tile offset.
// Tile (2, 1) of room 4 is 3 * 101 + 1 + 0 + 1 = 305.
int Nb2Tile(int room, int x, int y) { return (room - 1) * Nb2RoomFields + 1 + (y - 1) * 10 + (x - 1); }

// Both formats lay out tiles alike: ten lines to a room, y going down and x running along the
// line. The line numbers expected by the malformed-file cases rest on this.
void WriteTiles(LegacyText& out, const TileMap& map, int r) {
  for (int y = 1; y <= RoomSide; ++y) {
    for (int x = 1; x <= RoomSide; ++x) out.Number(map(x, y, r));
    out.EndLine();
  }
}

std::string AsciiTower(const TileMap& map, const TowerInfo& info, LegacyText::Overrides overrides = {},
                       std::size_t fields = SIZE_MAX) {
  LegacyText out(std::move(overrides));
  out.Number(info.StartRoom);
  out.Text(info.TowerTitle);
  out.Text(info.LinkTop);
  out.Text(info.LinkBottom);
  out.EndLine();
  for (const std::string& name : info.NewGraphics) out.Text(name);
  out.EndLine();
  for (int r = 1; r <= RoomCount; ++r) {
    const RoomInfo& room = info.Rooms[r];
    out.Text(room.Music);
    out.Text(room.EnterText);
    out.Text(room.ExitText);
    out.Number(room.Tags);
    for (uint8_t exit : {room.ExitTop, room.ExitLeft, room.ExitRight, room.ExitBottom}) out.Number(exit);
    out.EndLine();
    WriteTiles(out, map, r);
  }
  // 4 header fields, 36 picture names and 100 rooms of 108 fields make 10840. The check counts
  // what was written before any cut, so it holds for shortened texts too and guards the field
  // numbers above.
  EXPECT_EQ(out.Fields(), 10840u);
  return out.Str(fields);
}

std::string Nb2Tower(const TileMap& map, const TowerInfo& info, LegacyText::Overrides overrides = {},
                     std::size_t fields = SIZE_MAX) {
  LegacyText out(std::move(overrides));
  for (int r = 1; r <= RoomCount; ++r) {
    out.Text(info.Rooms[r].Music);
    out.EndLine();
    WriteTiles(out, map, r);
  }
  out.Number(info.StartRoom);
  out.EndLine();
  // The format holds names for tiles 0 to 22 only; later names in info are not written, and the
  // import test relies on that gap.
  for (int code = 0; code < 23; ++code) {
    out.Text(info.NewGraphics[code]);
    out.EndLine();
  }
  out.Text(info.TowerTitle);
  out.EndLine();
  return out.Str(fields);
}

// The span points into text and owns nothing. A temporary string is fine as an argument inside one
// call, because it lives until the end of that full expression, but the span must not be stored
// beyond it.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A tower whose every field differs from its neighbours'.
void Distinct(TileMap& map, TowerInfo& info) {
  // EndMessage and FileVersion are left alone, as neither format writes them; tests set their
  // expected values separately.
  info.StartRoom = 42;
  info.TowerTitle = "The Old Tower";
  info.LinkTop = "above.nbt";
  info.LinkBottom = "below.nbt";
  for (int code = 0; code < Tile::PictureCount; ++code) info.NewGraphics[code] = "pic" + std::to_string(code) + ".bmp";
  for (int r = 1; r <= RoomCount; ++r) {
    const std::string n = std::to_string(r);
    // The values reach past easy ranges: tags run from -147 in room 1 to 150 in room 100, and the
    // last exit goes up to 200, so a reader that lost the sign of the tags or treated exits as
    // signed bytes would be noticed.
    info.Rooms[r] = {"song" + n + ".mid", "Enter " + n, "Leave " + n, static_cast<int16_t>(r * 3 - 150),
                     static_cast<uint8_t>(r), static_cast<uint8_t>(r + 1), static_cast<uint8_t>(r + 2),
                     static_cast<uint8_t>(r + 100)};
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x) map(x, y, r) = static_cast<uint8_t>((r * 7 + y * 10 + x) % 40);
  }
}

// What was loaded before the import.
LegacyTower Previous() {
  // Every value here differs from what Distinct writes, so a test can tell a field that was
  // imported from one that was kept or cleared. The 99 in SwitchMap lies outside the tile codes 0
  // to 39 that Distinct uses, which makes untouched bytes easy to recognise.
  LegacyTower t;
  t.Info.EndMessage = "Kept end message";
  t.Info.FileVersion = 7;
  t.Info.LinkTop = "old top";
  t.Info.LinkBottom = "old bottom";
  for (int code = 0; code < Tile::PictureCount; ++code) t.Info.NewGraphics[code] = "old" + std::to_string(code);
  for (RoomInfo& room : t.Info.Rooms) room = {"old.mid", "old enter", "old exit", 99, 9, 9, 9, 9};
  t.Map.Bytes.fill(Tile::Key);
  t.SwitchMap.Bytes.fill(99);
  return t;
}

// The start state is Previous and the result is compared as a whole TowerInfo, so a field the
// import forgot would still hold its old value and fail the comparison.
TEST(LegacyImport, AnAsciiTowerFillsEveryFieldButTheEndMessage) {
  TileMap map;
  TowerInfo info;
  Distinct(map, info);
  LegacyTower tower = Previous();
  LegacyImportError error;
  ASSERT_TRUE(ImportAsciiTower(Bytes(AsciiTower(map, info)), tower, &error)) << error.Line << ": " << error.What;
  // Two fields do not come from the file: the end message stays as it was loaded, and the import
  // sets the version to 3 in place of the earlier 7.
  TowerInfo expected = info;
  expected.EndMessage = "Kept end message";
  expected.FileVersion = 3;
  EXPECT_EQ(tower.Info, expected);
  EXPECT_EQ(tower.Map, map);
  // Switching walls and floors go into SwitchMap; nothing else there changes.
  for (std::size_t i = 0; i < TileMap::Size; ++i) {
    // The index is the same in both maps. Where the imported code is 13, SwitchMap holds 13; where
    // it is 12, the byte keeps its 99.
    const uint8_t code = map.Bytes[i];
    EXPECT_EQ(tower.SwitchMap.Bytes[i], code == 13 || code == 14 ? code : 99) << i;
  }
}

// Fields this format cannot express fall into two groups. Links, room texts, tags and exits are
// cleared, so nothing of the former tower leaks into play, while pictures from 23 on, the end
// message and the version stay.
TEST(LegacyImport, AnNb2TowerClearsWhatItHasNotAndKeepsTheLaterPictures) {
  TileMap map;
  TowerInfo info;
  Distinct(map, info);
  LegacyTower tower = Previous();
  LegacyImportError error;
  ASSERT_TRUE(ImportNb2Tower(Bytes(Nb2Tower(map, info)), tower, &error)) << error.Line << ": " << error.What;
  EXPECT_EQ(tower.Map, map);
  EXPECT_EQ(tower.Info.StartRoom, 42);
  EXPECT_EQ(tower.Info.TowerTitle, "The Old Tower");
  EXPECT_EQ(tower.Info.LinkTop, "");
  EXPECT_EQ(tower.Info.LinkBottom, "");
  for (int code = 0; code < Tile::PictureCount; ++code)
    EXPECT_EQ(tower.Info.NewGraphics[code], code < 23 ? info.NewGraphics[code] : "old" + std::to_string(code)) << code;
  // States one kept name outright, so the check does not depend on the expression used in the loop
  // above.
  EXPECT_EQ(tower.Info.NewGraphics[30], "old30");
  for (int r = 1; r <= RoomCount; ++r) {
    // Every exit 0: each edge first leads back into the same room in play.
    EXPECT_EQ(tower.Info.Rooms[r], (RoomInfo{"song" + std::to_string(r) + ".mid", "", "", 0, 0, 0, 0, 0})) << r;
  }
  EXPECT_EQ(tower.Info.EndMessage, "Kept end message");
  // Unlike the ASCII import, which sets the version to 3, this one leaves it as it was.
  EXPECT_EQ(tower.Info.FileVersion, 7);
  for (std::size_t i = 0; i < TileMap::Size; ++i) {
    const uint8_t code = map.Bytes[i];
    EXPECT_EQ(tower.SwitchMap.Bytes[i], code == 13 || code == 14 ? code : 99) << i;
  }
}

// Each case swaps only the four header fields and keeps the rest of the file valid. If the reader
// took one field too many or too few from the header, the pictures and tiles after it would shift
// and the checks on them would fail.
TEST(LegacyImport, FieldsAreReadHoweverTheyAreWritten) {
  TileMap map;
  TowerInfo info;
  Distinct(map, info);
  // The rest of the tower after the header, as the writer puts it.
  const std::string full = AsciiTower(map, info);
  // Skips the header line with its two-character line break. This finds the right place because no
  // header text from Distinct holds a line break itself.
  const std::string rest = full.substr(full.find("\r\n") + 2);
  struct Case {
    const char* name;
    // The cases fix these rules: blank lines are skipped, bare texts lose the spaces around them
    // but keep inner ones, whatever stands between a closing quote and the next comma or line end
    // is dropped, and an empty number reads as 0. Inside quotes, commas and line breaks belong to
    // the text.
    std::string header;
    int16_t start;
    // Expected texts are in the program's own encoding, not the file's. Byte E9 becomes U+00E9, 80
    // becomes U+20AC and 96 becomes U+2013; byte 81, which Windows-1252 leaves unassigned, becomes
    // U+0081.
    std::string title, top, bottom;
  } cases[] = {
      {"a quoted title with a comma", "5,\"Hello, World\",\"up.nbt\",\"down.nbt\"\r\n", 5, "Hello, World", "up.nbt",
       "down.nbt"},
      {"line feeds alone", "5,\"T\",\"a\",\"b\"\n", 5, "T", "a", "b"},
      {"a field per line, blank lines between", "\r\n  \r\n5\r\n\r\n\"T\"\n\t\n\"a\"\r\n\"b\"\r\n\r\n", 5, "T", "a",
       "b"},
      {"spaces around fields, bare texts", "  7 ,  \"T\" ,  up tower.nbt  ,down.nbt\t\r\n", 7, "T", "up tower.nbt",
       "down.nbt"},
      {"after a closing quote", "5,\"T\" junk,\"a\"x\"y,\"b\" ; more\r\n", 5, "T", "a", "b"},
      {"an empty number and empty texts", ",\"\",,\"\"\r\n", 0, "", "", ""},
      {"signs", "-3,\"T\",\"a\",\"b\"\r\n", -3, "T", "a", "b"},
      {"a plus sign", "+12,\"T\",\"a\",\"b\"\r\n", 12, "T", "a", "b"},
      {"a quoted number", "\"9\",\"T\",\"a\",\"b\"\r\n", 9, "T", "a", "b"},
      {"the extremes", "-32768,\"T\",\"a\",\"b\"\r\n", -32768, "T", "a", "b"},
      {"Windows-1252 text", "5,\"Caf\xe9 \x80\x96 \x81\",\"a\",\"b\"\r\n", 5, "Caf\u00e9 \u20ac\u2013 \u0081", "a", "b"},
      {"a line break inside quotes", "5,\"Two\r\nlines, one title\",\"a\",\"b\"\r\n", 5, "Two\r\nlines, one title",
       "a", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LegacyTower tower = Previous();
    LegacyImportError error;
    ASSERT_TRUE(ImportAsciiTower(Bytes(c.header + rest), tower, &error)) << error.Line << ": " << error.What;
    EXPECT_EQ(tower.Info.StartRoom, c.start);
    EXPECT_EQ(tower.Info.TowerTitle, c.title);
    EXPECT_EQ(tower.Info.LinkTop, c.top);
    EXPECT_EQ(tower.Info.LinkBottom, c.bottom);
    // The first picture is the field right after the header and the map runs to the end of the
    // file, so together they show that the reader stayed in step.
    EXPECT_EQ(tower.Info.NewGraphics[0], "pic0.bmp");
    EXPECT_EQ(tower.Map, map);
  }
  // Whatever follows the last field is not read.
  LegacyTower tower = Previous();
  // The extra text even holds an unclosed quote, which would be an error if it were read. The
  // error argument is left out here, as a caller may do.
  EXPECT_TRUE(ImportAsciiTower(Bytes(full + "1,2,\"three\"\r\nx\"y"), tower));
  EXPECT_EQ(tower.Map, map);
}

// The reader must be all or nothing: even a file that breaks at its very last tile may not leave a
// partly filled tower. Each case also fixes the reported line and the words of the reason.
TEST(LegacyImport, AMalformedFileChangesNothingAndSaysWhere) {
  TileMap map;
  TowerInfo info;
  Distinct(map, info);
  using O = LegacyText::Overrides;
  const std::string binary = [] {
    const auto bytes = SerializeTower(EditingMap(), EditorFixture::DefaultInfo());
    return std::string(bytes.begin(), bytes.end());
  }();
  struct Case {
    const char* name;
    bool nb2;
    std::string text;
    int line;
    const char* what;
  } cases[] = {
      {"letters in the start room", false, AsciiTower(map, info, O{{0, "5a"}}), 1,
       "the start room is \"5a\", not a number"},
      {"a sign alone", false, AsciiTower(map, info, O{{0, "-"}}), 1, "the start room is \"-\", not a number"},
      {"a fraction", false, AsciiTower(map, info, O{{AsciiTile(1, 1, 1), "1.5"}}), 4, "not a number"},
      {"a tile code above a byte", false, AsciiTower(map, info, O{{AsciiTile(7, 3, 2), "256"}}), 3 + 6 * 11 + 2,
       "tile (3, 2) of room 7 is 256, outside 0 to 255"},
      {"a negative tile code", false, AsciiTower(map, info, O{{AsciiTile(100, 10, 10), "-1"}}), 1102,
       "tile (10, 10) of room 100 is -1, outside 0 to 255"},
      {"an exit above a byte", false, AsciiTower(map, info, O{{AsciiRoomField(2, 4), "256"}}), 14,
       "the top exit of room 2 is 256, outside 0 to 255"},
      {"a negative exit", false, AsciiTower(map, info, O{{AsciiRoomField(2, 7), "-1"}}), 14,
       "the bottom exit of room 2 is -1"},
      {"tags above 16 bits", false, AsciiTower(map, info, O{{AsciiRoomField(3, 3), "32768"}}), 25,
       "the tags of room 3 is 32768, outside -32768 to 32767"},
      {"tags below 16 bits", false, AsciiTower(map, info, O{{AsciiRoomField(3, 3), "-32769"}}), 25, "the tags of room 3"},
      {"a huge start room", false, AsciiTower(map, info, O{{0, "99999999999999999999"}}), 1, "the start room is"},
      {"an unterminated quote", false, "5,\"T, a\r\n", 1, "the quote of the title is never closed"},
      // A quote left open pairs with the next one, and a field further on fails.
      {"a quote left open", false, AsciiTower(map, info, O{{AsciiTitle, "\"T"}}), 14,
       "tile (10, 10) of room 1 is \"song2.mid\", not a number"},
      {"ends in the header", false, AsciiTower(map, info, {}, AsciiLinkTop), 1, "the file ends before the top link"},
      {"ends in the pictures", false, AsciiTower(map, info, {}, AsciiGraphics + 10), 2,
       "the file ends before the picture name of tile 10"},
      {"ends in a room's texts", false, AsciiTower(map, info, {}, AsciiRoomField(50, 1)), 542,
       "the file ends before the enter text of room 50"},
      {"ends in a room's numbers", false, AsciiTower(map, info, {}, AsciiRoomField(50, 3)), 542,
       "the file ends before the tags of room 50"},
      {"ends before the last tile", false, AsciiTower(map, info, {}, 10839), 1102,
       "the file ends before tile (10, 10) of room 100"},
      {"an empty file", false, "", 1, "the file ends before the start room"},
      {"blank lines only", false, "\r\n  \r\n", 3, "the file ends before the start room"},
      {"a binary tower", false, binary, 1, "the start room is"},
      {"nb2: letters in a tile", true, Nb2Tower(map, info, O{{Nb2Tile(4, 2, 1), "x"}}), 35,
       "tile (2, 1) of room 4 is \"x\""},
      {"nb2: a tile code above a byte", true, Nb2Tower(map, info, O{{Nb2Tile(1, 1, 1), "300"}}), 2,
       "tile (1, 1) of room 1 is 300"},
      {"nb2: a start room above 16 bits", true, Nb2Tower(map, info, O{{Nb2Start, "40000"}}), 1101,
       "the start room is 40000"},
      {"nb2: an unterminated quote", true, Nb2Tower(map, info, O{{Nb2Title, "\"Title"}}), 1125,
       "the quote of the title is never closed"},
      {"nb2: ends in the rooms", true, Nb2Tower(map, info, {}, Nb2Tile(60, 5, 5)), 655,
       "the file ends before tile (5, 5) of room 60"},
      {"nb2: ends before the start room", true, Nb2Tower(map, info, {}, Nb2Start), 1100,
       "the file ends before the start room"},
      {"nb2: ends in the pictures", true, Nb2Tower(map, info, {}, Nb2Graphics + 22), 1123,
       "the file ends before the picture name of tile 22"},
      {"nb2: ends before the title", true, Nb2Tower(map, info, {}, Nb2Title), 1124, "the file ends before the title"},
      {"nb2: an empty file", true, "", 1, "the file ends before the music of room 1"},
      {"nb2: a binary tower", true, binary, 2, "tile (1, 1) of room 1 is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared member by member below; the copy is needed because the import works on tower in
    // place.
    const LegacyTower before = Previous();
    LegacyTower tower = before;
    LegacyImportError error;
    const bool ok = c.nb2 ? ImportNb2Tower(Bytes(c.text), tower, &error) : ImportAsciiTower(Bytes(c.text), tower, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tower.Info, before.Info);
    EXPECT_EQ(tower.Map, before.Map);
    EXPECT_EQ(tower.SwitchMap, before.SwitchMap);
    EXPECT_EQ(error.Line, c.line);
    EXPECT_NE(error.What.find(c.what), std::string::npos) << error.What;
  }
}

// ---- the readers with their messages ------------------------------------------

struct ImportFixture : GameFixture {
  TileMap Map;
  TowerInfo Info;
  std::string Start;
  // Gives State a title, a file name and one tile, so that an unchanged tower can be told both
  // from the imported one and from the start tower, whose map is empty. No file is written for
  // before.nbt; it is just a name.
  ImportFixture() {
    Distinct(Map, Info);
    Start = StartTowerPath(Folder.Path.string());
    // What the editor had loaded.
    State.TowerTitle = "Before";
    State.TowerFile = Folder / "towers/before.nbt";
    State.RoomMap(1, 1, 1) = Tile::Key;
  }
  // Creates the file inside the program folder and returns its full path, which is also what the
  // messages and State.TowerFile are compared with.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = Folder / name;
    WriteBytes(path, Bytes(text));
    return path;
  }
};

// Success shows in three places: the result, the state with the imported path as its tower file,
// and an empty platform log, which means no box and no dialog.
TEST(LegacyImports, AWholeFileReplacesTheTowerWithoutAWord) {
  for (const bool nb2 : {false, true}) {
    SCOPED_TRACE(nb2 ? "nb2" : "ascii");
    ImportFixture f;
    const std::string path = f.Write("old.txt", nb2 ? Nb2Tower(f.Map, f.Info) : AsciiTower(f.Map, f.Info));
    LegacyImports imports(f.State, f.Platform);
    EXPECT_EQ(nb2 ? imports.ReadNb2Tower(path) : imports.ReadAsciiTower(path), LegacyImports::Result::Imported);
    EXPECT_TRUE(f.Platform.Log.empty());
    EXPECT_EQ(f.State.TowerFile, path);
    EXPECT_EQ(f.State.TowerTitle, "The Old Tower");
    EXPECT_EQ(f.State.RoomMap, f.Map);
  }
}

// A missing file is handled differently by the two readers: ASCII loads the start tower in its
// stead, NB2 leaves the tower alone. Files that exist but cannot be read leave the tower unchanged
// in both.
TEST(LegacyImports, AFileThatIsThereIsNamedWithItsFaultAMissingOneKeepsTheOldMessages) {
  struct Case {
    const char* name;
    bool nb2;
    std::string file;  // relative to the program folder
    // Says what is prepared on disk before the import. Missing and Existing prepare nothing;
    // Existing relies on the start tower the fixture provides. NoStartTower removes that tower,
    // and its path in other letter case must still count as the start tower, so that no attempt is
    // made to load it as its own replacement.
    enum { Text, Tower, Folder, Missing, Existing, NoStartTower } kind;
    std::string text;
    LegacyImports::Result result;
    std::string message;  // with P for the path and S for the start tower
  };
  TileMap map;
  TowerInfo info;
  Distinct(map, info);
  using O = LegacyText::Overrides;
  const Case cases[] = {
      {"ascii: malformed", false, "bad.txt", Case::Text, AsciiTower(map, info, O{{AsciiRoomField(2, 4), "x"}}),
       LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 14: the top exit of room 2 is \"x\", not a number"},
      {"ascii: a binary tower", false, "towers/other.nbt", Case::Tower, "", LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 1: "},
      {"ascii: empty", false, "empty.txt", Case::Text, "", LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 1: the file ends before "},
      {"ascii: a folder", false, "folder.txt", Case::Folder, "", LegacyImports::Result::Unchanged,
       "The tower P could not be imported: Is a directory"},
      {"ascii: missing", false, "gone.txt", Case::Missing, "", LegacyImports::Result::StartTowerLoaded,
       "The Tower P was not found! Nibbet 3 will load S instead."},
      {"ascii: the start tower, missing", false, "TOWERS/Start.NBT", Case::NoStartTower, "", LegacyImports::Result::Unchanged,
       "Their was an unexpected error while loading P Nibbet 3 will try and continue."},
      {"ascii: the start tower itself", false, "towers/start.nbt", Case::Existing, "", LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 1: "},
      {"nb2: malformed", true, "bad.txt", Case::Text, Nb2Tower(map, info, O{{Nb2Tile(4, 2, 1), "x"}}),
       LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 35: tile (2, 1) of room 4 is \"x\", not a number"},
      {"nb2: empty", true, "empty.txt", Case::Text, "", LegacyImports::Result::Unchanged,
       "The tower P could not be imported: line 1: the file ends before the music of room 1"},
      {"nb2: missing", true, "gone.txt", Case::Missing, "", LegacyImports::Result::Unchanged,
       "The Tower P is not a valid Nibbet 2 Tower! It may be damaged or corrupt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFixture f;
    std::string path = f.Folder / c.file;
    if (c.kind == Case::Tower) WriteTower(path, "Other");
    if (c.kind == Case::Text) f.Write(c.file, c.text);
    if (c.kind == Case::Folder) std::filesystem::create_directories(path);
    if (c.kind == Case::NoStartTower) std::filesystem::remove(f.Start);
    // Taken after the files are prepared and before the import, as the reference for the Unchanged
    // cases.
    const GameState before = f.State;
    LegacyImports imports(f.State, f.Platform);
    EXPECT_EQ(c.nb2 ? imports.ReadNb2Tower(path) : imports.ReadAsciiTower(path), c.result);
    std::string message = c.message;
    // Replaces the first capital P, so no message may have another one before its placeholder.
    message.replace(message.find('P'), 1, path);
    // S is looked up with a space on each side, since the letter also occurs within words; s + 1
    // steps over the leading space. Messages without a start tower have no match and stay as they
    // are.
    if (const auto s = message.find(" S "); s != std::string::npos) message.replace(s + 1, 1, f.Start);
    const std::vector<std::string> boxes = f.Platform.Texts("msgbox");
    // Asserted rather than expected, because the next check indexes the first box.
    ASSERT_EQ(boxes.size(), 1u);
    // A parser's reason is checked up to its words that matter.
    EXPECT_EQ(boxes[0].substr(0, message.size()), message);
    if (c.result == LegacyImports::Result::StartTowerLoaded) {
      EXPECT_EQ(f.State.TowerTitle, "Start Tower");
      EXPECT_EQ(f.State.TowerFile, f.Start);
      // The start tower's map is empty, while the fixture put a tile into the former one, so this
      // shows that the map was replaced too.
      EXPECT_EQ(f.State.RoomMap, TileMap{});
    } else {
      EXPECT_EQ(f.State.Tower(), before.Tower());
      EXPECT_EQ(f.State.RoomMap, before.RoomMap);
      EXPECT_EQ(f.State.TowerFile, before.TowerFile);
    }
  }
}

// ---- the editor's import commands ----------------------------------------------

struct EditorImport : EditorFixture {
  TileMap LegacyMap;
  TowerInfo LegacyInfo;
  // info describes the tower open in the editor, not the legacy one; a test passes its own to see
  // what survives an import.
  explicit EditorImport(TowerInfo info = DefaultInfo()) : EditorFixture(std::move(info)) {
    Distinct(LegacyMap, LegacyInfo);
    LegacyInfo.NewGraphics[Tile::Wall] = "brick.png";
    LegacyInfo.StartRoom = 7;
    // Puts a wall in the top left corner of the start room, so the picture of the imported tower
    // can be checked at position 0, 0 as soon as the room is shown.
    LegacyMap(1, 1, 7) = Tile::Wall;
    Pictures["brick.png"] = 0xFFFF0000u;
  }
  // Writes LegacyMap and LegacyInfo as they are at the time of the call, so a test has to change
  // them first.
  std::string Write(const std::string& name, bool nb2) {
    const std::string path = Folder / name;
    WriteBytes(path, Bytes(nb2 ? Nb2Tower(LegacyMap, LegacyInfo) : AsciiTower(LegacyMap, LegacyInfo)));
    return path;
  }
};

TEST(EditorImport, LeavingAnUnsavedImportPlaysTheTowerOfBefore) {
  for (const bool nb2 : {false, true}) {
    SCOPED_TRACE(nb2 ? "nb2" : "ascii");
    EditorImport f;
    const std::string path = f.Write("lantern.txt", nb2);
    const std::string before = f.State.TowerFile;
    DMain& e = f.Open();
    // One answer is enough: nothing has been edited yet, so the import goes straight to the file
    // dialog without asking to save.
    f.Answers({path.c_str()});
    ASSERT_TRUE(e.RunMenu(nb2 ? "mnuOpenNb2" : "mnuOpenAscii"));
    ASSERT_EQ(f.State.TowerFile, path);
    // From here on the log holds only what leaving the editor shows.
    f.Platform.ClearLog();
    f.Answers({"no", "yes"});  // not saved; leave
    e.RunMenu("mnuExit");
    EXPECT_FALSE(f.Game->EditorOpen());
    EXPECT_EQ(f.State.TowerFile, before);
    EXPECT_EQ(f.State.TowerTitle, "Edit Me");
    // After leaving, the game must return to the earlier tower and not try to load the legacy text
    // as a tower file, which would bring up such a box.
    for (const std::string& shown : f.Platform.Texts("msgbox"))
      EXPECT_EQ(shown.find("not a valid"), std::string::npos) << shown;
  }
}

TEST(EditorImport, AsksToSaveOffersEveryFileAndShowsTheImportedTower) {
  for (const bool nb2 : {false, true}) {
    SCOPED_TRACE(nb2 ? "nb2" : "ascii");
    EditorImport f;
    const std::string path = f.Write("old tower.txt", nb2);
    DMain& e = f.Open();
    // Without an edit the question about saving would not come, and the answer "no" would reach
    // the file dialog instead.
    e.Picture1_MouseDown(1, 0, 40, 40);  // an edit
    f.Platform.ClearLog();
    f.Answers({"no", path.c_str()});
    ASSERT_TRUE(e.RunMenu(nb2 ? "mnuOpenNb2" : "mnuOpenAscii"));
    // The question comes first and the dialog second, with nothing after them: a successful import
    // reports nothing.
    ASSERT_EQ(f.Platform.Log.size(), 2u);
    EXPECT_EQ(f.Platform.Log[0].Text, "The tower " + f.TowerPath + " has not been saved. Save it now?");
    const FileDialogRequest& dialog = f.Platform.Log[1].Request;
    EXPECT_EQ(f.Platform.Log[1].Kind, "open");
    EXPECT_EQ(dialog.Title, nb2 ? "Open Nibbet 2 Tower" : "Open Nibbet 3 Tower");
    EXPECT_EQ(dialog.Filter, std::string(nb2 ? "Nibbet 2 Towers (*.txt *.nb2) | *.txt;*.nb2"
                                             : "ASCII Towers (*.txt *.asc) | *.txt;*.asc") +
                                 " | Nibbet Saves (*.nbt) | *.nbt | All Files (*) | *");
    EXPECT_EQ(dialog.InitialFolder, TowersFolder(f.Folder.Path.string()));
    EXPECT_EQ(dialog.FileName, f.TowerPath);

    EXPECT_EQ(f.State.TowerFile, path);
    EXPECT_EQ(f.State.RoomMap, f.LegacyMap);
    EXPECT_EQ(f.State.CurRoom, 7);
    // The scroll bar holds the negated room number, so room 7 is -7.
    EXPECT_EQ(e.vsTower.Value, -7);
    EXPECT_EQ(e.Modified, VbTrue);  // only in memory until saved
    EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + path + ": The Old Tower");
    EXPECT_EQ(e.Item("mnuRoom")->Caption, "&Room (7)");
    // An ASCII tower brings its tags, 7 * 3 - 150 = -129 for room 7; an NB2 tower has none and
    // shows 0.
    EXPECT_EQ(e.RoomTags.Window.Caption, "Room Tags - 7 (" + std::to_string(nb2 ? 0 : 7 * 3 - 150) + ")");
    // The imported tower's own pictures, in the map and the palette.
    EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, Square(0xFFFF0000u)));
    const DMain::Rect wall = DMain::PaletteButton(Tile::Wall);
    EXPECT_TRUE(Shows(e.picToolbar.Picture, wall.X, wall.Y, Square(0xFFFF0000u)));
    EXPECT_TRUE(Shows(e.picNew.Picture, 0, 0, Square(0xFFFF0000u)));
    EXPECT_EQ(e.txtFile.Text, "brick.png");
  }
}

TEST(EditorImport, ACancelledQuestionOrDialogChangesNothing) {
  for (const std::vector<const char*>& answers :
       {std::vector<const char*>{"cancel"}, std::vector<const char*>{"no", "cancel"}}) {
    EditorImport f;
    DMain& e = f.Open();
    e.Picture1_MouseDown(1, 0, 40, 40);
    // Taken after the edit, so the check below also shows that cancelling keeps unsaved work.
    const TileMap before = f.State.RoomMap;
    for (const char* a : answers) f.Platform.Answer(a);
    e.RunMenu("mnuOpenAscii");
    EXPECT_EQ(f.State.RoomMap, before);
    EXPECT_EQ(f.State.TowerFile, f.TowerPath);
    // No answer is left over, which proves that the second case really got as far as the dialog.
    EXPECT_EQ(f.Platform.PendingAnswers(), 0u);
  }
}

TEST(EditorImport, StartRoomsOutsideTheTowerShowRoomOne) {
  EditorImport f;
  // Has to come before Write, which puts the start room into the file.
  f.LegacyInfo.StartRoom = 0;
  const std::string path = f.Write("zero.txt", false);
  DMain& e = f.Open();
  f.Answers({path.c_str()});
  e.RunMenu("mnuOpenAscii");
  // The odd start room is kept in the tower as imported; only the room on view falls back to 1.
  EXPECT_EQ(f.State.StartRoom, 0);
  EXPECT_EQ(f.State.CurRoom, 1);
  EXPECT_EQ(e.vsTower.Value, -1);
}

TEST(EditorImport, TheImportedFileIsNeverWrittenOver) {
  struct Case {
    const char* file;     // where the legacy file lies
    // A legacy name gets the .nbt ending in place of its own. If it already ends so, the same name
    // would point at the imported file, hence "-imported" is added.
    const char* preset;   // the name the save dialog offers
  } cases[] = {{"old tower.txt", "old tower.nbt"}, {"towers/kept.nbt", "kept-imported.nbt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EditorImport f;
    const std::string path = f.Write(c.file, true);
    // The bytes on disk are compared with this after the refused save and again at the end, once
    // the tower has been saved under its new name.
    const auto original = ReadBytes(path);
    DMain& e = f.Open();
    f.Answers({path.c_str()});
    e.RunMenu("mnuOpenNb2");

    // Save goes through Save As; choosing the imported file itself is refused.
    f.Platform.ClearLog();
    f.Answers({path.c_str()});
    e.RunMenu("mnuSave");
    // The Save As dialog and then the refusal; no second dialog follows by itself, and the tower
    // stays modified under its imported name.
    ASSERT_EQ(f.Platform.Log.size(), 2u);
    EXPECT_EQ(f.Platform.Log[0].Request.Title, "Save Nibbet 3 Tower As");
    EXPECT_EQ(f.Platform.Log[0].Request.FileName, c.preset);
    EXPECT_EQ(f.Platform.Log[0].Request.InitialFolder, TowersFolder(f.Folder.Path.string()));
    EXPECT_EQ(f.Platform.Log[1].Text, "The Tower " + path +
                                          " is the file this tower was imported from and is kept as it is. Please "
                                          "choose another name.");
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(e.Modified, VbTrue);
    EXPECT_EQ(f.State.TowerFile, path);

    // Another name: the tower file is written and from then on Save saves there.
    const std::string saved = f.Folder / "towers/converted.nbt";
    f.Answers({saved.c_str()});
    e.RunMenu("mnuSaveAs");
    EXPECT_EQ(f.State.TowerFile, saved);
    EXPECT_EQ(e.Modified, 0);
    EXPECT_EQ(ReadTowerBack(saved).Map, f.LegacyMap);
    // With the log cleared, the silent Save below shows that the tie to the imported file is gone
    // after the first Save As.
    f.Platform.ClearLog();
    e.Picture1_MouseDown(1, 0, 40, 40);
    e.RunMenu("mnuSave");
    EXPECT_TRUE(f.Platform.Log.empty());
    EXPECT_EQ(e.Modified, 0);
    EXPECT_EQ(ReadBytes(path), original);
  }
}

TEST(EditorImport, AFileThatFailsChangesNothingAMissingAsciiFileBringsTheStartTower) {
  struct Case {
    const char* name;
    bool nb2;
    const char* text;
    const char* reason;
  } cases[] = {
      {"ascii", false, "5,\"cut short\"\r\n", "line 2: the file ends before the top link"},
      {"nb2", true, "\"song\"\r\n1,2\r\n", "line 3: the file ends before tile (3, 1) of room 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorImport f;
    const std::string path = f.Write("bad.txt", c.nb2);
    WriteBytes(path, Bytes(c.text));
    DMain& e = f.Open();
    // Moves to room 4 and edits there, so the room on view, the edit and the undo steps all have
    // something to lose if the failed import touched them.
    e.vsTower.SetValue(-4);
    e.Picture1_MouseDown(1, 0, 40, 40);
    e.Picture1_MouseUp(0, 0, 40, 40);
    const GameState before = f.State;
    const std::string caption = e.Window.Caption;
    const std::size_t steps = e.History.Size();
    f.Answers({"no", path.c_str()});  // the edit is not saved first
    e.RunMenu(c.nb2 ? "mnuOpenNb2" : "mnuOpenAscii");
    // The question about saving is a box as well, so the failure is the last one rather than the
    // only one.
    EXPECT_EQ(f.Platform.Texts("msgbox").back(), "The tower " + path + " could not be imported: " + c.reason);
    EXPECT_EQ(f.State.RoomMap, before.RoomMap);
    EXPECT_EQ(f.State.Tower(), before.Tower());
    EXPECT_EQ(f.State.TowerFile, f.TowerPath);
    EXPECT_EQ(f.State.CurRoom, 4);
    EXPECT_EQ(e.Modified, VbTrue);
    EXPECT_EQ(e.History.Size(), steps);
    EXPECT_EQ(e.Window.Caption, caption);
  }
  {
    // A file that is not there: the start tower comes in its stead, as it is on disk.
    EditorImport f;
    const std::string path = f.Folder / "gone.txt";
    DMain& e = f.Open();
    e.vsTower.SetValue(-4);
    f.Answers({path.c_str()});
    e.RunMenu("mnuOpenAscii");
    EXPECT_EQ(f.Platform.Texts("msgbox"),
              std::vector<std::string>{"The Tower " + path + " was not found! Nibbet 3 will load " +
                                       StartTowerPath(f.Folder.Path.string()) + " instead."});
    EXPECT_EQ(f.State.TowerTitle, "Start Tower");
    EXPECT_EQ(f.State.CurRoom, 1);
    // What is shown now matches the start tower on disk, so nothing counts as unsaved, unlike
    // after a real import.
    EXPECT_EQ(e.Modified, 0);
    EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + StartTowerPath(f.Folder.Path.string()) + ": Start Tower");
    // A tower file: Save writes it like any other.
    f.Platform.ClearLog();
    e.Picture1_MouseDown(1, 0, 40, 40);
    e.RunMenu("mnuSave");
    EXPECT_TRUE(f.Platform.Log.empty());
  }
}

TEST(EditorImport, AnNb2ImportKeepsThePicturesOfTheTowerBefore) {
  TowerInfo info = EditorFixture::DefaultInfo();
  info.NewGraphics[30] = "wall d.png";
  // Lies beyond the 23 names an NB2 file holds, so it has to survive the import.
  EditorImport f(info);
  f.Pictures["wall d.png"] = 0xFF00FF00u;
  const std::string path = f.Write("old.txt", true);
  DMain& e = f.Open();
  f.Answers({path.c_str()});
  e.RunMenu("mnuOpenNb2");
  EXPECT_EQ(f.State.NewGraphics[30], "wall d.png");
  // Checks the palette too, since keeping the name in State does not by itself show that its
  // picture was drawn.
  const DMain::Rect wallD = DMain::PaletteButton(Tile::WallD);
  EXPECT_TRUE(Shows(e.picToolbar.Picture, wallD.X, wallD.Y, Square(0xFF00FF00u)));
}

}  // namespace
}  // namespace nibbet::test
