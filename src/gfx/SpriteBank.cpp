#include "gfx/SpriteBank.h"

#include "game/frmMain.h"

namespace nibbet {

void SpriteBank::LoadSprites() {}

void SpriteBank::UnloadSprites() {
  for (auto& picture : f_.g.BlockPics) picture.reset();
}

void SpriteBank::LoadNewGraphics() {}

}  // namespace nibbet
