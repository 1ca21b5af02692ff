#pragma once
// What the fuzz targets share: a program folder of their own with a start
// tower, where each input becomes the file the reader opens, and a game
// window on the fake platform.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "platform/ResumeNext.h"
#include "state/TowerFile.h"

namespace nibbet::fuzz {

// A finding: libFuzzer reports the input that led here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "rule broken: %s\n", what);
  std::abort();
}

class ProgramFolder {
 public:
  ProgramFolder() {
    // In memory where the system has it: every input is written once.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/nibbet3-fuzz-XXXXXX";
    if (!::mkdtemp(name.data())) Fail("no temporary folder");
    path_ = name;
    for (const char* sub : {"towers", "sound", "midi", "PICS", "savegame"})
      std::filesystem::create_directories(path_ / sub);
    TowerInfo start;
    start.TowerTitle = "Start";
    start.StartRoom = 1;
    start.FileVersion = 3;
    Put("towers/start.nbt", SerializeTower(TileMap{}, start));
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }

  // Writes a file of the folder; returns its path.
  std::string Put(const std::string& name, const uint8_t* data, std::size_t size) {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.string();
  }
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Put(name, bytes.data(), bytes.size());
  }

 private:
  std::filesystem::path path_;
};

// A started game in its own program folder, made once per process: the
// targets reuse it for every input, as the game reuses its window.
struct Game {
  ProgramFolder Folder;
  FakePlatform Platform{Folder.Path()};
  GameState State;
  std::unique_ptr<frmMain> Window;

  Game() {
    // No slides: the effects only wait on the clock and slow the fuzzing.
    Platform.Settings["Nibbet3/Options/3DEffects"] = "False";
    // Nobody answers: every box takes its default. The fake's guard counts
    // unanswered boxes over the whole run; one input gets its own below.
    Platform.MaxUnansweredDialogs = std::numeric_limits<int>::max();
    Window = std::make_unique<frmMain>(State, Platform);
    Window->lifecycle.Form_Load("");
    Window->Window.SetVisible(true);
    Platform.ClearLog();
  }
  // Runs one input's work. The game may end itself (a quit, the end of the
  // tower), or wait for a key that no input brings (a pause) while it plays;
  // the next input then gets a new window, as a new start would.
  template <class Work>
  void Run(Work&& work) {
    try {
      work();
    } catch (const ProgramEnded&) {
      Restart();
    } catch (const Starved&) {
      Restart();
    }
    // A question asked again and again until it gets an answer would hang
    // the game.
    std::size_t boxes = 0;
    for (const auto& e : Platform.Log) boxes += e.Kind != "sound" && e.Kind != "beep";
    if (boxes > 1000) Fail("boxes keep coming for one input");
    // The log of one input does not pile up over the run.
    Platform.ClearLog();
  }
  // Lets the game play on for a few of its clock's ticks (50 ms each).
  void Tick(int ticks) { Platform.RunFor(50 * ticks); }

 private:
  void Restart() {
    Window.reset();
    State = GameState{};
    Platform.Ended = false;
    Window = std::make_unique<frmMain>(State, Platform);
    Window->lifecycle.Form_Load("");
  }
};

}  // namespace nibbet::fuzz
