#pragma once
// The hero's laser: a red double line from the hero in the direction he
// faces, grown cell by cell until a wall stops it or it leaves the room. It
// sets off the bombs it crosses, kills the first enemy in each cell, lights
// cherry bombs and pushes the Mecha boss.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nibbet {

struct Actor;
class CPictureDC;
struct GameState;
class BombExplosion;
class Keyboard;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

// Pushes the boss one cell (32 pixels) away from cell (column, row): along
// both axes when it lies as far across as down, else along the longer one;
// on a tie in a coordinate towards the larger coordinates. The boss's own
// cell is its left column and bottom row.
void PushMecha(Actor& mecha, int column, int row);

// What one shot did, for whoever watches (the headless runner).
struct LaserShot {
  int FromColumn = 0, FromRow = 0;
  int16_t Pose = 0;                        // the pose that chose the direction
  std::vector<std::pair<int, int>> Cells;  // the cells the beam grew over, in order
  std::string Stop;                        // "edge", "wall", "cherry", "boss", "nodir", "game", "error"
};

class Laser {
 public:
  // The beam stops where the keyboard's own test says the hero could not walk.
  Laser(GameState& g, const WindowVars& vars, WindowCommands& commands, Renderer& renderer, StatusPanel& panel,
        BombExplosion& explosion, const Keyboard& keys);

  // Fires from the hero's cell in the direction of his pose; costs one
  // Power point unless power is infinite. A hurt hero fires the way he
  // faced before he was hurt.
  void FireLaser();

  // Told of every shot that was fired (one refused for want of power is none).
  std::function<void(const LaserShot&)> OnShot;

 private:
  // The beam's two lines: where they start, and the edge of the hero's own
  // cell where the start segment ends and the rest of the beam begins.
  struct Beam {
    bool Vertical;
    int ax, bx, y;  // line A starts at (ax, y), line B at (bx, y)
    int HeroEdge;   // a y for a vertical beam, an x for a horizontal one
  };
  void Shoot(LaserShot& shot, uint64_t game);
  // What the beam does to the cell it reaches.
  void LightCherry(uint8_t& tile, int c, int w);
  void SetOffBombIn(int c, int w);
  void KillFirstEnemyIn(int c, int w);
  // Both lines up to the coordinate to: from their starts (the start
  // segment) or from the hero's cell edge (the part over the cells).
  void DrawBeam(CPictureDC& on, const Beam& beam, bool fromStart, int to);

  GameState& g_;
  const WindowVars& vars_;
  WindowCommands& commands_;
  Renderer& renderer_;
  StatusPanel& panel_;
  BombExplosion& explosion_;
  const Keyboard& keys_;
};

}  // namespace nibbet
