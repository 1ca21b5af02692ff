#pragma once
// The Mecha boss: a 64 x 64 double of the hero that drops into its room,
// stands, throws bombs at random cells, flies off and lands again. Standing
// over a hole beats it: it flies away for good with a taunt, or, in the
// last boss room, it is destroyed and the tower ends.

#include <cstdint>

namespace nibbet {

struct GameState;
class BombExplosion;
class EndScreen;
class EnemyClock;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class MechaBoss {
 public:
  // MechaFrame values: the picture and the state.
  static constexpr int16_t AboutToFly = 0, Standing = 1, Throwing = 3, AboutToThrow = 4, Flying = 7;

  MechaBoss(GameState& g, const WindowVars& vars, WindowCommands& commands, Renderer& renderer, StatusPanel& panel,
            BombExplosion& explosion, EnemyClock& clock, EndScreen& end);

  // The boss's part of a clock tick; true when it ends the tick.
  bool BossStep();
  // The boss destroyed for good: life and power counted up, the burning
  // bombs go off, the end of the tower.
  void KillMechaNibbet();

 private:
  // The first landing point, or a random one when that is refused; false
  // when no landing point is allowed now.
  bool LandingPoint(int32_t& tx, int32_t& ty);
  // May the boss land at (tx, ty)? Not over a hole, not on the hero.
  bool CanLand(int32_t tx, int32_t ty) const;
  // The boss's cell is a hole (a cell outside the room is none).
  bool OverHole() const;
  // Up and out of the room, a flight step at a time; false when another game
  // began during a pause.
  bool FlyOff(uint64_t game);
  int32_t FlightStep() const;
  void ThrowBomb();
  // The statues of its room become up elevators: the way on.
  void StatuesToElevators();
  bool InView() const;
  // Life or power counted up to its maximum, a sound per value.
  void CountUp(int16_t& value, int16_t maximum, int sound);

  GameState& g_;
  const WindowVars& vars_;
  WindowCommands& commands_;
  Renderer& renderer_;
  StatusPanel& panel_;
  BombExplosion& explosion_;
  EnemyClock& clock_;
  EndScreen& end_;
};

}  // namespace nibbet
