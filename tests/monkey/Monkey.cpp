#include "Monkey.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "game/HeadlessRunner.h"
#include "platform/Platform.h"
#include "state/TowerFile.h"
#include "state/TowerText.h"

namespace fs = std::filesystem;

namespace nibbet::monkey {

namespace {

// One line of a generated script and when it ends on the virtual clock.
struct Line {
  std::string Text;
  int64_t EndMs = 0;
};

// A broken invariant, found after the line it names.
struct Broken {
  int Line;
  std::string What;
};

// Every key the player has: movement, action, abilities, the number keys,
// Pause and Home (the cheat box).
constexpr int MoveKeys[] = {37, 38, 39, 40, 98, 100, 102, 104};
constexpr int OtherKeys[] = {32, 101, 17, 108, 13, 103, 20, 105, 45, 99, 97, 96, 49, 50, 51, 52, 53, 19, 36};
const char* const Menus[] = {"mnewgame", "mnew",        "mOpenLast", "mopen",    "mSave",     "mSaveAs",
                             "mSlide",   "mnuShowText", "msound",    "mmusic",   "mzoom1",    "mzoom2",
                             "mzoom3",   "mzoom4",      "mloadtow",  "mnuLasers", "mnuBombs", "mnuEsp",
                             "mnuFreeze", "mnuLight"};
const char* const Cheats[] = {"plonkwib", "tergol", "fisk",  "ku",   "brel",  "glimbor", "vashrun",
                              "kwoff",    "dravo",  "yib",   "wemb", "nolfe", "blinkerwoggle", "nonsense"};

class Generator {
 public:
  Generator(uint64_t seed, const Options& options, const std::string& tower)
      : rng_(seed), options_(options), tower_(tower) {}

  // A script of about ms of play, starting with the game's own seed.
  std::vector<Line> Script(int64_t ms) {
    std::vector<Line> lines;
    int64_t t = 0;
    const auto add = [&](std::string text, int64_t duration = 0) {
      t += duration;
      lines.push_back({std::move(text), t});
    };
    add("seed " + std::to_string(rng_() % 1000000));
    while (t < ms) {
      const int pick = Below(100);
      if (pick < 45) {
        const int key = MoveKeys[Below(std::size(MoveKeys))];
        const int hold = 20 + Below(600);
        add("key " + std::to_string(key) + " down");
        add("ms " + std::to_string(hold), hold);
        add("key " + std::to_string(key) + " up");
      } else if (pick < 60) {
        const int key = OtherKeys[Below(std::size(OtherKeys))];
        if (key == 36) add("answer " + std::string(Cheats[Below(std::size(Cheats))]));
        if (key == 19 || Below(4) == 0) add("answer " + Answer());
        add("key " + std::to_string(key) + " down" + (Below(10) == 0 ? " shift" : ""));
        add("key " + std::to_string(key) + " up");
      } else if (pick < 72) {
        const int ticks = 1 + Below(30);
        add("tick " + std::to_string(ticks), 50 * ticks);
      } else if (pick < 80) {
        // The field, or the portrait and the rest of the panel below it.
        const int button = Below(3) == 0 ? 2 : 1;
        if (button == 2 || Below(3) == 0) add("answer " + Answer());
        add("click " + std::to_string(button) + " " + std::to_string(Below(320)) + " " +
            std::to_string(Below(374)));
      } else if (pick < 86) {
        const std::string menu = Menus[Below(std::size(Menus))];
        for (int n = Below(3); n > 0; --n) add("answer " + Answer());
        add("menu " + menu);
      } else if (pick < 92) {
        add("answer " + Answer());
      } else {
        const int wait = 50 + Below(2000);
        add("ms " + std::to_string(wait), wait);
      }
    }
    return lines;
  }

 private:
  int Below(std::size_t n) { return static_cast<int>(rng_() % n); }

  // An answer to whatever dialog comes next: a button, a text, a room
  // number, a path to save to or to open.
  std::string Answer() {
    static const char* const buttons[] = {"yes", "no", "ok", "cancel"};
    switch (Below(8)) {
      case 0:
      case 1:
      case 2: return buttons[Below(4)];
      case 3: return std::to_string(Below(130) - 10);
      case 4: return options_.WorkFolder + "/save" + std::to_string(Below(3)) + ".nb3";
      case 5: return Below(2) ? tower_ : options_.WorkFolder + "/missing.nbt";
      case 6: return Cheats[Below(std::size(Cheats))];
      default: return "Enter Cheat...";
    }
  }

