#include "enemies/MechaBoss.h"

#include <algorithm>

#include "enemies/BombExplosion.h"
#include "enemies/EndScreen.h"
#include "enemies/EnemyClock.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
const std::string Taunt = "You've won for now, but I will be back..";
constexpr int32_t FirstLandingY = 127;  // the first landing point is (MechaX, 127)
constexpr uint8_t CooldownAfterFlight = 10;
constexpr double FlightPause = 0.1;
constexpr int FlashColour = 7;
constexpr int SoundKilled = 14, SoundLife = 12, SoundPower = 13, SoundEnd = 15;

// Random landing points: rows 3..9 and columns 2..9 of their target cells.
constexpr int FirstRow = 3, RowCount = 7, FirstColumn = 2, ColumnCount = 8;
int32_t LandingX(int column) { return column * 32 - 32; }
int32_t LandingY(int row) { return row * 32 - 64; }

// The tiles a thrown bomb may land on.
bool Throwable(int t) {
  switch (t) {
    case Tile::Floor: case Tile::BreakingFloor: case Tile::FloorA: case Tile::FloorB: case Tile::FloorC:
    case Tile::FloorD: case Tile::FakeWall: case Tile::CrackedWall: case Tile::SwitchingHoleFloor:
    case Tile::SwitchingFloor:
      return true;
    default:
      return false;
  }
}
}  // namespace

MechaBoss::MechaBoss(GameState& g, const WindowVars& vars, WindowCommands& commands, Renderer& renderer,
                     StatusPanel& panel, BombExplosion& explosion, EnemyClock& clock, EndScreen& end)
    : g_(g),
      vars_(vars),
      commands_(commands),
      renderer_(renderer),
      panel_(panel),
      explosion_(explosion),
      clock_(clock),
      end_(end) {}

bool MechaBoss::OverHole() const {
  const Actor& m = g_.Mecha;
  const int c = GetMechaX(m.X), r = GetMechaY(m.Y);
  return TileMap::InRange(c, r, g_.CurRoom) && IsHole(g_.RoomMap(c, r, g_.CurRoom));
}

bool MechaBoss::CanLand(int32_t tx, int32_t ty) const {
  const int c = GetMechaX(tx), r = GetMechaY(ty);
  if (TileMap::InRange(c, r, g_.CurRoom) && IsHole(g_.RoomMap(c, r, g_.CurRoom))) return false;
  const int hc = GetNibbetX(g_);
  return !(r == GetNibbetY(g_) && (hc == c || hc == c + 1));
}

bool MechaBoss::LandingPoint(int32_t& tx, int32_t& ty) {
  const Actor& m = g_.Mecha;
  tx = m.X;
  ty = FirstLandingY;
  if (m.Frame != Flying && CanLand(tx, ty)) return true;
  // Drawing until a point is allowed would never end when none is.
  bool any = false;
  for (int r = FirstRow; r < FirstRow + RowCount && !any; ++r)
    for (int c = FirstColumn; c < FirstColumn + ColumnCount && !any; ++c) any = CanLand(LandingX(c), LandingY(r));
  if (!any) return false;
  do {
    ty = LandingY(FirstRow + g_.Rnd.Below(RowCount));
    tx = LandingX(FirstColumn + g_.Rnd.Below(ColumnCount));
  } while (!CanLand(tx, ty));
  return true;
}

// Its height is its flight step; a boss without one (only a damaged saved
// game has that) would hang in the air for ever.
int32_t MechaBoss::FlightStep() const { return std::max<int32_t>(g_.Mecha.H, 1); }

bool MechaBoss::FlyOff(uint64_t game) {
  Actor& m = g_.Mecha;
  m.Frame = Flying;
  while (m.Y >= -m.H) {
    renderer_.EraseMecha();
    m.Y -= FlightStep();
    renderer_.DrawRoom();
    panel_.Wait(FlightPause);
    if (vars_.GameCount != game) return false;
  }
  return true;
}

