#pragma once
// Recovery copies of towers being edited: while a tower has unsaved edits,
// the editor keeps a copy of it (a tower file) in the per-user data folder,
// so a crash or a killed program does not lose them. Each copy has a note
// beside it naming the tower file it belongs to ("" for a tower that has
// none yet). A copy older than its tower file is out of date.

#include <filesystem>
#include <string>
#include <vector>

#include "state/Declarations.h"

namespace nibbet {

class RecoveryCopies {
 public:
  // folder: where the copies go; "" keeps none.
  explicit RecoveryCopies(std::string folder) : folder_(std::move(folder)) {}

  struct Copy {
    std::string TowerFile;  // "" for a tower without a file
    std::string Path;       // of the copy
    std::filesystem::file_time_type Time;
  };

  // The copy of the tower for towerFile, written whole or not at all.
  // Failures are ignored: a copy is only a safety net.
  void Write(const std::string& towerFile, const TileMap& map, const TowerInfo& info);
  void Remove(const std::string& towerFile);
  // The copies newer than their tower file, oldest first. Copies that are
  // out of date are removed.
  std::vector<Copy> Newer();
  // Reads a copy; false when it is not a whole tower.
  static bool Read(const Copy& copy, TileMap& map, TowerInfo& info);
  // The copy's time as the user's clock shows it, "2024-05-01 14:30".
  static std::string TimeText(std::filesystem::file_time_type time);

  // The file name of the copy of towerFile's tower.
  static std::string CopyName(const std::string& towerFile);

 private:
  std::string folder_;
};

}  // namespace nibbet
