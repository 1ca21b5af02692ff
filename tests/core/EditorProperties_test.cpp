// The tower editor's room and tower property commands and the room tags
// dialog.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

#include "EditorSupport.h"
#include "editor/Numbers.h"

namespace nibbet::test {
namespace {

// The enter text and the exit text commands must both show exactly this wording, so they share it.
const char* const RoomTextPrompt =
    "What should the screen say when you enter this room? NOTE: If you type nothing Nibbet 3 will not show any text "
    "for this room.";

// The room the property tests edit.
constexpr int Room = 3;

// An empty result means the text is refused as a whole; no leading part is used, so "12abc" is not
// 12. Forms that strtod would take, such as "1e2", "0x10" and "inf", are refused too. Halves go to
// the even neighbour: 3.5 gives 4, 2.5 gives 2 and -2.5 gives -2.
TEST(EditorNumbers, TypedAnswersAreDecimalsRoundedHalfToEven) {
  struct Case {
    const char* text;
    std::optional<double> rounded;
  } cases[] = {
      {"12", 12},      {" 3.5 ", 4},  {"2.5", 2},    {"-2.5", -2}, {"+7", 7},     {".5", 0},
      {"3.", 3},       {"-0.4", 0},   {"0.5000001", 1}, {"", {}},    {"  ", {}},    {"abc", {}},
      {"1e2", {}},     {"12abc", {}}, {"1.2.3", {}}, {"- 3", {}},  {".", {}},     {"inf", {}},
      {"0x10", {}},    {"3,5", {}},   {"--1", {}},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = ReadDecimal(c.text);
    // Stops at the first disagreement, so that below, if one of the two has a value, the other has
    // one as well.
    ASSERT_EQ(read.has_value(), c.rounded.has_value()) << "'" << c.text << "'";
    if (read) {
      EXPECT_EQ(RoundHalfEven(*read), *c.rounded) << "'" << c.text << "'";
    }
  }
}

// One property command: where its value lives and how the editor asks for it.
enum class Kind { Text, Exit, StartRoom };
// One row drives the whole test of a command. The kind says which accessor is filled in; calling
// an empty one would throw, so the test switches on the kind first. The start room needs neither,
// as it is a single field of the state.
struct Property {
  const char* item;
  Kind kind;
  const char* prompt;
  // Kept apart from the caption because the two can differ: mnuTitle opens a box titled "Change
  // Tower Title..." while its menu item reads "Change &Title...".
  const char* title;
  const char* echo;  // the item's caption before " (value)"
  // Returns a reference, so the test can both put a starting value in and read the result through
  // it. The state is passed in because every row runs on a fixture of its own.
  std::function<std::string&(GameState&)> text;  // Kind::Text
  std::function<uint8_t&(GameState&)> exit;      // Kind::Exit
};

// The accessors outlive this function, so they hold the room helper by value. Their return types
// are spelled out because a lambda would otherwise return a copy of the string or byte, not the
// field itself.
std::vector<Property> Properties() {
  const auto room = [](GameState& g) -> RoomInfo& { return g.Rooms[Room]; };
  return {
      {"mnuMusic", Kind::Text,
       "What is the name of this tower? NOTE: It must be located in your \\Nibbet3\\MIDI\\ directory. Example: "
       "SONG1.MID",
       "Change &Midi Music...", "Change &Midi Music...", [=](GameState& g) -> std::string& { return room(g).Music; }, {}},
      {"mnuEnterText", Kind::Text, RoomTextPrompt, "Change &Enter Room Text...", "Change &Enter Room Text...",
       [=](GameState& g) -> std::string& { return room(g).EnterText; }, {}},
      {"mnuExitText", Kind::Text, RoomTextPrompt, "Change &Exit Room Text...", "Change &Exit Room Text...",
       [=](GameState& g) -> std::string& { return room(g).ExitText; }, {}},
      {"mnuTitle", Kind::Text, "What is the name of this tower?", "Change Tower Title...", "Change &Title...",
       [](GameState& g) -> std::string& { return g.TowerTitle; }, {}},
      {"mnuEndMessage", Kind::Text, "What should be said after this tower is complete?", "Change Tower Title...",
       "Change &End Message...", [](GameState& g) -> std::string& { return g.EndMessage; }, {}},
      {"mnuLinkTop", Kind::Text, "What tower will load when Nibbet enters room 101 or room 106?",
       "Link Tower Top To...", "&Link Tower Top To...", [](GameState& g) -> std::string& { return g.LinkTop; }, {}},
      {"mnuLinkBottom", Kind::Text, "What tower will load when Nibbet enters room 0 or room 107?",
       "Link Tower Bottom To...", "Link Tower &Bottom To...",
       [](GameState& g) -> std::string& { return g.LinkBottom; }, {}},
      {"mnuExitTop", Kind::Exit, "What room will Nibbet go to if he exits this one on the top?", "On Exit Top...",
       "On Exit On &Top...", {}, [=](GameState& g) -> uint8_t& { return room(g).ExitTop; }},
      {"mnuExitBottom", Kind::Exit, "What room will Nibbet go to if he exits this one on the bottom?",
       "On Exit Bottom...", "On Exit On &Bottom...", {}, [=](GameState& g) -> uint8_t& { return room(g).ExitBottom; }},
      {"mnuExitLeft", Kind::Exit, "What room will Nibbet go to if he exits this one on the left?", "On Exit Left...",
       "&On Exit On Left...", {}, [=](GameState& g) -> uint8_t& { return room(g).ExitLeft; }},
      {"mnuExitRight", Kind::Exit, "What room will Nibbet go to if he exits this one on the right?",
       "On Exit Right...", "On Exit On &Right...", {}, [=](GameState& g) -> uint8_t& { return room(g).ExitRight; }},
      {"mnuStartRoom", Kind::StartRoom, "What room should Nibbet start in?", "Change Start Room...",
       "Change &Start Room...", {}, {}},
  };
}

// Text takes whatever was typed, an empty answer included. Numbers are rounded first and checked
// against the field's range afterwards; an answer that is refused changes neither the value, the
// mark nor the caption.
TEST(EditorProperties, EachCommandAsksWithTheCurrentValueAndTakesTheAnswerByItsKind) {
  // The answer typed, and what each kind of field holds afterwards (nothing:
  // unchanged and not marked modified).
  struct Answer {
    const char* typed;
    // An exit is a byte, so 300 and -1 are refused. "255.5" is refused as well, since it rounds to
    // 256 before the range is checked.
    std::optional<int> exit;
    // The start room is wider and signed: 300, -1 and 256 are kept although no such rooms exist,
    // while 40000 is refused. "-32768.4" is accepted because it rounds to -32768, the lowest
    // 16-bit value.
    std::optional<int> startRoom;
  } answers[] = {
      {"The Deep, Dark Cellar", {}, {}}, {"", {}, {}},       {"12", 12, 12},       {"3.5", 4, 4},
      {" 2.5 ", 2, 2},                   {"300", {}, 300},   {"-1", {}, -1},       {"abc", {}, {}},
      {"40000", {}, {}},                 {"250", 250, 250},  {"-32768.4", {}, -32768}, {"255.5", {}, 256},
      {"cancel", {}, {}},  // Cancel: every kind keeps its value
  };
  for (const Property& p : Properties()) {
    SCOPED_TRACE(p.item);
    EditorFixture f;
    DMain& e = f.Open();
    // The room commands work on the room shown, so it has to be the one that the accessors read.
    e.vsTower.SetValue(-Room);
    // All answers go to the same editor, so the value, caption, mark and log are set afresh for
    // each one.
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string("answer '") + a.typed + "'");
      // A distinct value before each answer, shown in the echo caption.
      std::string before;
      // The starting values "old value", 7 and 5 are results of none of the answers, so a changed
      // field can always be told from an untouched one.
      switch (p.kind) {
        case Kind::Text:
          before = "old value";
          p.text(f.State) = before;
          break;
        case Kind::Exit:
          before = "7";
          p.exit(f.State) = 7;
          break;
        case Kind::StartRoom:
          before = "5";
          f.State.StartRoom = 5;
          break;
      }
      // The value was written straight into the state; without a redraw the caption would still
      // show the previous answer's value. The mark is cleared after that, for the same reason.
      e.Draw_Screen();
      e.Modified = 0;
      f.Platform.ClearLog();
      f.Platform.Answer(a.typed);
      ASSERT_TRUE(e.RunMenu(p.item));

      ASSERT_EQ(f.Platform.Log.size(), 1u);
      const auto& box = f.Platform.Log[0];
      EXPECT_EQ(box.Kind, "input");
      EXPECT_EQ(box.Text, p.prompt);
      EXPECT_EQ(box.Title, p.title);
      // The box opens with the current value filled in, so pressing OK right away would keep it.
      EXPECT_EQ(box.Default, before);

      std::optional<std::string> now;  // the new value as the caption shows it
      switch (p.kind) {
        case Kind::Text:
          // Only Cancel leaves a text alone. An empty answer is a real new value, so it sets the
          // mark and the caption ends in " ()".
          if (std::string(a.typed) != "cancel") now = a.typed;
          EXPECT_EQ(p.text(f.State), now.value_or(before));
          break;
        case Kind::Exit:
          if (a.exit) now = std::to_string(*a.exit);
          EXPECT_EQ(p.exit(f.State), a.exit.value_or(7));
          break;
        case Kind::StartRoom:
          if (a.startRoom) now = std::to_string(*a.startRoom);
          EXPECT_EQ(f.State.StartRoom, a.startRoom.value_or(5));
          break;
      }
      // An empty now stands for an answer that was cancelled or refused, and neither may mark the
      // tower modified.
      EXPECT_EQ(e.Modified, now ? VbTrue : 0);
      EXPECT_EQ(e.Item(p.item)->Caption, std::string(p.echo) + " (" + now.value_or(before) + ")");
    }
  }
}

