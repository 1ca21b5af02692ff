#include "platform/FakePlatform.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/ResumeNext.h"

namespace nibbet {

class FakePlatform::FakeTimer : public Timer {
 public:
  FakeTimer(FakePlatform& owner, std::function<void()> onTick, bool gameTime)
      : owner_(owner), onTick_(std::move(onTick)), gameTime_(gameTime) {
    owner_.timers_.push_back(this);
  }
  ~FakeTimer() override {
    auto& list = owner_.timers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  void SetInterval(int ms) override {
    interval_ = ms;
    if (enabled_) due_ = Clock() + Period();
  }
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled && !enabled_) due_ = Clock() + Period();
    enabled_ = enabled;
  }
  bool Enabled() const override { return enabled_; }
  int RemainingMs() const override {
    return enabled_ ? static_cast<int>(std::max<int64_t>(0, due_ - Clock())) : -1;
  }

  // A timer is not fired again while its own handler runs, nor while the
  // time it counts in stands still.
  bool Ready() const { return enabled_ && !running_ && !Stands(); }
  bool OnGameTime() const { return gameTime_; }
  // Game time goes on after standing still for ms: the next moment moves as far.
  void Shift(int64_t ms) { due_ += ms; }
  int64_t Due() const { return due_; }
  int64_t Period() const { return std::max(1, interval_); }
  void Fire() {
    due_ += Period();
    running_ = true;
    struct Done {
      FakeTimer& t;
      ~Done() {
        t.running_ = false;
        if (t.due_ <= t.Clock()) t.due_ = t.Clock() + t.Period();
      }
    } done{*this};
    onTick_();
  }

 private:
  bool Stands() const { return gameTime_ && owner_.GameTimeStopped(); }
  // The time it counts in: on game time that stands still, the moment it stopped.
  int64_t Clock() const { return Stands() ? owner_.stoppedAt_ : owner_.now_; }

  FakePlatform& owner_;
  std::function<void()> onTick_;
  bool gameTime_;
  int interval_ = 0;
  bool enabled_ = false;
  bool running_ = false;
  int64_t due_ = 0;
};

void FakeMusicDevice::Command(const std::string& command) {
  Commands.push_back(command == "open" ? "open " + fileName_ : command);
  if (command == "open") {
    open_ = !fileName_.empty();
    playing_ = false;
  } else if (command == "close") {
    open_ = playing_ = false;
  } else if (command == "Play" || command == "play") {
    playing_ = open_;
  } else if (command == "Stop" || command == "stop") {
    playing_ = false;
  }
  // Prev and Seek move back to the start and leave playing as it is.
}

int FakeMusicDevice::Mode() const {
  if (!open_) return ModeNotReady;
  return playing_ ? ModePlaying : ModeStopped;
}

FakePlatform::FakePlatform(std::string programFolder) : programFolder_(std::move(programFolder)) {}

FakePlatform::~FakePlatform() = default;

void FakePlatform::Post(std::function<void()> event) { posted_.push_back(std::move(event)); }

void FakePlatform::At(int64_t ms, std::function<void()> event, bool topLevelOnly) {
  inputs_.push_back({std::max(ms, now_), order_++, std::move(event), topLevelOnly});
}

// A top-level input holds back the inputs given after it: they may not
// overtake it by arriving inside a running handler.
uint64_t FakePlatform::NestedBarrier() const {
  uint64_t barrier = std::numeric_limits<uint64_t>::max();
  for (const Scheduled& s : inputs_)
    if (s.TopLevelOnly) barrier = std::min(barrier, s.Order);
  return barrier;
}

bool FakePlatform::HasNestedInputs() const {
  const uint64_t barrier = NestedBarrier();
  return std::any_of(inputs_.begin(), inputs_.end(), [&](const Scheduled& s) { return s.Order < barrier; });
}

