/*
 * Runs the game from a text script in virtual time and writes its state as lines of JSON.
 * ParseScript turns the whole script into checked commands before a Runner is built, so a
 * malformed line ends the run before the game starts. Runner then opens the windows on a
 * FakePlatform, puts the commands on its timeline and lets time run at each sync and at the end.
 * Conditions that depend on the running game, such as an open editor or a known menu name, are
 * tested when the command takes effect.
 */
#include "game/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "game/Gamepad.h"
#include "game/frmMain.h"
#include "game/frmStart.h"
#include "platform/FileFilter.h"
#include "platform/FakePlatform.h"
#include "platform/ResumeNext.h"
#include "play/Keyboard.h"
#include "state/FileAccess.h"

namespace nibbet {

namespace {

// One script line, split by ParseScript. Line is kept because errors can still arise when the
// command takes effect, long after parsing.
struct Command {
  int Line = 0;
  std::string Verb;
  std::vector<std::string> Args;
  std::string Rest;  // the text after the verb, as written (for answer)
};

// Thrown both by the parser and by commands at run time. It does not derive from std::exception,
// so it needs a catch of its own.
struct ScriptError {
  int Line;
  std::string What;
};

// The whole text must be used up: "1.5" passes, while "1.5x" stops at 3 of 4 characters and fails.
// stod throws on text without a number and on values out of range, and both become false here. It
// accepts "nan" and "inf", which PixelArg has to turn away.
bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (const std::exception&) {
    return false;
  }
}

// Works as ParseDouble does, for whole numbers: "1.5" fails because stoll stops at the point after
// one character.
bool ParseInt(const std::string& s, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (const std::exception&) {
    return false;
  }
}

// Argument i counts from 0 in the code but from 1 in the message. ParseScript calls this to check
// the line, and Schedule and the command handlers call it again to fetch the same value.
long long IntArg(const Command& c, std::size_t i) {
  long long v = 0;
  if (i >= c.Args.size() || !ParseInt(c.Args[i], v))
    throw ScriptError{c.Line, "'" + c.Verb + "' needs a whole number as argument " + std::to_string(i + 1)};
  return v;
}

double NumberArg(const Command& c, std::size_t i) {
  double v = 0;
  if (i >= c.Args.size() || !ParseDouble(c.Args[i], v))
    throw ScriptError{c.Line, "'" + c.Verb + "' needs a number as argument " + std::to_string(i + 1)};
  return v;
}

// A pixel coordinate as argument i: whole for a click, the boss and the
// palette, any number for the editor's mouse (a NaN is out of range too).
double PixelArg(const Command& c, std::size_t i, bool whole) {
  const double v = whole ? static_cast<double>(IntArg(c, i)) : NumberArg(c, i);
  // The test is written as "not inside" because each comparison with a NaN is false. Asking
  // whether v lies below or above the limits would let a NaN through.
  if (!(v >= -MaxHeadlessPixel && v <= MaxHeadlessPixel))
    throw ScriptError{c.Line, c.Verb + ": X and Y are pixels from -" + std::to_string(MaxHeadlessPixel) + " to " +
                                  std::to_string(MaxHeadlessPixel)};
  return v;
}

// Commands whose text is the rest of the line as written, '#' included.
// The shortcut text of a key code as the menus write it: "F2", "Shift+F3";
// "" for keys that are no shortcut of the game window.
std::string ShortcutName(int16_t code, int16_t shift) {
  // Twelve codes in a row count as function keys. F1 + 2 without shift gives "F3", and F1 + 12 is
  // already past the end and gives the empty text.
  if (code < Vk::F1 || code > Vk::F1 + 11) return {};
  return std::string(shift ? "Shift+" : "") + "F" + std::to_string(code - Vk::F1 + 1);
}

// For these verbs a '#' belongs to the text and does not start a comment, so ParseScript cuts
// their Rest from the untouched line.
bool TakesRestOfLine(const std::string& verb) { return verb == "answer" || verb == "edtext" || verb == "clipboard"; }

// The text of a clipboard command: a backslash and n stand for a line break.
std::string ClipboardText(const std::string& rest) {
  std::string text;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Only the pair is replaced. A backslash before another character, or at the end of the text,
    // stays as it is, and the extra step of i skips the 'n'.
    if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += rest[i];
    }
  }
  return text;
}

