#pragma once
// The status panel under the play field (meters, counters, ability name,
// message line) and the two waits the whole game paces itself with.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/PictureBox.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"

namespace nibbet {

struct GameState;
class SpriteBank;
class WindowCommands;
struct WindowVars;

class StatusPanel {
 public:
  static constexpr int WindowHeight = 374;       // client height: field, line, panel
  static constexpr int PanelTop = 321;
  static constexpr int PanelHeight = 53;
  // Developer mode: a taller window whose panel uncovers the developer strip.
  static constexpr int DeveloperWindowHeight = 444;
  static constexpr int DeveloperPanelHeight = 123;
  static constexpr int MessageCentreLine = 26;   // messages are centred on this panel line
  // One timWait tick. Desktop timers do not deliver the 1 ms that was asked
  // for, so a tick is 16 ms: Wait 0.1 lasts two ticks, about 32 ms.
  static constexpr int WaitTickMs = 16;
  static constexpr int ShowTextTicks = 50;

  // The panel of the game window, whose height it sets; "Enter/Exit Room
  // Text" of the menu switches the rooms' texts; a wait for a key stops the
  // window's enemy clock.
  StatusPanel(GameState& g, WindowVars& vars, Platform& platform, WindowState& window, MenuItem& menu,
              const SpriteBank& sprites, WindowCommands& commands);
  ~StatusPanel();

  // Labels of the panel, in panel pixels.
  Label sbomb, skey, labText, labShadow, labMagic, sRoom, sNibbetPos;
  // The meters (25 x 42 at (7, 4)) and the fixed pictures of the panel.
  PictureBox picNibbetLife{25, 42};
  std::unique_ptr<CPictureDC> MeterPicture, BombIcon, KeyIcon, HeroPortrait;

  int MapHeight = PanelHeight;  // the panel's height under the play field
  bool DeveloperMode = false;

  void DrawMeters();
  void ShowText(const std::string& text);
  void ShowTextWait(const std::string& text);
  void ShowTextPause(const std::string& text);
  void ShowEnterText();
  // "Room &Text Again": the room's enter text once more, whatever the
  // Show Text option says; nothing for a room without one.
  void mnuRoomText_Click();
  // The game window's title names the tower and the room the player is in.
  void ShowWhere();
  void ShowExitText();
  void HideMessage();
  // The message while it is shown, else "".
  std::string MessageShown() const;

  // The taller window with the developer strip, or the normal one; the
  // window follows at its zoom.
  void SetDeveloperMode(bool on);

  // Told of every text put on the message line (for the headless runner).
  std::function<void(const std::string&)> OnMessage;

  void Wait(double amount);
  void WaitForKey();
  // True while a key is awaited: the message line's marker blinks.
  bool WaitCueShown() const { return cueTimer_ && cueTimer_->Enabled(); }
  // Half a blink of the marker.
  static constexpr int CueBlinkMs = 500;
  void timWait_Timer();
  bool WaitRunning() const;

 private:
  void PlaceMessage(const std::string& text);
  // The wait timer sleeps through its steps, which only count down: one
  // firing, when the countdown runs out, stands for them all. Plans that
  // firing with the first step firstMs from now.
  void PlanWait(int firstMs);
  // Counts the planned steps whose moment has come; the number still to come.
  int CountWaitStepsDue();

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  WindowState& window_;
  MenuItem& menu_;
  const SpriteBank& sprites_;
  WindowCommands& commands_;
  std::unique_ptr<Timer> timWait_;
  std::unique_ptr<Timer> cueTimer_;  // blinks the marker while a key is awaited
  int waitSteps_ = 1;  // steps the wait timer's next firing stands for
};

}  // namespace nibbet
