#pragma once
// The enemy clock: every 50 ms it repeats a held movement key, times out the
// message line, blinks the idle hero, drains power during a time freeze,
// runs the boss, burns the bombs' fuses, moves the bowling balls (every
// tick) and slugs (every second tick), advances a falling spiral, and
// composes the frame once when anything changed.

#include <cstdint>
#include <memory>

namespace nibbet {

class frmMain;
class Timer;
struct GameState;

class EnemyClock {
 public:
  static constexpr int TickMs = 50;

  explicit EnemyClock(frmMain& f);
  ~EnemyClock();

  int16_t TickPhase = 0;  // 1, 2, 1, 2 ...: slugs step on 2

  void timBowler_Timer();
  // Disables or enables the clock (the boss's defeat and the end screen).
  void SetEnabled(bool on);
  bool Enabled() const;

  // May actor index move onto cell (column, row) of the current room? Hurts
  // the hero, drops a ball through a hole or presses a switch on the way.
  bool CanBowlMove(int column, int row, int index);
  bool CanSlugMove(int column, int row, int index);

 private:
  void BallStep(int index);
  void SlugStep(int index);
  // Another actor or a bomb of the current room on the cell.
  bool Occupied(int column, int row, int index) const;

  frmMain& f_;
  GameState& g_;
  std::unique_ptr<Timer> timBowler_;
};

}  // namespace nibbet
