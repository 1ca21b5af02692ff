#include "enemies/EnemyClock.h"

#include <algorithm>

#include "enemies/BombExplosion.h"
#include "enemies/MechaBoss.h"
#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "platform/ResumeNext.h"
#include "play/Abilities.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "play/FallingFloors.h"
#include "play/Keyboard.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {

// The platform's hook to a clock, known again when that clock goes (a new
// game may have put its own clock there meanwhile).
struct WakeClock {
  EnemyClock* clock;
  void operator()() const { clock->Wake(); }
};

}  // namespace

EnemyClock::EnemyClock(GameState& g, WindowVars& vars, Platform& platform, const WindowState& window,
                       WindowCommands& commands, StatusPanel& panel, Renderer& renderer, Keyboard& keys,
                       CellInteractions& cells, Damage& damage, FallingFloors& floors, BombExplosion& explosion,
                       MechaBoss& boss)
    : g_(g),
      vars_(vars),
      platform_(platform),
      window_(window),
      commands_(commands),
      panel_(panel),
      renderer_(renderer),
      keys_(keys),
      cells_(cells),
      damage_(damage),
      floors_(floors),
      explosion_(explosion),
      boss_(boss) {
  timBowler_ = platform_.CreateGameTimer([this] {
    // The firing a sleep was planned to: every tick slept through is due.
    for (; asleepFor_ > 0; --asleepFor_) CountQuietTick();
    if (timBowler_->Interval() != TickMs) timBowler_->SetInterval(TickMs);
    timBowler_Timer();
  });
  timBowler_->SetInterval(TickMs);
  timBowler_->SetEnabled(true);
  platform_.BeforeOutsideEvent = WakeClock{this};
}

EnemyClock::~EnemyClock() {
  const auto* hook = platform_.BeforeOutsideEvent.target<WakeClock>();
  if (hook && hook->clock == this) platform_.BeforeOutsideEvent = nullptr;
}

void EnemyClock::SetEnabled(bool on) {
  if (!on) {
    Wake();
    timBowler_->SetEnabled(false);
    // Started again, it ticks a whole step later, as it always has.
    timBowler_->SetInterval(TickMs);
    return;
  }
  timBowler_->SetEnabled(true);
}

bool EnemyClock::Enabled() const { return timBowler_->Enabled(); }

int EnemyClock::NextTickInMs() {
  Wake();
  return timBowler_->Enabled() ? std::max(0, timBowler_->RemainingMs()) : -1;
}

void EnemyClock::SetNextTickIn(int ms) {
  asleepFor_ = 0;
  if (ms < 0) {
    SetEnabled(false);
    return;
  }
  // The firing resets the interval to a whole step.
  timBowler_->SetInterval(std::max(1, ms));
  timBowler_->SetEnabled(true);
}

void EnemyClock::timBowler_Timer() {
  Wake();
  Tick();
  Sleep();
}

void EnemyClock::Wake() {
  if (asleepFor_ == 0) return;
  // The timer fires with the tick that does something; the quiet ones came
  // one step apart before it. Those whose moment has come are counted.
  const int remaining = std::max(0, timBowler_->RemainingMs());
  const int waiting = (remaining + TickMs - 1) / TickMs;  // ticks yet to come, that one included
  const int due = std::clamp(asleepFor_ + 1 - waiting, 0, asleepFor_);
  for (int i = 0; i < due; ++i) CountQuietTick();
  asleepFor_ = 0;
  // The next tick keeps its moment; the timer goes back to whole steps when it fires.
  if (timBowler_->Enabled()) timBowler_->SetInterval(waiting > 0 ? remaining - (waiting - 1) * TickMs : 1);
}

