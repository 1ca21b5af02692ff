#pragma once
// Shared fixtures: a throw-away program folder with towers in it, and a game
// window on the fake platform.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <unistd.h>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "state/TowerFile.h"
#include "state/TowerText.h"

namespace nibbet::test {

// A program folder under the system's temp folder, removed afterwards.
struct TempProgramFolder {
  std::filesystem::path Path;
  TempProgramFolder() {
    static std::atomic<int> counter{0};
    Path = std::filesystem::temp_directory_path() /
           ("nibbet3-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(Path / "towers");
  }
  ~TempProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string operator/(const std::string& rel) const { return (Path / rel).string(); }
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tower file of this map and record.
inline void WriteTowerFile(const std::string& path, const TileMap& map, const TowerInfo& info) {
  WriteBytes(path, SerializeTower(map, info));
}

// A tower with a title and a start room; everything else empty.
inline void WriteTower(const std::string& path, const std::string& title, int16_t startRoom = 1,
                       const TileMap& map = {}) {
  TowerInfo info;
  info.TowerTitle = title;
  info.StartRoom = startRoom;
  info.FileVersion = 3;
  WriteTowerFile(path, map, info);
}

// The tower stored in a file (an empty record when it cannot be read).
inline TowerSource ReadTowerBack(const std::string& path) {
  TowerSource tower;
  TowerSourceFromFile(ReadBytes(path), tower);
  return tower;
}

// A tower file from its text source (see state/TowerText.h).
inline void WriteTowerSource(const std::string& path, const std::string& source) {
  const auto bytes = TowerSourceToFile(ParseTowerText(source));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A room of a tower source: its number, extra field lines, ten rows.
inline std::string RoomSource(int number, const std::vector<std::string>& rows, const std::string& fields = "") {
  std::string text = "room " + std::to_string(number) + "\n" + fields;
  if (!fields.empty() && fields.back() != '\n') text += "\n";
  for (const std::string& row : rows) text += "|" + row + "|\n";
  return text;
}

// The game window on a fake platform, in a program folder with a start tower.
struct GameFixture {
  TempProgramFolder Folder;
  FakePlatform Platform;
  GameState State;
  std::unique_ptr<frmMain> Game;

  explicit GameFixture(const std::string& startTitle = "Start Tower") : Platform(Folder.Path.string()) {
    WriteTower(Folder / "towers/start.nbt", startTitle);
    Game = std::make_unique<frmMain>(State, Platform);
  }
  // Start-up as the program does it, with the window shown afterwards.
  void Start(const std::string& commandLine = "") {
    Game->lifecycle.Form_Load(commandLine);
    Game->Window.SetVisible(true);
  }
};

}  // namespace nibbet::test
