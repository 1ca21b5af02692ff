#pragma once
// Records a game as a runner script: the seed it started with, then every
// key, click, menu command and close at the time it reached the game, and
// every dialog's answer, queued before the dialog that takes it. Played
// with "nibbet3 --headless --script", the script brings the game to the
// same end.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nibbet {

struct MenuItem;

class Recorder {
 public:
  // now: milliseconds since the recording began; write: the whole script so
  // far, after every change (a session may end at any moment).
  Recorder(std::function<int64_t()> now, std::function<void(const std::string&)> write);

  void Seed(uint64_t seed);
  // Records the game's menu commands too (each item's command is wrapped).
  void WatchMenus(MenuItem& menuBar);

  // An input reaching the game, while it lives. Only the outermost counts:
  // what a handler does in turn follows from it.
  class Input {
   public:
    Input(Recorder* recorder, std::string line);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

   private:
    Recorder* recorder_;
  };

  // A dialog was answered: "ok", "yes", "no", "cancel", the typed text, a
  // path, a pop-up entry's name.
  void Answer(const std::string& answer);

  std::string Script() const;

 private:
  struct Line {
    int64_t Time;
    std::string Text;
  };
  void Begin(std::string line);
  void End();
  void Flush() { write_(Script()); }

  std::function<int64_t()> now_;
  std::function<void(const std::string&)> write_;
  std::string seed_;
  std::vector<Line> lines_;
  int depth_ = 0;
  std::size_t current_ = 0;  // the outermost input's line while one runs
  bool inInput_ = false;
  std::size_t afterAnswer_ = 0;  // just after the last answer
};

}  // namespace nibbet