void EnemyClock::Sleep() {
  if (!SleepWhenIdle || !timBowler_->Enabled()) return;
  const int quiet = QuietTicksAhead();
  if (quiet < 1) return;
  // The next step is where the timer stands (a tick that ran past it has
  // the next one a whole step after its end); the tick that does something
  // comes quiet steps later.
  const int remaining = timBowler_->RemainingMs();
  asleepFor_ = quiet;
  timBowler_->SetInterval((remaining > 0 ? remaining : TickMs) + TickMs * quiet);
}

int EnemyClock::QuietTicksAhead() const {
  if (vars_.HeldKey != 0 || !window_.Visible || panel_.WaitRunning() || vars_.WaitingForKey) return 0;
  // Minimised, a tick does nothing at all until the window comes back,
  // which wakes the clock; it looks again now and then all the same.
  if (window_.Minimised) return MinimisedSleepTicks;
  if (vars_.DizzyMode || vars_.FreezeActive || vars_.SpiralActive) return 0;
  if (g_.Mecha.Alive && g_.Mecha.Room == g_.CurRoom) return 0;
  for (int k = 0; k <= 100; ++k)
    if (g_.BombList[k].Active) return 0;
  for (int m = 1; m <= g_.ActorCount; ++m)
    if (g_.Actors[m].Room == g_.CurRoom) return 0;
  if (g_.HeroFrame != 0 || g_.HeroPose == 5) return 0;
  // The idle blink comes on the tick that finds the count at 25.
  int quiet = static_cast<uint8_t>(25 - g_.TickCount);
  // A message shown goes on the tick that finds its countdown run out.
  if (panel_.labText.Visible) quiet = std::min(quiet, static_cast<int>(vars_.TextTicks));
  return quiet;
}

void EnemyClock::CountQuietTick() {
  if (window_.Minimised) return;  // nothing is counted while minimised
  if (vars_.TextTicks > 0) --vars_.TextTicks;
  ++g_.TickCount;
  if (++vars_.TickPhase == 2) vars_.TickPhase = 0;
}

// Each statement of the tick stands on its own: one that fails is skipped
// and the tick goes on with the next.
void EnemyClock::Tick() {
  FrameStats* stats = renderer_.Stats;
  if (stats) stats->TickBegins();
  struct TickEnds {
    FrameStats* stats;
    ~TickEnds() {
      if (stats) stats->TickEnds();
    }
  } tickEnds{stats};

  // The held movement key walks the hero one step per tick.
  if (vars_.HeldKey != 0) {
    const int16_t key = vars_.HeldKey;
    vars_.HeldKey = 0;
    ResumeNext([&] { keys_.Form_KeyDown(key, vars_.HeldShift); });
  }
  if (!window_.Visible || window_.Minimised || panel_.WaitRunning() || vars_.WaitingForKey) return;

  bool redraw = HeroIdles();
  if (!DrainFreeze()) {
    if (g_.Mecha.Alive && g_.Mecha.Room == g_.CurRoom) {
      redraw = true;
      bool endTick = false;
      ResumeNext([&] { endTick = boss_.BossStep(); });
      if (endTick) return;
    }
    redraw |= BurnFuses();
    redraw |= MoveEnemies();
  }
  redraw |= StepSpiral();
  if (redraw) ResumeNext([&] { renderer_.DrawRoom(); });
}

bool EnemyClock::HeroIdles() {
  bool redraw = false;
  ResumeNext([&] {
    if (vars_.TextTicks > 0) --vars_.TextTicks;
    else panel_.HideMessage();
  });
  if (vars_.DizzyMode) {
    if (g_.HeroPose > 2) g_.HeroPose = 0;
    ++g_.HeroPose;
    redraw = true;
  }
  ResumeNext([&] {
    if (g_.TickCount == 25) {
      renderer_.DrawNibbetBlink();
      g_.TickCount = 0;
      redraw = true;
    } else {
      ++g_.TickCount;
    }
  });
  if (g_.TickCount % 2 == 0) {
    if (g_.HeroFrame != 0) {
      g_.HeroFrame = 0;
      redraw = true;
    }
    if (g_.HeroPose == 5) {
      g_.HeroPose = g_.SavedPose;
      redraw = true;
    }
  }
  return redraw;
}

