#pragma once
// A profile of how the game's frames are made (nibbet3 --frame-stats FILE):
// for every frame the processor time of the clock tick's rules, of drawing
// into the off-screen picture, of handing the changes to the view, and of
// the view's paint and flush, with medians and 99th percentiles at the end.
// Nothing is measured unless a front end hands the renderer one of these.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nibbet {

class FrameStats {
 public:
  enum Phase { Rules, Draw, HandOver, Paint, Flush, PhaseCount };
  static const char* PhaseName(Phase phase);

  // Processor time of the calling thread, in nanoseconds.
  static int64_t ThreadNs();

  FrameStats();

  // A clock tick starts: the frame before it is complete. Ticks and frames
  // are counted from the first tick on.
  void TickBegins();
  // The tick has ended: its rules are the tick's time less what the other
  // phases took inside it.
  void TickEnds();
  void Add(Phase phase, int64_t ns);
  // All the time a phase has taken so far.
  int64_t Total(Phase phase) const { return totals_[phase]; }

  // Measures one phase while it lives.
  class Scope {
   public:
    Scope(FrameStats* stats, Phase phase) : stats_(stats), phase_(phase), start_(stats ? ThreadNs() : 0) {}
    ~Scope() {
      if (stats_) stats_->Add(phase_, ThreadNs() - start_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FrameStats* stats_;
    Phase phase_;
    int64_t start_;
  };

  // The frames that drew something, and every tick.
  std::size_t Frames() const { return frames_.size(); }
  int64_t Ticks() const { return ticks_; }

  // The report: counts, then per phase the median and 99th percentile in
  // microseconds over the frames that drew something.
  std::string Report() const;
  bool Write(const std::string& path) const;

 private:
  using Times = std::array<int64_t, PhaseCount>;
  void CloseFrame();

  std::vector<Times> frames_;
  Times open_{};
  Times totals_{};
  bool drawn_ = false;  // the open frame drew or showed something
  int64_t ticks_ = 0;
  int64_t tickStart_ = 0;
  int64_t inTick_ = 0;  // phase time added since the tick began
  int tickDepth_ = 0;
  int64_t wallStart_ = 0;
  int64_t processStart_ = 0;
};

}  // namespace nibbet
