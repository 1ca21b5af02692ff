#pragma once
// Taking back play. A snapshot is all of a running game that its rules read
// and write: the game state, the window's variables, where the enemy clock
// stands on its steps, the attack chosen, the keys held and the message
// line. It is taken at a quiet moment, when no wait and no handler runs, so
// nothing is half done; put back, the game goes on exactly as it went on
// from the moment it was taken.
//
// The player's options (effects, texts, sound, zoom) are his, not the
// game's: a snapshot leaves them as they are.

#include <cstdint>
#include <map>
#include <string>

#include "state/Declarations.h"
#include "state/WindowVars.h"

namespace nibbet {

class frmMain;

struct GameSnapshot {
  GameState State;
  WindowVars Vars;
  int ClockDueMs = -1;  // until the enemy clock's next tick; -1 off
  std::string Attack;   // the Attack menu's checked item
  std::map<int16_t, uint64_t> KeysDown;
  std::string Message;  // the message line, "" when hidden
  bool MessageShown = false;
};

// No wait, key handling, end screen or test play runs: a snapshot may be taken.
bool AtQuietMoment(const frmMain& game);
GameSnapshot TakeSnapshot(frmMain& game);
// Puts the game back as the snapshot has it and shows it.
void RestoreSnapshot(frmMain& game, const GameSnapshot& snapshot);

}  // namespace nibbet
