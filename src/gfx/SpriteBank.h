#pragma once
// The picture banks: the tile pictures (BlockPics) and the game window's
// sprite surfaces.

namespace nibbet {

class frmMain;

class SpriteBank {
 public:
  explicit SpriteBank(frmMain& f) : f_(f) {}
  void LoadSprites();
  void UnloadSprites();
  void LoadNewGraphics();

 private:
  frmMain& f_;
};

}  // namespace nibbet
