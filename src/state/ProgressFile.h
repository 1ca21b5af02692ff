#pragma once
// What the player has done in each tower, as kept in progress.json in the
// per-user data folder. A tower is known by the SHA-256 of its file's bytes,
// so a tower edited and saved again is a new tower; its file name and title
// are kept with the record for showing.
//
//   {"format": 1, "towers": {"<64 hex digits>": {
//      "file": "Nibbet3T.nbt", "path": "/…/towers/Nibbet3T.nbt", "title": "…",
//      "roomsSeen": [1, 2, 5], "firstPlayed": "2026-12-18T13:46:21Z",
//      "lastPlayed": "…", "finished": 2,
//      "bestTime":  {"ticks": 1234, "steps": 321, "date": "…", "unaided": true},
//      "bestSteps": {"ticks": 1300, "steps": 300, "date": "…", "unaided": true}}}}
//
// bestTime and bestSteps are null until the tower is finished. Times are in
// ticks of the game's 50 ms clock; dates are UTC.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace nibbet {

// One finish of a tower.
struct TowerFinish {
  int64_t Ticks = 0;
  int64_t Steps = 0;
  std::string Date;
  bool Unaided = false;
  bool operator==(const TowerFinish&) const = default;
};

struct TowerRecord {
  std::string File;  // the file's name when it was last played
  std::string Path;  // its full path then
  std::string Title;
  std::set<int> RoomsSeen;
  std::string FirstPlayed, LastPlayed;
  int64_t Finished = 0;  // how often
  // The fastest and the shortest finish. An unaided finish always beats an
  // aided one; among finishes of the same kind the better number wins.
  std::optional<TowerFinish> BestTime, BestSteps;
  bool FinishedUnaided() const {
    return (BestTime && BestTime->Unaided) || (BestSteps && BestSteps->Unaided);
  }
  bool operator==(const TowerRecord&) const = default;
};

// Every tower's record, by key.
struct ProgressRecords {
  std::map<std::string, TowerRecord> Towers;
  bool operator==(const ProgressRecords&) const = default;
};

// Whether a finish takes the place of the best so far by time (ticks) or by
// steps: unaided beats aided, then the lower number wins; a tie keeps the old.
bool BeatsByTime(const TowerFinish& finish, const std::optional<TowerFinish>& best);
bool BeatsBySteps(const TowerFinish& finish, const std::optional<TowerFinish>& best);

// The key of a tower: the SHA-256 of its file's bytes, in lower-case hex.
std::string TowerKey(std::span<const uint8_t> bytes);
// The key of the tower file at path; "" when it cannot be read.
std::string TowerKeyOfFile(const std::string& path);

// The records as the file's text, and back. Reading fails (false, with the
// reason in why) for anything that is not such a file; out is then empty.
std::string ProgressToJson(const ProgressRecords& records);
bool ProgressFromJson(std::string_view text, ProgressRecords& out, std::string* why = nullptr);

// The file in a data folder.
std::string ProgressFilePath(const std::string& dataFolder);
// The longest progress file read: far beyond thousands of towers.
constexpr std::size_t MaxProgressFileSize = 32u << 20;

// Reads the records of a data folder. No file is empty progress. A file
// that cannot be read or is damaged is moved aside as
// progress.json.damaged-<stamp> (KeptAs, "" when even that failed) and the
// progress starts empty.
struct ProgressLoad {
  ProgressRecords Records;
  bool Damaged = false;
  std::string KeptAs;
};
ProgressLoad LoadProgressFile(const std::string& dataFolder, const std::string& stamp);
// Writes the records safely (the old file stays whole until the new one is
// there); false when it could not be written.
bool SaveProgressFile(const std::string& dataFolder, const ProgressRecords& records);

// The present moment in UTC as the file keeps it, "2026-12-18T13:46:21Z",
// and as a file name's stamp, "20261218-134621".
std::string UtcNow();
std::string FileStampNow();

}  // namespace nibbet
