#pragma once
// The player's progress, recorded as he plays: the rooms he has seen in
// each tower, how often he finished it and his best finishes by time and by
// steps, kept in progress.json in the per-user data folder (ProgressFile).
//
// A run of a tower starts when the tower is loaded for play (New Game,
// Restart Tower, a tower link, Open Custom Tower, start-up) and finishes at
// the end screen or when the hero leaves the tower for another by a link.
// Its time is the game time it was played, waits and animations included,
// in ticks of the game's 50 ms clock; the Pause key's pause, a minimised
// window and anything that stops game time (a dialog or menu in front) do
// not count. A cheat that counts or a saved game loaded during the run
// makes it aided. Test play records nothing.
//
// Nothing here changes how a tower plays.

#include <cstdint>
#include <functional>
#include <string>

#include "state/ProgressFile.h"

namespace nibbet {

struct GameState;
class Platform;
struct WindowState;

class Progress {
 public:
  static constexpr int TickMs = 50;
  // The file is the platform's per-user data folder's (none: nothing is
  // stored). testPlayActive says when the editor's tower is being played.
  Progress(GameState& g, Platform& platform, WindowState& window, std::function<bool()> testPlayActive);

  // Reads the file at start-up. A damaged one is kept aside and the
  // progress starts empty: Load gives the line to tell the player, else "".
  std::string Load();

  // ---- what happens in play --------------------------------------------------
  // The tower in TowerFile has just been read for play: a new run.
  void RunStarts();
  // The hero has entered a room of the tower (stored once per room change).
  void RoomEntered(int room);
  // The hero leaves the tower for another by a link: he finished it.
  void LeavesByLink();
  // The end screen begins: the tower is finished.
  void EndScreenBegins();
  // A cheat that counts was used: the run is aided.
  void CheatUsed();
  // A saved game was loaded: the run goes on, aided, in the game's tower.
  void GameLoaded();
  // The Pause key's pause begins or ends.
  void Paused(bool on);
  // The run ends without a finish (the editor takes the game over).
  void RunStops();

  // ---- what it says ------------------------------------------------------------
  const ProgressRecords& Records() const { return records_; }
  // The record of the tower played now (nullptr when none).
  const TowerRecord* Current() const;
  // The run so far: its ticks and whether it is still unaided.
  int64_t RunTicks() const;
  bool RunUnaided() const { return running_ && !aided_; }
  bool Running() const { return running_; }
  // "Best time!", "Best steps!" or both after a finish that beat an earlier
  // record; "" when there is no such news. Taking it clears it.
  std::string TakeNews();

  // Told after a room was added to the record or seen again.
  std::function<void()> OnRoomSeen;

  // The clock for the dates (tests set it); UtcNow by default.
  std::function<std::string()> Now;

 private:
  // The time counts while a run is on, not paused, the window not minimised.
  bool Counting() const;
  // Adds the game time since the last look while it counted.
  void Settle();
  // Records a finish of the current run and ends it.
  void Finish();
  TowerRecord& Record();
  void Store();

  GameState& g_;
  Platform& platform_;
  WindowState& window_;
  std::function<bool()> testPlayActive_;
  ProgressRecords records_;
  std::string key_;      // the tower of the run
  bool running_ = false;
  bool aided_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  int64_t countedMs_ = 0;  // game time played in this run up to lastLook_
  int64_t lastLook_ = 0;
  int lastRoom_ = 0;
  std::string news_;
};

}  // namespace nibbet
