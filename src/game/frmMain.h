#pragma once
// The game window: the play field, the status panel, the menu bar and the
// game's timers. It owns the window's variables and one object per area of
// the rules, builds them in order and hands each the few others it uses.
// The rules reach the window itself only through WindowCommands.

#include <memory>
#include <optional>
#include <string>

#include "editor/DMain.h"
#include "enemies/BombExplosion.h"
#include "enemies/Cheats.h"
#include "enemies/EndScreen.h"
#include "enemies/EnemyClock.h"
#include "enemies/Laser.h"
#include "enemies/MechaBoss.h"
#include "game/Lifecycle.h"
#include "game/Progress.h"
#include "game/Recorder.h"
#include "game/RoomNavigation.h"
#include "game/SavedGames.h"
#include "game/SoundMusic.h"
#include "game/TestPlay.h"
#include "game/TowerBook.h"
#include "gfx/Effects.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "gfx/TowerMap.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "play/Abilities.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "play/FallingFloors.h"
#include "play/Keyboard.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

class frmMain final : private WindowCommands {
 public:
  frmMain(GameState& state, Platform& platform);
  ~frmMain();
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  GameState& g;
  Platform& platform;
  const std::string ProgramFolder;

  WindowVars vars;     // the window's own variables, shared with every part
  WindowState Window;  // caption "Nibbet 3", 320 x 374 client area
  MenuItem Menu;       // the menu bar; top-level menus are its Items

  // The areas, in the order they are built. The panel's, the music's and
  // the clock's timers are created in this order, and timers due at the same
  // moment fire in the order they were created: it must stay.
  TowerFiles towers;            // tower files, read for play
  SpriteBank sprites;           // the pictures
  Renderer renderer;            // the room, composed and shown
  Effects effects;              // scrolls and zooms between rooms
  StatusPanel panel;            // meters, counters, messages and the waits
  Abilities abilities;          // laser, bombs, ESP, freeze and light
  Keyboard keys;                // keys, steps and the check after each
  CellInteractions cells;       // what the tiles do to the hero
  Damage damage;                // the loss of life and the death
  FallingFloors floors;         // the floor that falls in a spiral
  Cheats cheats;                // the cheat codes
  BombExplosion explosion;      // the blasts
  MechaBoss boss;               // the Mecha Nibbet
  Progress progress;            // what the player has done in each tower
  RoomNavigation nav;           // rooms, exits, floors and linked towers
  SoundMusic sound;             // sound effects and music
  SavedGames saves;             // saving and loading games
  Lifecycle lifecycle;          // start, restart, options and the end of the window
  EnemyClock clock;             // the 50 ms heartbeat: enemies, fuses, blinks
  Laser laser;                  // the hero's laser
  EndScreen end;                // the end of a tower
  TestPlay testPlay;            // the editor's tower played in this window
  frmTowerBook towerBook;       // the towers with the player's progress, and the map

  // The menu item with this control name (nullptr when there is none).
  MenuItem* Item(const std::string& name) { return Menu.Find(name); }
  // The check mark of a menu item: the live value of the four options.
  bool Checked(const std::string& name) { return Menu.IsChecked(name); }
  // Runs a menu command as a click on its item; false when no such item exists.
  bool RunMenu(const std::string& name);

  // Input from the window: keys with their virtual-key codes and modifier
  // mask, mouse buttons (1 left, 2 right) at play-field pixels.
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_MouseDown(int16_t button, int16_t shift, double x, double y);
  // A mouse button on the hero's portrait in the status panel.
  void Image1_MouseDown();
  // The window is closed (test play goes back to the editor, an open editor
  // is asked first, else the program ends).
  void Form_Unload();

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
  void BuildMenu();

  // What the rules ask of the window, passed on to the area that does it.
  void Playsound(int n) override;
  int EnterRoom() override;
  void CheckRoomExit() override;
  void GoUp() override;
  void GoDown() override;
  void mnew_Click() override;
  void mnewgame_Click() override;
  void LoadGameAfterDeath(const std::string& path) override;
  bool TestPlayActive() const override;
  void EndTestPlay() override;
  bool ClockEnabled() const override;
  void SetClockEnabled(bool on) override;

  // The editor has closed: the game comes back with the tower from its file.
  void EditorClosed();
  // Destroys a closed editor once none of its handlers runs any more.
  void ReapEditor();
  std::unique_ptr<Timer> editorReaper_;
  std::string towerBeforeEditor_;
  TowerMap towerMap_;  // drawn only while the book shows the map  // the tower played when the editor opened
};

}  // namespace nibbet