// The menu item shows the new title as soon as the command is done, but the window caption waits
// for a redraw, brought on here by moving to room 2.
TEST(EditorProperties, TheTitleShowsInTheWindowCaptionAtTheNextRedraw) {
  EditorFixture f;
  DMain& e = f.Open();
  f.Platform.Answer("Renamed");
  e.RunMenu("mnuTitle");
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + f.TowerPath + ": Edit Me");
  e.vsTower.SetValue(-2);
  EXPECT_EQ(e.Window.Caption, "Nibbet 3 Tower Editor - " + f.TowerPath + ": Renamed");
  // OK with an empty box empties the title: the caption ends in empty brackets.
  f.Platform.Answer("");
  e.RunMenu("mnuTitle");
  EXPECT_EQ(f.State.TowerTitle, "");
  EXPECT_EQ(e.Item("mnuTitle")->Caption, "Change &Title... ()");
}

// Room r of a map: every cell filled with one code.
void Fill(TileMap& map, int r, uint8_t code) {
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) map(x, y, r) = code;
}

// One command per kind of wall, and each must leave the same box apart from its border.
TEST(EditorClearWith, MakesTheRoomAWalledBoxAndEmptiesOnlyItsMusic) {
  const std::pair<const char*, uint8_t> items[] = {
      {"mnuClear0", Tile::Wall},   {"mnuClear27", Tile::WallA}, {"mnuClear28", Tile::WallB},
      {"mnuClear29", Tile::WallC}, {"mnuClear30", Tile::WallD}};
  for (const auto& [item, wall] : items) {
    SCOPED_TRACE(item);
    TileMap map = EditingMap();
    // Key is neither the wall nor the floor of the result, so a cell that the command skipped
    // would stand out.
    Fill(map, Room, Tile::Key);
    TowerInfo info = EditorFixture::DefaultInfo();
    RoomInfo& room = info.Rooms[Room];
    // The other fields get values of their own too, so the comparison below can show that the
    // music alone was emptied.
    room = {"cave.mid", "Hello", "Bye", 17, 1, 2, 4, 5};
    EditorFixture f(info, map);
    DMain& e = f.Open();
    e.vsTower.SetValue(-Room);
    ASSERT_TRUE(e.RunMenu(item));
    int border = 0, inner = 0;
    for (int y = 1; y <= RoomSide; ++y)
      for (int x = 1; x <= RoomSide; ++x) {
        // The border is written with the number 10 while the loops run to RoomSide. The counts
        // below tie the two together: 4 * 10 - 4 = 36 cells on the edge and 8 * 8 = 64 inside.
        const bool edge = x == 1 || x == 10 || y == 1 || y == 10;
        const uint8_t code = f.State.RoomMap(x, y, Room);
        EXPECT_EQ(code, edge ? wall : Tile::Floor) << x << "," << y;
        (edge ? border : inner) += 1;
      }
    EXPECT_EQ(border, 36);
    EXPECT_EQ(inner, 64);
    // This changes the test's own description of the room, turning what was set up into what is
    // expected.
    room.Music.clear();
    EXPECT_EQ(f.State.Rooms[Room], room);
    EXPECT_EQ(f.State.RoomMap(2, 2, 2), Tile::Key);  // other rooms untouched
    EXPECT_EQ(e.Modified, VbTrue);
    EXPECT_TRUE(Shows(e.Picture1.Picture, 0, 0, EditorTile(wall)));
    // Pixel 32, 32 is the corner of cell (2, 2), the first one inside the border.
    EXPECT_TRUE(Shows(e.Picture1.Picture, 32, 32, EditorTile(Tile::Floor)));
    EXPECT_EQ(e.Item("mnuMusic")->Caption, "Change &Midi Music... ()");
    // Clearing a single room asks nothing, unlike clearing the whole tower.
    EXPECT_TRUE(f.Dialogs().empty());
  }
}

