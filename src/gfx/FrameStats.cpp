/*
 * Sums processor time per phase for each frame and turns the frames into a text table. Add, called
 * by hand or from a dying Scope, puts time into the open frame and the running totals; TickBegins
 * closes that frame and TickEnds books what is left of the tick as rules. Begin and end calls have
 * to pair up, since a depth counter decides which of them are the outermost. A frame is kept only
 * if a phase other than Rules was added to it.
 */
#include "gfx/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace nibbet {

namespace {

int64_t ClockNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// User and system time of the whole process, all threads together, so Report's share of one core
// can exceed 100%.
int64_t ProcessNs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ns = [](const timeval& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_usec * 1000; };
  return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// The value below which the share q of the sorted values lies.
double Quantile(const std::vector<int64_t>& sorted, double q) {
  if (sorted.empty()) return 0;
  // The rank counts from 1: of 5 values the median is ceil(2.5) = 3, the middle one; of 4 it is 2,
  // the lower of the middle two. The clamp keeps a share of 0 on the first value.
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return static_cast<double>(sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1]);
}

}  // namespace

const char* FrameStats::PhaseName(Phase phase) {
  switch (phase) {
    case Rules: return "rules";
    case Draw: return "draw";
    case HandOver: return "handover";
    case Paint: return "paint";
    case Flush: return "flush";
    case PhaseCount: break;
  }
  return "?";
}

int64_t FrameStats::ThreadNs() { return ClockNs(CLOCK_THREAD_CPUTIME_ID); }

FrameStats::FrameStats() { frames_.reserve(1 << 14); }

void FrameStats::CloseFrame() {
  if (drawn_) frames_.push_back(open_);
  open_ = {};
  drawn_ = false;
}

void FrameStats::TickBegins() {
  // Only outermost ticks are counted, and only they restart the clock below.
  if (tickDepth_++ > 0) return;  // a tick inside a pause of another one is part of it
  if (ticks_++ == 0) {
    wallStart_ = ClockNs(CLOCK_MONOTONIC);
    processStart_ = ProcessNs();
    open_ = {};  // what came before the first tick is start-up
    drawn_ = false;
  }
  CloseFrame();
  tickStart_ = ThreadNs();
  inTick_ = 0;
}

void FrameStats::TickEnds() {
  if (tickDepth_ == 0 || --tickDepth_ > 0) return;
  // A tick of 900 us with 600 us added by phases leaves 300 us of rules. The floor of 0 keeps a
  // negative remainder out of the sums.
  const int64_t rules = std::max<int64_t>(0, ThreadNs() - tickStart_ - inTick_);
  open_[Rules] += rules;
  totals_[Rules] += rules;
}

void FrameStats::Add(Phase phase, int64_t ns) {
  totals_[phase] += ns;
  // Before the first tick only the totals grow.
  if (ticks_ == 0) return;
  open_[phase] += ns;
  if (tickDepth_ > 0) inTick_ += ns;
  if (phase != Rules) drawn_ = true;
}

std::string FrameStats::Report() const {
  std::vector<Times> frames = frames_;
  // The open frame is added to a copy, so a report can be taken in the middle of a run without
  // closing it.
  if (drawn_) frames.push_back(open_);
  const double wall = ticks_ ? static_cast<double>(ClockNs(CLOCK_MONOTONIC) - wallStart_) / 1e9 : 0;
  const double process = ticks_ ? static_cast<double>(ProcessNs() - processStart_) / 1e9 : 0;
  char line[200];
  std::string out;
  std::snprintf(line, sizeof line, "over %.1f s: %lld ticks, %zu frames drew something; process %.2f%% of one core\n",
                wall, static_cast<long long>(ticks_), frames.size(), wall > 0 ? 100 * process / wall : 0.0);
  out += line;
  out += "phase        median_us      p99_us     mean_us\n";
  auto row = [&](const char* name, auto value) {
    std::vector<int64_t> v;
    v.reserve(frames.size());
    for (const Times& t : frames) v.push_back(value(t));
    std::sort(v.begin(), v.end());
    const double mean =
        v.empty() ? 0 : static_cast<double>(std::accumulate(v.begin(), v.end(), int64_t{0})) / static_cast<double>(v.size());
    std::snprintf(line, sizeof line, "%-10s %11.1f %11.1f %11.1f\n", name, Quantile(v, 0.5) / 1e3,
                  Quantile(v, 0.99) / 1e3, mean / 1e3);
    out += line;
  };
  for (int p = 0; p < PhaseCount; ++p)
    row(PhaseName(static_cast<Phase>(p)), [p](const Times& t) { return t[static_cast<std::size_t>(p)]; });
  row("total", [](const Times& t) { return std::accumulate(t.begin(), t.end(), int64_t{0}); });
  return out;
}

bool FrameStats::Write(const std::string& path) const {
  std::ofstream file(path, std::ios::trunc);
  file << Report();
  // Flushing before the test makes a failed write count as well as a failed open.
  return static_cast<bool>(file.flush());
}

}  // namespace nibbet
