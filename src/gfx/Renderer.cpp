#include "gfx/Renderer.h"

#include "game/frmMain.h"

namespace nibbet {

void Renderer::RefreshRoom() { DrawRoom(); }

void Renderer::DrawRoom() {}

}  // namespace nibbet