bool EnemyClock::DrainFreeze() {
  if (!vars_.FreezeActive) return false;
  if (vars_.FreezeCountdown == 0) {
    vars_.FreezeCountdown = 10;
    if (g_.Power <= 0) {
      vars_.FreezeActive = 0;
      panel_.labMagic.SetForeColor(Abilities::RestColour);  // red only while the freeze runs
    } else {
      --g_.Power;  // the freeze costs power even with infinite power
    }
  } else {
    --vars_.FreezeCountdown;
  }
  ResumeNext([&] { panel_.DrawMeters(); });
  return vars_.FreezeActive != 0;
}

bool EnemyClock::BurnFuses() {
  bool redraw = false;
  bool fuseSoundPlayed = false;
  for (int k = 0; k <= 100; ++k) {
    PlacedBomb& bomb = g_.BombList[k];
    if (!bomb.Active) continue;
    redraw = true;
    if (++bomb.Tick != 8) continue;
    bomb.Tick = 0;
    if (bomb.Fuse > 0) --bomb.Fuse;
    if (!fuseSoundPlayed) {
      ResumeNext([&] { commands_.Playsound(9); });
      fuseSoundPlayed = true;
    }
    // The blast frees the slot itself; the hero may drop a new bomb into
    // it during the blast's pauses.
    if (bomb.Fuse == 0) ResumeNext([&] { explosion_.ExplodeBomb(bomb); });
  }
  return redraw;
}

bool EnemyClock::MoveEnemies() {
  bool redraw = false;
  ++vars_.TickPhase;
  for (int m = 1; m <= g_.ActorCount; ++m) {
    Actor& a = g_.Actors[m];
    if (a.Room != g_.CurRoom) continue;
    redraw = true;
    if (a.Kind == KindBowlingBall) {
      if (++a.Frame >= 4) a.Frame = 0;
      if (a.Alive) ResumeNext([&] { BallStep(m); });
    } else if (a.Kind == KindSlug && vars_.TickPhase == 2) {
      if (++a.SlugFrame >= 3) a.SlugFrame = 1;
      if (!a.Alive) {
        ResumeNext([&] {
          renderer_.EraseSlug(m);
          renderer_.DrawSlug(m);
        });
      } else {
        ResumeNext([&] { SlugStep(m); });
      }
    }
  }
  if (vars_.TickPhase == 2) vars_.TickPhase = 0;
  return redraw;
}

bool EnemyClock::StepSpiral() {
  if (!vars_.SpiralActive || vars_.FreezeActive) return false;
  if (++vars_.SpiralTicks < 5) return false;
  ResumeNext([&] { floors_.ContSpiral(Tile::VisibleHole); });
  vars_.SpiralTicks = 0;
  return true;
}

void EnemyClock::BallStep(int index) {
  Actor& a = g_.Actors[index];
  int r = 0;
  do r = g_.Rnd.Below(6);
  while (r == 5);
  int x = a.X, y = a.Y;
  switch (r) {
    case 0: y += g_.BowlStep; break;
    case 1: x -= g_.BowlStep; break;
    case 2: y -= g_.BowlStep; break;
    case 4: x += g_.BowlStep; break;
    default: break;  // 3: stays
  }
  if (r != 3 && CanBowlMove(GetBowlX(x), GetBowlY(y), index)) {
    if (r == 0 || r == 2) a.Y = y;
    else a.X = x;
  }
  a.Dir = static_cast<int16_t>(r);
}