// Run once for each answer: "no" must leave the rooms, their music and the mark as they were,
// "yes" must reach every room.
TEST(EditorClearAllWith, AsksFirstThenClearsEveryRoom) {
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    TileMap map = EditingMap();
    TowerInfo info = EditorFixture::DefaultInfo();
    // A different name in each room, so music that ended up in the wrong room would show as well.
    for (int r = 1; r <= RoomCount; ++r) info.Rooms[r].Music = "song" + std::to_string(r);
    info.Rooms[100].Tags = 8;
    EditorFixture f(info, map);
    DMain& e = f.Open();
    f.Answers({answer});
    ASSERT_TRUE(e.RunMenu("mnuClearAll29"));
    ASSERT_EQ(f.Platform.Log.size(), 1u);
    EXPECT_EQ(f.Platform.Log[0].Text, "This will clear every room of the tower. Are you sure?");
    EXPECT_EQ(f.Platform.Log[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(f.Platform.Log[0].Icon, MsgIcon::Question);
    const bool yes = std::string(answer) == "yes";
    EXPECT_EQ(e.Modified, yes ? VbTrue : 0);
    for (int r = 1; r <= RoomCount; ++r) {
      // The test's own map still holds the tower as it was stored, so after "no" it is what the
      // border corner is compared with.
      EXPECT_EQ(f.State.RoomMap(1, 1, r), yes ? Tile::WallC : map(1, 1, r)) << r;
      EXPECT_EQ(f.State.RoomMap(5, 5, r), Tile::Floor) << r;
      EXPECT_EQ(f.State.Rooms[r].Music, yes ? "" : "song" + std::to_string(r)) << r;
    }
    // Cell (5, 5) is floor either way, so it says nothing about the inside being cleared. This
    // cell does: FakeWall before, Floor after "yes".
    EXPECT_EQ(f.State.RoomMap(2, 2, 1), yes ? Tile::Floor : Tile::FakeWall);
    // Tags are not part of clearing and stay after both answers.
    EXPECT_EQ(f.State.Rooms[100].Tags, 8);
    EXPECT_EQ(Shows(e.Picture1.Picture, 0, 0, EditorTile(Tile::WallC)), yes);
  }
}

// An elevator going up from the room below arrives here as a DownElevator, and one going down from
// the room above arrives as an UpElevator. Locked ones count too, but the end placed here is the
// unlocked kind, and it replaces whatever lay in the cell, even a wall.
TEST(EditorPlaceDoors, ElevatorsIntoTheRoomGetTheirArrivingEnd) {
  // A column of row 5: what lies there in the room below and the room above,
  // what the room holds, and what it holds afterwards in room 5 (both
  // neighbours), room 1 (only room 2 above it counts) and room 100 (only
  // room 99 below it counts).
  struct Cell {
    int x;
    // Column 4 as an example: the room above holds a LockedDownElevator and this room a Wall.
    // Rooms 5 and 1 get an UpElevator there, while room 100 keeps its Wall because nothing lies
    // above it.
    uint8_t below, above, here, after5, after1, after100;
  } cells[] = {
      {2, Tile::LockedUpElevator, Tile::Floor, Tile::Floor, Tile::DownElevator, Tile::Floor, Tile::DownElevator},
      {3, Tile::UpElevator, Tile::Floor, Tile::Key, Tile::DownElevator, Tile::Key, Tile::DownElevator},
      {4, Tile::Floor, Tile::LockedDownElevator, Tile::Wall, Tile::UpElevator, Tile::UpElevator, Tile::Wall},
      {5, Tile::Floor, Tile::DownElevator, Tile::Floor, Tile::UpElevator, Tile::UpElevator, Tile::Floor},
      // Both lead here: the up end wins where both count.
      {6, Tile::UpElevator, Tile::DownElevator, Tile::Floor, Tile::UpElevator, Tile::UpElevator, Tile::DownElevator},
      // Elevators leading away from the room ask for nothing.
      {7, Tile::LockedDownElevator, Tile::LockedUpElevator, Tile::Key, Tile::Key, Tile::Key, Tile::Key},
      {8, Tile::DownElevator, Tile::UpElevator, Tile::Floor, Tile::Floor, Tile::Floor, Tile::Floor},
      {9, Tile::Floor, Tile::Floor, Tile::Switch, Tile::Switch, Tile::Switch, Tile::Switch},
  };
  // For rooms 1 and 100 "below" and "above" are rooms 100 and 1: no neighbours.
  for (const int r : {5, 1, 100}) {
    SCOPED_TRACE(r);
    TileMap map = EditingMap();
    // Wrapping round puts elevators where a careless neighbour lookup would find them. In column
    // 2, room 100 holds a LockedUpElevator, and room 1 must keep its Floor all the same.
    const int below = r == 1 ? 100 : r - 1, above = r == 100 ? 1 : r + 1;
    for (const Cell& c : cells) {
      map(c.x, 5, below) = c.below;
      map(c.x, 5, above) = c.above;
      map(c.x, 5, r) = c.here;
    }
    EditorFixture f(EditorFixture::DefaultInfo(), map);
    DMain& e = f.Open();
    e.vsTower.SetValue(-r);
    ASSERT_TRUE(e.RunMenu("mnuPlaceDoors"));
    for (const Cell& c : cells) {
      SCOPED_TRACE(c.x);
      const uint8_t expected = r == 5 ? c.after5 : r == 1 ? c.after1 : c.after100;
      EXPECT_EQ(f.State.RoomMap(c.x, 5, r), expected);
      // Only the room shown is changed; both rooms that were looked at keep their own ends.
      EXPECT_EQ(f.State.RoomMap(c.x, 5, below), c.below);
      EXPECT_EQ(f.State.RoomMap(c.x, 5, above), c.above);
      // Column x starts at pixel (x - 1) * 32 and row 5 at 4 * 32 = 128, so the screen is checked
      // cell by cell along with the map.
      EXPECT_TRUE(Shows(e.Picture1.Picture, (c.x - 1) * 32, 4 * 32, EditorTile(expected)));
    }
    EXPECT_EQ(e.Modified, VbTrue);
  }
}

// ---- the room tags dialog ---------------------------------------------------

std::vector<int> Ticked(const frmRoomTags& tags) {
  std::vector<int> bits;
  for (int i = 0; i < frmRoomTags::TagCount; ++i)
    if (tags.chkTag[i].Value) bits.push_back(1 << i);
  return bits;
}

TEST(RoomTagsDialog, BoxesCaptionsAndPlaces) {
  GameState g;
  frmRoomTags tags(g, {});
  EXPECT_EQ(tags.Window.Caption, "Room Tags");
  EXPECT_FALSE(tags.Window.Visible);
  EXPECT_EQ(tags.Window.ClientWidth, 301);
  EXPECT_EQ(tags.Window.ClientHeight, 83);
  struct Box {
    int bit;
    const char* caption;
    // Two columns of four, 20 pixels apart. The lowest box ends at 64 + 17 = 81, inside the
    // window's height of 83.
    int left, top;
  } boxes[] = {{1, "Little Light", 4, 4},        {2, "No Light", 4, 24},
               {4, "If Nibbet Falls, He Dies", 4, 44}, {8, "Floors Fall In Spiral", 4, 64},
               {16, "Mecha Nibbet", 128, 4},      {32, "Options Room", 128, 24},
               {64, "No ESP", 128, 44},           {128, "Last Mecha Nibbet", 128, 64}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.caption);
    const CheckBox* box = tags.Box(b.bit);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption, b.caption);
    EXPECT_EQ(box->Left, b.left);
    EXPECT_EQ(box->Top, b.top);
    EXPECT_EQ(box->Height, 17);
    EXPECT_GE(box->Width, 77);
    EXPECT_LE(box->Width, 117);
    // The width limits alone would not do for the right column: 128 + 117 is 245, which would run
    // under the Close button at 228.
    EXPECT_LE(box->Left + box->Width, b.left == 4 ? 128 : 228);  // clear of the next column
  }
  // Box takes a tag's value, not a position: 3 is two tags at once, 256 lies above the last box,
  // and 0 and -1 are no single tag.
  for (int notABit : {0, 3, 256, -1}) EXPECT_EQ(tags.Box(notABit), nullptr);
  EXPECT_EQ(tags.btnClose.Caption, "&Close");
  // The button ends at 228 + 69 = 297, leaving the same margin of 4 to the window's edge of 301 as
  // the left column has.
  EXPECT_EQ(std::tie(tags.btnClose.Left, tags.btnClose.Top, tags.btnClose.Width, tags.btnClose.Height),
            std::make_tuple(228, 4, 69, 25));
}

