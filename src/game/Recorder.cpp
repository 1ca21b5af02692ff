#include "game/Recorder.h"

#include <algorithm>

#include "platform/ControlModels.h"

namespace nibbet {

Recorder::Recorder(std::function<int64_t()> now, std::function<void(const std::string&)> write)
    : now_(std::move(now)), write_(std::move(write)) {}

void Recorder::Seed(uint64_t seed) {
  seed_ = "seed " + std::to_string(seed) + "\n";
  Flush();
}

void Recorder::WatchMenus(MenuItem& item) {
  if (item.Click) {
    item.Click = [this, line = "menu " + item.Name, command = std::move(item.Click)] {
      Input input(this, line);
      command();
    };
  }
  for (auto& child : item.Items) WatchMenus(*child);
}

Recorder::Input::Input(Recorder* recorder, std::string line) : recorder_(recorder) {
  if (recorder_) recorder_->Begin(std::move(line));
}

Recorder::Input::~Input() {
  if (recorder_) recorder_->End();
}

void Recorder::Begin(std::string line) {
  if (depth_++ > 0) return;
  lines_.push_back({now_(), std::move(line)});
  current_ = lines_.size() - 1;
  inInput_ = true;
  Flush();
}

void Recorder::End() {
  if (--depth_ == 0) inInput_ = false;
}

void Recorder::Answer(const std::string& answer) {
  // The script queues answers ahead: a box shown by an input takes the
  // answer queued before that input; one a timer showed takes the answer
  // queued right after the box before it.
  const std::size_t at = inInput_ ? current_++ : afterAnswer_;
  int64_t time = 0;
  if (inInput_) time = lines_[at].Time;
  else if (at > 0) time = lines_[at - 1].Time;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {time, "answer " + answer});
  afterAnswer_ = at + 1;
  Flush();
}

std::string Recorder::Script() const {
  std::string script = seed_;
  int64_t t = 0;
  for (const Line& line : lines_) {
    if (line.Time > t) script += "ms " + std::to_string(line.Time - t) + "\n";
    t = std::max(t, line.Time);
    script += line.Text + "\n";
  }
  return script;
}

}  // namespace nibbet
