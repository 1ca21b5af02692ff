#include "qt/GameWindow.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "game/frmMain.h"
#include "qt/ClientArea.h"
#include "qt/MenuMirror.h"
#include "qt/QtText.h"

namespace nibbet {

GameWindow::GameWindow(frmMain& game)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      game_(game),
      client_(new ClientArea(game.panel, this)) {
  setObjectName(QStringLiteral("frmMain"));
  setCentralWidget(client_);
  menus_ = std::make_unique<MenuMirror>(game.Menu, *menuBar());
  game_.Window.OnChanged = [this] { Sync(); };
  Sync();
}

GameWindow::~GameWindow() {
  game_.Window.OnChanged = nullptr;
  if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

void GameWindow::Sync() {
  const WindowState& model = game_.Window;
  setWindowTitle(ToQt(model.Caption));
  client_->Resize(model.ClientWidth, model.ClientHeight);
  // Fixed size: the client area plus the menu bar as high as it is at that width.
  setFixedSize(model.ClientWidth, menuBar()->heightForWidth(model.ClientWidth) + model.ClientHeight);
  if (model.Visible && !isVisible()) {
    if (!placed_) CentreOnScreen();
    show();
  } else if (!model.Visible && isVisible()) {
    hide();
  }
}

void GameWindow::CentreOnScreen() {
  placed_ = true;
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void GameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) game_.Window.Minimised = isMinimized();
  QMainWindow::changeEvent(event);
}

void GameWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  game_.Window.Visible = isVisible();
  // The platform window exists from the first show on; its expose events
  // tell when the window is on screen.
  if (!watchingExpose_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watchingExpose_ = true;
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
  game_.lifecycle.Form_Unload();
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    game_.lifecycle.Form_Paint();
    if (!shownOnce_) {
      shownOnce_ = true;
      // Queued, so it runs after Qt has painted the exposed window.
      if (OnFirstShown) QTimer::singleShot(0, this, [this] { OnFirstShown(); });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace nibbet
