#include "gfx/StatusPanel.h"

#include <algorithm>
#include <cmath>

#include "gfx/SpriteBank.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

StatusPanel::StatusPanel(GameState& g, WindowVars& vars, Platform& platform, WindowState& window, MenuItem& menu,
                         const SpriteBank& sprites, WindowCommands& commands)
    : g_(g),
      vars_(vars),
      platform_(platform),
      window_(window),
      menu_(menu),
      sprites_(sprites),
      commands_(commands) {
  auto setup = [](Label& l, const char* name, int left, int top, int width, int height) {
    l.Name = name;
    l.Left = left;
    l.Top = top;
    l.Width = width;
    l.Height = height;
  };
  setup(sbomb, "sbomb", 60, 3, 41, 21);
  setup(skey, "skey", 60, 24, 41, 21);
  setup(labText, "labText", 72, 0, 200, 0);
  setup(labShadow, "labShadow", 73, 1, 200, 0);
  setup(labMagic, "labMagic", 264, 31, 58, 21);
  setup(sRoom, "sRoom", 196, 96, 49, 25);
  setup(sNibbetPos, "sNibbetPos", 244, 96, 69, 25);
  sbomb.Caption = skey.Caption = sRoom.Caption = "0";
  sNibbetPos.Caption = "1,1";
  for (Label* l : {&labText, &labShadow}) {
    l->Visible = false;
    l->Transparent = true;
    l->WordWrap = true;
    l->Bold = true;
    l->FontSize = 9;
    l->Align = TextAlign::Center;
  }
  labText.ForeColor = MakeRgb(255, 0, 0);
  labShadow.ForeColor = MakeRgb(255, 255, 255);
  labMagic.Caption = "Laser";
  labMagic.ForeColor = MakeRgb(0, 0, 255);
  labMagic.Bold = true;
  labMagic.FontSize = 9.75;
  labMagic.Align = TextAlign::Center;

  MeterPicture = AssetSurface("MeterPicture");
  BombIcon = AssetSurface("BombIcon");
  KeyIcon = AssetSurface("KeyIcon");
  HeroPortrait = AssetSurface("HeroPortrait");

  timWait_ = platform_.CreateGameTimer([this] { timWait_Timer(); });
  timWait_->SetInterval(WaitTickMs);
}

StatusPanel::~StatusPanel() = default;

void StatusPanel::DrawMeters() {
  CPictureDC& meters = picNibbetLife.Picture;
  BitBlt(meters, 0, 0, meters.Width, meters.Height, MeterPicture.get(), 0, 0, RasterOp::SrcCopy);
  // Each point below the maximum whitens 29 / maximum rows from the top.
  auto whiten = [&](int x, int value, int maximum) {
    if (value == maximum) return;
    // A value outside 0..maximum (a blast below zero, an odd saved game)
    // keeps the whitening inside the meter.
    const double rows = maximum > 0 ? std::floor(31.0 - 29.0 / maximum * value) : 31.0;
    const int h = static_cast<int>(std::clamp(rows, 0.0, 31.0));
    const CPictureDC* dark = sprites_.Dark.get();
    if (dark) StretchBlt(meters, x, 2, 9, h, *dark, 0, 1, 1, 1, RasterOp::SrcCopy);  // its white pixel
  };
  whiten(1, g_.Life, g_.MaxLife);
  whiten(15, g_.Power, g_.MaxPower);
  picNibbetLife.Touch(0, 0, meters.Width, meters.Height);
}

// Both labels take the text while hidden, fit their height to it and are
// centred on panel line 26, the white copy one pixel below and right of the
// red one.
void StatusPanel::PlaceMessage(const std::string& text) {
  for (Label* l : {&labText, &labShadow}) {
    l->Visible = false;
    l->Caption = text;
    l->Height = platform_.TextHeight(text, {l->FontName, l->FontSize, l->Bold}, l->Width);
  }
  labText.Top = static_cast<int>(std::nearbyint(MessageCentreLine - labText.Height / 2.0 - 1));
  labShadow.Top = static_cast<int>(std::nearbyint(MessageCentreLine - labShadow.Height / 2.0));
  for (Label* l : {&labText, &labShadow}) {
    l->Visible = true;
    l->Changed();
  }
  if (OnMessage) OnMessage(text);
}

void StatusPanel::ShowText(const std::string& text) {
  PlaceMessage(text);
  vars_.TextTicks = ShowTextTicks;
}

void StatusPanel::ShowTextWait(const std::string& text) { PlaceMessage(text); }

void StatusPanel::ShowTextPause(const std::string& text) {
  PlaceMessage(text);
  if (!text.empty()) WaitForKey();
  HideMessage();
}

void StatusPanel::ShowEnterText() {
  if (g_.CurRoom < 1 || g_.CurRoom > RoomCount) return;
  const std::string& text = g_.Rooms[g_.CurRoom].EnterText;
  if (!text.empty() && menu_.IsChecked("mnuShowText")) ShowText(text);
}

void StatusPanel::mnuRoomText_Click() {
  if (g_.CurRoom < 1 || g_.CurRoom > RoomCount) return;
  const std::string& text = g_.Rooms[g_.CurRoom].EnterText;
  if (!text.empty()) ShowText(text);
}

