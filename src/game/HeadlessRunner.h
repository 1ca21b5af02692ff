#pragma once
// The headless runner: start-up of the game on the virtual clock (no window;
// the splash only when asked for) driven by a script of keys, clock time,
// dialog answers, menu commands, mouse clicks, state dumps and screenshots.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "state/Declarations.h"

namespace nibbet {

class frmMain;
class frmStart;

// The most virtual time the ms, tick and dialogms lines of one script may
// add up to (about eleven days of play): beyond it a script would keep the
// clock running practically for ever.
constexpr int64_t MaxHeadlessScriptMs = 1'000'000'000;
// The pixel coordinates that click, mecha, edmouse and edpalette take: a
// window's 16-bit range, which the drawing and the game's own casts to int
// can hold whatever the zoom.
constexpr int MaxHeadlessPixel = 32767;
// The longest script read: a recorded hour of play is some megabytes.
constexpr std::size_t MaxScriptSize = 64u << 20;

struct HeadlessOptions {
  std::string ScriptPath;
  std::string CommandLine;    // the tower path, as the game's command line
  std::string ProgramFolder;  // where towers/, sound/ ... are
  // Picture decoding and the screenshot writer (a PNG of the client area at
  // the window's zoom), supplied by the front end.
  std::function<std::optional<Image>(const std::string&)> DecodePicture;
  std::function<bool(frmMain&, const std::string&)> SaveScreenshot;
  // The splash's picture as a PNG, supplied by the front end.
  std::function<bool(frmStart&, const std::string&)> SaveSplashshot;
  // Start-up with the splash: the script's times count from its first
  // repaint, and keys, clicks and menu commands do nothing while it shows.
  bool Splash = false;
  // Set before the script runs: the zoom (0 keeps the game's choice), the
  // tower editor opened after start-up, and a room to show after start-up
  // (in the editor when it is open; 0 stays in the start room).
  int Zoom = 0;
  bool Editor = false;
  int Room = 0;
  // The per-user data folder (the editor's recovery copies); "" for none.
  std::string DataFolder;
  // When set, the run is recorded as a script, handed over whole after
  // every change.
  std::function<void(const std::string&)> Record;
  // Called after each line of the script has been handled (with the line's
  // number); what it throws leaves the run.
  std::function<void(const GameState&, int line)> AfterCommand;
  // A script whose ms, tick and dialogms lines add up to more is refused
  // before it runs (the fuzzer keeps its runs short with a lower one).
  int64_t MaxScriptMs = MaxHeadlessScriptMs;
};

// Runs the script; dumps go to out, errors to err. Returns the exit code:
// 0 when the whole script ran, 1 for a script error (named by its line).
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
// The same for a script given as text (ScriptPath only names it in errors).
int RunHeadlessScript(const HeadlessOptions& options, std::istream& script, std::ostream& out, std::ostream& err);
// Only reads a script: 0 when every line is a command the runner takes, else
// 1 with the line and what is wrong written to err.
int CheckHeadlessScript(std::istream& script, std::ostream& err, int64_t maxScriptMs = MaxHeadlessScriptMs);

}  // namespace nibbet
