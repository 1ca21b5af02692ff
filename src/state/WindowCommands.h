#pragma once
// What the rules ask of the game window: the room and tower changes, the
// game's restarts, the sounds, test play and the enemy clock. The window
// implements it; the parts below it call it instead of reaching up into
// the window's own areas. It sits beside the window's variables so that
// every part may call it.

#include <string>

namespace nibbet {

class WindowCommands {
 public:
  // Plays sound effect n when "&Sound Effects" is checked (the system beep
  // for a number without a file).
  virtual void Playsound(int n) = 0;

  // Sets up room CurRoom from the map; 1 when the hero stands on a cell that
  // has just become a Switching Wall (and infinite life is off), else 0.
  virtual int EnterRoom() = 0;
  // After each movement step: moves to the next room when the hero has
  // crossed an edge, or into a linked tower.
  virtual void CheckRoomExit() = 0;
  // One floor up or down (elevators, holes, cheats), into the linked tower
  // past the tower's top or bottom.
  virtual void GoUp() = 0;
  virtual void GoDown() = 0;

  // "&Restart Tower": the tower from its file, the hero at its start.
  virtual void mnew_Click() = 0;
  // "&New Game": the start tower from its start.
  virtual void mnewgame_Click() = 0;
  // After a death: resumes play from the saved game at path; a file that
  // cannot be loaded starts the game over, as nothing is left to keep.
  virtual void LoadGameAfterDeath(const std::string& path) = 0;

  // The editor's tower is being played in the game window.
  virtual bool TestPlayActive() const = 0;
  // Asks test play to end: the editor comes back once no rule runs any more.
  virtual void EndTestPlay() = 0;

  // The enemy clock: a wait for a key stops it, so that the program sleeps
  // until the key comes, and starts it again.
  virtual bool ClockEnabled() const = 0;
  virtual void SetClockEnabled(bool on) = 0;

 protected:
  ~WindowCommands() = default;
};

}  // namespace nibbet
