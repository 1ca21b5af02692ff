#include "game/Progress.h"

#include <algorithm>
#include <filesystem>

#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "state/Declarations.h"

namespace nibbet {

Progress::Progress(GameState& g, Platform& platform, WindowState& window, std::function<bool()> testPlayActive)
    : Now(UtcNow),
      g_(g),
      platform_(platform),
      window_(window),
      testPlayActive_(std::move(testPlayActive)) {
  // The slice up to now is settled as it was before the window changed.
  window_.OnMinimisedChanged = [this] {
    Settle();
    minimised_ = window_.Minimised;
  };
}

std::string Progress::Load() {
  ProgressLoad load = LoadProgressFile(platform_.UserDataFolder(), FileStampNow());
  records_ = std::move(load.Records);
  if (!load.Damaged) return {};
  return load.KeptAs.empty() ? "Your progress could not be read; it starts again."
                             : "Your progress could not be read; it starts again. The old file is kept as " +
                                   std::filesystem::path(load.KeptAs).filename().string() + ".";
}

bool Progress::Counting() const { return running_ && !paused_ && !minimised_; }

void Progress::Settle() {
  // Called at every change of what counts, so the slice since the last
  // look is all of one kind.
  const int64_t now = platform_.GameTimeMs();
  if (Counting()) countedMs_ += std::max<int64_t>(0, now - lastLook_);
  lastLook_ = now;
}

int64_t Progress::RunTicks() const {
  int64_t ms = countedMs_;
  if (Counting()) ms += std::max<int64_t>(0, platform_.GameTimeMs() - lastLook_);
  return ms / TickMs;
}

TowerRecord& Progress::Record() {
  TowerRecord& r = records_.Towers[key_];
  const std::string now = Now();
  if (r.FirstPlayed.empty()) r.FirstPlayed = now;
  r.LastPlayed = now;
  r.Path = g_.TowerFile;
  r.File = std::filesystem::path(g_.TowerFile).filename().string();
  r.Title = g_.TowerTitle;
  return r;
}

const TowerRecord* Progress::Current() const {
  const auto found = key_.empty() ? records_.Towers.end() : records_.Towers.find(key_);
  return found == records_.Towers.end() ? nullptr : &found->second;
}

void Progress::Store() { SaveProgressFile(platform_.UserDataFolder(), records_); }

void Progress::RunStarts() {
  if (testPlayActive_()) return;
  Settle();
  key_ = TowerKeyOfFile(g_.TowerFile);
  running_ = !key_.empty();
  aided_ = false;
  countedMs_ = 0;
  lastRoom_ = 0;
}

void Progress::RoomEntered(int room) {
  if (!running_ || testPlayActive_() || room == lastRoom_) return;
  lastRoom_ = room;
  Record().RoomsSeen.insert(room);
  // A game killed now loses nothing but this room's stay.
  Store();
  if (OnRoomSeen) OnRoomSeen();
}

void Progress::CheatUsed() {
  if (!testPlayActive_()) aided_ = true;
}

void Progress::GameLoaded() {
  if (testPlayActive_()) return;
  // The run goes on, no longer unaided: with its time in the same tower,
  // from nothing in another one. The game enters its room next, as after
  // any arrival.
  Settle();
  const std::string key = TowerKeyOfFile(g_.TowerFile);
  if (key != key_) {
    key_ = key;
    countedMs_ = 0;
    lastRoom_ = 0;
  }
  running_ = !key_.empty();
  aided_ = true;
}

void Progress::Paused(bool on) {
  Settle();
  paused_ = on;
}

void Progress::RunStops() {
  Settle();
  running_ = false;
}

void Progress::LeavesByLink() { Finish(); }

void Progress::EndScreenBegins() { Finish(); }

void Progress::Finish() {
  if (!running_ || testPlayActive_()) return;
  Settle();
  TowerRecord& r = Record();
  const TowerFinish finish{countedMs_ / TickMs, std::max<int64_t>(0, g_.Steps), r.LastPlayed,
                           !aided_ && !g_.CheatsUsed};
  const bool first = r.Finished == 0;
  ++r.Finished;
  const bool time = BeatsByTime(finish, r.BestTime), steps = BeatsBySteps(finish, r.BestSteps);
  if (time) r.BestTime = finish;
  if (steps) r.BestSteps = finish;
  // A first finish sets the records without a word.
  news_.clear();
  if (!first && time) news_ = "Best time!";
  if (!first && steps) news_ += news_.empty() ? "Best steps!" : " Best steps!";
  running_ = false;
  Store();
}

std::string Progress::TakeNews() { return std::exchange(news_, std::string()); }

}  // namespace nibbet
