#pragma once
// The explosion of a bomb, and the small explosion of a bowling ball.

#include <cstdint>

namespace nibbet {

class frmMain;
struct PlacedBomb;

class BombExplosion {
 public:
  explicit BombExplosion(frmMain& f) : f_(f) {}

  void ExplodeBomb(PlacedBomb& bomb);
  // The sound and four circles where a bowling ball is killed.
  void DrawExplosion(int32_t x, int32_t y);

 private:
  frmMain& f_;
};

}  // namespace nibbet
