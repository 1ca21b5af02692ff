#pragma once
// The game window's own variables: the held key, the waits' flags, the cheat
// modes, the time freeze, the clock's phase, the falling spiral, the room's
// flags and the count of games. The window owns one record beside the game
// state, and every part reads and writes it directly, as it does the game
// state. Saved games do not hold it: a load keeps these values (the room
// set-up after it sets the room's flags again).
// Flags are 16-bit, -1 on and 0 off, unless they are bool.

#include <cstdint>

namespace nibbet {

struct WindowVars {
  // The keyboard.
  int16_t HeldKey = 0;      // movement key being held, which the clock repeats; 0 = none
  int16_t HeldShift = 0;    // -1 when a modifier was held at that key press
  uint8_t WalkCounter = 0;  // move attempts; the walking frame advances on every second one

  // The waits and the message line.
  float WaitLeft = 0;         // countdown of the running Wait
  uint8_t TextTicks = 0;      // clock ticks the current message stays
  int16_t WaitingForKey = 0;  // -1 while WaitForKey runs; a key clears it

  // The cheat modes.
  int16_t DizzyMode = 0;      // the hero spins
  int16_t InfiniteLife = 0;   // damage costs no life
  int16_t InfinitePower = 0;  // abilities cost no power

  // Time Freeze.
  int16_t FreezeActive = 0;     // -1 while Time Freeze runs
  uint8_t FreezeCountdown = 0;  // clock ticks until the freeze costs its next Power point

  // The enemy clock.
  int16_t TickPhase = 0;  // 1, 2, 1, 2 ...: slugs step on 2

  // The floor falling in a spiral.
  int16_t SpiralActive = 0;
  int16_t SpiralX = 0;        // column of the last cell reached
  int16_t SpiralY = 0;        // row of the last cell reached (11: just below the room)
  int16_t SpiralDir = 0;      // index into the direction table
  int16_t SpiralLegLeft = 0;  // cells left in the current straight run
  float SpiralLegLength = 0;  // lowered by 0.5 at every turn
  uint8_t SpiralTicks = 0;    // clock ticks since the last step

  // The room and the tower.
  int16_t FallKills = 0;      // the room kills a hero who falls
  int16_t TowerLinkLoad = 0;  // -1 while a linked tower is loaded from an elevator ride

  // True for the whole end of a tower: keys only end its text pauses, and
  // the mouse does nothing.
  bool EndRunning = false;

  // The progress at the last save, load or start of the tower: a command
  // that would throw the game away asks first when the hero has walked or
  // changed rooms since.
  int16_t MarkSteps = 0;
  uint8_t MarkRoom = 0;

  // Games started (resets, new towers through a link, loaded games). A rule
  // that pauses compares it before and after: a death that restarted or
  // reloaded the game, or a command given in the pause, replaced the game
  // under it.
  uint64_t GameCount = 0;
};

}  // namespace nibbet
