#include "enemies/Laser.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "enemies/BombExplosion.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "play/Keyboard.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
constexpr int BeamColour = 12;
constexpr double CellPause = 0.1;

// A direction of the beam by the hero's pose: the step from cell to cell and
// where the two lines start, relative to the hero's picture.
struct Direction {
  int dc, dr;      // the step between cells
  int ax, bx, y0;  // line A and line B start at (HeroX + ax, HeroY + y0) and (HeroX + bx, HeroY + y0)
};

bool DirectionOf(int16_t pose, Direction& d) {
  switch (pose) {
    case 0: d = {0, 1, 20, 14, 8}; return true;
    case 1: d = {-1, 0, 17, 12, 8}; return true;
    case 2: d = {0, -1, 18, 12, 2}; return true;
    case 3:  // the dizzy spin's right-facing pose fires like the Right key's
    case 4: d = {1, 0, 21, 15, 8}; return true;
    default: return false;
  }
}
}  // namespace

void PushMecha(Actor& mecha, int column, int row) {
  const int bc = GetMechaX(mecha.X), br = GetMechaY(mecha.Y);
  const int dx = std::abs(bc - column), dy = std::abs(br - row);
  if (dy >= dx) mecha.Y += row > br ? -32 : 32;
  if (dx >= dy) mecha.X += column > bc ? -32 : 32;
}

Laser::Laser(GameState& g, const WindowVars& vars, WindowCommands& commands, Renderer& renderer, StatusPanel& panel,
             BombExplosion& explosion, const Keyboard& keys)
    : g_(g),
      vars_(vars),
      commands_(commands),
      renderer_(renderer),
      panel_(panel),
      explosion_(explosion),
      keys_(keys) {}

void Laser::FireLaser() {
  LaserShot shot;
  shot.FromColumn = GetNibbetX(g_);
  shot.FromRow = GetNibbetY(g_);
  if (g_.HeroPose == 5) g_.HeroPose = g_.SavedPose;
  if (g_.Power <= 0) {
    renderer_.RefreshRoom();
    return;
  }
  const uint64_t game = vars_.GameCount;
  try {
    Shoot(shot, game);
  } catch (const std::exception&) {
    shot.Stop = "error";
    if (vars_.GameCount == game) renderer_.RefreshRoom();
  }
  if (OnShot) OnShot(shot);
}

void Laser::DrawBeam(CPictureDC& on, const Beam& beam, bool fromStart, int to) {
  const uint32_t pixel = Pixel(QbColor(BeamColour));
  int left = FieldSize, top = FieldSize, right = -1, bottom = -1;
  for (const int x : {beam.ax, beam.bx}) {
    int x1 = x, y1 = beam.y, x2 = x, y2 = beam.y;
    if (beam.Vertical) {
      if (!fromStart) y1 = beam.HeroEdge;
      y2 = to;
    } else {
      if (!fromStart) x1 = beam.HeroEdge;
      x2 = to;
    }
    DrawLine(on, x1, y1, x2, y2, pixel);
    left = std::min({left, x1, x2});
    right = std::max({right, x1, x2});
    top = std::min({top, y1, y2});
    bottom = std::max({bottom, y1, y2});
  }
  // Like the circles, the beam goes straight onto the window's picture.
  if (&on == &renderer_.PlayField.Picture) renderer_.PlayField.Touch(left, top, right - left + 1, bottom - top + 1);
}

