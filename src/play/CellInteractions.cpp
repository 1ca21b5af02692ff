/*
 * Plays out what the hero's cell does: holes, pick-ups, warp tiles, switches, elevators and their
 * doors. A method changes the cell in the room map first and then calls DrawCell, which paints
 * whatever the map holds. Warps and doors are short animations made of CellFrame calls, with
 * HeroVisible switched between frames. ElevatorRide links the action key to the doors: it is set
 * before GoUp or GoDown, and without it DoorFrames shows nothing.
 */
#include "play/CellInteractions.h"

#include <algorithm>

#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "platform/ControlModels.h"
#include "play/Abilities.h"
#include "play/Damage.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

CellInteractions::CellInteractions(GameState& g, WindowVars& vars, MenuItem& menu, WindowCommands& commands,
                                   StatusPanel& panel, Renderer& renderer, const SpriteBank& sprites, Damage& damage,
                                   Abilities& abilities)
    : g_(g),
      vars_(vars),
      menu_(menu),
      commands_(commands),
      panel_(panel),
      renderer_(renderer),
      sprites_(sprites),
      damage_(damage),
      abilities_(abilities) {}

void CellInteractions::DrawCell(int c, int r) { renderer_.DrawTile(32 * c - 32, 32 * r - 32, g_.RoomMap(c, r, g_.CurRoom)); }

// Answers true when the hero went down through GoDown, false when the fall took his life.
bool CellInteractions::HoleRule(int c, int r) {
  commands_.Playsound(4);
  g_.HeroVisible = 0;
  uint8_t& cell = g_.RoomMap(c, r, g_.CurRoom);
  if (cell == Tile::BreakingFloor) cell = Tile::VisibleHole;
  DrawCell(c, r);
  if (!vars_.FallKills) {
    renderer_.RefreshRoom();
    g_.HeroVisible = VbTrue;
    // Pose 8 is held just for the length of GoDown, and ElevatorRide is cleared so that DoorFrames
    // plays no doors for a fall.
    g_.HeroPose = 8;
    g_.ElevatorRide = 0;
    commands_.GoDown();
    g_.HeroPose = 0;
    return true;
  }
  g_.Life = 0;  // even with infinite life
  renderer_.RefreshRoom();
  panel_.DrawMeters();
  g_.KeyBusy = 0;
  damage_.CheckDeath();
  return false;
}

void CellInteractions::PickUps(int c, int r) {
  // Clears the cell when it holds this code. It is floor from then on, so the later tests fail and
  // one call collects one item at most.
  auto take = [&](int code) {
    uint8_t& cell = g_.RoomMap(c, r, g_.CurRoom);
    if (cell != code) return false;
    cell = Tile::Floor;
    return true;
  };
  auto redraw = [&] {
    DrawCell(c, r);
    renderer_.RefreshRoom();
  };
  // One more, not above the limit.
  auto raise = [](int16_t& value, int limit) {
    // Worked out in int, so INT16_MAX plus one does not wrap. At the limit the value stays put,
    // though the tile is used up all the same.
    value = static_cast<int16_t>(std::min({value + 1, limit, static_cast<int>(INT16_MAX)}));
  };
  if (take(Tile::Key)) {
    commands_.Playsound(3);
    if (g_.Inventory[1] < INT16_MAX) ++g_.Inventory[1];
    panel_.skey.SetCaption(std::to_string(g_.Inventory[1]));
    redraw();
  }
  if (take(Tile::CherryBomb)) {
    commands_.Playsound(2);
    if (g_.Inventory[0] < INT16_MAX) ++g_.Inventory[0];
    panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
    redraw();
  }
  if (take(Tile::Life)) {
    commands_.Playsound(12);
    raise(g_.Life, g_.MaxLife);
    panel_.DrawMeters();
    redraw();
  }
  if (take(Tile::Power)) {
    commands_.Playsound(13);
    raise(g_.Power, g_.MaxPower);
    panel_.DrawMeters();
    redraw();
  }
  if (take(Tile::LifeExtender)) {
    for (int i = 0; i < 5; ++i) commands_.Playsound(12);
    // The limit goes up first to make room for the point: 5 of 5 becomes 6 of 6, where the other
    // order would give 5 of 6.
    raise(g_.MaxLife, INT16_MAX);
    raise(g_.Life, g_.MaxLife);
    panel_.DrawMeters();
    redraw();
  }
  if (take(Tile::PowerExtender)) {
    for (int i = 0; i < 5; ++i) commands_.Playsound(13);
    raise(g_.MaxPower, INT16_MAX);
    raise(g_.Power, g_.MaxPower);
    panel_.DrawMeters();
    redraw();
  }
}

void CellInteractions::WarpTile(int c, int r) {
  commands_.Playsound(16);
  renderer_.DrawRoom();
  UseWarpTile(c, r);
  renderer_.RefreshRoom();
}

// Shows one frame of a cell animation. The picture is drawn into picCurScreen and stays there, so
// a sequence has to end with a null picture, which paints the map's own tile back.
void CellInteractions::CellFrame(int c, int r, const CPictureDC* picture, double pause) {
  Renderer& rr = renderer_;
  rr.EraseNibbet();
  const int x = 32 * c - 32, y = 32 * r - 32;
  if (picture) rr.DrawCellPicture(x, y, rr.picCurScreen, *picture);
  else DrawCell(c, r);
  BitBlt(rr.picTemp, x, y, 32, 32, &rr.picCurScreen, x, y, RasterOp::SrcCopy);
  rr.DrawRoom();
  panel_.Wait(pause);
}

