#include "qt/GameWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include "game/frmMain.h"
#include "qt/ClientArea.h"
#include "qt/ControlsDialog.h"
#include "qt/EditorWindow.h"
#include "qt/GamepadWatcher.h"
#include "qt/Input.h"
#include "qt/MenuMirror.h"
#include "qt/QtPlatform.h"
#include "qt/QtText.h"
#include "qt/TowerBookWindow.h"
#include "qt/VolumeDialog.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

GameWindow::GameWindow(frmMain& game)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      game_(game),
      platform_(dynamic_cast<QtPlatform*>(&game.platform)),
      client_(new ClientArea(game, this)) {
  setObjectName(QStringLiteral("frmMain"));
  setCentralWidget(client_);
  // The keys are the game's: nothing inside the window takes the focus.
  setFocusPolicy(Qt::StrongFocus);
  menuBar()->setFocusPolicy(Qt::NoFocus);
  menus_ = std::make_unique<MenuMirror>(game.Menu, *menuBar());
  StopGameTimeWhileMenusOpen();
  keys_.Load(game.platform);
  VolumeDialog::ApplyStored(game.platform);
  // The real desktop only: tests on the virtual clock have no controller.
  if (platform_) pad_ = std::make_unique<GamepadWatcher>(game);
  if (MenuItem* item = game.Item("mnuControls")) item->Click = [this] { ShowControls(); };
  if (MenuItem* item = game.Item("mnuVolume")) item->Click = [this] { ShowVolume(); };
  if (platform_) platform_->PopupToGlobal = [this](int x, int y) { return GameToGlobal(x, y); };
  game_.Window.OnChanged = [this] { Sync(); };
  // Nothing of the book's window is built before the player opens it.
  game_.towerBook.Window.OnChanged = [this] {
    if (book_) book_->Sync();
    else book_ = new TowerBookWindow(game_.towerBook, this);  // shows the model as it is
  };
  // The editor's window lives exactly as long as the editor.
  game_.OnEditor = [this](DMain* editor) {
    delete editor_;
    editor_ = nullptr;
    if (!editor) return;
    editor_ = new EditorWindow(*editor);
    editor_->OnFirstShown = [this] {
      if (OnEditorFirstShown) OnEditorFirstShown();
    };
  };
  Sync();
}

GameWindow::~GameWindow() {
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->disconnect(this);
  for (std::size_t i = 0; i < openMenus_.size(); ++i) game_.platform.StartGameTime();
  for (const char* name : {"mnuControls", "mnuVolume"})
    if (MenuItem* item = game_.Item(name)) item->Click = nullptr;
  game_.OnEditor = nullptr;
  delete editor_;
  game_.towerBook.Window.OnChanged = nullptr;
  game_.Window.OnChanged = nullptr;
  if (platform_) platform_->PopupToGlobal = nullptr;
  if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

void GameWindow::Sync() {
  WindowState& model = game_.Window;
  setWindowTitle(ToQt(model.Caption));
  if (model.FullScreen) {
    if (!model.Visible) {
      if (isVisible()) hide();
      return;
    }
    // The largest zoom that fits under the menu bar, which stays: its
    // shortcuts and commands are as reachable as in the window.
    const QSize screenSize = screen() ? screen()->geometry().size() : size();
    const QSize stage(screenSize.width(), screenSize.height() - menuBar()->heightForWidth(screenSize.width()));
    const int zoom = FullScreenZoom(stage.width(), stage.height());
    model.Zoom = zoom;  // what the screen allows, as the front end found it
    client_->Fit(model.ClientWidth, model.ClientHeight, zoom, stage);
    if (!isFullScreen()) {
      placed_ = true;
      // Sizes free first: the window manager makes no fixed window full screen.
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      showFullScreen();
    }
    zoom_ = zoom;
    return;
  }
  const int zoom = std::max(1, model.Zoom);
  const bool leaving = isFullScreen();
  if (leaving) showNormal();
  client_->Fit(model.ClientWidth, model.ClientHeight, zoom);
  // Fixed size: the client area plus the menu bar (not zoomed) as high as it
  // is at that width.
  const int width = model.ClientWidth * zoom;
  setFixedSize(width, menuBar()->heightForWidth(width) + model.ClientHeight * zoom);
  const bool zoomChanged = zoom_ != 0 && zoom != zoom_;
  zoom_ = zoom;
  if (model.Visible && !isVisible()) {
    if (!placed_) {
      placed_ = true;
      Place();
    }
    show();
  } else if (!model.Visible && isVisible()) {
    hide();
  } else if (leaving && restore_.isValid()) {
    move(restore_.topLeft());
  } else if (zoomChanged && isVisible()) {
    CentreOnScreen(*this);
  }
}

void GameWindow::ShowControls() {
  ControlsDialog dialog(keys_, game_.Menu, this);
  const GameTimeStop open(game_.platform);
  if (dialog.exec() != QDialog::Accepted) return;
  keys_ = dialog.Keys();
  keys_.Save(game_.platform);
}

void GameWindow::ShowVolume() {
  VolumeDialog dialog(game_.platform, this);
  const GameTimeStop open(game_.platform);
  dialog.exec();
}

// The menus of the bar run in the window's own event loop, where the game's
// timers would go on behind them: game time stands still while one is open.
void GameWindow::StopGameTimeWhileMenusOpen() {
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      if (openMenus_.insert(menu).second) game_.platform.StopGameTime();
    });
    const auto closed = [this, menu] {
      if (openMenus_.erase(menu) > 0) game_.platform.StartGameTime();
    };
    connect(menu, &QMenu::aboutToHide, this, closed);
    connect(menu, &QObject::destroyed, this, closed);
  }
}

