#pragma once
// Floors that fall away in a spiral: from the bottom right corner up the
// right column, then round the room inwards until all 100 cells are holes.
// The enemy clock makes one cell fall every fifth tick; the end of a tower
// runs the same path at once with plain floor.

#include <cstdint>

namespace nibbet {

struct GameState;
class Damage;
class EnemyClock;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class FallingFloors {
 public:
  // The spiral's state is the window's; a ball on a falling cell takes the
  // clock's own move test, which drops it through.
  FallingFloors(GameState& g, WindowVars& vars, WindowCommands& commands, Renderer& renderer, StatusPanel& panel,
                EnemyClock& clock, Damage& damage);

  // The start values when a room with the spiral tag is entered.
  void StartSpiral();
  // One step of the running spiral: the next cell becomes myBlock; enemies
  // on holes fall, and the hero on a hole dies.
  void ContSpiral(uint8_t myBlock);
  // Moves (x, y) one cell in the direction and makes that cell myBlock, in
  // the frame the clock shows next; bombs of the room lying there are gone.
  // False when it held myBlock already.
  bool ContDropSide(int16_t& x, int16_t& y, int dirX, int dirY, uint8_t myBlock);
  // The whole path at once, each cell shown as it changes (the end screen).
  void Spiral(uint8_t myBlock);
  // times cells from (x, y) on in one direction, for Spiral.
  void DropSide(int& x, int& y, int dirX, int dirY, int times, uint8_t myBlock);

 private:
  // One cell of Spiral: bombs on a lit cherry bomb's cell go, the cell
  // becomes myBlock and the room is shown, then one tick of the wait timer.
  void SetCell(int x, int y, uint8_t myBlock);
  void DropActors();
  void HeroFalls();

  GameState& g_;
  WindowVars& vars_;
  WindowCommands& commands_;
  Renderer& renderer_;
  StatusPanel& panel_;
  EnemyClock& clock_;
  Damage& damage_;
  uint64_t spiralGame_ = 0;  // the game Spiral was started in
};

}  // namespace nibbet
