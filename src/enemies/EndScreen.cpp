/*
 * Plays the closing sequence of a tower as one long call that pauses between its steps. The enemy
 * clock is off meanwhile, and the player can still start another game during a pause. ShowEnd and
 * WalkTo therefore compare GameCount with the value they began with and leave the state alone once
 * it differs. Only a run that gets through every step starts the new game and hands its EndReport
 * to OnEnd.
 */
#include "enemies/EndScreen.h"

#include <cmath>

#include "enemies/EnemyClock.h"
#include "gfx/Effects.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "play/FallingFloors.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
const std::string Rebuke = "Now that you've cheated your way to the end, try it without codes.";
constexpr double StepPause = 0.25;
constexpr int ClosingFrames = 6;
constexpr int16_t PoseDown = 0, PoseLeft = 1, PoseUp = 2, PoseRight = 4, PoseFlying = 8;
// Used only when the hero has no step size of his own.
constexpr int NormalStep = 10;
}  // namespace

EndScreen::EndScreen(GameState& g, WindowVars& vars, WindowCommands& commands, Renderer& renderer, Effects& effects,
                     StatusPanel& panel, FallingFloors& floors, EnemyClock& clock)
    : g_(g),
      vars_(vars),
      commands_(commands),
      renderer_(renderer),
      effects_(effects),
      panel_(panel),
      floors_(floors),
      clock_(clock) {}

// A tower without enemies counts as 100 percent, which also avoids a division by zero.
std::string EndScreen::StatsText(const GameState& g) {
  // Halves go to the even neighbour: 12.5 gives 12, 37.5 gives 38.
  const double percent =
      g.ActorCount == 0 ? 100.0 : std::nearbyint(static_cast<double>(g.EnemiesKilled) / g.ActorCount * 100.0);
  // The cast drops the decimals that std::to_string would print for a double.
  return g.TowerTitle + " cleared.\rEnemies Killed: " + std::to_string(static_cast<long long>(percent)) +
         "%\rSteps: " + std::to_string(g.Steps) + (g.CheatsUsed ? " Cheats: On" : " Cheats: Off");
}

// Works on the hero's own coordinate, so each DrawRoom shows him one step on. The step size must
// be at least 1, or the loop would not advance. It never passes the target but may stop short:
// from 170 to 144 in steps of 10 it draws 170, 160 and 150, and the caller sets the last 4 pixels.
void EndScreen::WalkTo(int32_t& coordinate, int target, int16_t poseWhenAbove, int16_t poseWhenBelow) {
  if (coordinate == target) return;
  const int step = g_.StepSize;
  const int direction = coordinate > target ? -1 : 1;
  g_.HeroPose = direction < 0 ? poseWhenAbove : poseWhenBelow;
  const uint64_t game = vars_.GameCount;
  for (int32_t v = coordinate; direction < 0 ? v >= target : v <= target; v += direction * step) {
    coordinate = v;
    if (++g_.HeroFrame >= 4) g_.HeroFrame = 0;
    renderer_.DrawRoom();
    panel_.Wait(StepPause);
    // The coordinate belongs to another game now and must not be moved further.
    if (vars_.GameCount != game) return;
  }
}

void EndScreen::ShowEnd() {
  if (OnBegin) OnBegin();
  const uint64_t game = vars_.GameCount;
  auto replaced = [&] { return vars_.GameCount != game; };
  vars_.EndRunning = true;
  // The destructor runs on every way out, so an early return also clears EndRunning and starts the
  // clock again.
  struct Finish {
    EndScreen& e;
    ~Finish() {
      e.vars_.EndRunning = false;
      e.clock_.SetEnabled(true);
    }
  } finish{*this};

  EndReport report;
  clock_.SetEnabled(false);
  g_.Life = 0;

  floors_.Spiral(Tile::Floor);
  if (replaced()) return;
  // Starts as true because the loop can only clear it: one cell that is not Floor makes it false
  // for good.
  report.AllFloor = true;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) report.AllFloor &= g_.RoomMap(x, y, g_.CurRoom) == Tile::Floor;

  // A hero who never pressed a key has no step size yet: he would never
  // get there.
  if (g_.StepSize < 1) g_.StepSize = NormalStep;
  WalkTo(g_.HeroX, MiddleX, PoseLeft, PoseRight);
  if (replaced()) return;
  // Closes the gap WalkTo may leave, so the hero flies off from exactly the middle.
  g_.HeroX = MiddleX;
  g_.HeroFrame = 0;
  renderer_.DrawRoom();
  WalkTo(g_.HeroY, MiddleY, PoseUp, PoseDown);
  if (replaced()) return;
  g_.HeroY = MiddleY;
  g_.HeroFrame = 0;
  g_.HeroPose = PoseDown;
  renderer_.DrawRoom();
  report.HeroX = g_.HeroX;
  report.HeroY = g_.HeroY;

  panel_.Wait(2);
  if (replaced()) return;
  g_.HeroPose = PoseFlying;
  renderer_.DrawRoom();
  panel_.Wait(1);
  if (replaced()) return;
  renderer_.DrawNibbetFly();
  g_.HeroVisible = 0;

  // The picture on the window shrinks away, again and again.
  for (int k = 0; k < ClosingFrames; ++k) {
    // The copy is taken anew each round, so from the second round on it holds what the last
    // SlideClearUp left on the window.
    BitBlt(renderer_.picCurScreen, 0, 0, FieldSize, FieldSize, &renderer_.PlayField.Picture, 0, 0,
           RasterOp::SrcCopy);
    effects_.SlideClearUp();
    if (replaced()) return;
  }

  report.Closing = g_.CheatsUsed ? Rebuke : g_.EndMessage;
  panel_.ShowTextPause(report.Closing);
  if (replaced()) return;
  // Built before the new game starts, while the counters still belong to the finished tower.
  report.Stats = StatsText(g_);
  panel_.ShowTextPause(report.Stats);
  if (replaced()) return;

  // Undoes the hiding from the flight before the next game begins.
  g_.HeroVisible = VbTrue;
  commands_.mnewgame_Click();
  if (OnEnd) OnEnd(report);
}

}  // namespace nibbet
