/*
 * Turns a controller's state into button and axis changes for the game. A look for devices, made
 * at start-up and whenever the input folder changes, opens the first controller SDL accepts and
 * starts the poll timer. Each poll compares SDL's readings with the remembered ones and passes on
 * only the differences. When the controller goes, polling stops, its held buttons are released and
 * the look runs again.
 */
#include "qt/GamepadWatcher.h"

#include <SDL.h>
#include <stdlib.h>

#include <QDir>
#include <type_traits>

#include "game/frmMain.h"
#include "qt/SharedLibrary.h"

namespace nibbet {

namespace {

// SDL, loaded when a controller may be there rather than with the program.
struct Sdl {
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_NumJoysticks) NumJoysticks = nullptr;
  decltype(&SDL_IsGameController) IsGameController = nullptr;
  decltype(&SDL_GameControllerOpen) Open = nullptr;
  decltype(&SDL_GameControllerClose) Close = nullptr;
  decltype(&SDL_GameControllerUpdate) Update = nullptr;
  decltype(&SDL_GameControllerGetAttached) Attached = nullptr;
  decltype(&SDL_GameControllerGetButton) Button = nullptr;
  decltype(&SDL_GameControllerGetAxis) Axis = nullptr;
  decltype(&SDL_GameControllerGetStringForButton) ButtonName = nullptr;
  decltype(&SDL_GameControllerGetStringForAxis) AxisName = nullptr;

  // The load is tried once per run of the program, and a failed one is not repeated. Load returns
  // a table of null pointers unless the library was complete, so testing one pointer answers for
  // all of them.
  static const Sdl* Get() {
    static const Sdl sdl = Load();
    return sdl.Axis ? &sdl : nullptr;
  }

 private:
  static Sdl Load() {
    Sdl s;
    SharedLibrary library("libSDL2-2.0.so.0");
    auto find = [&](auto& function, const char* name) { library.Find(function, name); };
    find(s.InitSubSystem, "SDL_InitSubSystem");
    find(s.QuitSubSystem, "SDL_QuitSubSystem");
    find(s.NumJoysticks, "SDL_NumJoysticks");
    find(s.IsGameController, "SDL_IsGameController");
    find(s.Open, "SDL_GameControllerOpen");
    find(s.Close, "SDL_GameControllerClose");
    find(s.Update, "SDL_GameControllerUpdate");
    find(s.Attached, "SDL_GameControllerGetAttached");
    find(s.Button, "SDL_GameControllerGetButton");
    find(s.Axis, "SDL_GameControllerGetAxis");
    find(s.ButtonName, "SDL_GameControllerGetStringForButton");
    find(s.AxisName, "SDL_GameControllerGetStringForAxis");
    return library.Complete() ? s : Sdl{};
  }
};

bool HasInputDevice(const QString& folder) {
  // Device nodes are not regular files, so QDir lists them only with the System flag.
  return !QDir(folder).entryList({QStringLiteral("event*"), QStringLiteral("js*")}, QDir::System | QDir::Files)
              .isEmpty();
}

}  // namespace

GamepadWatcher::GamepadWatcher(frmMain& game, const QString& inputFolder)
    : pad_(game), platform_(game.platform), folder_(inputFolder) {
  poll_.setInterval(PollMs);
  connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
  if (QDir(folder_).exists()) {
    watcher_.addPath(folder_);
    // A device node appears; udev may give it its permissions a moment later.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
      Look();
      QTimer::singleShot(1000, this, [this] { Look(); });
    });
  }
  Look();
}

GamepadWatcher::~GamepadWatcher() {
  if (controller_) Sdl::Get()->Close(controller_);
}

void GamepadWatcher::Look() {
  // One controller at a time: while one is open, further folder changes do nothing.
  if (controller_ || !HasInputDevice(folder_)) return;
  const Sdl* sdl = Sdl::Get();
  if (!sdl) return;
  if (!sdlStarted_) {
    // Must come before SDL starts, or SDL would take over SIGINT and SIGTERM. The final 0 keeps a
    // value the user has already set.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    sdlStarted_ = true;
  }
  sdl->Update();  // also finds devices that came since
  for (int i = 0; i < sdl->NumJoysticks() && !controller_; ++i)
    if (sdl->IsGameController(i)) controller_ = sdl->Open(i);
  if (!controller_) return;
  // Starting from all released, a button already held on connecting counts as a press at the first
  // poll.
  buttons_ = {};
  axes_ = {};
  poll_.start();
}

void GamepadWatcher::Poll() {
  // A dialog or menu is open in front of the game, which takes no input
  // meanwhile: what the controller holds then is looked at once it closes.
  if (platform_.GameTimeStopped()) return;
  // Not null here: the timer runs only while a controller is open, which needed the library.
  const Sdl* sdl = Sdl::Get();
  sdl->Update();
  if (!sdl->Attached(controller_)) return Disconnect();
  for (int b = 0; b < static_cast<int>(buttons_.size()); ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    const bool down = sdl->Button(controller_, button) != 0;
    if (down == buttons_[b]) continue;
    // Remembered before it is passed on, so a poll nested inside the game's handler would not
    // report the same change twice.
    buttons_[b] = down;
    platform_.OutsideEventComes();
    if (const char* name = sdl->ButtonName(button)) pad_.Button(name, down);
  }
  for (int a = 0; a < static_cast<int>(axes_.size()); ++a) {
    const auto axis = static_cast<SDL_GameControllerAxis>(a);  // leftx, lefty
    const int value = sdl->Axis(controller_, axis);
    if (value == axes_[a]) continue;
    axes_[a] = value;
    platform_.OutsideEventComes();
    if (const char* name = sdl->AxisName(axis)) pad_.Axis(name, value);
  }
}

void GamepadWatcher::Disconnect() {
  poll_.stop();
  Sdl::Get()->Close(controller_);
  // Cleared before the Look at the end, which would otherwise return at once.
  controller_ = nullptr;
  platform_.OutsideEventComes();
  // Whatever it held is let go.
  for (int b = 0; b < static_cast<int>(buttons_.size()); ++b)
    if (buttons_[b])
      if (const char* name = Sdl::Get()->ButtonName(static_cast<SDL_GameControllerButton>(b))) pad_.Button(name, false);
  pad_.Axis("leftx", 0);
  pad_.Axis("lefty", 0);
  Look();  // another may still be there
}

}  // namespace nibbet