// Reads and checks the whole script, throwing ScriptError at the first bad line. Blank lines and
// lines with only a comment give no command but still count, so that the line numbers in messages
// match the file. The sum of scripted time may reach maxScriptMs but not pass it.
std::vector<Command> ParseScript(std::istream& in, int64_t maxScriptMs) {
  std::vector<Command> commands;
  int64_t scriptMs = 0;  // what the ms, tick and dialogms lines so far add up to
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the '\r' of a CRLF line end in place, and it would otherwise become part of
    // an answer or clipboard text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    std::string text = line.substr(0, hash);
    std::istringstream words(text);
    Command c;
    c.Line = number;
    if (!(words >> c.Verb)) continue;
    for (std::string w; words >> w;) c.Args.push_back(w);
    if (TakesRestOfLine(c.Verb)) {
      // The verb is the first word, so the first match of find is the verb itself. Only leading
      // blanks are dropped, as trailing ones may be part of the text.
      c.Rest = line.substr(line.find(c.Verb) + c.Verb.size());
      // find_first_not_of gives npos when nothing but blanks follow. The min turns that into the
      // full length, which leaves an empty Rest.
      c.Rest.erase(0, std::min(c.Rest.find_first_not_of(" \t"), c.Rest.size()));
    } else {
      c.Rest = text.substr(text.find(c.Verb) + c.Verb.size());
      c.Rest.erase(0, c.Rest.find_first_not_of(" \t"));
      // With nothing but blanks the result is npos, and npos + 1 wraps to 0, so the whole text is
      // erased.
      c.Rest.erase(c.Rest.find_last_not_of(" \t") + 1);
    }

    // A new verb needs an entry here, a check of its arguments in the chain below if it takes any,
    // and a branch in Schedule or Run to act on it. Verbs without a check, such as dump and
    // answer, are accepted with whatever follows them.
    static const std::vector<std::string> verbs = {
        "seed",    "key",       "ms",     "tick",  "answer", "menu",  "click", "dump",      "screenshot",
        "edmouse", "edpalette", "edroom", "edkey", "edtext", "edtag", "close", "splashshot", "mecha",
        "clipboard", "edfinding", "pad", "sync", "dialogms", "book"};
    if (std::find(verbs.begin(), verbs.end(), c.Verb) == verbs.end())
      throw ScriptError{number, "unknown command '" + c.Verb + "'"};
    if (c.Verb == "seed" || c.Verb == "ms" || c.Verb == "tick" || c.Verb == "dialogms") {
      const long long n = IntArg(c, 0);
      // A negative ms or tick would move the timeline backwards, and a negative seed would change
      // its value in the cast to unsigned.
      if (n < 0) throw ScriptError{number, "'" + c.Verb + "' needs a number of 0 or more"};
      // A dialog held open lets virtual time pass as ms does.
      if (c.Verb != "seed") {
        // One tick is 50 ms, the same factor that Schedule uses. The two must agree, or the limit
        // would measure a different time from the one that is run.
        const int64_t step = c.Verb == "tick" ? 50 : 1;
        // Compared as a count, so that a huge one cannot overflow the sum.
        if (n > (maxScriptMs - scriptMs) / step)
          throw ScriptError{number, "'" + c.Verb + "' takes the script past " + std::to_string(maxScriptMs) +
                                        " ms of virtual time"};
        scriptMs += n * step;
      }
    } else if (c.Verb == "key") {
      // Called only for its check: it throws if the code is missing or not a whole number. The
      // value is read again in Schedule.
      IntArg(c, 0);
      if (c.Args.size() < 2 || (c.Args[1] != "down" && c.Args[1] != "up") ||
          (c.Args.size() == 3 && c.Args[2] != "shift") || c.Args.size() > 3)
        throw ScriptError{number, "usage: key CODE down|up [shift]"};
    } else if (c.Verb == "pad") {
      // Gamepad itself decides which names exist, so the script accepts exactly the buttons and
      // axes that the pad code handles.
      const bool button = c.Args.size() == 2 && Gamepad::IsButton(c.Args[0]) && (c.Args[1] == "down" || c.Args[1] == "up");
      const bool axis = c.Args.size() == 2 && Gamepad::IsAxis(c.Args[0]);
      if (!button && !axis) throw ScriptError{number, "usage: pad BUTTON down|up or pad AXIS VALUE"};
      if (axis) {
        const long long value = IntArg(c, 1);
        if (value < -32768 || value > 32767) throw ScriptError{number, "pad: an axis goes from -32768 to 32767"};
      }
    } else if (c.Verb == "click") {
      if (c.Args.size() != 3) throw ScriptError{number, "usage: click BUTTON X Y"};
      const long long button = IntArg(c, 0);
      IntArg(c, 1);
      IntArg(c, 2);
      if (button != 1 && button != 2) throw ScriptError{number, "click: the button is 1 or 2"};
      // The IntArg calls above have already refused a coordinate that is not whole, so what is
      // left to test here is the range.
      PixelArg(c, 1, true);
      PixelArg(c, 2, true);
    } else if (c.Verb == "edmouse") {
      if (c.Args.size() != 4 || (c.Args[0] != "down" && c.Args[0] != "move" && c.Args[0] != "up"))
        throw ScriptError{number, "usage: edmouse down|move|up BUTTONS X Y"};
      const long long buttons = IntArg(c, 1);
      if (buttons < 0 || buttons > 7) throw ScriptError{number, "edmouse: BUTTONS is a bit set from 0 to 7"};
      PixelArg(c, 2, false);
      PixelArg(c, 3, false);
    } else if (c.Verb == "edpalette") {
      if (c.Args.size() != 2) throw ScriptError{number, "usage: edpalette X Y"};
      PixelArg(c, 0, true);
      PixelArg(c, 1, true);
    } else if (c.Verb == "edroom") {
      // IntArg comes before the count of arguments, so a missing room number gets the message
      // about a whole number and not the usage text.
      const long long room = IntArg(c, 0);
      if (c.Args.size() != 1 || room < 1 || room > RoomCount) throw ScriptError{number, "usage: edroom N (1 to 100)"};
    } else if (c.Verb == "mecha") {
      if (c.Args.size() != 2) throw ScriptError{number, "usage: mecha X Y"};
      PixelArg(c, 0, true);
      PixelArg(c, 1, true);
    } else if (c.Verb == "edkey") {
      IntArg(c, 0);
      if (c.Args.size() != 1) throw ScriptError{number, "usage: edkey CODE"};
    } else if (c.Verb == "edfinding" || c.Verb == "book") {
      if (c.Args.size() != 1 || IntArg(c, 0) < 1)
        throw ScriptError{number, "usage: " + c.Verb + " N (1 for the first)"};
    } else if (c.Verb == "close" || c.Verb == "sync") {
      if (!c.Args.empty()) throw ScriptError{number, "usage: " + c.Verb};
    } else if (c.Verb == "edtag") {
      const bool close = c.Args.size() == 1 && c.Args[0] == "close";
      long long bit = 0;
      // bit & (bit - 1) is 0 only when a single bit is set: 4 & 3 is 0 and passes, while 6 & 5 is
      // 4 and is refused. One command therefore names one tag box.
      const bool box = c.Args.size() == 2 && ParseInt(c.Args[0], bit) && bit > 0 && bit <= TagLastMecha &&
                       (bit & (bit - 1)) == 0 && (c.Args[1] == "on" || c.Args[1] == "off");
      if (!close && !box) throw ScriptError{number, "usage: edtag BIT on|off (BIT 1, 2, 4 ... 128) or edtag close"};
    } else if (c.Verb == "menu" || c.Verb == "screenshot" || c.Verb == "splashshot") {
      if (c.Args.size() != 1) throw ScriptError{number, "usage: " + c.Verb + (c.Verb == "menu" ? " NAME" : " FILE")};
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

using Json = nlohmann::ordered_json;

// One line of JSON. The game's texts are bytes as the files held them (a
// tower or save path, a title, a message): a byte that is not UTF-8 is
// written as U+FFFD rather than ending the run.
std::string JsonLine(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Holds one run of the game: the fake platform, the state, the windows and what their hooks have
// reported since the last dump. Run is the entry point, and a Runner serves a single script.
class Runner {
 public:
  Runner(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), platform_(options.ProgramFolder) {
    platform_.Decoder = options.DecodePicture;
    platform_.DataFolder = options.DataFolder;
  }

  // Returns 1 for a script error found while running and 0 otherwise. Quitting the game, or a
  // script that ends while the game waits for input, also counts as success.
  int Run(const std::vector<Command>& script) {
    // Leading seeds, answers and holds take effect before start-up, so that
    // the tower's own random draws and its load messages can be scripted.
    std::size_t first = 0;
    // The first command of another kind ends this stretch, and the loop below goes on from there.
    // A seed up here sets platform_.Seed before the game is built, while a later one reseeds
    // state_.Rnd directly.
    for (; first < script.size(); ++first) {
      const Command& c = script[first];
      if (c.Verb == "seed") platform_.Seed = static_cast<uint64_t>(IntArg(c, 0));
      else if (c.Verb == "answer") platform_.Answer(AnswerText(c));
      else if (c.Verb == "dialogms") platform_.HoldNextDialogMs = IntArg(c, 0);
      else break;
    }
    try {
      if (options_.Splash) {
        splash_ = std::make_unique<frmStart>(platform_);
        // The splash decides when the game is loaded, so game_ can still be null after Show.
        // Commands that need the game test for it when they take effect.
        splash_->LoadGameWindow = [this] {
          StartGame();
          return &game_->Window;
        };
        splash_->Show();
      } else {
        StartGame();
        game_->Window.SetVisible(true);
        if (options_.Editor) {
          game_->OpenEditor();
          // The scroll bar holds the room number negated, so room 5 is the value -5. StartGame
          // leaves the room alone when the editor is asked for, which makes this the only place
          // that sets it.
          if (options_.Room > 0) game_->Editor->vsTower.SetValue(-options_.Room);
        }
      }

      // t is the virtual time at which the next command is due. It starts at the end of start-up,
      // so "ms 100" as the first line means 100 ms after the game is ready.
      int64_t t = platform_.Now();
      recordFrom_ = platform_.GameNow();
      for (std::size_t i = first; i < script.size(); ++i) {
        if (script[i].Verb == "sync") {
          // The game finishes what it is doing (a slide, a ride, a beam);
          // the times of the commands after it count from then.
          platform_.RunUntil(t);
          t = platform_.Now();
        } else {
          t = Schedule(script[i], t);
        }
        // Queued at the time of the command it belongs to. The line number is copied into the
        // callback because the callback runs later, when i has moved on.
        if (options_.AfterCommand)
          platform_.At(t, [this, line = script[i].Line] { options_.AfterCommand(state_, line); });
      }
      // t also includes a closing ms or tick, so a script can let the game run on after its last
      // command.
      platform_.RunUntil(t);
    } catch (const ProgramEnded&) {
      // Quit or close: the run is over.
    } catch (const Starved&) {
      err_ << "note: the script ended while the game was still waiting for input\n";
    } catch (const ScriptError& e) {
      err_ << options_.ScriptPath << ":" << e.Line << ": " << e.What << "\n";
      return 1;
    }
    return 0;
  }

 private:
  static std::string AnswerText(const Command& c) { return c.Rest; }

  // The game window and its start-up.
  void StartGame() {
    game_ = std::make_unique<frmMain>(state_, platform_);
    pad_ = std::make_unique<Gamepad>(*game_);
    if (options_.Record) StartRecording();
    game_->sound.OnPlaysound = [this](int n) { sounds_.push_back(n); };
    WatchAbilities();
    game_->lifecycle.Form_Load(options_.CommandLine);
    if (options_.Zoom > 0) game_->lifecycle.SetZoom(options_.Zoom);
    // With the editor the room is chosen later through its scroll bar, so the game stays in its
    // starting room here.
    if (options_.Room > 0 && !options_.Editor) game_->nav.GoToRoom(options_.Room);
  }

  // The script's times count from the end of start-up, in game time (a
  // dialog held open takes none); what start-up asks is answered ahead.
  void StartRecording() {
    // recordFrom_ is -1 until Run sets it after start-up, so whatever is recorded earlier gets
    // time 0. Later, a game time of 1200 with recordFrom_ at 200 is written as 1000.
    recorder_ = std::make_unique<Recorder>(
        [this] { return recordFrom_ < 0 ? 0 : platform_.GameNow() - recordFrom_; }, options_.Record);
    recorder_->Seed(platform_.Seed);
    recorder_->WatchMenus(game_->Menu);
    game_->recorder = recorder_.get();
    platform_.OnAnswer = [this](const std::string& kind, const std::string& answer) {
      // An empty answer to an input box is kept as it is, since it may be a real entry. For the
      // other kinds of dialog it is recorded as "cancel".
      recorder_->Answer(answer.empty() && kind != "input" ? "cancel" : answer);
    };
  }

  // Input reaches the game only once its window is there and the splash,
  // which takes no input, has gone.
  bool TakesInput() const { return game_ && !(splash_ && splash_->Window.Visible); }

  // Puts a command on the timeline at time t; returns the time after it.
  int64_t Schedule(const Command& c, int64_t t) {
    if (c.Verb == "ms") return t + IntArg(c, 0);
    if (c.Verb == "tick") return t + 50 * IntArg(c, 0);
    if (c.Verb == "answer") {
      platform_.At(t, [this, text = AnswerText(c)] { platform_.Answer(text); });
    } else if (c.Verb == "dialogms") {
      platform_.At(t, [this, ms = IntArg(c, 0)] { platform_.HoldNextDialogMs = ms; });
    } else if (c.Verb == "seed") {
      platform_.At(t, [this, seed = IntArg(c, 0)] { state_.Rnd.Seed(static_cast<uint64_t>(seed)); }, true);
    } else if (c.Verb == "menu") {
      // The editor's menus while it is open, else the game's.
      platform_.At(t, [this, c] {
        // Input that comes too early is dropped without an error, and the name of the menu command
        // is then not tested either.
        if (!TakesInput()) return;
        const bool editing = game_->Editing();
        // Looked up only now because the same name may exist in one of the two menus and not in
        // the other, and which menu applies depends on whether the editor is open at this moment.
        if (!(editing ? game_->Editor->Item(c.Args[0]) : game_->Item(c.Args[0])))
          throw ScriptError{c.Line, "no menu command named '" + c.Args[0] + "'"};
        if (editing) game_->Editor->RunMenu(c.Args[0]);
        else game_->RunMenu(c.Args[0]);
      });
    } else if (c.Verb == "book") {
      platform_.At(t, [this, c] { PlayBookRow(c); });
    } else if (c.Verb.rfind("ed", 0) == 0) {
      platform_.At(t, [this, c] { EditorCommand(c); });
    } else if (c.Verb == "clipboard") {
      platform_.At(t, [this, text = ClipboardText(c.Rest)] { platform_.Clipboard = text; });
    } else if (c.Verb == "close") {
      // The user closes the window shown; the splash cannot be closed.
      platform_.At(t, [this] {
        if (!TakesInput()) return;
        if (game_->Editing()) game_->Editor->Form_QueryUnload();
        else game_->Form_Unload();
      });
    } else if (c.Verb == "key") {
      const auto code = static_cast<int16_t>(IntArg(c, 0));
      // ParseScript lets a third argument through only if it is "shift", so counting the arguments
      // is enough.
      const int16_t shift = c.Args.size() == 3 ? 1 : 0;
      const bool down = c.Args[1] == "down";
      platform_.At(t, [this, code, shift, down] {
        if (!TakesInput()) return;
        // A menu item's shortcut goes to its command, as the window's menu
        // bar takes it before the game sees the key.
        if (MenuItem* item = game_->Menu.FindShortcut(ShortcutName(code, shift))) {
          // A shortcut key never reaches Form_KeyDown or Form_KeyUp: its release is swallowed here
          // as well, and so is the press of a disabled item.
          if (down && item->Enabled && item->Click) item->Click();
          return;
        }
        if (down) game_->Form_KeyDown(code, shift);
        else game_->Form_KeyUp(code, shift);
      });
    } else if (c.Verb == "pad") {
      platform_.At(t, [this, c] {
        if (!TakesInput()) return;
        // pad_ is made right after game_ in StartGame, so the test for game_ in TakesInput covers
        // it as well.
        if (Gamepad::IsAxis(c.Args[0])) pad_->Axis(c.Args[0], static_cast<int>(IntArg(c, 1)));
        else pad_->Button(c.Args[0], c.Args[1] == "down");
      });
    } else if (c.Verb == "mecha") {
      // Moves an active boss as a push does; a test aid that acts at once,
      // also in the middle of a move.
      platform_.At(t, [this, x = IntArg(c, 0), y = IntArg(c, 1)] {
        Actor& m = state_.Mecha;
        // TakesInput is not asked, so this works while the splash still shows. Without a live boss
        // the command does nothing.
        if (!game_ || !m.Alive) return;
        // The order matters: the boss is erased before X and Y change and drawn after, so that the
        // erase still works with the old position.
        game_->renderer.EraseMecha();
        m.X = static_cast<int32_t>(x);
        m.Y = static_cast<int32_t>(y);
        game_->renderer.DrawMecha();
      });
    } else if (c.Verb == "click") {
      platform_.At(t, [this, c] {
        if (!TakesInput()) return;
        game_->Form_MouseDown(static_cast<int16_t>(IntArg(c, 0)), 0, static_cast<double>(IntArg(c, 1)),
                              static_cast<double>(IntArg(c, 2)));
      });
    } else if (c.Verb == "dump") {
      // Flushed at once, so that a program reading the output gets each dump when it happens and
      // keeps it if the run ends early.
      platform_.At(t, [this] { out_ << JsonLine(Dump()) << "\n" << std::flush; }, true);
    } else if (c.Verb == "screenshot") {
      platform_.At(t, [this, c] { Screenshot(c); }, true);
    } else if (c.Verb == "splashshot") {
      platform_.At(t, [this, c] { Splashshot(c); }, true);
    }
    return t;
  }

  // A double-click on the tower book's Nth row as shown.
  void PlayBookRow(const Command& c) {
    if (!game_ || !game_->towerBook.Window.Visible) throw ScriptError{c.Line, "'book' needs the tower book open"};
    const frmTowerBook& book = game_->towerBook;
    const long long n = IntArg(c, 0);
    if (n > static_cast<long long>(book.Rows.size()))
      throw ScriptError{c.Line, "book: the book has " + std::to_string(book.Rows.size()) + " towers"};
    book.lstTowers.DblClick(static_cast<int>(n - 1));
  }

  // Each of these commands needs the editor open and no test play running, and a script that
  // breaks this stops with an error. That is stricter than for keys and clicks, which are dropped
  // while the game takes no input.
  void EditorCommand(const Command& c) {
    if (!game_ || !game_->EditorOpen()) throw ScriptError{c.Line, "'" + c.Verb + "' needs the tower editor open"};
    if (game_->testPlay.Active())
      throw ScriptError{c.Line, "'" + c.Verb + "' cannot reach the tower editor during test play"};
    DMain& editor = *game_->Editor;
    if (c.Verb == "edmouse") {
      const auto buttons = static_cast<int16_t>(IntArg(c, 1));
      const double x = NumberArg(c, 2), y = NumberArg(c, 3);
      // For "up", BUTTONS are those still held: 0 ends the stroke.
      if (c.Args[0] == "down") editor.Picture1_MouseDown(buttons, 0, x, y);
      else if (c.Args[0] == "move") editor.Picture1_MouseMove(buttons, 0, x, y);
      else editor.Picture1_MouseUp(buttons, 0, x, y);
    } else if (c.Verb == "edpalette") {
      const int code = DMain::PaletteCodeAt(static_cast<int>(IntArg(c, 0)), static_cast<int>(IntArg(c, 1)));
      // A click beside the palette's tiles is accepted and changes nothing.
      if (code != DMain::NoTile) editor.picBlock_Click(code);
    } else if (c.Verb == "edroom") {
      editor.vsTower.SetValue(-static_cast<int>(IntArg(c, 0)));
    } else if (c.Verb == "edkey") {
      editor.Form_KeyDown(static_cast<int16_t>(IntArg(c, 0)), 0);
    } else if (c.Verb == "edtext") {
      editor.txtFile.Edited(c.Rest);
    } else if (c.Verb == "edtag") {
      frmRoomTags& tags = editor.RoomTags;
      // The dialog must be on the screen even though its object always exists, because a user
      // could not reach the boxes otherwise.
      if (!tags.Window.Visible) throw ScriptError{c.Line, "'edtag' needs the room tags dialog shown"};
      if (c.Args[0] == "close") {
        tags.btnClose.Click();
      } else {
        // A click only when the box is not in that state already.
        tags.Box(static_cast<int>(IntArg(c, 0)))->Clicked(c.Args[1] == "on");
      }
    } else if (c.Verb == "edfinding") {
      frmCheckTower& check = editor.TowerCheck;
      const long long n = IntArg(c, 0);
      if (!check.Window.Visible) throw ScriptError{c.Line, "'edfinding' needs the Check Tower list shown"};
      // The length of the list depends on the last check of the tower, so only N of 1 or more
      // could be tested at parse time.
      if (n > static_cast<long long>(check.Findings.size()))
        throw ScriptError{c.Line, "edfinding: the list has " + std::to_string(check.Findings.size()) + " findings"};
      check.lstFindings.DblClick(static_cast<int>(n - 1));
    }
  }

  void Screenshot(const Command& c) {
    if (!game_) throw ScriptError{c.Line, "screenshot: the game window is not there yet"};
    // A caller that gives no way to save pictures gets the same error as one whose saving fails,
    // so a script cannot take a missing picture for a written one.
    if (!options_.SaveScreenshot || !options_.SaveScreenshot(*game_, c.Args[0]))
      throw ScriptError{c.Line, "could not write the screenshot " + c.Args[0]};
  }

  void Splashshot(const Command& c) {
    if (!splash_ || !splash_->Window.Visible) throw ScriptError{c.Line, "splashshot: no splash is showing"};
    if (!options_.SaveSplashshot || !options_.SaveSplashshot(*splash_, c.Args[0]))
      throw ScriptError{c.Line, "could not write the splash picture " + c.Args[0]};
  }

  // Gathers the state into one JSON object whose keys keep the order in which they are set.
  // Reading has side effects: the sounds, the ability events, the texts, the end screens, the new
  // dialogs and the editor's changed area are each reported once, so two dumps in a row differ in
  // these. Before the game window exists the keys that need it are left out or hold empty values.
  Json Dump() {
    GameState& g = state_;
    Json j;
    j["CurRoom"] = g.CurRoom;
    j["HeroX"] = g.HeroX;
    j["HeroY"] = g.HeroY;
    j["HeroPose"] = g.HeroPose;
    j["HeroVisible"] = g.HeroVisible;
    j["Life"] = g.Life;
    j["MaxLife"] = g.MaxLife;
    j["Power"] = g.Power;
    j["MaxPower"] = g.MaxPower;
    j["Bombs"] = g.Inventory[0];
    j["Keys"] = g.Inventory[1];
    j["SwitchState"] = g.SwitchState;
    j["Steps"] = g.Steps;
    j["EnemiesKilled"] = g.EnemiesKilled;
    j["CheatsUsed"] = g.CheatsUsed;
    j["TowerFile"] = g.TowerFile;
    j["LastSaveFile"] = g.LastSaveFile;
    j["pointer"] = platform_.Pointer == PointerShape::Busy ? "busy" : "normal";
    j["TowerTitle"] = g.TowerTitle;
    j["StartRoom"] = g.StartRoom;
    j["message"] = game_ ? game_->panel.MessageShown() : std::string();
    if (game_) j["progress"] = DumpProgress(game_->progress);
    j["clock"] = platform_.Now();  // virtual milliseconds since start-up
    j["musicFile"] = platform_.MusicDeviceFake.FileName();
    j["musicPlaying"] = platform_.MusicDeviceFake.Playing();
    DumpDialogs(j);
    j["gameVisible"] = game_ && game_->Window.Visible;
    j["testPlay"] = game_ && game_->testPlay.Active();
    j["clipboard"] = platform_.Clipboard;
    j["splashVisible"] = splash_ && splash_->Window.Visible;
    // Null tells a run without a splash from one whose title stands at 0. splash_ is kept after it
    // closes, so its last position can still be read.
    j["splashTitleLeft"] = splash_ ? Json(splash_->TitleLeft) : Json();
    j["editor"] = DumpEditor();
    j["book"] = game_ ? TowerBookJson(game_->towerBook.Rows) : Json::array();
    j["sounds"] = sounds_;
    // The sounds were copied into j just above, so clearing them makes the next dump start afresh.
    sounds_.clear();
    Json options = Json::object();
    if (game_)
      for (const OptionKey& o : OptionKeys) options[o.Item] = game_->Checked(o.Item);
    j["options"] = options;
    Json room = Json::array();
    Json tags = 0;
    Json exits = Json::object();
    // Guards the lookups in RoomMap and Rooms, which take the room as an index from 1. Outside the
    // range, room and exits stay empty and tags stays 0.
    if (g.CurRoom >= 1 && g.CurRoom <= RoomCount) {
      // The cells go row by row: cell x, y is at index (y - 1) * RoomSide + (x - 1) of the array,
      // so x = 3 in row 2 is at RoomSide + 2.
      for (int y = 1; y <= RoomSide; ++y)
        for (int x = 1; x <= RoomSide; ++x) room.push_back(g.RoomMap(x, y, g.CurRoom));
      const RoomInfo& r = g.Rooms[g.CurRoom];
      tags = r.Tags;
      exits = {{"top", r.ExitTop}, {"left", r.ExitLeft}, {"right", r.ExitRight}, {"bottom", r.ExitBottom}};
    }
    j["room"] = room;
    j["tags"] = tags;
    j["exits"] = exits;
    Json actors = Json::array();
    // Actors count from 1, and the second test caps the list at 1000 whatever ActorCount says.
    for (int i = 1; i <= g.ActorCount && i <= 1000; ++i) {
      const Actor& a = g.Actors[i];
      actors.push_back({{"index", i}, {"Kind", a.Kind}, {"X", a.X}, {"Y", a.Y}, {"Room", a.Room}, {"Alive", a.Alive}});
    }
    j["actors"] = actors;
    Json bombs = Json::array();
    // The slots run from 0 to 100 inclusive. A bomb is listed with its slot because unused slots
    // are skipped, so its place in the array does not tell it.
    for (int k = 0; k <= 100; ++k) {
      const PlacedBomb& b = g.BombList[k];
      if (b.Active)
        bombs.push_back({{"slot", k}, {"X", b.X}, {"Y", b.Y}, {"Room", b.Room}, {"Fuse", b.Fuse}, {"Tick", b.Tick},
                         {"TileUnder", b.TileUnder}, {"Active", b.Active != 0}});
    }
    j["bombs"] = bombs;
    j["mecha"] = {{"Active", g.Mecha.Alive}, {"X", g.Mecha.X},         {"Y", g.Mecha.Y},
                  {"Room", g.Mecha.Room},  {"Frame", g.Mecha.Frame}, {"Cooldown", g.Mecha.Cooldown}};
    DumpAbilities(j);
    DumpEnd(j);
    return j;
  }

  // The spiral, the cheat modes, the window's layout, the clock, the texts
  // shown and the end screens.
  void DumpEnd(Json& j) {
    if (!game_) return;  // the splash still shows
    frmMain& f = *game_;
    const WindowVars& s = f.vars;
    j["spiral"] = {{"Active", s.SpiralActive != 0}, {"X", s.SpiralX},     {"Y", s.SpiralY},
                   {"Dir", s.SpiralDir},            {"LegLeft", s.SpiralLegLeft}, {"LegLength", s.SpiralLegLength},
                   {"Ticks", s.SpiralTicks}};
    j["cheats"] = {{"DizzyMode", s.DizzyMode}, {"InfiniteLife", s.InfiniteLife}, {"InfinitePower", s.InfinitePower}};
    j["EffectsSpeed"] = state_.EffectsSpeed;
    j["clientHeight"] = f.Window.ClientHeight;
    j["fullScreen"] = f.Window.FullScreen;
    j["zoom"] = f.Window.Zoom;
    j["windowTitle"] = f.Window.Caption;
    j["waitCue"] = f.panel.WaitCueShown();
    j["panelHeight"] = f.panel.MapHeight;
    j["clockEnabled"] = f.clock.Enabled();
    // exchange hands over the gathered list and leaves an empty array in its place. A plain move
    // would leave the member without that promise.
    j["textsShown"] = std::exchange(textsShown_, Json::array());
    j["endScreens"] = std::exchange(endScreens_, Json::array());
  }

  static std::string ColourText(Rgb colour) {
    // Eight characters hold '#', six digits and the closing zero. The mask below keeps the value
    // to 24 bits, so it cannot need more than six digits: 0x1FF becomes "#0001FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
  }

  // The shots, blasts and rings are told by the game as they happen; the
  // dump shows those since the last dump.
  void WatchAbilities() {
    game_->laser.OnShot = [this](const LaserShot& shot) {
      Json cells = Json::array();
      for (const auto& [c, w] : shot.Cells) cells.push_back({c, w});
      laserShots_.push_back({{"From", {shot.FromColumn, shot.FromRow}}, {"Pose", shot.Pose}, {"Cells", cells},
                             {"Stop", shot.Stop}});
    };
    game_->explosion.OnExplode = [this](const PlacedBomb& b, bool inView) {
      explosions_.push_back({{"X", b.X}, {"Y", b.Y}, {"Room", b.Room}, {"InView", inView}});
    };
    game_->abilities.OnRing = [this](int32_t x, int32_t y, Rgb colour) {
      rings_.push_back({{"X", x}, {"Y", y}, {"Colour", ColourText(colour)}});
    };
    game_->panel.OnMessage = [this](const std::string& text) { textsShown_.push_back(text); };
    game_->end.OnEnd = [this](const EndReport& e) {
      endScreens_.push_back({{"closing", e.Closing},
                             {"stats", e.Stats},
                             {"heroX", e.HeroX},
                             {"heroY", e.HeroY},
                             {"allFloor", e.AllFloor}});
    };
  }

  void DumpAbilities(Json& j) {
    if (!game_) return;  // the splash still shows
    frmMain& f = *game_;
    j["FreezeActive"] = f.vars.FreezeActive != 0;
    j["FreezeCountdown"] = f.vars.FreezeCountdown;
    j["labMagic"] = {{"Caption", f.panel.labMagic.Caption}, {"ForeColor", ColourText(f.panel.labMagic.ForeColor)}};
    // Stays empty when the menu is absent or nothing in it is checked. If several items were
    // checked, the last one would be named.
    std::string attack;
    if (const MenuItem* menu = f.Item("mnuMagic"))
      for (const auto& item : menu->Items)
        if (item->Checked) attack = item->Name;
    j["attack"] = attack;
    j["laserShots"] = std::exchange(laserShots_, Json::array());
    j["explosions"] = std::exchange(explosions_, Json::array());
    j["rings"] = std::exchange(rings_, Json::array());
  }

  // The current tower's record and whether the run so far is unaided.
  static Json DumpProgress(const Progress& progress) {
    const TowerRecord* r = progress.Current();
    // The pointer to member picks which number of a finish to show, so one helper serves both
    // records: Ticks from the fastest run and Steps from the one with the fewest steps. A record
    // not yet set becomes null, which cannot be mistaken for 0.
    const auto best = [](const std::optional<TowerFinish>& f, int64_t TowerFinish::*measure) -> Json {
      return f ? Json((*f).*measure) : Json(nullptr);
    };
    // Current gives null when the tower has no record, so each use of r has a fallback: no rooms,
    // 0 finishes and null bests.
    return {{"roomsSeen", r ? Json(r->RoomsSeen) : Json::array()},
            {"finished", r ? r->Finished : 0},
            {"bestTicks", r ? best(r->BestTime, &TowerFinish::Ticks) : Json(nullptr)},
            {"bestSteps", r ? best(r->BestSteps, &TowerFinish::Steps) : Json(nullptr)},
            {"unaided", progress.RunUnaided()},
            {"runTicks", progress.RunTicks()}};
  }

  Json DumpEditor() {
    if (!game_ || !game_->EditorOpen()) return {{"open", false}};
    DMain& e = *game_->Editor;
    Json menus = Json::object();
    // A std::function is used because the lambda has to call itself by name. The captions end up
    // in one flat object keyed by Name, whatever the depth of the item.
    const std::function<void(const MenuItem&)> walk = [&](const MenuItem& parent) {
      for (const auto& item : parent.Items) {
        if (!item->Separator) menus[item->Name] = item->Caption;
        walk(*item);
      }
    };
    walk(e.Menu);
    Json checked = Json::array();
    // The index of a box gives its tag bit: box 3 is reported as 8. These are the same numbers
    // that the edtag command takes.
    for (int i = 0; i < frmRoomTags::TagCount; ++i)
      if (e.RoomTags.chkTag[i].Value) checked.push_back(1 << i);
    Json findings = Json::array();
    for (const TowerFinding& f : e.TowerCheck.Findings)
      findings.push_back({{"room", f.Room}, {"x", f.X}, {"y", f.Y}, {"text", f.Text}});
    const auto stepName = [](const EditStep* step) { return step ? std::string(step->Name) : std::string(); };
    Json dirty = Json::array();
    // A width of 0 means that nothing has changed, and the list stays empty. The area must be read
    // before ClearDirty below wipes it.
    if (e.Picture1.Dirty.W > 0) dirty = {e.Picture1.Dirty.X, e.Picture1.Dirty.Y, e.Picture1.Dirty.W, e.Picture1.Dirty.H};
    // Nothing mirrors the map here: what a dump has shown counts as taken.
    e.Picture1.ClearDirty();
    return {{"open", true},
            {"caption", e.Window.Caption},
            {"Modified", e.Modified != 0},
            {"SelectedTile", e.SelectedTile()},
            {"BlockName", e.BlockName.Caption},
            {"txtFile", e.txtFile.Text},
            {"pictureNote", e.lblPictureNote.Caption},
            {"paletteFramed", e.FramedButton()},
            {"roomScroll", e.vsTower.Value},
            {"menus", menus},
            {"mapDirty", dirty},
            {"roomTags",
             {{"visible", e.RoomTags.Window.Visible}, {"caption", e.RoomTags.Window.Caption}, {"checked", checked}}},
            {"undo", stepName(e.History.NextUndo())},
            {"redo", stepName(e.History.NextRedo())},
            {"findings", findings}};
  }

  // The dialogs shown since the last dump, from the fake platform's one log:
  // "dialogs" has them all in order, the other keys are views by kind.
  void DumpDialogs(Json& j) {
    // Indexed by the numeric value of Buttons and Icon, so the order of the names here has to
    // follow those enums, and a new value needs a new name.
    static const char* buttonNames[] = {"ok", "yesno", "yesnocancel"};
    static const char* iconNames[] = {"none", "question", "warning"};
    Json dialogs = Json::array(), boxes = Json::array(), inputs = Json::array(), files = Json::array();
    // Starts after the last entry already reported. An entry of a kind not handled below is passed
    // over but still counts as seen.
    for (std::size_t i = logSeen_; i < platform_.Log.size(); ++i) {
      const FakePlatform::LogEntry& e = platform_.Log[i];
      if (e.Kind == "msgbox") {
        dialogs.push_back({{"kind", e.Kind}, {"text", e.Text}, {"buttons", buttonNames[static_cast<int>(e.Buttons)]},
                           {"icon", iconNames[static_cast<int>(e.Icon)]}, {"answer", e.Answer}});
        boxes.push_back(e.Text);
      } else if (e.Kind == "input") {
        dialogs.push_back({{"kind", e.Kind}, {"prompt", e.Text}, {"title", e.Title}, {"default", e.Default},
                           {"answer", e.Answer}});
        inputs.push_back({{"prompt", e.Text}, {"title", e.Title}});
      } else if (e.Kind == "open" || e.Kind == "save") {
        Json d = {{"kind", e.Kind},           {"title", e.Request.Title},
                  {"filter", e.Request.Filter}, {"filters", FileFilterChoices(e.Request.Filter)},
                  {"folder", e.Request.InitialFolder}, {"sidebar", e.Request.Sidebar},
                  {"name", e.Request.FileName}, {"confirmOverwrite", e.Request.ConfirmOverwrite},
                  {"defaultSuffix", e.Request.DefaultSuffix}};
        // The copy goes into "fileDialogs" before the answer is added, so only the entry in
        // "dialogs" carries the answer.
        files.push_back(d);
        d["answer"] = e.Answer;
        dialogs.push_back(d);
      }
    }
    logSeen_ = platform_.Log.size();
    j["messageBoxes"] = boxes;
    j["dialogs"] = dialogs;
    j["inputBoxes"] = inputs;
    j["fileDialogs"] = files;
  }

  // Kept as a reference, so the options must outlive the Runner. The same holds for the two
  // streams.
  const HeadlessOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  // Members are destroyed in reverse order, so the platform and the state outlive the windows
  // built on them, and the pad goes before the game it refers to.
  FakePlatform platform_;
  GameState state_;
  std::unique_ptr<frmStart> splash_;  // kept after it closed: its last title position stays
  std::unique_ptr<frmMain> game_;
  std::unique_ptr<Gamepad> pad_;  // the runner's own game controller
  std::unique_ptr<Recorder> recorder_;
  // Stays -1 through start-up, which the recorder's clock takes as "not started yet".
  int64_t recordFrom_ = -1;
  std::vector<int> sounds_;
  // The number of entries of platform_.Log already dumped. The log itself is never shortened here.
  std::size_t logSeen_ = 0;
  Json laserShots_ = Json::array(), explosions_ = Json::array(), rings_ = Json::array();
  Json textsShown_ = Json::array(), endScreens_ = Json::array();
};

}  // namespace

// Loads the script file and hands it on. MaxScriptSize is passed on as the limit for the read, and
// any failure is reported with the system's text and ends with 1 before a Runner exists.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  if (const std::error_code ec = ReadFileBytes(options.ScriptPath, bytes, MaxScriptSize)) {
    err << "cannot read the script " << options.ScriptPath << ": " << ec.message() << "\n";
    return 1;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return RunHeadlessScript(options, in, out, err);
}

// Parses and discards the result, so no game is started. A script that passes can still fail in a
// run, for example over an unknown menu name. Messages carry only the line number, as a stream has
// no path.
int CheckHeadlessScript(std::istream& in, std::ostream& err, int64_t maxScriptMs) {
  try {
    ParseScript(in, maxScriptMs);
  } catch (const ScriptError& e) {
    err << e.Line << ": " << e.What << "\n";
    return 1;
  }
  return 0;
}

// Parsing is finished before the Runner is built, so a bad last line is reported without any
// earlier command having run. Here in supplies the text, and options.ScriptPath serves only to
// name the script in messages.
int RunHeadlessScript(const HeadlessOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::vector<Command> script;
  try {
    script = ParseScript(in, options.MaxScriptMs);
  } catch (const ScriptError& e) {
    err << options.ScriptPath << ":" << e.Line << ": " << e.What << "\n";
    return 1;
  }
  return Runner(options, out, err).Run(script);
}

}  // namespace nibbet
