#pragma once
// Everything the game needs from the desktop goes through this one interface:
// the event pump, timers, dialogs, the settings store, the pointer, the beep,
// sounds, the display depth, the text viewer and picture decoding. The Qt
// front end implements it for real; FakePlatform implements it on a virtual
// clock for tests and the headless runner.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nibbet {

inline const std::string AppTitle = "Nibbet 3";

// A decoded picture: 0xAARRGGBB pixels, row by row from the top.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Warning };
enum class MsgAnswer { Ok, Yes, No, Cancel };
enum class PointerShape { Normal, Busy };

// A timer that fires on the event thread while enabled.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  // Milliseconds until it fires next (0 when that is overdue); -1 while disabled.
  virtual int RemainingMs() const = 0;
};

// The font of a text the game shows.
struct TextStyle {
  std::string Font;  // family, e.g. "Comic Sans MS"
  double Points = 9;
  bool Bold = false;
};

// One item of a pop-up menu.
struct PopupEntry {
  std::string Name;     // what PopupMenu answers when it is chosen
  std::string Caption;  // with & mnemonics
  bool Checked = false;
  bool Enabled = true;
  bool Separator = false;
  bool Default = false;  // shown in bold
};

// The MIDI sequencer: one file at a time, driven by commands.
class MusicDevice {
 public:
  static constexpr int ModeNotReady = 524;  // no file open
  static constexpr int ModeStopped = 525;   // open, not playing (also after the song's end)
  static constexpr int ModePlaying = 526;

  virtual ~MusicDevice() = default;
  virtual std::string FileName() const = 0;
  virtual void SetFileName(const std::string& path) = 0;
  // "open" (the file named), "close", "Play" (from where it stands), "Stop"
  // (stays where it is), "Prev" and "Seek" (back to the start). A file that
  // cannot be opened or played is silent; nothing fails.
  virtual void Command(const std::string& command) = 0;
  virtual int Mode() const = 0;
  // False when no song can be heard whatever the file (no sound font to
  // play MIDI with); the game then tells the player once.
  virtual bool CanPlaySongs() const { return true; }
};

struct FileDialogRequest {
  std::string Title;
  std::string Filter;         // "Description (*.ext) | *.ext"
  std::string InitialFolder;
  std::vector<std::string> Sidebar;  // folders offered beside the files, first first
  std::string FileName;       // preset name
  // Save dialogs: ask before an existing file is replaced, and give a name
  // typed without an extension this one ("nb3", no dot).
  bool ConfirmOverwrite = false;
  std::string DefaultSuffix;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Handle the events that are pending now, then return (never blocks).
  virtual void ProcessEvents() = 0;
  // Block until at least one event (input, timer, repaint) has been handled.
  virtual void WaitForNextEvent() = 0;

