/*
 * Looks up what the player types in a table of codes and runs the member function paired with it.
 * mpws_Click drives it all: it reads the text, reports a counted code through OnCountedCheat, runs
 * the action, marks the game as cheated and shows the message. An action reports back only by
 * filling in that message string, which stays empty if it sets nothing. The actions that alter
 * supplies or meters also update the status panel themselves.
 */
#include "enemies/Cheats.h"

#include <algorithm>

#include "enemies/EndScreen.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "platform/Platform.h"
#include "platform/ResumeNext.h"
#include "play/CellInteractions.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
const std::string CheatPrompt = "Enter your cheat now.";
const std::string CheatTitle = "Cheat Codes";
const std::string WarpPrompt = "What room? Be careful. You may end up in a wall.";
const std::string WarpTitle = "Nibbetwarp";
const std::string SpeedPrompt =
    "Type in the new value for the 3D Effects Speed. Nibbet 3 sets this value automaticaly when you start up "
    "according to your screen resolution. 256 Colors = 1 Slow, 16-Bit Color = 2 Medium, 24-Bit Color = 3 Fast.";
// The counts are 16-bit signed, so this is the largest value they can hold.
constexpr int MostCarried = 32767;
constexpr int Bombs = 0, Keys = 1;

// Changes only A to Z, so the digit and the question mark in some codes pass through as typed.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Empty text is refused as well, so Warp can give what passes to std::stoi without it throwing for
// want of a digit.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number 0..255, its digits possibly within spaces.
bool ParseByte(const std::string& text, uint8_t& value) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  // A character other than a space is known to exist here, so the last one is found too. Inner
  // spaces stay in and fail the digit test: " 12 " gives 12, but "1 2" is refused.
  const std::string digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!AllDigits(digits)) return false;
  int v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    // Checked after each digit, so v never passes 2559 and a long row of digits cannot overflow.
    // The caller's value stays untouched on every failure.
    if (v > 255) return false;
  }
  value = static_cast<uint8_t>(v);
  return true;
}
}  // namespace

// The texts must be in lower case, because the typed code is lowered before it is compared. The
// last column decides whether a code marks the game as cheated.
const Cheats::Code Cheats::Codes[] = {
    {"plonkwib", &Cheats::ToggleDizzy, false},
    {"tergol", &Cheats::ToggleLife, true},
    {"fisk", &Cheats::TogglePower, true},
    {"ku", &Cheats::LevelUp, true},
    {"brel", &Cheats::LevelDown, true},
    {"glimbor", &Cheats::AddKeys, true},
    {"vashrun", &Cheats::RunEnd, true},
    {"kwoff", &Cheats::FullPower, true},
    {"dravo", &Cheats::FullLife, true},
    {"yib", &Cheats::Warp, true},
    {"quilzen", &Cheats::DeveloperMode, true},
    {"hawzen?", &Cheats::AddBombs, true},
    {"9gfloxt", &Cheats::EffectsSpeed, true},
    {"wemb", &Cheats::SwitchBlocks, true},
    {"nolfe", &Cheats::Reveal, true},
    {"blinkerwoggle", &Cheats::ArmedAndDangerous, true},
};

Cheats::Cheats(GameState& g, WindowVars& vars, Platform& platform, WindowCommands& commands, StatusPanel& panel,
               Renderer& renderer, CellInteractions& cells, EndScreen& end)
    : g_(g),
      vars_(vars),
      platform_(platform),
      commands_(commands),
      panel_(panel),
      renderer_(renderer),
      cells_(cells),
      end_(end) {}

void Cheats::mpws_Click() {
  // A cancelled box and an empty answer both become "" and end here without a message.
  const std::string typed = LowerAscii(platform_.InputBox(CheatPrompt, CheatTitle, "").value_or(""));
  if (typed.empty()) return;
  // The whole text must match, so a space before or after a code makes it unknown.
  const auto code = std::find_if(std::begin(Codes), std::end(Codes), [&](const Code& c) { return typed == c.Text; });
  if (code == std::end(Codes)) {
    // Returning here leaves CheatsUsed alone: a mistyped code costs nothing.
    panel_.ShowText("Invalid Cheat Code.");
    return;
  }
  // An action that fails still counts, with the message it had set.
  std::string message;
  // Before it runs: a code may end the tower at once.
  if (code->Counts && OnCountedCheat) OnCountedCheat();
  // The message is passed by reference, so text set before a failure is still there to show.
  ResumeNext([&] { (this->*code->Run)(message); });
  if (code->Counts) g_.CheatsUsed = VbTrue;
  panel_.ShowText(message);
}

void Cheats::ToggleDizzy(std::string& message) {
  // While this is on, the enemy clock turns the hero through poses 1, 2 and 3 and redraws on each
  // tick.
  vars_.DizzyMode = VbBool(!vars_.DizzyMode);
  message = "Dizzy Mode Toggled.\rThis dosen't count as a cheat.";
}

