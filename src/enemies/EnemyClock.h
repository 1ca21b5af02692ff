#pragma once
// The enemy clock: every 50 ms it repeats a held movement key, times out the
// message line, blinks the idle hero, drains power during a time freeze,
// runs the boss, burns the bombs' fuses, moves the bowling balls (every
// tick) and slugs (every second tick), advances a falling spiral, and
// composes the frame once when anything changed.
//
// When the next ticks would only count (an idle hero's blink countdown, a
// message's countdown, the slugs' phase), the clock sleeps until the first
// tick that does something and counts the ones it slept through when it
// wakes: the rules see the same ticks, and an idle game costs no wake-ups.
// While the window is minimised the ticks do nothing, and it sleeps too.
// It ticks on game time: a dialog or menu open in front of the game holds
// it where it is, sleeping or not, until the player is back.

#include <cstdint>
#include <memory>

namespace nibbet {

class BombExplosion;
class CellInteractions;
class Damage;
class FallingFloors;
struct GameState;
class Keyboard;
class MechaBoss;
class Platform;
class Renderer;
class StatusPanel;
class Timer;
class WindowCommands;
struct WindowState;
struct WindowVars;

class EnemyClock {
 public:
  static constexpr int TickMs = 50;
  static constexpr int MinimisedSleepTicks = 200;

  // The clock of the game window: it rests while the window is hidden or
  // minimised, and wakes before anything from outside reaches the game.
  EnemyClock(GameState& g, WindowVars& vars, Platform& platform, const WindowState& window, WindowCommands& commands,
             StatusPanel& panel, Renderer& renderer, Keyboard& keys, CellInteractions& cells, Damage& damage,
             FallingFloors& floors, BombExplosion& explosion, MechaBoss& boss);
  ~EnemyClock();

  void timBowler_Timer();
  // Disables or enables the clock (the boss's defeat and the end screen).
  void SetEnabled(bool on);
  bool Enabled() const;

  // Whether the clock may sleep through ticks that only count; tests turn it
  // off to compare with a clock that ticks through them.
  bool SleepWhenIdle = true;
  // Counts the ticks slept through up to now and has the clock tick on its
  // 50 ms steps again: before anything from outside reaches the game.
  void Wake();
  bool Asleep() const { return asleepFor_ > 0; }
  // Where the clock stands on its steps: ms until its next tick, the ticks
  // slept through counted first; -1 while it is off.
  int NextTickInMs();
  // Has the next tick come ms from now, then whole steps again (a game put
  // back as it was); -1 turns the clock off.
  void SetNextTickIn(int ms);

  // May actor index move onto cell (column, row) of the current room? Hurts
  // the hero, drops a ball through a hole or presses a switch on the way.
  bool CanBowlMove(int column, int row, int index);
  bool CanSlugMove(int column, int row, int index);

 private:
  void Tick();
  // The tick's steps; each says whether the frame must be composed again.
  // The message line's countdown, the dizzy spin, the idle blink and the end
  // of a step's frame or of the hurt pose.
  bool HeroIdles();
  // Time Freeze costs a Power point every 11 ticks; true while it holds
  // everything still.
  bool DrainFreeze();
  // The fuses of the bombs of every room; a fuse that runs out sets its bomb off.
  bool BurnFuses();
  // The balls of the room every tick, its slugs every second one.
  bool MoveEnemies();
  // Every fifth tick the spiral takes the next cell.
  bool StepSpiral();
  // How many of the coming ticks would only count, as things stand.
  int QuietTicksAhead() const;
  // What such a tick does.
  void CountQuietTick();
  // After a tick: sleeps through the quiet ticks ahead.
  void Sleep();

  void BallStep(int index);
  void SlugStep(int index);
  // Another actor or a bomb of the current room on the cell.
  bool Occupied(int column, int row, int index) const;

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  const WindowState& window_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  Keyboard& keys_;
  CellInteractions& cells_;
  Damage& damage_;
  FallingFloors& floors_;
  BombExplosion& explosion_;
  MechaBoss& boss_;
  std::unique_ptr<Timer> timBowler_;
  int asleepFor_ = 0;  // quiet ticks the timer's next firing stands for
};

}  // namespace nibbet