void EnemyClock::SlugStep(int index) {
  Actor& a = g_.Actors[index];
  if (g_.SlugSoundCount == 0) {
    commands_.Playsound(10);
    g_.SlugSoundCount = 4;
  }
  --g_.SlugSoundCount;
  int r = g_.Rnd.Below(16);
  // Most draws keep the slug's heading; a heading it does not know keeps it still.
  if (r != 1 && r != 3 && r != 4 && r != 5) r = a.Dir;
  int x = a.X, y = a.Y;
  switch (r) {
    case 5: y += g_.SlugStep; break;
    case 3: x -= g_.SlugStep; break;
    case 4: y -= g_.SlugStep; break;
    case 1: x += g_.SlugStep; break;
    default: return;
  }
  if (CanSlugMove(GetSlugX(x), GetSlugY(y), index)) {
    a.X = x;
    a.Y = y;
  }
  a.Dir = static_cast<int16_t>(r);
}

bool EnemyClock::Occupied(int column, int row, int index) const {
  for (int i = 1; i <= g_.ActorCount; ++i) {
    if (i == index) continue;
    const Actor& o = g_.Actors[i];
    if (o.Room != g_.CurRoom) continue;
    if (o.Kind == KindBowlingBall && GetBowlX(o.X) == column && GetBowlY(o.Y) == row) return true;
    if (o.Kind == KindSlug && GetSlugX(o.X) == column && GetSlugY(o.Y) == row) return true;
  }
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g_.BombList[k];
    if (b.Active && b.Room == g_.CurRoom && b.X == column && b.Y == row) return true;
  }
  return false;
}

bool EnemyClock::CanBowlMove(int column, int row, int index) {
  try {
    Actor& a = g_.Actors[index];
    if (column == GetBowlX(a.X) && row == GetBowlY(a.Y)) return true;
    if (Occupied(column, row, index)) return false;
    if (column == GetNibbetX(g_) && row == GetNibbetY(g_)) {
      damage_.ContactDamage();
      return false;
    }
    uint8_t& t = g_.RoomMap(column, row, g_.CurRoom);
    switch (t) {
      case Tile::Wall: case Tile::CrackedWall: case Tile::CherryBomb: case Tile::Life:
      case Tile::SwitchingWall: case Tile::Power: case Tile::WallA: case Tile::WallB:
      case Tile::WallC: case Tile::WallD:
        return false;
      case Tile::BreakingFloor: case Tile::VisibleHole: case Tile::SwitchingHole:
        // The ball falls to the room below, at the same cell. Room 1 has
        // none: there the hole stops the ball like a wall.
        if (g_.CurRoom <= 1) return false;
        commands_.Playsound(6);
        if (t != Tile::SwitchingHole) t = Tile::VisibleHole;
        renderer_.DrawTile(column * 32 - 32, row * 32 - 32, t);
        renderer_.EraseBowl(index);
        a.Room = static_cast<uint8_t>(a.Room - 1);
        a.X = column * 32 - 32;
        a.Y = row * 32 - 31;
        renderer_.DrawRoom();
        return false;
      case Tile::Switch:
        renderer_.DrawRoom();
        cells_.PressSwitch();
        return true;
      default:
        return true;
    }
  } catch (const std::out_of_range&) {
    return false;  // a cell outside the room
  }
}

bool EnemyClock::CanSlugMove(int column, int row, int index) {
  try {
    const Actor& a = g_.Actors[index];
    if (column == GetSlugX(a.X) && row == GetSlugY(a.Y)) return true;
    if (Occupied(column, row, index)) return false;
    if (column == GetNibbetX(g_) && row == GetNibbetY(g_)) {
      damage_.ContactDamage();
      return false;
    }
    switch (g_.RoomMap(column, row, g_.CurRoom)) {
      case Tile::Wall: case Tile::CrackedWall: case Tile::CherryBomb: case Tile::Life:
      case Tile::SwitchingWall: case Tile::Power: case Tile::WallA: case Tile::WallB:
      case Tile::WallC: case Tile::WallD: case Tile::VisibleHole:
        return false;
      case Tile::Switch:
        cells_.PressSwitch();
        return true;
      default:
        return true;  // slugs crawl over breaking floors and switching holes
    }
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace nibbet
