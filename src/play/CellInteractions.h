#pragma once
// What the tiles do to the hero: holes, pick-ups, warp tiles, the action
// key on switches and elevators, the switch that swaps walls and holes all
// through the tower, and the elevator door animations.

namespace nibbet {

class Abilities;
class CPictureDC;
class Damage;
struct GameState;
struct MenuItem;
class Renderer;
class SpriteBank;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class CellInteractions {
 public:
  // Holes, elevators and switches move the hero through the window's rooms;
  // the switches of the options room run menu commands.
  CellInteractions(GameState& g, WindowVars& vars, MenuItem& menu, WindowCommands& commands, StatusPanel& panel,
                   Renderer& renderer, const SpriteBank& sprites, Damage& damage, Abilities& abilities);

  // The hero at (c, r) stands on a hole. True when he fell to the floor
  // below (the caller looks at his new cell again), false when the fall
  // killed him (the key handling is over).
  bool HoleRule(int c, int r);
  // Items on (c, r), in the order Key, Cherry Bomb, Life, Power, Life
  // Extender, Power Extender.
  void PickUps(int c, int r);
  // The hero stepped onto the warp tile (c, r).
  void WarpTile(int c, int r);
  void UseWarpTile(int c, int r);
  // Space or keypad 5 with the hero on (c, r).
  void ActionKey(int c, int r);
  void PressSwitch();
  void ElevatorDoorsOut(int c, int r);
  void ElevatorDoorsIn(int c, int r);

 private:
  // One animation frame on cell (c, r): the hero's square restored, the cell
  // painted with a picture (or its tile when picture is null), the frame
  // shown, a pause.
  void CellFrame(int c, int r, const CPictureDC* picture, double pause);
  void DoorFrames(int c, int r, bool leaving);
  void DrawCell(int c, int r);

  GameState& g_;
  WindowVars& vars_;
  MenuItem& menu_;
  WindowCommands& commands_;
  StatusPanel& panel_;
  Renderer& renderer_;
  const SpriteBank& sprites_;
  Damage& damage_;
  Abilities& abilities_;
};

}  // namespace nibbet