TEST(RoomTagsDialog, ShowsTheRoomItIsOpenedOnAndFollowsTheRoom) {
  TowerInfo info = EditorFixture::DefaultInfo();
  // 17 is 16 + 1, so two boxes are ticked, one in each column.
  info.Rooms[5].Tags = 17;
  info.Rooms[6].Tags = 2 | 128;
  info.Rooms[7].Tags = -1;        // every bit, as only a tower file can hold
  info.Rooms[8].Tags = 256 + 64;  // a bit above the eight
  EditorFixture f(info);
  DMain& e = f.Open();
  frmRoomTags& tags = e.RoomTags;
  e.vsTower.SetValue(-5);
  EXPECT_FALSE(tags.Window.Visible);
  ASSERT_TRUE(e.RunMenu("mnuRoomTag"));
  EXPECT_TRUE(tags.Window.Visible);
  EXPECT_TRUE(f.Dialogs().empty());  // not a modal box
  EXPECT_EQ(tags.Window.Caption, "Room Tags - 5 (17)");
  EXPECT_EQ(Ticked(tags), (std::vector<int>{1, 16}));

  struct Step {
    int room;
    const char* caption;
    std::vector<int> ticked;
  } steps[] = {{6, "Room Tags - 6 (130)", {2, 128}},
               {7, "Room Tags - 7 (-1)", {1, 2, 4, 8, 16, 32, 64, 128}},
               {8, "Room Tags - 8 (320)", {64}},
               {9, "Room Tags - 9 (0)", {}}};
  // Each step goes up one room from where the last one stopped, starting at room 5, so the order
  // of the table matters.
  for (const Step& s : steps) {
    e.Form_KeyDown(38, 0);  // up one room
    ASSERT_EQ(f.State.CurRoom, s.room);
    // The caption shows the stored number whole, including bits without a box: room 8 reads 320
    // although only 64 is ticked.
    EXPECT_EQ(tags.Window.Caption, s.caption);
    EXPECT_EQ(Ticked(tags), s.ticked);
  }
  // Refreshing set the boxes without taking them for clicks.
  for (int r : {5, 6, 7, 8}) EXPECT_EQ(f.State.Rooms[r].Tags, info.Rooms[r].Tags) << r;
  // Had the refresh been taken for clicks, walking through the rooms would have marked the tower
  // modified.
  EXPECT_EQ(e.Modified, 0);
}

