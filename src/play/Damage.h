#pragma once
// The hero's death: the one check every loss of life ends with.

namespace nibbet {

struct GameState;
class Platform;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class Damage {
 public:
  // How long the dead hero is held before the question or the restart, in
  // the units of the status panel's Wait: 63 of its steps, about a second.
  static constexpr double DeathHoldWait = 6.3;

  // A death asks through the platform and restarts or reloads the game
  // through the window.
  Damage(GameState& g, WindowVars& vars, Platform& platform, WindowCommands& commands, StatusPanel& panel,
         Renderer& renderer)
      : g_(g), vars_(vars), platform_(platform), commands_(commands), panel_(panel), renderer_(renderer) {}

  // Redraws the meters; when life is gone plays the death and offers the
  // last saved game, else restarts the tower. True when the hero died.
  bool CheckDeath();
  // An enemy and the hero meet: the hurt sound and pose, one life less
  // unless life is infinite, then the death check.
  void ContactDamage();

 private:
  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  bool dying_ = false;  // the death is being handled (its question may be open)
};

}  // namespace nibbet