void StatusPanel::ShowWhere() {
  std::string title = AppTitle;
  if (g_.CurRoom >= 1 && g_.CurRoom <= RoomCount)
    title += " - " + g_.TowerTitle + " - Room " + std::to_string(g_.CurRoom);
  if (commands_.TestPlayActive()) title += " - Test Play";
  if (title == window_.Caption) return;
  window_.Caption = title;
  window_.Changed();
}

void StatusPanel::ShowExitText() {
  if (g_.CurRoom < 1 || g_.CurRoom > RoomCount) return;
  const std::string& text = g_.Rooms[g_.CurRoom].ExitText;
  if (!text.empty() && menu_.IsChecked("mnuShowText")) ShowTextPause(text);
}

void StatusPanel::HideMessage() {
  labText.SetVisible(false);
  labShadow.SetVisible(false);
}

std::string StatusPanel::MessageShown() const { return labText.Visible ? labText.Caption : std::string(); }

void StatusPanel::SetDeveloperMode(bool on) {
  DeveloperMode = on;
  MapHeight = on ? DeveloperPanelHeight : PanelHeight;
  window_.ClientHeight = on ? DeveloperWindowHeight : WindowHeight;
  window_.Changed();
}

namespace {

float WaitStep(float left) { return static_cast<float>(static_cast<double>(left) - 0.1); }

}  // namespace

void StatusPanel::Wait(double amount) {
  // A wait inside a wait goes on with the running timer's steps.
  int first = WaitTickMs;
  if (timWait_->Enabled()) {
    const int remaining = timWait_->RemainingMs();
    first = remaining > 0 ? (remaining - 1) % WaitTickMs + 1 : 1;
  }
  vars_.WaitLeft = static_cast<float>(amount);
  PlanWait(first);
  timWait_->SetEnabled(true);
  while (vars_.WaitLeft > 0) platform_.WaitForNextEvent();
  timWait_->SetEnabled(false);
}

void StatusPanel::PlanWait(int firstMs) {
  waitSteps_ = 0;
  for (float left = vars_.WaitLeft; left > 0 && waitSteps_ < 100000; left = WaitStep(left)) ++waitSteps_;
  waitSteps_ = std::max(1, waitSteps_);
  timWait_->SetInterval(firstMs + (waitSteps_ - 1) * WaitTickMs);
}

int StatusPanel::CountWaitStepsDue() {
  const int remaining = std::max(0, timWait_->RemainingMs());
  const int toCome = std::min(waitSteps_, (remaining + WaitTickMs - 1) / WaitTickMs);
  for (int i = toCome; i < waitSteps_; ++i) vars_.WaitLeft = WaitStep(vars_.WaitLeft);
  waitSteps_ = toCome;
  return toCome;
}

void StatusPanel::timWait_Timer() {
  for (int i = 0; i < waitSteps_; ++i) vars_.WaitLeft = WaitStep(vars_.WaitLeft);
  if (waitSteps_ != 1 || timWait_->Interval() != WaitTickMs) {
    // Should the wait go on, it goes on step by step.
    waitSteps_ = 1;
    timWait_->SetInterval(WaitTickMs);
  }
}

bool StatusPanel::WaitRunning() const { return timWait_->Enabled(); }

void StatusPanel::WaitForKey() {
  vars_.WaitingForKey = VbTrue;
  // The marker tells the player a key is wanted; it goes with the wait.
  if (!cueTimer_) {
    cueTimer_ = platform_.CreateTimer([this] {
      labText.Cue = !labText.Cue;
      labText.Changed();
    });
    cueTimer_->SetInterval(CueBlinkMs);
  }
  const bool cueBefore = cueTimer_->Enabled();
  labText.Cue = true;
  labText.Changed();
  cueTimer_->SetEnabled(true);
  struct CueOff {
    StatusPanel& panel;
    bool keep;
    ~CueOff() {
      if (keep) return;
      panel.cueTimer_->SetEnabled(false);
      panel.labText.Cue = false;
      panel.labText.Changed();
    }
  } cueOff{*this, cueBefore};
  // The enemy clock's ticks do nothing while a key is awaited, unless a
  // movement key is held (the hero walks on): otherwise it stops, so that
  // the program sleeps until the key comes.
  // A wait this one came in the middle of stops with the clock: it goes on
  // counting down after the key.
  const bool waiting = timWait_->Enabled();
  int stepsLeft = 0;
  // Its steps go on a whole step after the key, as they did before it.
  const auto resumeWait = [&] {
    if (!waiting) return;
    waitSteps_ = std::max(1, stepsLeft);
    timWait_->SetInterval(waitSteps_ * WaitTickMs);
    timWait_->SetEnabled(true);
  };
  bool stopped = false;
  while (vars_.WaitingForKey != 0) {
    if (!stopped && commands_.ClockEnabled() && vars_.HeldKey == 0) {
      commands_.SetClockEnabled(false);
      if (waiting) stepsLeft = CountWaitStepsDue();
      timWait_->SetEnabled(false);
      stopped = true;
    } else if (stopped && vars_.HeldKey != 0) {
      commands_.SetClockEnabled(true);
      resumeWait();
      stopped = false;
    }
    platform_.WaitForNextEvent();
  }
  if (stopped) resumeWait();
  // Not while the editor has taken the window's place: it starts the clock
  // itself when it closes.
  if (stopped && window_.Visible) commands_.SetClockEnabled(true);
}

}  // namespace nibbet