bool FakePlatform::Step(int64_t limit, bool nested, bool inputs) {
  if (!posted_.empty()) {
    auto event = std::move(posted_.front());
    posted_.pop_front();
    OutsideEventComes();
    event();
    return true;
  }
  // The earliest input or timer. A timer wins a tie, so that letting N ms
  // pass fires every timer due up to and including that moment before the
  // input that comes then.
  auto input = inputs_.end();
  const uint64_t barrier = nested ? NestedBarrier() : std::numeric_limits<uint64_t>::max();
  for (auto it = inputs_.begin(); inputs && it != inputs_.end(); ++it) {
    if (nested && it->Order >= barrier) continue;
    if (input == inputs_.end() || it->Time < input->Time || (it->Time == input->Time && it->Order < input->Order))
      input = it;
  }
  FakeTimer* timer = nullptr;
  for (FakeTimer* t : timers_)
    if (t->Ready() && (!timer || t->Due() < timer->Due())) timer = t;
  const int64_t inputTime = input != inputs_.end() ? input->Time : std::numeric_limits<int64_t>::max();
  const int64_t timerTime = timer ? timer->Due() : std::numeric_limits<int64_t>::max();
  const int64_t next = std::min(inputTime, timerTime);
  if (next == std::numeric_limits<int64_t>::max() || next > limit) return false;
  now_ = std::max(now_, next);
  if (inputTime < timerTime) {
    horizon_ = std::max(horizon_, now_);  // input came: the run goes on at least to here
    auto event = std::move(input->Event);
    inputs_.erase(input);
    OutsideEventComes();
    event();
  } else {
    timer->Fire();
  }
  return true;
}

void FakePlatform::ProcessEvents() {
  // The posted events and the timers already due; the clock stands still, so
  // no scheduled input arrives here.
  for (int guard = 0; guard < 100000; ++guard) {
    if (!posted_.empty()) {
      auto event = std::move(posted_.front());
      posted_.pop_front();
      OutsideEventComes();
      event();
      continue;
    }
    FakeTimer* due = nullptr;
    for (FakeTimer* t : timers_)
      if (t->Ready() && t->Due() <= now_ && (!due || t->Due() < due->Due())) due = t;
    if (!due) return;
    due->Fire();
  }
}

void FakePlatform::WaitForNextEvent() {
  const int64_t limit = HasNestedInputs() ? std::numeric_limits<int64_t>::max() : horizon_ + StarveAfterMs;
  ++nesting_;
  struct Leave {
    int& n;
    ~Leave() { --n; }
  } leave{nesting_};
  if (!Step(limit, true)) throw Starved{"the game waits for an event that never comes"};
}

void FakePlatform::RunUntil(int64_t t) {
  horizon_ = std::max(horizon_, t);
  while (Step(t, nesting_ > 0)) {
  }
  now_ = std::max(now_, t);
  // Whoever let time pass looks at the game next, as if from outside.
  OutsideEventComes();
}

void FakePlatform::RunFor(int64_t ms) { RunUntil(now_ + ms); }

std::unique_ptr<Timer> FakePlatform::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<FakeTimer>(*this, std::move(onTick), false);
}

std::unique_ptr<Timer> FakePlatform::CreateGameTimer(std::function<void()> onTick) {
  return std::make_unique<FakeTimer>(*this, std::move(onTick), true);
}

void FakePlatform::GameTimeStands(bool stands) {
  if (stands) {
    stoppedAt_ = now_;
    return;
  }
  const int64_t stood = now_ - stoppedAt_;
  stoodMs_ += stood;
  for (FakeTimer* t : timers_)
    if (t->OnGameTime()) t->Shift(stood);
}

void FakePlatform::Answer(std::string text) { answers_.push_back(std::move(text)); }

void FakePlatform::DialogOpen() {
  const int64_t hold = std::exchange(HoldNextDialogMs, 0);
  auto hook = std::exchange(WhileDialogOpen, nullptr);  // once per dialog, and not inside itself
  if (hold <= 0 && !hook) return;
  // What runs behind a dialog runs inside it, as in a real dialog's loop.
  ++nesting_;
  struct Leave {
    int& n;
    ~Leave() { --n; }
  } leave{nesting_};
  if (hold > 0) {
    // The game's window takes no input while the dialog is up.
    const int64_t until = now_ + hold;
    horizon_ = std::max(horizon_, until);
    while (Step(until, true, false)) {
    }
    now_ = std::max(now_, until);
    // The answer comes from outside, as a click in the dialog does.
    OutsideEventComes();
  }
  if (hook) hook();
}

FakePlatform::LogEntry& FakePlatform::Record(std::string kind, std::string text, std::string answer) {
  LogEntry& e = Log.emplace_back();
  e.Kind = std::move(kind);
  e.Text = std::move(text);
  e.Answer = std::move(answer);
  e.Time = now_;
  if (OnAnswer && (e.Kind == "msgbox" || e.Kind == "input" || e.Kind == "open" || e.Kind == "save" || e.Kind == "popup"))
    OnAnswer(e.Kind, e.Answer);
  return e;
}

