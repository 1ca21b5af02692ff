#pragma once
// The explosion of a bomb, and the small explosion of a bowling ball.

#include <array>
#include <cstdint>
#include <functional>

#include "state/Declarations.h"

namespace nibbet {

class CellInteractions;
class Damage;
struct GameState;
class MechaBoss;
struct PlacedBomb;
class Renderer;
class StatusPanel;
class WindowCommands;
struct WindowVars;

class BombExplosion {
 public:
  BombExplosion(GameState& g, WindowVars& vars, WindowCommands& commands, Renderer& renderer, StatusPanel& panel,
                CellInteractions& cells, Damage& damage, MechaBoss& boss)
      : g_(g),
        vars_(vars),
        commands_(commands),
        renderer_(renderer),
        panel_(panel),
        cells_(cells),
        damage_(damage),
        boss_(boss) {}

  // Blows up the bomb: cracked walls around it fall, a switch is pressed,
  // the hero, the enemies and the boss around it are hit, and cherry bombs
  // next to it go off in turn. The bomb's record is freed as the blast
  // begins and not touched after that, so the slot may take a new bomb
  // while the blast still runs.
  void ExplodeBomb(PlacedBomb& bomb);
  // The sound and four circles where a bowling ball is killed.
  void DrawExplosion(int32_t x, int32_t y);

  // Told of every blast as it starts (for the headless runner).
  std::function<void(const PlacedBomb& bomb, bool inView)> OnExplode;

 private:
  // The bomb's room as it was, [column][row], with a ring of Wall around it.
  using Snapshot = std::array<std::array<uint8_t, RoomSide + 2>, RoomSide + 2>;
  enum class AreaEnd { Whole, SwitchPressed, HeroDead };

  bool InView(int room) const;
  // The 3 x 3 area: cracked walls fall, a switch is pressed (which ends
  // the area), the hero in it is hit.
  AreaEnd BlastArea(const PlacedBomb& bomb, const Snapshot& before, int hc, int hr);
  // The blast's growing circles, in view, with their pauses; false when
  // another game began during one.
  bool Rings(int bx, int by, int room, bool switchPressed, uint64_t game);
  void KillEnemiesAround(int bx, int by, int room);
  // The boss in reach is pushed away; true when he stood over a hole and
  // the blast destroyed him.
  bool HitBoss(int bx, int by);

  GameState& g_;
  WindowVars& vars_;
  WindowCommands& commands_;
  Renderer& renderer_;
  StatusPanel& panel_;
  CellInteractions& cells_;
  Damage& damage_;
  MechaBoss& boss_;
};

}  // namespace nibbet
