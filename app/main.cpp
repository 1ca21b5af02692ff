// nibbet3 [TOWER]                           plays the game (the start tower without TOWER)
// nibbet3 --headless --script FILE [TOWER]  runs a script against the game without a window

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/HeadlessRunner.h"
#include "game/frmMain.h"
#include "qt/GameWindow.h"
#include "qt/Pictures.h"
#include "qt/QtPlatform.h"
#include "qt/QtText.h"
#include "qt/StartupReport.h"
#include "state/Declarations.h"

namespace {

constexpr const char* Usage =
    "usage: nibbet3 [TOWER]\n"
    "       nibbet3 --headless --script FILE [TOWER]\n"
    "Plays the game, starting with the tower file TOWER or the start tower.\n"
    "With --headless, runs the script FILE against the game without a window.\n"
    "Qt's own options are given with a single dash (-platform, -style ...).\n";

// The game's command line: the arguments as one text, so a path with spaces
// given without quotes still names one file.
std::string JoinArguments(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

int UsageError(const std::string& problem) {
  std::cerr << "nibbet3: " << problem << "\n" << Usage;
  return 2;
}

int RunHeadless(int argc, char** argv) {
  std::string script;
  std::vector<std::string> tower;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--script") {
      if (++i == argc) return UsageError("--script needs a file");
      script = argv[i];
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option " + arg);
    } else {
      tower.push_back(arg);
    }
  }
  if (script.empty()) return UsageError("--headless needs --script FILE");
  // Decoding needs Qt's picture plugins, which need an application object;
  // no window system is touched.
  QCoreApplication app(argc, argv);
  nibbet::HeadlessOptions options;
  options.ScriptPath = script;
  options.CommandLine = JoinArguments(tower);
  options.ProgramFolder = nibbet::FromQt(QCoreApplication::applicationDirPath());
  options.DecodePicture = nibbet::DecodePictureFile;
  options.SaveScreenshot = {};
  const int code = nibbet::RunHeadless(options, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

// With NIBBET3_STARTUP_REPORT=1 the game prints when its window is first on
// screen and, a second later, its resident memory.
void ReportStartup(nibbet::GameWindow& window) {
  window.OnFirstShown = [&window] {
    std::printf("startup: first_window_ms=%.1f (since process start) from_main_ms=%.1f cpu_ms=%.1f\n",
                nibbet::MsSinceProcessStart(), nibbet::MsSinceMainStart(), nibbet::CpuMs());
    std::fflush(stdout);
    QTimer::singleShot(1000, &window, [] {
      std::printf("startup: vmrss_kib=%lld\n", static_cast<long long>(nibbet::ResidentKiB()));
      std::fflush(stdout);
    });
  };
}

int RunGame(int argc, char** argv) {
  // The game draws with Qt's raster engine only; loading a GL stack would
  // cost start-up time and memory for nothing.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  QApplication app(argc, argv);  // removes Qt's own options from argv
  std::vector<std::string> words(argv + 1, argv + argc);

  auto state = std::make_unique<nibbet::GameState>();
  nibbet::QtPlatform platform;
  nibbet::frmMain game(*state, platform);
  nibbet::GameWindow window(game);
  if (qEnvironmentVariable("NIBBET3_STARTUP_REPORT") == QLatin1String("1")) ReportStartup(window);

  game.lifecycle.Form_Load(JoinArguments(words));
  game.Window.SetVisible(true);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  nibbet::MarkMainStart();
  if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argc, argv);
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << Usage;
    return 0;
  }
  if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) return UsageError(std::string("unknown option ") + argv[1]);
  return RunGame(argc, argv);
}
