#pragma once
// The game controller on the desktop, through SDL's GameController API. SDL
// is loaded and its controller subsystem started only once an input device
// shows up (the input folder is watched) or one is there at start-up, so a
// game without a controller starts and idles as before; the controller is
// then read at the enemy clock's pace, and only while one is connected.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

#include "game/Gamepad.h"

struct _SDL_GameController;

namespace nibbet {

class Platform;
class frmMain;

class GamepadWatcher : public QObject {
 public:
  static constexpr int PollMs = 50;  // the enemy clock's tick

  explicit GamepadWatcher(frmMain& game, const QString& inputFolder = QStringLiteral("/dev/input"));
  ~GamepadWatcher() override;

  bool SdlStarted() const { return sdlStarted_; }
  bool Connected() const { return controller_ != nullptr; }
  const QTimer& PollTimer() const { return poll_; }

 private:
  void Look();
  void Poll();
  void Disconnect();

  Gamepad pad_;
  Platform& platform_;  // told before the pad's changes reach the game
  QString folder_;
  QFileSystemWatcher watcher_;
  QTimer poll_;
  bool sdlStarted_ = false;
  _SDL_GameController* controller_ = nullptr;
  std::array<bool, 15> buttons_{};
  std::array<int, 2> axes_{};
};

}  // namespace nibbet