TEST(RoomTagsDialog, ClicksChangeTheRoomsTagsAndMarkTheTowerModified) {
  TowerInfo info = EditorFixture::DefaultInfo();
  // 256 has no box in the dialog, so it is there to show that a click changes its own bit and
  // leaves the others: 257 + 8 = 265.
  info.Rooms[4].Tags = 256 + 1;
  EditorFixture f(info);
  DMain& e = f.Open();
  frmRoomTags& tags = e.RoomTags;
  e.vsTower.SetValue(-4);
  e.RunMenu("mnuRoomTag");

  tags.Box(8)->Clicked(true);
  EXPECT_EQ(f.State.Rooms[4].Tags, 256 + 1 + 8);
  EXPECT_EQ(tags.Window.Caption, "Room Tags - 4 (265)");
  EXPECT_EQ(e.Modified, VbTrue);
  // The menu's echo follows at the next redraw.
  EXPECT_EQ(e.Item("mnuRoomTag")->Caption, "Change Room &Tag... (257)");
  e.Draw_Screen();
  EXPECT_EQ(e.Item("mnuRoomTag")->Caption, "Change Room &Tag... (265)");

  tags.Box(1)->Clicked(false);
  // 265 without the 1 is 264, so clearing one box keeps both the 8 and the bit that has no box.
  EXPECT_EQ(f.State.Rooms[4].Tags, 256 + 8);
  tags.Box(1)->Clicked(true);
  tags.Box(8)->Clicked(false);
  EXPECT_EQ(f.State.Rooms[4].Tags, 256 + 1);  // back where it was
  EXPECT_EQ(tags.Window.Caption, "Room Tags - 4 (257)");
  // The rooms on either side keep their tags; clicks reach the room shown only.
  EXPECT_EQ(f.State.Rooms[3].Tags, 0);
  EXPECT_EQ(f.State.Rooms[5].Tags, 0);

  // A tag edit alone is an edit: leaving offers to save it.
  f.Platform.ClearLog();
  // The tags are back at 257, the value they were stored with, and still the save question comes:
  // the mark records that something was edited, not that the tower differs from its file.
  f.Answers({"no", "yes"});
  e.RunMenu("mnuExit");
  EXPECT_EQ(f.Dialogs(), (std::vector<std::string>{"msgbox:The tower " + f.TowerPath + " has not been saved. Save it now?",
                                                   "msgbox:This will close the tower editor. Are you sure?"}));
}

