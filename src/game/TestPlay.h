#pragma once
// Test play: the tower as it stands in the editor, played in the game window
// from one of its rooms, without saving it. The game plays a copy: whatever
// happens in play stays in the copy, and the editor gets its own tower back
// when test play ends (Esc, closing the window, or the end of the tower,
// death included).

#include <array>
#include <memory>
#include <string>

#include "editor/DMain.h"
#include "platform/Platform.h"
#include "state/Declarations.h"

namespace nibbet {

class frmMain;

class TestPlay {
 public:
  explicit TestPlay(frmMain& f);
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

  frmMain& f_;
  std::unique_ptr<EditorTower> editor_;
  TestPlayStart start_;
  std::string music_;  // the music file before test play
  std::unique_ptr<Timer> returnTimer_;
  bool active_ = false;
  bool loaded_ = false;
  bool ending_ = false;
};

}  // namespace nibbet