void CellInteractions::UseWarpTile(int c, int r) {
  const CPictureDC* glow = sprites_.WarpGlow.get();
  CellFrame(c, r, glow, 0.1);
  g_.HeroVisible = 0;
  CellFrame(c, r, glow, 0.1);
  CellFrame(c, r, nullptr, 0.1);
  // The next warp tile in reading order after (c, r), wrapping round; the
  // tile itself when it is the only one.
  int x = c, y = r;
  for (int n = 0; n < RoomSide * RoomSide; ++n) {
    if (++x > RoomSide) {
      x = 1;
      if (++y > RoomSide) y = 1;
    }
    if (g_.RoomMap(x, y, g_.CurRoom) == Tile::WarpTile) break;
  }
  g_.HeroX = 32 * x - 32;
  // This is 16 pixels above the cell's top edge: row 3 starts at y 64 and the hero is put at 48.
  g_.HeroY = 32 * y - 48;
  CellFrame(x, y, glow, 0.1);
  g_.HeroVisible = VbTrue;
  CellFrame(x, y, glow, 0.1);
  CellFrame(x, y, nullptr, 0.1);
}

void CellInteractions::ActionKey(int c, int r) {
  if (!TileMap::InRange(c, r, g_.CurRoom)) return;
  uint8_t& cell = g_.RoomMap(c, r, g_.CurRoom);
  if (cell == Tile::Switch) {
    // The hero's press, shown as a step on the spot.
    g_.HeroFrame = 1;
    renderer_.DrawRoom();
    panel_.Wait(0.25);
    g_.HeroFrame = 0;
    renderer_.DrawRoom();
    panel_.Wait(0.25);
    PressSwitch();
    return;
  }
  switch (cell) {
    case Tile::UpElevator:
      g_.ElevatorRide = VbTrue;
      commands_.GoUp();
      break;
    case Tile::LockedDownElevator:
    case Tile::LockedUpElevator: {
      if (g_.Inventory[1] <= 0) {
        panel_.ShowText("Nibbet needs a key to open this door!");
        break;
      }
      // Read before the next line, because cell is a reference and loses its locked code there.
      // The unlocked tile stays in the map, so a later ride takes no key.
      const bool up = cell == Tile::LockedUpElevator;
      cell = up ? Tile::UpElevator : Tile::DownElevator;
      DrawCell(c, r);
      --g_.Inventory[1];
      g_.ElevatorRide = VbTrue;
      panel_.skey.SetCaption(std::to_string(g_.Inventory[1]));
      if (up) commands_.GoUp();
      else commands_.GoDown();
      break;
    }
    case Tile::DownElevator:
      g_.ElevatorRide = VbTrue;
      commands_.GoDown();
      break;
    default:
      if (CanHoldBomb(cell)) abilities_.ToggleBomb(c, r);
      break;
  }
}

void CellInteractions::PressSwitch() {
  commands_.Playsound(5);
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (g_.Rooms[g_.CurRoom].Tags & TagOptionsRoom) {
    g_.HeroFrame = 1;
    renderer_.RefreshRoom();
    g_.HeroFrame = 0;
    renderer_.RefreshRoom();
    // In an options room four cells run a menu command and leave SwitchState alone; any other cell
    // falls through to the flip below.
    const char* command = nullptr;
    if (c == 3 && r == 3) command = "mopen";
    if (c == 3 && r == 8) command = "msound";
    if (c == 8 && r == 3) command = "mSlide";
    if (c == 8 && r == 8) command = "mmusic";
    if (command) {
      menu_.Run(command);
      return;
    }
  }
  g_.SwitchState = static_cast<uint8_t>(1 - g_.SwitchState);
  // The answer is held back until the room has been drawn in its new state; only then does a
  // crushed hero lose his life.
  const bool crushed = commands_.EnterRoom() == 1;
  renderer_.CopyBackground();
  renderer_.DrawRoom();
  if (crushed) {
    renderer_.RefreshRoom();
    g_.Life = 0;
    damage_.CheckDeath();
  }
}

// Both directions play the same frames, opening, open, open, opening, plain tile, and the hero
// appears or vanishes while the door is open. ElevatorRide is left set, so the doors out and the
// doors in can both play on one ride.
void CellInteractions::DoorFrames(int c, int r, bool leaving) {
  if (g_.ElevatorRide != VbTrue) return;
  commands_.Playsound(1);
  const CPictureDC* opening = sprites_.DoorPics[0].get();
  const CPictureDC* open = sprites_.DoorPics[1].get();
  CellFrame(c, r, opening, 0.05);
  CellFrame(c, r, open, 0.05);
  g_.HeroVisible = leaving ? 0 : VbTrue;
  CellFrame(c, r, open, 0.05);
  CellFrame(c, r, opening, 0.05);
  CellFrame(c, r, nullptr, 0.05);
}

void CellInteractions::ElevatorDoorsOut(int c, int r) {
  if (TileMap::InRange(c, r, g_.CurRoom)) DoorFrames(c, r, true);
}
void CellInteractions::ElevatorDoorsIn(int c, int r) {
  if (TileMap::InRange(c, r, g_.CurRoom)) DoorFrames(c, r, false);
}

}  // namespace nibbet
