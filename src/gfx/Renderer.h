#pragma once
// The room renderer. Two off-screen surfaces of 320 x 320 pixels:
// picCurScreen holds the room background (its tiles, already darkened in a
// dark room), picTemp the composed frame (background plus everything that
// moves). PresentFrame copies picTemp to the window's play field.
//
// A frame costs what moved, not the size of the field: the renderer is told
// of every rectangle drawn on the three surfaces, remembers where each
// sprite was drawn, and composes and presents only the rectangles where
// something may have changed. Inside them a frame is drawn exactly as a
// whole one would be (the same erase squares, the same order), so the
// pictures are the same pixel for pixel.

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/CPictureDC.h"
#include "gfx/FrameStats.h"
#include "gfx/PictureBox.h"

namespace nibbet {

struct GameState;
struct MaskedSprite;
class SpriteBank;
class StatusPanel;

// Cells from pixel positions (0 = outside the room).
int16_t GetNibbetX(const GameState& g);
int16_t GetNibbetY(const GameState& g);
int32_t GetMechaX(int32_t x);
int32_t GetMechaY(int32_t y);
int32_t GetBowlX(int32_t x);
int32_t GetBowlY(int32_t y);
int32_t GetSlugX(int32_t x);
int32_t GetSlugY(int32_t y);

class Renderer : DamageListener {
 public:
  // Draws with the sprites of the bank; the hurt hero's pose lasts a wait of the panel.
  Renderer(GameState& g, const SpriteBank& sprites, StatusPanel& panel);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  CPictureDC picCurScreen;
  CPictureDC picTemp;
  PictureBox PlayField;  // what the window shows
  FrameStats* Stats = nullptr;  // the frame profile, when one is taken

  // Painting the background.
  void DrawTile(int32_t x, int32_t y, int code);
  void DrawCellPicture(int32_t x, int32_t y, CPictureDC& destination, const CPictureDC& source);
  // Paints cell (x, y) of the current room: the switch by SwitchState, any
  // other code with DrawTile.
  void PaintCell(int x, int y);

  // Composing and showing a frame.
  void CopyBackground();  // the whole background into the frame
  // Cell (x, y) of the background into the frame, for the next DrawRoom to show.
  void RefreshCell(int x, int y);
  void DrawRoom();
  void RefreshRoom();
  // Hands what changed in picTemp since the last time to the play field.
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
  // A sprite as a frame draws it: mask and picture at a place; no picture,
  // nothing drawn. A bomb's cell is erased even without a picture.
  struct Sprite {
    const CPictureDC* Mask = nullptr;
    const CPictureDC* Picture = nullptr;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    bool Erases = false;
    bool operator==(const Sprite&) const = default;
    // What the frame changes for it.
    PixelRect Rect() const { return Picture || Erases ? PixelRect{X, Y, W, H} : PixelRect{}; }
  };
  Sprite BombSprite(int bomb) const;
  Sprite BowlSprite(int actor) const;
  Sprite SlugSprite(int actor) const;
  Sprite MechaSprite() const;
  Sprite NibbetSprite(int pose) const;
  Sprite Masked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h) const;
  void Draw(const Sprite& sprite);
  void Draw(const Sprite& sprite, const PixelRect& clip);

  // Composes the frame in picTemp: the rectangles that may have changed.
  void Compose();
  // The frame drawn inside one rectangle as a whole frame draws it there.
  void ComposeIn(const PixelRect& part);
  // A sprite drawn anew: where it was and where it is change.
  void Redraw(Sprite& was, const Sprite& now);
  // Inside an erase square or a bomb's cell of this frame.
  bool Erased(const PixelRect& r) const;
  void MarkStale(const PixelRect& r);
  void Damaged(const CPictureDC& surface, const PixelRect& changed) override;

  void ApplyRoomLight(CPictureDC& destination, int32_t x, int32_t y);
  void DrawMasked(const MaskedSprite& sprite, int32_t x, int32_t y, int32_t w, int32_t h);
  void DrawWalking(int direction);
  void CopyFromBackground(int32_t x, int32_t y, int32_t w, int32_t h);
  int16_t RoomTags() const;

  GameState& g_;
  const SpriteBank& sprites_;
  StatusPanel& panel_;

  // What the last composed frame drew, by sprite.
  Sprite hero_, boss_;
  std::vector<Sprite> actors_;  // by actor number
  std::array<Sprite, 101> bombs_{};
  // Blocks of picTemp that may differ from what a whole frame would draw
  // there: drawn into by the rules, their background repainted, or left by
  // a sprite that jumped further than its erase square reaches.
  static constexpr int StaleBlock = 16, StaleAcross = 20;
  std::array<uint8_t, StaleAcross * StaleAcross> stale_{};
  // Blocks wholly inside this frame's erase squares and bombs' cells.
  std::array<uint8_t, StaleAcross * StaleAcross> erased_{};
  // Since CopyBackground, picTemp holds the bare background: every sprite
  // must be drawn again.
  bool bare_ = true;
  // Rectangles of picTemp drawn into, or of the play field drawn on
  // directly, since the last present.
  RectList unshown_;
  bool composing_ = false;  // Compose notes its own rectangles
  // Reused by every frame.
  RectList dirty_;
  std::vector<PixelRect> erase_;
  std::vector<int> bombsHere_, actorsHere_;
};

}  // namespace nibbet
