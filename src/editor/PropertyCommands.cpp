/*
 * Runs the menu commands that change the tower's fields, the current room's fields and its cells.
 * Each edit is a lambda handed to Record with its step name. Inside it, AskText and AskExit write
 * a usable answer straight into g, while AskNumber hands back a checked number. Clearing and door
 * placing rewrite map cells and redraw the screen once Record has returned.
 */
#include "editor/DMain.h"
#include "editor/Numbers.h"

namespace nibbet {

namespace {

const char* const RoomTextPrompt =
    "What should the screen say when you enter this room? NOTE: If you type nothing Nibbet 3 will not show any text "
    "for this room.";

bool OnBorder(int x, int y) { return x == 1 || x == RoomSide || y == 1 || y == RoomSide; }

}  // namespace

// The box opens with the field's present text. The field is a reference into the game state, so
// the answer takes effect at once; the captions are echoed after Cancel too.
void DMain::AskText(std::string& field, const char* prompt, const char* title) {
  // Cancel keeps the text as it was (and so records no edit); OK with an
  // empty box empties it.
  if (std::optional<std::string> typed = platform.InputBox(prompt, title, field)) field = std::move(*typed);
  EchoCaptions();
}

// Cancel turns into an empty text, which ReadDecimal refuses, so a cancelled box, a text that is
// no number and a number out of range all come back as nothing.
std::optional<int> DMain::AskNumber(const char* prompt, const char* title, int value, int min, int max) {
  const std::optional<double> answer = ReadDecimal(platform.InputBox(prompt, title, std::to_string(value)).value_or(""));
  if (!answer) return std::nullopt;
  const double number = RoundHalfEven(*answer);
  // The range is tested after rounding: with 0 to 255, 254.5 becomes 254 and is taken, while 255.5
  // becomes 256 and is refused. It must come before the cast, as converting a double too large for
  // int is undefined.
  if (number < min || number > max) return std::nullopt;
  return static_cast<int>(number);
}

// The limits are those of uint8_t, so the cast below loses nothing. Without a usable answer the
// exit stays as it was.
void DMain::AskExit(uint8_t& exit, const char* prompt, const char* title) {
  const std::optional<int> room = AskNumber(prompt, title, exit, 0, 255);
  if (!room) return;
  exit = static_cast<uint8_t>(*room);
  EchoCaptions();
}

void DMain::mnuMusic_Click() {
  Record("Midi Music", [&] {
    AskText(g.Rooms[g.CurRoom].Music,
            "What is the name of this tower? NOTE: It must be located in your \\Nibbet3\\MIDI\\ directory. Example: "
            "SONG1.MID",
            "Change &Midi Music...");
  });
}

void DMain::mnuEnterText_Click() {
  Record("Enter Room Text",
         [&] { AskText(g.Rooms[g.CurRoom].EnterText, RoomTextPrompt, "Change &Enter Room Text..."); });
}

void DMain::mnuExitText_Click() {
  Record("Exit Room Text", [&] { AskText(g.Rooms[g.CurRoom].ExitText, RoomTextPrompt, "Change &Exit Room Text..."); });
}

void DMain::mnuTitle_Click() {
  Record("Title", [&] { AskText(g.TowerTitle, "What is the name of this tower?", "Change Tower Title..."); });
}

void DMain::mnuEndMessage_Click() {
  Record("End Message",
         [&] { AskText(g.EndMessage, "What should be said after this tower is complete?", "Change Tower Title..."); });
}

void DMain::mnuLinkTop_Click() {
  Record("Link Top", [&] {
    AskText(g.LinkTop, "What tower will load when Nibbet enters room 101 or room 106?", "Link Tower Top To...");
  });
}

void DMain::mnuLinkBottom_Click() {
  Record("Link Bottom", [&] {
    AskText(g.LinkBottom, "What tower will load when Nibbet enters room 0 or room 107?", "Link Tower Bottom To...");
  });
}

void DMain::mnuExitTop_Click() {
  Record("Exit Top", [&] {
    AskExit(g.Rooms[g.CurRoom].ExitTop, "What room will Nibbet go to if he exits this one on the top?",
            "On Exit Top...");
  });
}

void DMain::mnuExitBottom_Click() {
  Record("Exit Bottom", [&] {
    AskExit(g.Rooms[g.CurRoom].ExitBottom, "What room will Nibbet go to if he exits this one on the bottom?",
            "On Exit Bottom...");
  });
}

void DMain::mnuExitLeft_Click() {
  Record("Exit Left", [&] {
    AskExit(g.Rooms[g.CurRoom].ExitLeft, "What room will Nibbet go to if he exits this one on the left?",
            "On Exit Left...");
  });
}

void DMain::mnuExitRight_Click() {
  Record("Exit Right", [&] {
    AskExit(g.Rooms[g.CurRoom].ExitRight, "What room will Nibbet go to if he exits this one on the right?",
            "On Exit Right...");
  });
}

void DMain::mnuStartRoom_Click() {
  Record("Start Room", [&] {
    // Any 16-bit room is taken; the game plays room 1 for one outside the tower.
    const std::optional<int> room =
        AskNumber("What room should Nibbet start in?", "Change Start Room...", g.StartRoom, INT16_MIN, INT16_MAX);
    if (!room) return;
    g.StartRoom = static_cast<int16_t>(*room);
    EchoCaptions();
  });
}

// Resets just the music and the cells; the room's texts, tags and exits stay. Redrawing is left to
// the callers, so clearing all rooms draws once.
void DMain::ClearRoom(int room, uint8_t wall) {
  g.Rooms[room].Music.clear();
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) g.RoomMap(x, y, room) = OnBorder(x, y) ? wall : Tile::Floor;
}

void DMain::mnuClear_Click(uint8_t wall) {
  Record("Clear With", [&] { ClearRoom(g.CurRoom, wall); });
  Draw_Screen();
}

void DMain::mnuClearAll_Click(uint8_t wall) {
  if (platform.MessageBox("This will clear every room of the tower. Are you sure?", MsgButtons::YesNo,
                          MsgIcon::Question) != MsgAnswer::Yes)
    return;
  Record("Clear All With", [&] {
    for (int r = 1; r <= RoomCount; ++r) ClearRoom(r, wall);
  });
  Draw_Screen();
}

void DMain::mnuPlaceDoors_Click() {
  Record("Place Doors", [&] { PlaceDoors(); });
  Draw_Screen();
}

// Reads rooms r - 1 and r + 1 but writes only room r, so no placed door sets off another. With
// room 5 current, an UpElevator at (3, 7) in room 4 puts a DownElevator at (3, 7) in room 5; a
// DownElevator on that cell in room 6 then overwrites it with an UpElevator. Cells without a match
// keep their tile.
void DMain::PlaceDoors() {
  const int r = g.CurRoom;
  // Each elevator leading into this room gets its arriving end on the same
  // cell; when one comes from below and one from above, the up end wins.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      if (r != 1) {
        const uint8_t below = g.RoomMap(x, y, r - 1);
        if (below == Tile::LockedUpElevator || below == Tile::UpElevator) g.RoomMap(x, y, r) = Tile::DownElevator;
      }
      if (r != RoomCount) {
        const uint8_t above = g.RoomMap(x, y, r + 1);
        if (above == Tile::LockedDownElevator || above == Tile::DownElevator) g.RoomMap(x, y, r) = Tile::UpElevator;
      }
    }
}

void DMain::mnuRoomTag_Click() { RoomTags.Show(); }

}  // namespace nibbet