std::string FakePlatform::TakeAnswer(bool& had) {
  DialogOpen();
  had = !answers_.empty();
  // A question that comes back until it is answered would otherwise never end.
  unanswered_ = had ? 0 : unanswered_ + 1;
  if (unanswered_ > MaxUnansweredDialogs) throw Starved{"dialogs keep coming and none of them is answered"};
  if (!had) return {};
  std::string a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

std::vector<std::string> FakePlatform::Texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const LogEntry& e : Log)
    if (e.Kind == kind) out.push_back(e.Text);
  return out;
}

MsgAnswer FakePlatform::MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                   const std::string& title) {
  const GameTimeStop open(*this);
  bool had = false;
  const std::string a = TakeAnswer(had);
  MsgAnswer answer = buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;  // the first button
  if (had) {
    if (a == "ok" && buttons == MsgButtons::Ok) answer = MsgAnswer::Ok;
    if (a == "yes" && buttons != MsgButtons::Ok) answer = MsgAnswer::Yes;
    if (a == "no" && buttons != MsgButtons::Ok) answer = MsgAnswer::No;
    if (a == "cancel" && buttons == MsgButtons::YesNoCancel) answer = MsgAnswer::Cancel;
  }
  static const char* names[] = {"ok", "yes", "no", "cancel"};
  LogEntry& e = Record("msgbox", text, names[static_cast<int>(answer)]);
  e.Title = title;
  e.Buttons = buttons;
  e.Icon = icon;
  return answer;
}

std::optional<std::string> FakePlatform::InputBox(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText) {
  const GameTimeStop open(*this);
  bool had = false;
  std::string a = TakeAnswer(had);
  if (!had) a = defaultText;  // OK with the default text
  LogEntry& e = Record("input", prompt, a);
  e.Title = title;
  e.Default = defaultText;
  if (had && a == "cancel") return std::nullopt;
  return a;
}

std::string FakePlatform::FileDialog(const char* kind, const FileDialogRequest& request) {
  const GameTimeStop open(*this);
  bool had = false;
  std::string a = TakeAnswer(had);
  if (!had || a == "cancel") a.clear();  // no answer cancels the dialog
  // As the real dialog does: a name typed without an extension gets the
  // default one.
  const std::size_t name = a.find_last_of('/') + 1;
  if (!a.empty() && !request.DefaultSuffix.empty() && a.find('.', name) == std::string::npos)
    a += "." + request.DefaultSuffix;
  LogEntry& e = Record(kind, request.Title, a);
  e.Title = request.Title;
  e.Request = request;
  return a;
}

std::string FakePlatform::OpenFileDialog(const FileDialogRequest& request) { return FileDialog("open", request); }
std::string FakePlatform::SaveFileDialog(const FileDialogRequest& request) { return FileDialog("save", request); }

int FakePlatform::TextHeight(const std::string& text, const TextStyle&, int width) {
  const int perLine = std::max(1, width / std::max(1, CharWidth));
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\r', start);
    const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
    lines += std::max<int>(1, static_cast<int>((length + perLine - 1) / perLine));
    if (end == std::string::npos) break;
    start = end + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines * LineHeight;
}

std::string FakePlatform::PopupMenu(const std::vector<PopupEntry>& entries, int, int, bool) {
  const GameTimeStop open(*this);
  bool had = false;
  std::string a = TakeAnswer(had);
  const bool offered = std::any_of(entries.begin(), entries.end(), [&](const PopupEntry& e) {
    return e.Name == a && e.Enabled && !e.Separator;
  });
  if (!had || !offered) a.clear();  // closed without a choice
  std::string shown;
  for (const PopupEntry& e : entries) shown += (shown.empty() ? "" : "|") + e.Caption;
  Record("popup", shown, a);
  return a;
}

std::string FakePlatform::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
  auto it = Settings.find(app + "/" + section + "/" + key);
  return it == Settings.end() ? defaultValue : it->second;
}

void FakePlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                               const std::string& value) {
  Settings[app + "/" + section + "/" + key] = value;
}

void FakePlatform::SetPointer(PointerShape shape) { Pointer = shape; }

void FakePlatform::Beep() { Record("beep", "", ""); }

void FakePlatform::PlaySoundFile(const std::string& path) { Record("sound", path, ""); }

bool FakePlatform::OpenTextViewer(const std::string& path) {
  Record("viewer", path, ViewerStarts ? "started" : "failed");
  return ViewerStarts;
}

std::optional<Image> FakePlatform::DecodePicture(const std::string& path) {
  return Decoder ? Decoder(path) : std::nullopt;
}

void FakePlatform::EndProgram() {
  Ended = true;
  throw ProgramEnded{};
}

}  // namespace nibbet
