#pragma once
// The game window: the play field, the status panel, the menu bar and the
// game's timers. It owns one object per area of the rules; they reach each
// other and the shared state through it.

#include <memory>
#include <optional>
#include <string>

#include "game/Controls.h"
#include "game/Lifecycle.h"
#include "game/Recorder.h"
#include "game/RoomNavigation.h"
#include "game/SavedGames.h"
#include "game/SoundMusic.h"
#include "game/TestPlay.h"
#include "gfx/Effects.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "play/Abilities.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "play/FallingFloors.h"
#include "play/Keyboard.h"
#include "enemies/BombExplosion.h"
#include "enemies/Cheats.h"
#include "enemies/EndScreen.h"
#include "enemies/EnemyClock.h"
#include "enemies/Laser.h"
#include "enemies/MechaBoss.h"
#include "editor/DMain.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace nibbet {

class frmMain {
 public:
  frmMain(GameState& state, Platform& platform);
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  GameState& g;
  Platform& platform;
  const std::string ProgramFolder;

  WindowState Window;  // caption "Nibbet 3", 320 x 374 client area
  MenuItem Menu;       // the menu bar; top-level menus are its Items

  TowerFiles towers;
  SpriteBank sprites;
  Renderer renderer;
  Effects effects;
  StatusPanel panel;
  Abilities abilities;
  Keyboard keys;
  CellInteractions cells;
  Damage damage;
  FallingFloors floors;
  Cheats cheats;
  BombExplosion explosion;
  MechaBoss boss;
  RoomNavigation nav;
  SoundMusic sound;
  SavedGames saves;
  Lifecycle lifecycle;
  EnemyClock clock;
  Laser laser;
  EndScreen end;
  TestPlay testPlay;

  // The menu item with this control name (nullptr when there is none).
  MenuItem* Item(const std::string& name) { return Menu.Find(name); }
  // The check mark of a menu item: the live value of the four options.
  bool Checked(const std::string& name) {
    MenuItem* item = Item(name);
    return item && item->Checked;
  }
  // Runs a menu command as a click on its item; false when no such item exists.
  bool RunMenu(const std::string& name);

  // Input from the window: keys with their virtual-key codes and modifier
  // mask, mouse buttons (1 left, 2 right) at play-field pixels.
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_MouseDown(int16_t button, int16_t shift, double x, double y);
  // A mouse button on the hero's portrait in the status panel.
  void Image1_MouseDown();

  // Records the inputs while set (--record).
  Recorder* recorder = nullptr;

  // The tower editor while it is open, else nullptr. The front end shows it
  // through OnEditor: called with the editor once it exists and with nullptr
  // just before it is destroyed.
  std::unique_ptr<DMain> Editor;
  std::function<void(DMain*)> OnEditor;
  // Hides the game window and opens the editor on the game's tower.
  void OpenEditor();
  // The editor exists and has not been closed.
  bool EditorOpen() const { return Editor && Editor->Open(); }
  // The editor is open and in front: not hidden behind test play.
  bool Editing() const { return EditorOpen() && !testPlay.Active(); }
  // A room copied in the editor; it stays while the program runs.
  std::optional<RoomCopy> EditorClipboard;

 private:
  // The editor has closed: the game comes back with the tower from its file.
  void EditorClosed();
  // Destroys a closed editor once none of its handlers runs any more.
  void ReapEditor();
  std::unique_ptr<Timer> editorReaper_;
};

}  // namespace nibbet