void Cheats::ToggleLife(std::string& message) {
  // A bomb blast checks this flag before it takes 2 from the hero's life.
  vars_.InfiniteLife = VbBool(!vars_.InfiniteLife);
  message = "Infinate Life Toggled.";
}

void Cheats::TogglePower(std::string& message) {
  // The freeze ability ignores this mode and goes on draining power.
  vars_.InfinitePower = VbBool(!vars_.InfinitePower);
  message = "Infinate Power Toggled.";
}

void Cheats::LevelUp(std::string&) {
  // Set before the call, so that GoUp already finds the flag on; LevelDown does the same for
  // GoDown.
  g_.ElevatorRide = VbTrue;
  commands_.GoUp();
}

void Cheats::LevelDown(std::string&) {
  g_.ElevatorRide = VbTrue;
  commands_.GoDown();
}

void Cheats::AddToInventory(int which, int n) {
  int16_t& count = g_.Inventory[which];
  // The sum is made as an int and capped before it is narrowed: 32765 + 5 gives 32770, which is
  // stored as 32767 instead of wrapping to a negative count.
  count = static_cast<int16_t>(std::min(count + n, MostCarried));
  (which == Bombs ? panel_.sbomb : panel_.skey).SetCaption(std::to_string(count));
}

void Cheats::AddKeys(std::string& message) {
  AddToInventory(Keys, 5);
  message = "5 Keys Added.";
}

void Cheats::AddBombs(std::string& message) {
  AddToInventory(Bombs, 5);
  message = "5 Bombs Added.";
}

// The new game the end starts is marked as cheated afterwards.
void Cheats::RunEnd(std::string&) { end_.ShowEnd(); }

void Cheats::FullPower(std::string& message) {
  g_.Power = g_.MaxPower;
  panel_.DrawMeters();
  message = "Full Power.";
}

void Cheats::FullLife(std::string& message) {
  g_.Life = g_.MaxLife;
  panel_.DrawMeters();
  message = "Full Life.";
}

// The hero keeps his position in the new room, wall or not. An answer that
// is not a room number keeps the room, which is set up again all the same.
void Cheats::Warp(std::string& message) {
  const std::string answer = platform_.InputBox(WarpPrompt, WarpTitle, "").value_or("");
  // At most three digits keeps std::stoi far from overflow. Spaces are not trimmed here, so " 7"
  // is no room number, while "007" is room 7.
  if (answer.size() <= 3 && AllDigits(answer)) {
    const int room = std::stoi(answer);
    // Rooms run from 1 to 100; 0 and 101 leave CurRoom as it was.
    if (room > 0 && room < 101) g_.CurRoom = static_cast<uint8_t>(room);
  }
  // CurRoom must be set by now, since the label and message below are built from it.
  commands_.EnterRoom();
  panel_.sRoom.SetCaption(std::to_string(g_.CurRoom));
  renderer_.RefreshRoom();
  panel_.ShowEnterText();
  message = "Warped To Room " + std::to_string(g_.CurRoom) + ".";
}

void Cheats::DeveloperMode(std::string& message) {
  panel_.SetDeveloperMode(!panel_.DeveloperMode);
  message = "Developer Mode Toggled";
}

// An answer that is not a number 0..255 changes nothing and shows no message.
void Cheats::EffectsSpeed(std::string& message) {
  const std::string answer = platform_.InputBox(SpeedPrompt, "", "").value_or("");
  uint8_t speed = 0;
  if (!ParseByte(answer, speed)) return;
  g_.EffectsSpeed = speed;
  // Shows the answer as typed, with any spaces or leading zeros, not the parsed number.
  message = "3d Room Effects Speed Changed To " + answer + ".";
}

void Cheats::SwitchBlocks(std::string& message) {
  cells_.PressSwitch();
  message = "Blocks Switched";
}

// Fake walls and breaking floors of the room show what they are.
void Cheats::Reveal(std::string&) {
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      // A reference into the map itself, so the change stays in the room's data and is not just
      // drawn.
      uint8_t& cell = g_.RoomMap(x, y, g_.CurRoom);
      if (cell == Tile::FakeWall) cell = Tile::Floor;
      else if (cell == Tile::BreakingFloor) cell = Tile::VisibleHole;
      else continue;
      // Cells count from 1 and are 32 pixels wide, so column 3 starts at pixel 64.
      renderer_.DrawTile(x * 32 - 32, y * 32 - 32, cell);
    }
  renderer_.RefreshRoom();
}

void Cheats::ArmedAndDangerous(std::string& message) {
  AddToInventory(Bombs, 100);
  AddToInventory(Keys, 100);
  // Sets the values instead of adding to them: a maximum above 100 comes down to 100.
  g_.MaxPower = g_.Power = 100;
  g_.MaxLife = g_.Life = 100;
  panel_.DrawMeters();
  message = "Nibbet Is Now Armed And Dangerous.";
}

}  // namespace nibbet
