#pragma once
// The game window: a fixed-size main window mirroring frmMain's window
// model, with the menu bar and the client area. It reports being minimised
// or hidden back to the model and hands a close to the game.

#include <QMainWindow>
#include <functional>
#include <memory>

namespace nibbet {

class ClientArea;
class MenuMirror;
class frmMain;

class GameWindow : public QMainWindow {
 public:
  explicit GameWindow(frmMain& game);
  ~GameWindow() override;

  ClientArea& Client() { return *client_; }
  MenuMirror& Menus() { return *menus_; }

  // Runs once, after the window has first been shown and painted.
  std::function<void()> OnFirstShown;

  // Shows the window model as it is now.
  void Sync();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CentreOnScreen();

  frmMain& game_;
  ClientArea* client_;
  std::unique_ptr<MenuMirror> menus_;
  bool placed_ = false;
  bool watchingExpose_ = false;
  bool shownOnce_ = false;
};

}  // namespace nibbet
