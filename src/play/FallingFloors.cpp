#include "play/FallingFloors.h"

#include <cmath>

#include "enemies/EnemyClock.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "play/Damage.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
// Column and row change by direction: left, down, right, up.
constexpr int DirX[4] = {-1, 0, 1, 0};
constexpr int DirY[4] = {0, 1, 0, -1};
// Less than one step of the wait timer: the pause lasts exactly one tick,
// so the whole floor of the end screen takes about a second and a half.
constexpr double OneWaitTick = 0.05;
constexpr double FallPause = 2;
}  // namespace

FallingFloors::FallingFloors(GameState& g, WindowVars& vars, WindowCommands& commands, Renderer& renderer,
                             StatusPanel& panel, EnemyClock& clock, Damage& damage)
    : g_(g),
      vars_(vars),
      commands_(commands),
      renderer_(renderer),
      panel_(panel),
      clock_(clock),
      damage_(damage) {}

void FallingFloors::StartSpiral() {
  vars_.SpiralActive = VbTrue;
  vars_.SpiralX = 10;
  vars_.SpiralY = 11;
  vars_.SpiralDir = 3;
  vars_.SpiralLegLeft = 11;
  vars_.SpiralLegLength = 11.0f;
}

void FallingFloors::ContSpiral(uint8_t myBlock) {
  if (!(vars_.SpiralLegLength > 1.5f)) {
    vars_.SpiralActive = 0;  // every cell has fallen
    return;
  }
  if (vars_.SpiralLegLeft == 1) {
    vars_.SpiralDir = static_cast<int16_t>((vars_.SpiralDir + 1) % 4);
    vars_.SpiralLegLength -= 0.5f;
    vars_.SpiralLegLeft = static_cast<int16_t>(std::floor(vars_.SpiralLegLength));
  }
  --vars_.SpiralLegLeft;
  const int dir = (vars_.SpiralDir % 4 + 4) % 4;
  ContDropSide(vars_.SpiralX, vars_.SpiralY, DirX[dir], DirY[dir], myBlock);
  DropActors();
  HeroFalls();
}

bool FallingFloors::ContDropSide(int16_t& x, int16_t& y, int dirX, int dirY, uint8_t myBlock) {
  x = static_cast<int16_t>(x + dirX);
  y = static_cast<int16_t>(y + dirY);
  uint8_t& cell = g_.RoomMap(x, y, g_.CurRoom);
  if (cell == myBlock) return false;
  // A bomb lying there falls with the floor: no blast, and it is not the hero's again.
  for (PlacedBomb& b : g_.BombList)
    if (b.Active && b.Room == g_.CurRoom && b.X == x && b.Y == y) b.Active = 0;
  cell = myBlock;
  renderer_.DrawTile(x * 32 - 32, y * 32 - 32, myBlock);
  // The clock composes and shows the frame right after this step: the new
  // cell only has to be in it by then (a whole repaint here cost as much as
  // the rest of the tick, for a picture nobody could see).
  renderer_.RefreshCell(x, y);
  return true;
}

// Enemies of the room standing on a hole: balls stay where they are (their
// move test on their own cell changes nothing), slugs drop to the room below.
void FallingFloors::DropActors() {
  const uint8_t room = g_.CurRoom;
  for (int i = 1; i <= g_.ActorCount; ++i) {
    Actor& a = g_.Actors[i];
    if (a.Room != room || !a.Alive) continue;
    const bool ball = a.Kind == KindBowlingBall;
    if (!ball && a.Kind != KindSlug) continue;
    const int c = ball ? GetBowlX(a.X) : GetSlugX(a.X);
    const int r = ball ? GetBowlY(a.Y) : GetSlugY(a.Y);
    if (!TileMap::InRange(c, r, room)) continue;
    uint8_t& cell = g_.RoomMap(c, r, room);
    if (!IsHole(cell)) continue;
    if (ball) {
      clock_.CanBowlMove(c, r, i);
    } else if (room > 1) {  // room 1 has no room below: the slug stays
      if (cell == Tile::BreakingFloor) {
        cell = Tile::VisibleHole;
        renderer_.DrawTile(c * 32 - 32, r * 32 - 32, cell);
      }
      renderer_.EraseSlug(i);
      a.Room = static_cast<uint8_t>(room - 1);
    }
  }
}

// The floor gives way under the hero: he falls to his death, whatever his life.
void FallingFloors::HeroFalls() {
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (!TileMap::InRange(c, r, g_.CurRoom)) return;
  uint8_t& cell = g_.RoomMap(c, r, g_.CurRoom);
  if (!IsHole(cell)) return;
  commands_.Playsound(4);
  g_.HeroVisible = 0;
  if (cell == Tile::BreakingFloor) cell = Tile::VisibleHole;
  renderer_.DrawTile(c * 32 - 32, r * 32 - 32, cell);
  g_.Life = 0;
  renderer_.RefreshRoom();
  panel_.DrawMeters();
  panel_.Wait(FallPause);
  damage_.CheckDeath();
  g_.HeroVisible = VbTrue;
  renderer_.RefreshRoom();
}

void FallingFloors::Spiral(uint8_t myBlock) {
  spiralGame_ = vars_.GameCount;
  for (int y = RoomSide; y >= 1; --y) SetCell(RoomSide, y, myBlock);
  int x = RoomSide, y = 1, dir = 0;
  for (int times = RoomSide - 1; times >= 1; --times)
    for (int run = 0; run < 2; ++run) {
      DropSide(x, y, DirX[dir], DirY[dir], times, myBlock);
      dir = (dir + 1) % 4;
    }
}

void FallingFloors::DropSide(int& x, int& y, int dirX, int dirY, int times, uint8_t myBlock) {
  for (int k = 0; k < times; ++k) {
    x += dirX;
    y += dirY;
    SetCell(x, y, myBlock);
  }
}

void FallingFloors::SetCell(int x, int y, uint8_t myBlock) {
  // Another game started during a pause: its rooms are not this path's.
  if (vars_.GameCount != spiralGame_) return;
  uint8_t& cell = g_.RoomMap(x, y, g_.CurRoom);
  if (cell == Tile::LitCherryBomb)
    for (PlacedBomb& b : g_.BombList)
      if (b.X == x && b.Y == y) b.Active = 0;
  cell = myBlock;
  renderer_.DrawTile(x * 32 - 32, y * 32 - 32, myBlock);
  renderer_.RefreshRoom();
  panel_.Wait(OneWaitTick);
}

}  // namespace nibbet
