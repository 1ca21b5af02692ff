#pragma once
// The end of a tower: the floor turns to plain floor, the hero walks to the
// middle of the room and flies off, the picture closes in, the tower's
// closing text (or a rebuke for cheating) and the statistics are shown, and
// a new game starts.

#include <functional>
#include <string>

namespace nibbet {

struct GameState;
class Effects;
class EnemyClock;
class FallingFloors;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

// What one end screen showed, for whoever watches (the headless runner).
struct EndReport {
  std::string Closing;  // the closing text or the rebuke; "" when none was shown
  std::string Stats;    // the statistics line
  int HeroX = 0, HeroY = 0;  // where the hero stood before he flew off
  bool AllFloor = false;     // every cell of the room was Floor after the spiral
};

class EndScreen {
 public:
  static constexpr int MiddleX = 144, MiddleY = 144;  // where the hero flies off

  // The end marks the window's EndRunning while it runs and starts the new
  // game through the window.
  EndScreen(GameState& g, WindowVars& vars, WindowCommands& commands, Renderer& renderer, Effects& effects,
            StatusPanel& panel, FallingFloors& floors, EnemyClock& clock);

  // Plays the end and starts a new game. A game started meanwhile by a
  // menu command (a restart, a saved game) ends it early and is kept.
  void ShowEnd();

  // The statistics line: the title, the share of enemies killed, the steps
  // and whether cheats were used.
  static std::string StatsText(const GameState& g);

  // Told when an end screen begins: the tower is finished.
  std::function<void()> OnBegin;
  // Told of every end screen that ran to its end.
  std::function<void(const EndReport&)> OnEnd;

 private:
  // Walks the hero along one axis to the middle, a step per pause.
  void WalkTo(int32_t& coordinate, int target, int16_t posePlus, int16_t poseMinus);

  GameState& g_;
  WindowVars& vars_;
  WindowCommands& commands_;
  Renderer& renderer_;
  Effects& effects_;
  StatusPanel& panel_;
  FallingFloors& floors_;
  EnemyClock& clock_;
};

}  // namespace nibbet
