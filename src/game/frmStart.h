#pragma once
// The start-up splash: a small window without a title bar that uncovers the
// maker's logo behind two moving stripes, pauses, slides the title in, then
// loads the game window, closes and shows the game. Each step is one repaint
// on a short timer of the event loop, so the program stays responsive while
// it plays. The splash takes no input.

#include <functional>
#include <memory>

#include "gfx/CPictureDC.h"
#include "gfx/Renderer.h"
#include "platform/ControlModels.h"

namespace nibbet {

class Platform;
class Timer;

class frmStart {
 public:
  static constexpr int DefaultWidth = 272;
  static constexpr int DefaultHeight = 101;
  static constexpr int TitleDesignLeft = 280;  // picTitle waits right of the window
  static constexpr int TitleLineTop = 72;
  static constexpr int RepaintMs = 5;          // one repaint per tick
  static constexpr int PauseRepaints = 101;

  enum class Stage { Hidden, Stripes, Pause, Title, Done };

  // A splash with an inner area of width x height pixels.
  explicit frmStart(Platform& platform, int width = DefaultWidth, int height = DefaultHeight);
  ~frmStart();
  frmStart(const frmStart&) = delete;
  frmStart& operator=(const frmStart&) = delete;

  WindowState Window;  // no caption and no buttons; black; at the game's zoom
  PictureBox Surface;  // what is drawn on the window itself, kept between repaints
  // picTitle: the title picture, as large as the window, with its line and
  // the two captions; its left edge is TitleLeft. TitlePlace tells the
  // mirror that the edge moved.
  PictureBox picTitle;
  int TitleLeft = TitleDesignLeft;
  Control TitlePlace;
  Label labTitle, labVersion;
  // The maker's logo: hidden, only the source the animation copies from.
  std::unique_ptr<CPictureDC> picOmbrel;

  // Step 3: builds the game window and runs its start-up; answers the game
  // window, which the splash shows once it has closed itself.
  std::function<WindowState*()> LoadGameWindow;

  // Shows the splash and starts the animation (steps 1 and 2); the timer
  // plays the rest and ends with steps 3 to 5.
  void Show();

  Stage CurrentStage() const { return stage_; }
  // Repaints so far; the first is the one that shows the window.
  int Repaints() const { return repaints_; }

 private:
  void Tick();
  void Repaint();
  void DrawStripes(int g);
  void MoveTitle(int left);
  void Finish();

  Platform& platform_;
  std::unique_ptr<Timer> timer_;
  Stage stage_ = Stage::Hidden;
  int repaints_ = 0;
  int stripe_ = 0, stripeStep_ = 1;  // g and S of the stripes
  int logoLeft_ = 0, logoTop_ = 0;
  int pauseLeft_ = 0;
  int titleAt_ = 0, titleStep_ = -1;
};

}  // namespace nibbet
