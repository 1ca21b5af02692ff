#pragma once
// The room renderer. Two off-screen surfaces of 320 x 320 pixels:
// picCurScreen holds the room background (its tiles, already darkened in a
// dark room), picTemp the composed frame (background plus everything that
// moves). PresentFrame copies picTemp to the window's play field.

#include <cstdint>
#include <vector>

#include "gfx/CPictureDC.h"
#include "gfx/PictureBox.h"

namespace nibbet {

class frmMain;
struct GameState;
struct MaskedSprite;

// Cells from pixel positions (0 = outside the room).
int16_t GetNibbetX(const GameState& g);
int16_t GetNibbetY(const GameState& g);
int32_t GetMechaX(int32_t x);
int32_t GetMechaY(int32_t y);
int32_t GetBowlX(int32_t x);
int32_t GetBowlY(int32_t y);
int32_t GetSlugX(int32_t x);
int32_t GetSlugY(int32_t y);

class Renderer {
 public:
  explicit Renderer(frmMain& f);

  CPictureDC picCurScreen;
  CPictureDC picTemp;
  PictureBox PlayField;  // what the window shows

  // Painting the background.
  void DrawTile(int32_t x, int32_t y, int code);
  void DrawCellPicture(int32_t x, int32_t y, CPictureDC& destination, const CPictureDC& source);
  // Paints cell (x, y) of the current room: the switch by SwitchState, any
  // other code with DrawTile.
  void PaintCell(int x, int y);

  // Composing and showing a frame.
  void CopyBackground();
  // Cell (x, y) of the background into the frame, for the next DrawRoom to show.
  void RefreshCell(int x, int y);
  void DrawRoom();
  void RefreshRoom();
  void PresentFrame();

  void EraseNibbet();
  void EraseMecha();
  void EraseBowl(int actor);
  void EraseSlug(int actor);
  void EraseBomb(int bomb);
  void DrawBomb(int bomb);
  void DrawBowl(int actor);
  void DrawSlug(int actor);
  void DrawMecha();
  void DrawNibbet(int pose);
  void DrawNibbetDown();
  void DrawNibbetLeft();
  void DrawNibbetUp();
  void DrawNibbetRight();
  void DrawNibbetHurt();
  void DrawNibbetDead();
  void DrawNibbetFly();
  void DrawNibbetBlink();
  // A filled circle on the play field itself, gone at the next PresentFrame.
  void DrawCircle(int32_t x, int32_t y, int16_t r, int colour);

 private:
  void ApplyRoomLight(CPictureDC& destination, int32_t x, int32_t y);
  void DrawMasked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h);
  void DrawWalking(int direction);
  void CopyFromBackground(int32_t x, int32_t y, int32_t w, int32_t h);
  int16_t RoomTags() const;

  frmMain& f_;
  GameState& g_;
};

}  // namespace nibbet
