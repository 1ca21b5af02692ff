#pragma once
// Test play: the tower as it stands in the editor, played in the game window
// from one of its rooms, without saving it. The game plays a copy: whatever
// happens in play stays in the copy, and the editor gets its own tower back
// when test play ends (Esc, closing the window, or the end of the tower,
// death included).

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "editor/DMain.h"
#include "platform/Platform.h"
#include "state/Declarations.h"

namespace nibbet {

struct MenuItem;
class SoundMusic;
class SpriteBank;
class WindowCommands;
struct WindowState;
struct WindowVars;

class TestPlay {
 public:
  // Play runs in the game window, whose caption, commands and clock it
  // changes while it lasts.
  TestPlay(GameState& g, WindowVars& vars, Platform& platform, WindowState& window, MenuItem& menu,
           WindowCommands& commands, SpriteBank& sprites, SoundMusic& sound);
  ~TestPlay();
  TestPlay(const TestPlay&) = delete;
  TestPlay& operator=(const TestPlay&) = delete;

  // True from Start until the editor has its tower back.
  bool Active() const { return active_; }
  // Starts play in the game window from a room and cell of the tower in the
  // shared state (the editor's).
  void Start(const TestPlayStart& start);
  // Asks to end test play. The editor comes back once no rule of the game
  // is running any more (a rule in the middle of a move goes on with the copy).
  void End();
  // Loads the tower for play: the tower at the start of test play, derived
  // for play, with the hero on the start cell. After the first time, this
  // is the end of the tower (a restart, a link to another tower): test play ends.
  void LoadCopy();

  // Told when the editor has its tower back.
  std::function<void()> OnReturned;

 private:
  void ReturnWhenCalm();
  void Return();

  struct EditorTower {
    TileMap Map, Switch;
    TowerInfo Info;
    std::string TowerFile;
    uint8_t Room = 0;
    std::array<std::shared_ptr<CPictureDC>, Tile::PictureCount> Pictures{};
  };

  GameState& g_;
  WindowVars& vars_;
  Platform& platform_;
  WindowState& window_;
  MenuItem& menu_;
  WindowCommands& commands_;
  SpriteBank& sprites_;
  SoundMusic& sound_;
  std::unique_ptr<EditorTower> editor_;
  TestPlayStart start_;
  std::string music_;  // the music file before test play
  std::unique_ptr<Timer> returnTimer_;
  bool active_ = false;
  bool loaded_ = false;
  bool ending_ = false;
};

}  // namespace nibbet
