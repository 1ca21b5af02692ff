// nibbet3 [TOWER]                           plays the game (the start tower without TOWER)
// nibbet3 --frame-stats FILE [TOWER]        plays it and writes a profile of its frames to FILE at the end
// nibbet3 --headless [--splash] [--data-folder DIR] --script FILE [TOWER]
//                                           runs a script against the game without a window
// nibbet3 --screenshot OUT.png [--editor] [--zoom N] [--room R] [TOWER]
//                                           writes a picture of the client area after start-up
// nibbet3 --contact-sheet OUT.png           writes every built-in picture on one sheet
// nibbet3 --record FILE [TOWER]             plays the game and writes the session as a script

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/HeadlessRunner.h"
#include "game/frmMain.h"
#include "game/frmStart.h"
#include "gfx/Assets.h"
#include "gfx/FrameStats.h"
#include "qt/GameWindow.h"
#include "qt/Pictures.h"
#include "qt/QtPlatform.h"
#include "qt/QtText.h"
#include "qt/Screenshot.h"
#include "qt/SplashWindow.h"
#include "qt/StartupReport.h"
#include "state/Declarations.h"

namespace {

constexpr const char* Usage =
    "usage: nibbet3 [TOWER]\n"
    "       nibbet3 --frame-stats FILE [TOWER]\n"
    "       nibbet3 --headless [--splash] [--data-folder DIR] --script FILE [TOWER]\n"
    "       nibbet3 --screenshot OUT.png [--editor] [--zoom N] [--room R] [TOWER]\n"
    "       nibbet3 --contact-sheet OUT.png\n"
    "       nibbet3 --record FILE [TOWER]\n"
    "Plays the game, starting with the tower file TOWER or the start tower.\n"
    "With --frame-stats, also measures how each frame is made (the rules, the\n"
    "drawing, the hand-over to the window, the window's paint and flush) and\n"
    "writes medians and 99th percentiles to FILE when the game ends (also when\n"
    "it is stopped by SIGINT or SIGTERM).\n"
    "With --headless, runs the script FILE against the game without a window;\n"
    "with --splash the start-up splash plays first; --data-folder is the\n"
    "player's data folder, with the tower editor's recovery copies and the\n"
    "progress in each tower (none without it).\n"
    "With --screenshot, starts the game without a window, enters room R (1 to 100)\n"
    "if given, and writes the play field and status panel as a PNG at zoom N\n"
    "(1 to 4; the game's own zoom without --zoom). With --editor, the tower editor\n"
    "is opened on the tower and its window is written, showing room R.\n"
    "With --contact-sheet, writes every built-in picture, named, at twice its size.\n"
    "With --record, plays as usual and writes the session to FILE as a script\n"
    "that --headless --script FILE [TOWER] plays back to the same end.\n"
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

// Start-up without a window: the widgets draw the screenshots off screen,
// so no window system is needed or touched.
void UseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

int RunScript(nibbet::HeadlessOptions options, const std::vector<std::string>& tower) {
  options.CommandLine = JoinArguments(tower);
  options.ProgramFolder = nibbet::QtPlatform::ThisProgramsFolder();
  options.DecodePicture = nibbet::DecodeTilePicture;
  options.SaveScreenshot = nibbet::SaveShownWindow;
  options.SaveSplashshot = nibbet::SaveSplash;
  const int code = nibbet::RunHeadless(options, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

int RunHeadless(int argc, char** argv) {
  nibbet::HeadlessOptions options;
  std::vector<std::string> tower;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--script") {
      if (++i == argc) return UsageError("--script needs a file");
      options.ScriptPath = argv[i];
    } else if (arg == "--splash") {
      options.Splash = true;
    } else if (arg == "--data-folder") {
      if (++i == argc) return UsageError("--data-folder needs a folder");
      options.DataFolder = argv[i];
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option " + arg);
    } else {
      tower.push_back(arg);
    }
  }
  if (options.ScriptPath.empty()) return UsageError("--headless needs --script FILE");
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  return RunScript(options, tower);
}

// A whole number from first to last, or nothing.
std::optional<int> NumberArgument(const char* text, int first, int last) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == std::strlen(text) && n >= first && n <= last) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

