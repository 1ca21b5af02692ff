#pragma once
// The tower book at the size its target is set for: a program folder with
// the start tower, and a player's data folder whose towers folder holds 100
// towers of his own, each with all 100 rooms in use and a record in the
// progress (as progress.json holds it too).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "state/ProgressFile.h"
#include "state/TowerFile.h"

namespace nibbet::bench {

class TowerBookFolder {
 public:
  static constexpr int Towers = 100;

  TowerBookFolder() {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("nibbet3-book-bench-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "program/towers");
    fs::create_directories(root_ / "data/towers");
    fs::copy_file(std::string(NIBBET3_GAME_DIR) + "/towers/start.nbt", root_ / "program/towers/start.nbt",
                  fs::copy_options::overwrite_existing);
    TileMap map;
    for (std::size_t i = 0; i < TileMap::Size; ++i) map.Bytes[i] = static_cast<uint8_t>(i * 7 % Tile::PictureCount);
    for (int n = 1; n <= Towers; ++n) {
      TowerInfo info;
      info.TowerTitle = "Tower number " + std::to_string(n);
      info.FileVersion = 3;
      for (int room = 1; room <= RoomCount; ++room) info.Rooms[room].EnterText = "Room " + std::to_string(room);
      const auto bytes = SerializeTower(map, info);
      std::ofstream(root_ / "data/towers" / ("tower" + std::to_string(n) + ".nbt"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      TowerRecord& r = records_.Towers[TowerKey(bytes)];
      r.File = "tower" + std::to_string(n) + ".nbt";
      r.Title = info.TowerTitle;
      for (int room = 1; room <= RoomCount; room += 1 + n % 3) r.RoomsSeen.insert(room);
      r.FirstPlayed = r.LastPlayed = "2026-12-18T13:46:21Z";
      r.Finished = n % 4;
      if (r.Finished) {
        r.BestTime = TowerFinish{1000 + n * 37, 400 + n, r.LastPlayed, n % 2 == 0};
        r.BestSteps = TowerFinish{1200 + n * 37, 380 + n, r.LastPlayed, n % 3 == 0};
      }
    }
    SaveProgressFile(Data(), records_);
  }
  ~TowerBookFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TowerBookFolder(const TowerBookFolder&) = delete;
  TowerBookFolder& operator=(const TowerBookFolder&) = delete;

  std::string Program() const { return (root_ / "program").string(); }
  std::string Data() const { return (root_ / "data").string(); }
  const ProgressRecords& Records() const { return records_; }

 private:
  std::filesystem::path root_;
  ProgressRecords records_;
};

}  // namespace nibbet::bench