  // A new timer, disabled, interval 0. onTick runs on the event thread.
  virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) = 0;
  // The same on game time, the clock of the rules and of their waits: the
  // desktop's time less the time game time stood still (StopGameTime). Such
  // a timer stands still with it and goes on where it was, so that its
  // ticks come as if no time had passed: none is lost or comes twice, and
  // none is caught up.
  virtual std::unique_ptr<Timer> CreateGameTimer(std::function<void()> onTick) = 0;

  // Game time stops while a modal dialog or a menu is open in front of the
  // game, where the player cannot act, and goes on once every one of them
  // has closed. The platform's own dialogs and pop-up menus stop it
  // themselves; the front end stops it for the dialogs and menus of its own.
  void StopGameTime() {
    if (gameTimeStops_++ == 0) GameTimeStands(true);
  }
  void StartGameTime() {
    if (gameTimeStops_ > 0 && --gameTimeStops_ == 0) GameTimeStands(false);
  }
  bool GameTimeStopped() const { return gameTimeStops_ > 0; }
  // Game time in ms since the platform began: it stands still with the game.
  virtual int64_t GameTimeMs() const = 0;

  // Modal boxes. A carriage return in a text breaks the line where it is shown.
  virtual MsgAnswer MessageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                               MsgIcon icon = MsgIcon::None, const std::string& title = AppTitle) = 0;
  // The typed text ("" for OK with an empty box); nothing for Cancel.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
  // The chosen path; Cancel gives "".
  virtual std::string OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::string SaveFileDialog(const FileDialogRequest& request) = 0;

  // Per-user settings store: a text by application, section and key.
  virtual std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& defaultValue) = 0;
  // Failures are ignored.
  virtual void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& value) = 0;

  virtual void SetPointer(PointerShape shape) = 0;
  virtual void Beep() = 0;

  // The music device.
  virtual MusicDevice& Music() = 0;

  // Play a WAV file asynchronously; a new sound cuts off the one playing and
  // a missing or unreadable file is silent.
  virtual void PlaySoundFile(const std::string& path) = 0;

  // The height in pixels of a text word-wrapped at width pixels (a carriage
  // return breaks the line), as a label fitted to its text shows it.
  virtual int TextHeight(const std::string& text, const TextStyle& style, int width) = 0;

  // Shows a pop-up menu at (x, y) of the game window's client area (in the
  // game's own pixels), its right edge there when alignRight; answers the
  // chosen entry's Name, or "" when it was closed without a choice.
  virtual std::string PopupMenu(const std::vector<PopupEntry>& entries, int x, int y, bool alignRight) = 0;

  // The screen area a window may use, in pixels.
  virtual void AvailableScreenSize(int& width, int& height) = 0;

  // The display's colour depth.
  virtual int DisplayBitsPerPixel() = 0;
  virtual int DisplayPlanes() = 0;

  // Show a plain-text file in the desktop's text viewer; false when that
  // could not be started.
  virtual bool OpenTextViewer(const std::string& path) = 0;

  // Decode a tile picture file (BMP, PNG, GIF, JPEG ...); nothing when it
  // cannot. A tile shows only the top-left cell, so that may be all it gives.
  virtual std::optional<Image> DecodePicture(const std::string& path) = 0;

  // The folder that holds the program and its data folders.
  virtual std::string ProgramFolder() = 0;

  // A value taken from the clock, for seeding the random generator.
  virtual uint64_t ClockSeed() = 0;

  // The desktop's clipboard as plain text ("" when it holds none).
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // The folder where the program keeps files of its own for this user
  // (created when needed); "" when there is none.
  virtual std::string UserDataFolder() = 0;

  // How many waits for events and modal dialogs are in progress: 0 while the
  // event loop runs at its top, with no handler of the game on the stack.
  virtual int EventLoopDepth() const = 0;

  // End the program now. Does not return normally.
  [[noreturn]] virtual void EndProgram() = 0;

  // Run before the platform hands the game anything from outside (input, a
  // window change, a posted event), so that a clock sleeping through ticks
  // that only count can bring its counters up to the moment first.
  std::function<void()> BeforeOutsideEvent;
  void OutsideEventComes() {
    if (BeforeOutsideEvent) BeforeOutsideEvent();
  }

 protected:
  // Game time has stopped (true) or goes on again (false).
  virtual void GameTimeStands(bool stands) = 0;

 private:
  int gameTimeStops_ = 0;
};

// Game time stands still while it lives: a dialog or menu is open.
class GameTimeStop {
 public:
  explicit GameTimeStop(Platform& platform) : platform_(platform) { platform_.StopGameTime(); }
  ~GameTimeStop() { platform_.StartGameTime(); }
  GameTimeStop(const GameTimeStop&) = delete;
  GameTimeStop& operator=(const GameTimeStop&) = delete;

 private:
  Platform& platform_;
};

// The busy pointer while it lives; the normal one comes back however the
// work ends.
class BusyPointer {
 public:
  explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.SetPointer(PointerShape::Busy); }
  ~BusyPointer() { platform_.SetPointer(PointerShape::Normal); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Platform& platform_;
};

}  // namespace nibbet
