#pragma once
// Room transition effects: new rooms scroll in from the edge the hero
// crossed; floor changes zoom the old room away and the new one in. Their
// step sizes follow EffectsSpeed, taken from the display's colour depth.

#include <functional>

namespace nibbet {

struct GameState;
struct MenuItem;
class Platform;
class Renderer;
class SpriteBank;
class StatusPanel;
struct WindowVars;

class Effects {
 public:
  // "3d Room &Effects" of the menu switches them on; the display sets their speed.
  Effects(GameState& g, WindowVars& vars, Platform& platform, MenuItem& menu, Renderer& renderer, StatusPanel& panel,
          const SpriteBank& sprites)
      : g_(g), vars_(vars), platform_(platform), menu_(menu), renderer_(renderer), panel_(panel), sprites_(sprites) {}

  void AdjustScreenSettings();
  void ClearFrmMain();

  void SlideFromBottomA();
  void SlideFromTopA();
  void SlideFromLeftA();
  void SlideFromRightA();
  void SlideClearUp();
  void SlideClearDown();
  void SlideDrawDown();
  void SlideDrawUp();

  // Scroll step s, zoom step z and large zoom step Z for the current speed.
  int ScrollStep() const;
  int ZoomStep() const;
  int LargeZoomStep() const;

 private:
  bool On();
  void Scroll(bool horizontal, int direction, int from, int to, int join);
  // One zoom frame: the background as a centred square of side d.
  void ZoomFrame(int d);
  // A zoom of frames of side from..to in steps of step, each followed by a
  // wait; fly draws the flying hero over each frame.
  void Zoom(int from, int to, int step, double wait, bool fly = false);
  // No one sees the frames between a zoom's first and last.
  bool FramesUnseen() const;
  // Runs body for v = from to to in steps of step, the end included when a
  // step lands on it.
  static void For(int from, int to, int step, const std::function<void(int)>& body);

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  MenuItem& menu_;
  Renderer& renderer_;
  StatusPanel& panel_;
  const SpriteBank& sprites_;
};

}  // namespace nibbet