// A death in a blast restarts the game (or loads a save), and a menu
// command in a pause can start another: the shot then ends at once.
void Laser::Shoot(LaserShot& shot, uint64_t game) {
  auto replaced = [&] { return vars_.GameCount != game; };
  const int hc = shot.FromColumn, hr = shot.FromRow;
  const int bc = GetMechaX(g_.Mecha.X), br = GetMechaY(g_.Mecha.Y);
  commands_.Playsound(11);
  if (!vars_.InfinitePower) g_.Power = static_cast<int16_t>(g_.Power - 1);
  panel_.DrawMeters();
  shot.Pose = g_.HeroPose;
  Direction d;
  if (!DirectionOf(g_.HeroPose, d)) {
    shot.Stop = "nodir";
    renderer_.RefreshRoom();
    return;
  }
  const bool vertical = d.dc == 0;
  // The far edge of cell k along the beam (a column or a row).
  auto edge = [&](int k) { return d.dc + d.dr > 0 ? k * 32 : k * 32 - 32; };
  const Beam beam{vertical, g_.HeroX + d.ax, g_.HeroX + d.bx, g_.HeroY + d.y0, edge(vertical ? hr : hc)};
  CPictureDC& field = renderer_.PlayField.Picture;
  if (g_.HeroPose == 2) {
    // Upwards the beam leaves from behind the hero's head.
    DrawBeam(renderer_.picTemp, beam, true, beam.HeroEdge);
    renderer_.DrawNibbetUp();
    renderer_.PresentFrame();
  } else {
    DrawBeam(field, beam, true, beam.HeroEdge);
  }

  for (int c = hc + d.dc, w = hr + d.dr; c >= 1 && c <= RoomSide && w >= 1 && w <= RoomSide; c += d.dc, w += d.dr) {
    uint8_t& tile = g_.RoomMap(c, w, g_.CurRoom);
    if (tile == Tile::CherryBomb) {
      LightCherry(tile, c, w);
      if (replaced()) {
        shot.Stop = "game";
        return;
      }
      shot.Stop = "cherry";
      renderer_.RefreshRoom();
      return;
    }
    if (!keys_.CanLaserPass(c, w)) {
      shot.Stop = "wall";
      renderer_.RefreshRoom();
      return;
    }
    shot.Cells.emplace_back(c, w);
    DrawBeam(field, beam, false, edge(vertical ? w : c));

    SetOffBombIn(c, w);
    if (replaced()) {
      shot.Stop = "game";
      return;
    }

    KillFirstEnemyIn(c, w);

    Actor& mecha = g_.Mecha;
    if (mecha.Alive && mecha.Room == g_.CurRoom && w == br && (c == bc || c == bc + 1)) {
      // Only the boss's bottom row takes the beam.
      commands_.Playsound(8);
      renderer_.EraseMecha();
      PushMecha(mecha, hc, hr);
      renderer_.DrawMecha();
      renderer_.RefreshRoom();
      shot.Stop = "boss";
      return;
    }

    panel_.Wait(CellPause);
    if (replaced()) {
      shot.Stop = "game";
      return;
    }
  }
  shot.Stop = "edge";
  renderer_.RefreshRoom();
}

// A lit cherry bomb goes off at once, with a record of its own.
void Laser::LightCherry(uint8_t& tile, int c, int w) {
  tile = Tile::LitCherryBomb;
  PlacedBomb cherry;
  cherry.X = static_cast<uint8_t>(c);
  cherry.Y = static_cast<uint8_t>(w);
  cherry.Fuse = 5;
  cherry.TileUnder = Tile::Floor;
  cherry.Active = VbTrue;
  cherry.Room = g_.CurRoom;
  explosion_.ExplodeBomb(cherry);
}

// The first placed bomb lying on the cell goes off.
void Laser::SetOffBombIn(int c, int w) {
  for (int k = 0; k <= 100; ++k) {
    PlacedBomb& bomb = g_.BombList[k];
    if (bomb.Active && bomb.Room == g_.CurRoom && bomb.X == c && bomb.Y == w) {
      explosion_.ExplodeBomb(bomb);
      return;
    }
  }
}

// One kill per cell: the first live enemy standing on it.
void Laser::KillFirstEnemyIn(int c, int w) {
  for (int i = 1; i <= g_.ActorCount; ++i) {
    Actor& a = g_.Actors[i];
    if (a.Room != g_.CurRoom || !a.Alive) continue;
    if (a.Kind == KindBowlingBall && GetBowlX(a.X) == c && GetBowlY(a.Y) == w) {
      a.Alive = 0;
      explosion_.DrawExplosion(a.X + 16, a.Y + 25);
    } else if (a.Kind == KindSlug && GetSlugX(a.X) == c && GetSlugY(a.Y) == w) {
      a.Alive = 0;
      commands_.Playsound(8);
    } else {
      continue;
    }
    ++g_.EnemiesKilled;
    return;
  }
}

}  // namespace nibbet
