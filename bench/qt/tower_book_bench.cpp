// Opening the tower book on 100 towers of the player's own, all played
// (bench/TowerBookFolder.h): milliseconds from the command to the first
// paint of its table, the rows read, the window made and shown, as the game
// opens it the first time. Each run makes the window anew; "first_ms" is
// the first run of the process, which also loads the fonts and styles.
//
// It needs a display: run it under Xvfb with a window manager, e.g.
//   Xvfb :78 -screen 0 1280x1024x24 & DISPLAY=:78 openbox &
//   DISPLAY=:78 build/nibbet3_qt_bench --benchmark_filter=TowerBook
// (QT_QPA_PLATFORM=offscreen works too, without the X server's part).
// Target: the first paint within 150 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <memory>

#include "../TowerBookFolder.h"
#include "platform/FakePlatform.h"
#include "qt/TowerBookWindow.h"
#include "state/Declarations.h"

namespace {

using namespace nibbet;

// Notes the first paint of a widget.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }
  bool Painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return false;
  }
};

void BM_TowerBookFirstPaint(benchmark::State& state) {
  if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    state.SkipWithError("needs a display: run it under Xvfb");
    return;
  }
  static int argc = 1;
  static char name[] = "nibbet3_qt_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // for the rest of the process
  (void)app;
  static const bench::TowerBookFolder folder;
  FakePlatform platform(folder.Program());
  platform.DataFolder = folder.Data();
  GameState g;
  frmTowerBook book(
      g, platform, folder.Program(), [&]() -> const ProgressRecords& { return folder.Records(); },
      [](const std::string&) { return false; });
  std::unique_ptr<TowerBookWindow> window;
  // As the game window does it: the window is made when the book first opens.
  book.Window.OnChanged = [&] {
    if (window) window->Sync();
    else window = std::make_unique<TowerBookWindow>(book, nullptr);
  };
  double first = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    book.Show();
    FirstPaint paint(*window->Table().viewport());
    while (!paint.Painted && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!paint.Painted) {
      state.SkipWithError("the table was never painted");
      break;
    }
    state.SetIterationTime(seconds);
    if (first < 0) first = seconds * 1000;
    book.Close();
    window.reset();
    QApplication::processEvents();
  }
  book.Window.OnChanged = nullptr;
  state.counters["first_ms"] = first;
  state.counters["rows"] = static_cast<double>(book.Rows.size());
}
BENCHMARK(BM_TowerBookFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
