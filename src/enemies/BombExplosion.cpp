#include "enemies/BombExplosion.h"

#include <array>

#include "enemies/Laser.h"
#include "enemies/MechaBoss.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
constexpr double BlastPause = 0.1;
// The cherry bombs next to a blast go off in this order.
constexpr int ChainOffsets[8][2] = {{1, 1}, {1, -1}, {1, 0}, {-1, 1}, {-1, -1}, {-1, 0}, {0, -1}, {0, 1}};
}  // namespace

void BombExplosion::ExplodeBomb(PlacedBomb& record) {
  // Only a damaged saved game can hold a bomb outside the tower: it just goes out.
  if (!TileMap::InRange(record.X, record.Y, record.Room)) {
    record.Active = 0;
    return;
  }
  // A death restarts the game (or loads a save), and the pauses let the
  // player start another: the blast then ends at once.
  const uint64_t game = vars_.GameCount;
  auto replaced = [&] { return vars_.GameCount != game; };
  // The blast works on its own copy: the caller's slot is freed below and
  // may take a new bomb during the pauses.
  PlacedBomb bomb = record;
  const int bx = bomb.X, by = bomb.Y, room = bomb.Room;
  if (OnExplode) OnExplode(bomb, InView(room));

  // The room as it was, with a ring of Wall around it: what the blast
  // changes does not feed back into it.
  Snapshot before{};
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) before[x][y] = g_.RoomMap(x, y, room);
  const int hc = GetNibbetX(g_), hr = GetNibbetY(g_);

  commands_.Playsound(0);
  if (InView(room)) renderer_.DrawCircle(bx * 32 - 16, by * 32 - 16, 5, 15);
  g_.RoomMap(bx, by, room) = bomb.TileUnder;
  record.Active = 0;
  bomb.Active = 0;

  const AreaEnd area = BlastArea(bomb, before, hc, hr);
  if (area == AreaEnd::HeroDead) return;
  if (replaced()) return;  // the switch crushed the hero, or ran a menu command
  if (!Rings(bx, by, room, area == AreaEnd::SwitchPressed, game)) return;
  KillEnemiesAround(bx, by, room);
  if (InView(room)) {
    renderer_.DrawTile(bx * 32 - 32, by * 32 - 32, g_.RoomMap(bx, by, room));
    renderer_.RefreshRoom();
  }
  if (InView(room) && HitBoss(bx, by)) return;

  // Cherry bombs next to the bomb go off in turn, each on this same record.
  // One that went off meanwhile (in a chain of its own) is Floor now and
  // does not go off again.
  for (const auto& [dx, dy] : ChainOffsets) {
    const int x = bx + dx, y = by + dy;
    if (before[x][y] != Tile::CherryBomb || g_.RoomMap(x, y, room) != Tile::CherryBomb) continue;
    bomb.X = static_cast<uint8_t>(x);
    bomb.Y = static_cast<uint8_t>(y);
    bomb.TileUnder = Tile::Floor;
    ExplodeBomb(bomb);
    bomb.X = static_cast<uint8_t>(bx);
    bomb.Y = static_cast<uint8_t>(by);
    if (replaced()) return;
  }
}

// The hero may walk into another room during the blast's pauses: it is
// in view only while he is in its room.
bool BombExplosion::InView(int room) const { return room == g_.CurRoom; }

BombExplosion::AreaEnd BombExplosion::BlastArea(const PlacedBomb& bomb, const Snapshot& before, int hc, int hr) {
  const int bx = bomb.X, by = bomb.Y, room = bomb.Room;
  Renderer& r = renderer_;
  // Column by column. A switch in the area is pressed and ends it.
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const int x = bx + i, y = by + j;
      const uint8_t t = before[x][y];
      if (t == Tile::CrackedWall) {
        g_.RoomMap(x, y, room) = Tile::Floor;
        if (InView(room)) r.DrawTile(x * 32 - 32, y * 32 - 32, Tile::Floor);
      }
      if (t == Tile::Switch) {
        cells_.PressSwitch();
        return AreaEnd::SwitchPressed;
      }
      if (InView(room) && x == hc && y == hr) {
        g_.SavedPose = g_.HeroPose;
        g_.HeroPose = 5;
        r.DrawNibbetHurt();
        if (!vars_.InfiniteLife) g_.Life = static_cast<int16_t>(g_.Life - 2);
        bool dead = false;
        if (g_.Life <= 0) {
          r.DrawTile(bx * 32 - 32, by * 32 - 32, bomb.TileUnder);
          r.RefreshRoom();
          dead = true;
        }
        if (damage_.CheckDeath() || dead) return AreaEnd::HeroDead;
      }
    }
  }
  return AreaEnd::Whole;
}

bool BombExplosion::Rings(int bx, int by, int room, bool switchPressed, uint64_t game) {
  Renderer& r = renderer_;
  auto replaced = [&] { return vars_.GameCount != game; };
  if (!switchPressed && InView(room)) {
    r.DrawCircle(bx * 32 - 16, by * 32 - 16, 10, 12);
    panel_.Wait(BlastPause);
    if (replaced()) return false;
  }
  if (InView(room)) {
    r.DrawCircle(bx * 32 - 16, by * 32 - 16, 24, 4);
    panel_.Wait(BlastPause);
    if (replaced()) return false;
    r.DrawCircle(bx * 32 - 16, by * 32 - 16, 32, 7);
    panel_.Wait(BlastPause);
    if (replaced()) return false;
  }
  return true;
}

// Every enemy of the bomb's room in the area, in actor order.
void BombExplosion::KillEnemiesAround(int bx, int by, int room) {
  for (int i = 1; i <= g_.ActorCount; ++i) {
    Actor& a = g_.Actors[i];
    if (!a.Alive || a.Room != room || (a.Kind != KindBowlingBall && a.Kind != KindSlug)) continue;
    const bool ball = a.Kind == KindBowlingBall;
    const int cx = ball ? GetBowlX(a.X) : GetSlugX(a.X);
    const int cy = ball ? GetBowlY(a.Y) : GetSlugY(a.Y);
    if (cx < bx - 1 || cx > bx + 1 || cy < by - 1 || cy > by + 1) continue;
    a.Alive = 0;
    ++g_.EnemiesKilled;
    if (ball) DrawExplosion(a.X + 16, a.Y + 25);
    else commands_.Playsound(8);
  }
}

bool BombExplosion::HitBoss(int bx, int by) {
  Actor& mecha = g_.Mecha;
  if (!mecha.Alive || mecha.Room != g_.CurRoom) return false;
  const int mx = GetMechaX(mecha.X), my = GetMechaY(mecha.Y);
  if (bx >= mx - 1 && bx <= mx + 2 && by >= my - 2 && by <= my + 1) {
    commands_.Playsound(8);
    renderer_.EraseMecha();
    PushMecha(mecha, bx, by);
    renderer_.DrawMecha();
  }
  // Standing over a hole already: this blast finishes him. Pushes may have
  // put his cell outside the room, where there is no hole.
  if (mecha.Y + 55 > 0 && TileMap::InRange(mx, my, g_.CurRoom) && IsHole(g_.RoomMap(mx, my, g_.CurRoom))) {
    boss_.KillMechaNibbet();
    return true;
  }
  return false;
}

void BombExplosion::DrawExplosion(int32_t x, int32_t y) {
  commands_.Playsound(0);
  Renderer& r = renderer_;
  r.DrawCircle(x, y, 8, 15);
  r.DrawCircle(x, y, 10, 12);
  r.DrawCircle(x, y, 18, 4);
  r.DrawCircle(x, y, 24, 7);
}

}  // namespace nibbet