void GameWindow::Place() {
  // Where it was on the same screen, else centred.
  const WindowState& model = game_.Window;
  for (QScreen* s : QGuiApplication::screens()) {
    if (model.Left < 0 || FromQt(s->name()) != model.Screen) continue;
    const QRect frame(QPoint(model.Left, model.Top), frameGeometry().size());
    if (!s->availableGeometry().contains(frame)) break;
    move(frame.topLeft());
    return;
  }
  CentreOnScreen(*this);
}

void GameWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (isFullScreen() || !isVisible()) return;
  WindowState& model = game_.Window;
  const QRect frame = frameGeometry();
  model.Left = frame.left();
  model.Top = frame.top();
  model.Screen = screen() ? FromQt(screen()->name()) : std::string();
  restore_ = frame;
}

QPoint GameWindow::GameToGlobal(int x, int y) const {
  return client_->mapToGlobal(client_->Origin() + QPoint(x * zoom_, y * zoom_));
}

void GameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) game_.Window.SetMinimised(isMinimized());
  QMainWindow::changeEvent(event);
}

void GameWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  game_.Window.Visible = isVisible();
  // The platform window exists from the first show on. It sees every key
  // before any widget does, and its expose events tell when the window is
  // on screen.
  if (!watching_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watching_ = true;
  }
}

void GameWindow::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // Minimising sends a hide event from the window system, but the window
  // stays visible.
  game_.Window.Visible = isVisible();
}

void GameWindow::closeEvent(QCloseEvent* event) {
  // The game decides: closing stores the options and ends the program.
  event->ignore();
  game_.Form_Unload();
}

void GameWindow::ForwardKey(const QKeyEvent& event) {
  const int16_t code = keys_.Translate(VirtualKey(event.key(), event.modifiers()));
  if (code == 0) return;
  const int16_t shift = ModifierMask(event.modifiers());
  if (event.type() == QEvent::KeyPress) {
    // A held key's repeats go through: the game ignores a repeat of the key
    // it is walking with, and takes the others.
    game_.Form_KeyDown(code, shift);
  } else if (!event.isAutoRepeat()) {
    // The window system releases a held key before each repeat; passing
    // that on would stop the walk.
    game_.Form_KeyUp(code, shift);
  }
}

bool GameWindow::event(QEvent* event) {
  FrameStats* stats = game_.renderer.Stats;
  if (!stats || event->type() != QEvent::UpdateRequest) return QMainWindow::event(event);
  // Qt's repaint of the window: the paints and, around them, the backing
  // store's preparation and flush.
  const int64_t start = FrameStats::ThreadNs(), painted = stats->Total(FrameStats::Paint);
  const bool handled = QMainWindow::event(event);
  stats->Add(FrameStats::Flush, FrameStats::ThreadNs() - start - (stats->Total(FrameStats::Paint) - painted));
  return handled;
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Menu shortcuts were matched before the key got here. The game sees
        // every key first; a text box of the developer strip that has the
        // focus gets it as well.
        ForwardKey(*static_cast<QKeyEvent*>(event));
        return !qobject_cast<QLineEdit*>(QApplication::focusWidget());
      case QEvent::Expose:
        if (!windowHandle()->isExposed()) break;
        game_.lifecycle.Form_Paint();
        if (!shownOnce_) {
          shownOnce_ = true;
          // Queued, so it runs after Qt has painted the exposed window.
          if (OnFirstShown) QTimer::singleShot(0, this, [this] { OnFirstShown(); });
        }
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace nibbet
