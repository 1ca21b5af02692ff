// The headless runner: any text is refused with the line that is wrong, or
// runs on the virtual clock and writes only JSON lines. A run is kept short
// (ten seconds of virtual time at most) and happens in a program folder of
// its own that is also the working folder; a script that could name a file
// outside it (an absolute path, "..") is only read, never run, so the saves,
// tower saves and shots of a run land in that folder and nowhere else.
#include <unistd.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "FuzzSupport.h"
#include "game/HeadlessRunner.h"

using namespace nibbet;

namespace {

// Virtual time a run may take: enough for a few moves, a load, a save.
constexpr int64_t RunMs = 10'000;

// Whether every path the script can give stays below the working folder:
// no "..", and no separator that starts a word (an answer's text starts
// after blanks; the check is wider than the runner's reading on purpose). A
// backslash counts too: the game reads it as '/' in names of the old platform.
bool StaysInside(std::string_view text) {
  if (text.find("..") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((text[i] == '/' || text[i] == '\\') && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]))))
      return false;
  return true;
}

// The working folder between runs; a run's own folder is removed after it.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& path) {
    if (!::getcwd(before_, sizeof before_) || ::chdir(path.c_str()) != 0) fuzz::Fail("cannot enter the run's folder");
  }
  ~WorkingFolder() {
    if (::chdir(before_) != 0) fuzz::Fail("cannot leave the run's folder");
  }

 private:
  char before_[4096];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream checked(text);
  std::ostringstream errors;
  if (CheckHeadlessScript(checked, errors) != 0) {
    if (!std::isdigit(static_cast<unsigned char>(errors.str()[0])) || errors.str()[0] == '0')
      fuzz::Fail("a refused script without its line");
    return 0;
  }
  if (!StaysInside(text)) return 0;

  fuzz::ProgramFolder folder;
  std::ostringstream out, err;
  {
    WorkingFolder inside(folder.Path());
    HeadlessOptions options;
    options.ScriptPath = "input";
    options.ProgramFolder = folder.Path();
    options.MaxScriptMs = RunMs;  // longer scripts are refused before they run
    // The front end's picture writers are not here: a shot is taken, not written.
    options.SaveScreenshot = [](frmMain&, const std::string&) { return true; };
    options.SaveSplashshot = [](frmStart&, const std::string&) { return true; };
    std::istringstream script(text);
    RunHeadlessScript(options, script, out, err);
  }
  std::istringstream dumps(out.str());
  for (std::string line; std::getline(dumps, line);)
    if (!nlohmann::json::accept(line)) fuzz::Fail("a dump that is not one line of JSON");
  return 0;
}