// The dialog belongs to the editor and is only hidden by its button, so it can be opened again
// with the same boxes.
TEST(RoomTagsDialog, CloseHidesItAndTheEditorClosesIt) {
  TowerInfo info = EditorFixture::DefaultInfo();
  info.Rooms[2].Tags = 4;
  EditorFixture f(info);
  DMain& e = f.Open();
  frmRoomTags& tags = e.RoomTags;
  e.RunMenu("mnuRoomTag");
  tags.btnClose.Click();
  EXPECT_FALSE(tags.Window.Visible);
  // Hidden, it still follows the room, and shows it when asked again.
  e.vsTower.SetValue(-2);
  EXPECT_EQ(tags.Window.Caption, "Room Tags - 2 (4)");
  e.RunMenu("mnuRoomTag");
  EXPECT_TRUE(tags.Window.Visible);
  EXPECT_EQ(Ticked(tags), std::vector<int>{4});

  // One answer is enough: nothing was edited, so the closing question is the only box.
  f.Answers({"yes"});
  e.RunMenu("mnuExit");
  EXPECT_FALSE(f.Game->EditorOpen());
  // The dialog was open when the editor closed, so this shows the editor hiding it. Reading it
  // here works because the editor object stays until the platform runs on.
  EXPECT_FALSE(tags.Window.Visible);
}

}  // namespace
}  // namespace nibbet::test
