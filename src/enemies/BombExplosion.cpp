#include "enemies/BombExplosion.h"

#include "game/frmMain.h"

namespace nibbet {

void BombExplosion::ExplodeBomb(PlacedBomb& bomb) { bomb.Active = 0; }

void BombExplosion::DrawExplosion(int32_t x, int32_t y) {
  f_.sound.Playsound(0);
  Renderer& r = f_.renderer;
  r.DrawCircle(x, y, 8, 15);
  r.DrawCircle(x, y, 10, 12);
  r.DrawCircle(x, y, 18, 4);
  r.DrawCircle(x, y, 24, 7);
}

}  // namespace nibbet
