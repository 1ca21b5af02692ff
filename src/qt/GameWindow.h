#pragma once
// The game window: a fixed-size main window mirroring frmMain's window
// model, with the menu bar and the client area at the model's zoom. It
// previews the keyboard (every key of the window goes to the game, as
// virtual-key codes), reports being minimised or hidden back to the model
// and hands a close to the game.

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <set>

#include "game/KeyBindings.h"

class QKeyEvent;
class QMenu;

namespace nibbet {

class ClientArea;
class EditorWindow;
class GamepadWatcher;
class MenuMirror;
class QtPlatform;
class TowerBookWindow;
class frmMain;

class GameWindow : public QMainWindow {
 public:
  explicit GameWindow(frmMain& game);
  ~GameWindow() override;

  ClientArea& Client() { return *client_; }
  // The player's keys; the window translates every key through them.
  KeyBindings& Keys() { return keys_; }
  MenuMirror& Menus() { return *menus_; }

  // Runs once, after the window has first been shown and painted.
  std::function<void()> OnFirstShown;
  // Runs when a tower editor window has first been shown and painted.
  std::function<void()> OnEditorFirstShown;
  // The tower editor's window while the editor is open, else nullptr.
  EditorWindow* Editor() const { return editor_; }
  // The tower book's window once the book has been opened, else nullptr.
  TowerBookWindow* TowerBook() const { return book_; }

  // Shows the window model as it is now.
  void Sync();
  // Options > Controls and Options > Volume.
  void ShowControls();
  void ShowVolume();

  // A point of the client area in game pixels, on the screen.
  QPoint GameToGlobal(int x, int y) const;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ForwardKey(const QKeyEvent& event);
  void Place();
  void StopGameTimeWhileMenusOpen();

  frmMain& game_;
  QtPlatform* platform_;  // when the game runs on Qt's platform: pop-ups are placed through it
  ClientArea* client_;
  std::unique_ptr<MenuMirror> menus_;
  EditorWindow* editor_ = nullptr;  // owned
  TowerBookWindow* book_ = nullptr;  // a child window, made when the book first opens
  KeyBindings keys_;
  std::unique_ptr<GamepadWatcher> pad_;
  int zoom_ = 0;
  bool placed_ = false;
  QRect restore_;  // the window's frame before full screen
  bool watching_ = false;
  bool shownOnce_ = false;
  std::set<QMenu*> openMenus_;  // the menus of the bar on screen
};

}  // namespace nibbet
