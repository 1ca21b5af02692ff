#pragma once
// The platform on a virtual clock, for tests and the headless runner.
//
// Time moves only when the game waits for the next event (or the driver runs
// the clock forward): it then jumps to the next due input or timer and fires
// it. Processing the pending events never moves the clock. Dialogs take the
// answers queued with Answer(); a dialog with no queued answer takes its
// default, at once unless it is held open (HoldNextDialogMs). Game time
// stands still while a dialog is open. Everything shown or played is kept
// in Log.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace nibbet {

// The music device of the fake platform: it keeps the file, the commands
// and the play state, and a test ends a song with FinishSong().
class FakeMusicDevice : public MusicDevice {
 public:
  std::string FileName() const override { return fileName_; }
  void SetFileName(const std::string& path) override { fileName_ = path; }
  void Command(const std::string& command) override;
  int Mode() const override;
  bool CanPlaySongs() const override { return !NoSoundFont; }
  bool NoSoundFont = false;
  // The song reached its end.
  void FinishSong() { playing_ = false; }
  bool Playing() const { return open_ && playing_; }
  std::vector<std::string> Commands;  // "open /path", "Play", ...

 private:
  std::string fileName_;
  bool open_ = false;
  bool playing_ = false;
};

// Thrown when the game waits for an event that can never come (only periodic
// timers are left, far past the end of the run).
struct Starved {
  std::string What;
};

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(std::string programFolder = ".");
  ~FakePlatform() override;

  // ---- driving the clock -------------------------------------------------
  int64_t Now() const { return now_; }
  // The virtual time less the time game time stood still.
  int64_t GameNow() const { return now_ - stoodMs_ - (GameTimeStopped() ? now_ - stoppedAt_ : 0); }
  int64_t GameTimeMs() const override { return GameNow(); }
  // An event to handle at the next chance (an input that is already queued).
  void Post(std::function<void()> event);
  // An input that arrives at virtual time ms. Inputs are delivered only while
  // the clock moves (never by ProcessEvents), in time order, ties in the
  // order they were given, after the timers due at the same moment. A
  // topLevelOnly input waits until no handler is running (a look at the state
  // should not land in the middle of a move), and the inputs given after it
  // wait for it.
  void At(int64_t ms, std::function<void()> event, bool topLevelOnly = false);
  // Let time pass up to Now() + ms / up to time t, handling every input and
  // timer that falls due. A handler that waits may run past the end.
  void RunFor(int64_t ms);
  void RunUntil(int64_t t);
  // How far past the end of a run a waiting handler may go before it counts
  // as starved (it waits for input that never comes).
  int64_t StarveAfterMs = 10 * 60 * 1000;

  // ---- dialogs -----------------------------------------------------------
  // The answer to the next dialog: "ok", "yes", "no", "cancel" for a message
  // box; the typed text for an input box ("" cancels); a path or "cancel"
  // for a file dialog; an entry's name or "cancel" for a pop-up menu.
  void Answer(std::string text);
  std::size_t PendingAnswers() const { return answers_.size(); }
  // More dialogs than this in a row without a queued answer end the run as
  // starved (a question that is asked until it gets an answer).
  int MaxUnansweredDialogs = 1000;
  // The next dialog or pop-up menu stays open this many virtual ms before
  // it takes its answer, as a player takes time over it: the timers of the
  // desktop run behind it, game time does not, and the inputs that come
  // meanwhile wait until it has closed.
  int64_t HoldNextDialogMs = 0;
  // Runs while a dialog is open, after its hold (a real dialog keeps the
  // event loop going, so timers and other events can run behind it).
  std::function<void()> WhileDialogOpen;
  // Told every dialog's kind and answer as it closes (a recording).
  std::function<void(const std::string& kind, const std::string& answer)> OnAnswer;

  // ---- what was shown and played -----------------------------------------
  // One log for everything shown and played; the runner's dump keys
  // ("dialogs", "fileDialogs", "inputBoxes", "messageBoxes", ...) are views
  // of it by kind.
  struct LogEntry {
    LogEntry() = default;
    LogEntry(std::string kind, std::string text, std::string answer, int64_t time)
        : Kind(std::move(kind)), Text(std::move(text)), Answer(std::move(answer)), Time(time) {}
    std::string Kind;  // "msgbox", "input", "open", "save", "popup", "sound", "beep", "viewer"
    std::string Text;  // box text or prompt, dialog title, file path, pointer shape
    std::string Answer;
    int64_t Time = 0;
    // Dialogs only: the box's title, buttons and icon; an input box's default
    // text; a file dialog's request.
    std::string Title;
    MsgButtons Buttons = MsgButtons::Ok;
    MsgIcon Icon = MsgIcon::None;
    std::string Default;
    FileDialogRequest Request;
  };
  std::vector<LogEntry> Log;
  // The texts of the entries of one kind, in order.
  std::vector<std::string> Texts(const std::string& kind) const;
  void ClearLog() { Log.clear(); }

  // ---- settings and display ----------------------------------------------
  std::map<std::string, std::string> Settings;  // key "app/section/key"
  int ScreenWidth = 1920;
  int ScreenHeight = 1080;
  // Text metrics: every character CharWidth wide, lines LineHeight high.
  int CharWidth = 7;
  int LineHeight = 16;
  int BitsPerPixel = 32;
  int Planes = 1;
  bool ViewerStarts = true;
  uint64_t Seed = 0;
  std::function<std::optional<Image>(const std::string&)> Decoder;
  PointerShape Pointer = PointerShape::Normal;
  bool Ended = false;
  std::string Clipboard;
  std::string DataFolder;  // "" : no per-user folder
  FakeMusicDevice MusicDeviceFake;

  // ---- Platform ----------------------------------------------------------
  void ProcessEvents() override;
  void WaitForNextEvent() override;
  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  std::unique_ptr<Timer> CreateGameTimer(std::function<void()> onTick) override;
  MsgAnswer MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override;
  // "cancel" answers Cancel; any other answer is typed, "" an empty box.
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::string OpenFileDialog(const FileDialogRequest& request) override;
  std::string SaveFileDialog(const FileDialogRequest& request) override;
  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue) override;
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override;
  void SetPointer(PointerShape shape) override;
  void Beep() override;
  void PlaySoundFile(const std::string& path) override;
  int TextHeight(const std::string& text, const TextStyle& style, int width) override;
  std::string PopupMenu(const std::vector<PopupEntry>& entries, int x, int y, bool alignRight) override;
  void AvailableScreenSize(int& width, int& height) override {
    width = ScreenWidth;
    height = ScreenHeight;
  }
  MusicDevice& Music() override { return MusicDeviceFake; }
  int DisplayBitsPerPixel() override { return BitsPerPixel; }
  int DisplayPlanes() override { return Planes; }
  bool OpenTextViewer(const std::string& path) override;
  std::optional<Image> DecodePicture(const std::string& path) override;
  std::string ProgramFolder() override { return programFolder_; }
  uint64_t ClockSeed() override { return Seed; }
  std::string ClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }
  std::string UserDataFolder() override { return DataFolder; }
  int EventLoopDepth() const override { return nesting_; }
  [[noreturn]] void EndProgram() override;

 protected:
  void GameTimeStands(bool stands) override;

 private:
  class FakeTimer;
  struct Scheduled {
    int64_t Time;
    uint64_t Order;
    std::function<void()> Event;
    bool TopLevelOnly;
  };
  // Handles the next thing due no later than limit; false when there is none.
  // Without inputs only the posted events and the timers are handled.
  bool Step(int64_t limit, bool nested, bool inputs = true);
  bool HasNestedInputs() const;
  uint64_t NestedBarrier() const;
  std::string TakeAnswer(bool& had);
  LogEntry& Record(std::string kind, std::string text, std::string answer);
  void DialogOpen();
  std::string FileDialog(const char* kind, const FileDialogRequest& request);

  std::string programFolder_;
  int64_t now_ = 0;
  int64_t horizon_ = 0;
  int nesting_ = 0;  // WaitForNextEvent calls in progress
  uint64_t order_ = 0;
  std::deque<std::function<void()>> posted_;
  std::vector<Scheduled> inputs_;
  std::vector<FakeTimer*> timers_;
  std::deque<std::string> answers_;
  int unanswered_ = 0;
  int64_t stoppedAt_ = 0;  // when game time last stopped
  int64_t stoodMs_ = 0;    // how long it stood still before that
};

}  // namespace nibbet