int RunScreenshot(int argc, char** argv) {
  if (argc < 3 || std::strncmp(argv[2], "--", 2) == 0) return UsageError("--screenshot needs a file OUT.png");
  const std::string out = argv[2];
  nibbet::HeadlessOptions options;
  std::vector<std::string> tower;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--editor") {
      options.Editor = true;
    } else if (arg == "--zoom" || arg == "--room") {
      const bool zoom = arg == "--zoom";
      const auto n = i + 1 < argc ? NumberArgument(argv[i + 1], 1, zoom ? 4 : nibbet::RoomCount) : std::nullopt;
      if (!n) return UsageError(zoom ? "--zoom needs a number from 1 to 4" : "--room needs a number from 1 to 100");
      (zoom ? options.Zoom : options.Room) = *n;
      ++i;
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option " + arg);
    } else {
      tower.push_back(arg);
    }
  }
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  // The script names a file of its own: a script word cannot hold every
  // path (spaces, '#').
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::cerr << "nibbet3: cannot make a scratch folder\n";
    return 1;
  }
  const QString shot = scratch.filePath(QStringLiteral("shot.png"));
  QFile script(scratch.filePath(QStringLiteral("screenshot.txt")));
  if (!script.open(QIODevice::WriteOnly) || script.write("screenshot " + shot.toUtf8() + "\n") < 0) {
    std::cerr << "nibbet3: cannot write " << nibbet::FromQt(script.fileName()) << "\n";
    return 1;
  }
  script.close();
  options.ScriptPath = nibbet::FromQt(script.fileName());
  if (const int code = RunScript(options, tower); code != 0) return code;
  const QString target = nibbet::ToQt(out);
  if (QFile::exists(target)) QFile::remove(target);
  if (!QFile::copy(shot, target)) {
    std::cerr << "nibbet3: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

int RunContactSheet(int argc, char** argv) {
  if (argc != 3 || std::strncmp(argv[2], "--", 2) == 0) return UsageError("--contact-sheet needs just a file OUT.png");
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  if (!nibbet::ContactSheet(nibbet::AssetLibrary::Builtin()).save(nibbet::ToQt(argv[2]), "PNG")) {
    std::cerr << "nibbet3: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

// With NIBBET3_EDITOR_REPORT=1 the game opens the tower editor as soon as
// its own window is on screen, as "&Start Tower Editor..." does after Yes,
// and prints how long the editor took to its first paint.
void ReportEditorStartup(nibbet::GameWindow& window, nibbet::frmMain& game) {
  static double opened = 0, openedCpu = 0;
  window.OnFirstShown = [&game] {
    opened = nibbet::MsSinceMainStart();
    openedCpu = nibbet::CpuMs();
    game.OpenEditor();
  };
  window.OnEditorFirstShown = [] {
    std::printf("editor: first_paint_ms=%.1f cpu_ms=%.1f (since the command)\n", nibbet::MsSinceMainStart() - opened,
                nibbet::CpuMs() - openedCpu);
    std::fflush(stdout);
  };
}

// --record: the session as a runner script, rewritten after every input.
std::unique_ptr<nibbet::Recorder> recorder;
double recordStart = -1;

// The recording counts game time, which stands still while a dialog or menu
// is open: the runner's dialogs take none, so the script plays back alike.
double GameMs(const nibbet::QtPlatform& platform) {
  return nibbet::MsSinceMainStart() - static_cast<double>(platform.GameTimeStoodMs());
}

void StartRecording(const std::string& path, nibbet::QtPlatform& platform, nibbet::frmMain& game) {
  auto write = [path](const std::string& script) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << script;
  };
  recorder = std::make_unique<nibbet::Recorder>(
      [&platform] { return recordStart < 0 ? int64_t{0} : static_cast<int64_t>(GameMs(platform) - recordStart); },
      write);
  platform.Seed = platform.ClockSeed();
  recorder->Seed(*platform.Seed);
  recorder->WatchMenus(game.Menu);
  game.recorder = recorder.get();
  platform.OnAnswer = [](const std::string& answer) { recorder->Answer(answer); };
}

// With NIBBET3_STARTUP_REPORT=1 the game prints when its first window (the
// splash) and the game window are first on screen and, a second after the
// game window, its resident memory.
void ReportWhenShown(const char* what, std::function<void()>& onFirstShown, bool thenMemory) {
  onFirstShown = [what, thenMemory] {
    std::printf("startup: %s_ms=%.1f (since process start) from_main_ms=%.1f cpu_ms=%.1f\n", what,
                nibbet::MsSinceProcessStart(), nibbet::MsSinceMainStart(), nibbet::CpuMs());
    std::fflush(stdout);
    if (!thenMemory) return;
    QTimer::singleShot(1000, [] {
      std::printf("startup: vmrss_kib=%lld\n", static_cast<long long>(nibbet::ResidentKiB()));
      std::fflush(stdout);
    });
  };
}

// SIGINT and SIGTERM end the game through the platform, so that what must
// be written at the end (the frame profile) is written.
int signalPipe[2] = {-1, -1};
void OnEndSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}
void EndOnSignals(nibbet::QtPlatform& platform, QObject& owner) {
  if (pipe(signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
  QObject::connect(notifier, &QSocketNotifier::activated, [&platform] { platform.EndProgram(); });
  std::signal(SIGINT, OnEndSignal);
  std::signal(SIGTERM, OnEndSignal);
}

int RunGame(int argc, char** argv, const char* frameStatsPath, const std::string& recordPath = {}) {
  // The game draws with Qt's raster engine only; loading a GL stack would
  // cost start-up time and memory for nothing.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  // The zoom counts device pixels: each game pixel is an exact block of them,
  // never scaled a second time (and blurred) by a fractional screen scale.
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);  // removes Qt's own options from argv
  const std::string commandLine = JoinArguments(std::vector<std::string>(argv + 1, argv + argc));
  const bool report = qEnvironmentVariable("NIBBET3_STARTUP_REPORT") == QLatin1String("1");

  auto state = std::make_unique<nibbet::GameState>();
  nibbet::QtPlatform platform;
  std::unique_ptr<nibbet::FrameStats> frameStats;
  if (frameStatsPath) {
    frameStats = std::make_unique<nibbet::FrameStats>();
    platform.BeforeEnd = [&frameStats, frameStatsPath] {
      if (!frameStats->Write(frameStatsPath)) std::cerr << "nibbet3: cannot write " << frameStatsPath << "\n";
    };
    EndOnSignals(platform, app);
  }
  nibbet::frmStart splash(platform);
  nibbet::SplashWindow splashWindow(splash);
  if (report) ReportWhenShown("first_window", splashWindow.OnFirstShown, false);
  // The game window is built and loaded once the splash has played.
  std::unique_ptr<nibbet::frmMain> game;
  std::unique_ptr<nibbet::GameWindow> window;
  splash.LoadGameWindow = [&] {
    game = std::make_unique<nibbet::frmMain>(*state, platform);
    game->renderer.Stats = frameStats.get();
    window = std::make_unique<nibbet::GameWindow>(*game);
    if (report) ReportWhenShown("game_window", window->OnFirstShown, true);
    if (qEnvironmentVariable("NIBBET3_EDITOR_REPORT") == QLatin1String("1")) ReportEditorStartup(*window, *game);
    if (!recordPath.empty()) StartRecording(recordPath, platform, *game);
    game->lifecycle.Form_Load(commandLine);
    if (recorder) recordStart = GameMs(platform);
    return &game->Window;
  };
  splash.Show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  nibbet::MarkMainStart();
  if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--screenshot") == 0) return RunScreenshot(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--contact-sheet") == 0) return RunContactSheet(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--record") == 0) {
    if (argc < 3 || std::strncmp(argv[2], "--", 2) == 0) return UsageError("--record needs a file FILE");
    // The game plays as ever; FILE and the option are not its command line.
    static std::vector<char*> rest;
    rest.assign(argv, argv + 1);
    rest.insert(rest.end(), argv + 3, argv + argc);
    rest.push_back(nullptr);
    static int restCount = static_cast<int>(rest.size()) - 1;
    return RunGame(restCount, rest.data(), nullptr, argv[2]);
  }
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << Usage;
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--frame-stats") == 0) {
    if (argc < 3 || std::strncmp(argv[2], "--", 2) == 0) return UsageError("--frame-stats needs a file");
    // The game sees the arguments after the file.
    const char* path = argv[2];
    argv[2] = argv[0];
    return RunGame(argc - 2, argv + 2, path);
  }
  if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) return UsageError(std::string("unknown option ") + argv[1]);
  return RunGame(argc, argv, nullptr);
}
