#pragma once
// The headless runner: start-up of the game on the virtual clock (no splash,
// no window) driven by a script of keys, clock time, dialog answers, menu
// commands, mouse clicks, state dumps and screenshots.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace nibbet {

struct HeadlessOptions {
  std::string ScriptPath;
  std::string CommandLine;    // the tower path, as the game's command line
  std::string ProgramFolder;  // where towers/, sound/ ... are
  // Picture decoding and PNG writing, supplied by the front end.
  std::function<std::optional<Image>(const std::string&)> DecodePicture;
  std::function<bool(const Image&, const std::string&)> SavePng;
};

// Runs the script; dumps go to out, errors to err. Returns the exit code:
// 0 when the whole script ran, 1 for a script error (named by its line).
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace nibbet