  std::mt19937_64 rng_;
  const Options& options_;
  const std::string& tower_;
};

// The invariants the game keeps at every moment a command is handled.
void Check(const GameState& g, int line) {
  const auto fail = [&](const std::string& what) { throw Broken{line, what}; };
  if (g.CurRoom < 1 || g.CurRoom > RoomCount) fail("CurRoom is " + std::to_string(g.CurRoom));
  // The hero's cell is inside the field, or he is crossing one of its edges;
  // a command can land in the middle of a room's slide, which carries him
  // from beyond the edge along with the picture by up to a field's width.
  const auto offField = [](int32_t v) { return v < -FieldSize - CellSize || v > 2 * FieldSize + CellSize; };
  if (offField(g.HeroX) || offField(g.HeroY))
    fail("the hero is at " + std::to_string(g.HeroX) + "," + std::to_string(g.HeroY));
  if (g.ActorCount < 0 || g.ActorCount > 1000) fail("ActorCount is " + std::to_string(g.ActorCount));
  for (int i = 1; i <= g.ActorCount; ++i)
    if (g.Actors[i].Room < 1 || g.Actors[i].Room > RoomCount)
      fail("actor " + std::to_string(i) + " is in room " + std::to_string(g.Actors[i].Room));
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g.BombList[k];
    if (b.Active && (b.Room < 1 || b.Room > RoomCount || b.X < 1 || b.X > RoomSide || b.Y < 1 || b.Y > RoomSide))
      fail("bomb slot " + std::to_string(k) + " is at room " + std::to_string(b.Room) + " cell " +
           std::to_string(b.X) + "," + std::to_string(b.Y));
  }
  // A blast takes two at once; nothing else takes the meters below zero.
  if (g.Life < -1) fail("Life is " + std::to_string(g.Life));
  if (g.Power < -1) fail("Power is " + std::to_string(g.Power));
}

std::string Describe(const std::string& what, const std::string& tower, uint64_t seed, int run,
                     const std::vector<Line>& lines, int failedLine, const std::string& scriptFile) {
  std::ostringstream out;
  out << "monkey: " << what << "\n"
      << "tower " << tower << ", seed " << seed << ", run " << run << ", after line " << failedLine << "\n"
      << "whole script: " << scriptFile << "\n"
      << "# the last 50 commands (nibbet3 --headless --script FILE " << tower << "):\n";
  out << lines.front().Text << "\n";  // the game's seed
  const int last = std::clamp(failedLine, 1, static_cast<int>(lines.size()));
  for (int i = std::max(2, last - 49); i <= last; ++i) out << lines[static_cast<std::size_t>(i - 1)].Text << "\n";
  return out.str();
}

// Works in a folder for as long as it lives: the answers to file dialogs
// include bare words, which are saved where the program stands.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() {
    std::error_code ec;
    fs::current_path(before_, ec);
  }

 private:
  fs::path before_;
};

}  // namespace

Report Play(const Options& options) {
  Report report;
  const auto started = std::chrono::steady_clock::now();
  const std::clock_t cpuStarted = std::clock();
  fs::create_directories(options.WorkFolder);
  const InFolder here(options.WorkFolder);
  std::mt19937_64 seeds(options.Seed);
  for (std::size_t towerIndex = 0; towerIndex < options.Towers.size() && report.Clean; ++towerIndex) {
    const std::string& tower = options.Towers[towerIndex];
    int64_t played = 0;
    for (int run = 1; played < options.MsPerTower && report.Clean; ++run) {
      const uint64_t seed = seeds();
      // Each run starts from the tower as shipped: a save may have gone over
      // the copy played before.
      const std::string playing = options.WorkFolder + "/playing.nbt";
      fs::copy_file(tower, playing, fs::copy_options::overwrite_existing);
      Generator generator(seed, options, playing);
      // A run lasts at most ten minutes: a death, a quit or the end screen
      // starts a new one.
      const std::vector<Line> lines = generator.Script(std::min<int64_t>(options.MsPerTower - played, 600000));
      std::string text;
      for (const Line& l : lines) text += l.Text + "\n";

      int lastLine = 0;
      HeadlessOptions h;
      h.ProgramFolder = options.ProgramFolder;
      h.CommandLine = playing;
      h.ScriptPath = "monkey";
      h.AfterCommand = [&](const GameState& g, int line) {
        lastLine = line;
        Check(g, line);
      };
      std::istringstream script(text);
      std::ostringstream out, err;
      std::string failure;
      try {
        if (RunHeadlessScript(h, script, out, err) != 0) failure = "the runner refused the script: " + err.str();
      } catch (const Broken& b) {
        failure = b.What;
      } catch (const std::exception& e) {
        failure = std::string("an exception reached the event loop: ") + e.what();
        ++lastLine;
      } catch (...) {
        failure = "an unknown exception reached the event loop";
        ++lastLine;
      }
      if (failure.empty() && err.str().find("still waiting for input") != std::string::npos &&
          lastLine < static_cast<int>(lines.size()))
        failure = "the game waits for input that cannot come";
      report.Commands += lastLine;
      if (!failure.empty()) {
        const std::string file = options.WorkFolder + "/monkey-" + std::to_string(seed) + ".script";
        std::ofstream(file) << text;
        report.Clean = false;
        // The tower as it was when the run began, to run the script on.
        const std::string start = options.WorkFolder + "/monkey-" + std::to_string(seed) + ".nbt";
        fs::copy_file(tower, start, fs::copy_options::overwrite_existing);
        report.Failure = Describe(failure, start, options.Seed, run, lines, lastLine, file);
        break;
      }
      // Time up to the last line handled: a run the game ended early (the
      // end screen, a quit) counts only what was played.
      const int64_t runMs = lastLine > 0 ? lines[static_cast<std::size_t>(lastLine - 1)].EndMs : 0;
      played += std::max<int64_t>(runMs, 1000);
      report.VirtualMs += runMs;
    }
  }
  report.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  report.CpuSeconds = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  return report;
}

std::vector<std::string> TowersToPlay(const std::string& programFolder, const std::string& sourceFolder,
                                      const std::string& workFolder) {
  // The monkey plays copies: its answers save games over the tower it plays.
  std::vector<std::string> towers;
  std::error_code ec;
  fs::create_directories(workFolder);
  for (const auto& entry : fs::directory_iterator(fs::path(programFolder) / "towers", ec)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!entry.is_regular_file() || ext != ".nbt") continue;
    const fs::path copy = fs::path(workFolder) / ("shipped-" + entry.path().filename().string());
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    towers.push_back(copy.string());
  }
  for (const auto& entry : fs::directory_iterator(fs::path(sourceFolder) / "tests/fixtures/towers", ec)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string out = (fs::path(workFolder) / entry.path().stem()).string() + ".nbt";
    if (ReplaceFileBytes(out, TowerSourceToFile(ParseTowerText(text)))) continue;
    towers.push_back(out);
  }
  std::sort(towers.begin(), towers.end());
  return towers;
}

}  // namespace nibbet::monkey
