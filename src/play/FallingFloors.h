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
class Lifecycle;
class Renderer;
class SoundMusic;
class StatusPanel;

class FallingFloors {
 public:
  FallingFloors(GameState& g, Renderer& renderer, StatusPanel& panel, SoundMusic& sound, EnemyClock& clock,
                Damage& damage, const Lifecycle& lifecycle);

  int16_t SpiralActive = 0;
  int16_t SpiralX = 0;         // column of the last cell reached
  int16_t SpiralY = 0;         // row of the last cell reached (11: just below the room)
  int16_t SpiralDir = 0;       // index into the direction table
  int16_t SpiralLegLeft = 0;   // cells left in the current straight run
  float SpiralLegLength = 0;   // lowered by 0.5 at every turn
  uint8_t SpiralTicks = 0;     // clock ticks since the last step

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
  Renderer& renderer_;
  StatusPanel& panel_;
  SoundMusic& sound_;
  EnemyClock& clock_;
  Damage& damage_;
  const Lifecycle& lifecycle_;
  uint64_t spiralGame_ = 0;  // the game Spiral was started in
};

}  // namespace nibbet