bool MechaBoss::BossStep() {
  Actor& m = g_.Mecha;
  // A death in a pause restarts the game (or loads a save): the step is over.
  const uint64_t game = vars_.GameCount;
  if (m.Cooldown > 0) {
    if (--m.Cooldown > 0) return false;
    int32_t tx = 0, ty = 0;
    if (!LandingPoint(tx, ty)) {
      m.Cooldown = 1;  // nowhere to land: try again on the next tick
      return false;
    }
    m.Frame = Flying;
    renderer_.EraseMecha();
    m.X = tx;
    while (m.Y < ty) {
      renderer_.EraseMecha();
      m.Y = std::min(m.Y + FlightStep(), ty);
      renderer_.DrawRoom();
      panel_.Wait(FlightPause);
      if (vars_.GameCount != game) return true;
    }
    for (int16_t frame : {AboutToFly, Standing}) {
      m.Frame = frame;
      renderer_.EraseMecha();
      renderer_.DrawRoom();
    }
  } else if (m.Y + 55 > 0 && OverHole()) {
    if (g_.Rooms[g_.CurRoom].Tags & TagLastMecha) {
      KillMechaNibbet();
      return true;
    }
    if (!FlyOff(game)) return true;
    m.Cooldown = 0;
    m.Alive = 0;
    panel_.ShowText(Taunt);
    StatuesToElevators();
  }

  int r = g_.Rnd.Below(12) + 1;
  if (m.Frame == AboutToFly) r = 40;
  if (m.Frame == AboutToThrow) r = 60;
  switch (r) {
    case 1: m.Frame = AboutToFly; break;
    case 8: case 9: case 10: m.Frame = AboutToThrow; break;
    case 40:
      if (!FlyOff(game)) return true;
      m.Cooldown = CooldownAfterFlight;
      break;
    case 60: ThrowBomb(); break;
    default: break;
  }
  return false;
}

// The boss's own room is the hero's when its step begins; the hero may have
// walked out during the flights' pauses, so its room is named, not the current one.
bool MechaBoss::InView() const { return g_.Mecha.Room == g_.CurRoom; }

void MechaBoss::StatuesToElevators() {
  const uint8_t room = g_.Mecha.Room;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      uint8_t& cell = g_.RoomMap(x, y, room);
      if (cell != Tile::NibbetStatue) continue;
      cell = Tile::UpElevator;
      if (InView()) renderer_.DrawTile(x * 32 - 32, y * 32 - 32, cell);
    }
  if (InView()) renderer_.RefreshRoom();
}

void MechaBoss::ThrowBomb() {
  Actor& m = g_.Mecha;
  m.Frame = Throwing;  // kept when nothing is thrown
  int slot = 0;
  while (slot <= 100 && g_.BombList[slot].Active) ++slot;
  if (slot > 100) return;
  const int c = g_.Rnd.Below(9) + 1, w = g_.Rnd.Below(9) + 1;
  const uint8_t t = g_.RoomMap(c, w, m.Room);
  if (!Throwable(t)) return;
  PlacedBomb& b = g_.BombList[slot];
  b.X = static_cast<uint8_t>(c);
  b.Y = static_cast<uint8_t>(w);
  b.Room = m.Room;
  b.Active = VbTrue;
  b.Fuse = static_cast<uint8_t>(g_.Rnd.Below(6));
  b.Tick = 0;
  b.TileUnder = t;
  // The target flashes: three circles at once, then shrinking ones.
  const int x = c * 32 - 16, y = w * 32 - 16;
  if (InView()) {
    for (int16_t radius : {5, 10, 15}) renderer_.DrawCircle(x, y, radius, FlashColour);
    for (int16_t radius : {10, 5, 0}) {
      renderer_.DrawRoom();
      renderer_.DrawCircle(x, y, radius, FlashColour);
    }
  }
  m.Frame = Standing;
}

void MechaBoss::CountUp(int16_t& value, int16_t maximum, int sound) {
  for (int v = value; v <= maximum; ++v) {
    value = static_cast<int16_t>(v);
    panel_.DrawMeters();
    commands_.Playsound(sound);
  }
}

void MechaBoss::KillMechaNibbet() {
  clock_.SetEnabled(false);
  commands_.Playsound(SoundKilled);
  g_.Mecha.Alive = 0;
  CountUp(g_.Life, g_.MaxLife, SoundLife);
  CountUp(g_.Power, g_.MaxPower, SoundPower);
  // The bombs still burning go off, in slot order. Another game started in
  // one of their pauses keeps its own bombs and gets no end screen.
  const uint64_t game = vars_.GameCount;
  for (PlacedBomb& b : g_.BombList) {
    if (vars_.GameCount != game) break;
    if (b.Active) explosion_.ExplodeBomb(b);
  }
  if (vars_.GameCount == game) {
    commands_.Playsound(SoundEnd);
    end_.ShowEnd();
  }
  clock_.SetEnabled(true);
}

}  // namespace nibbet
