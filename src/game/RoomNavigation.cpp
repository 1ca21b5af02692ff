/*
 * Moves the hero from room to room and from tower to tower, and sets up each room he comes into. A
 * move past an edge, a ride or fall between floors, a direct jump and the start of a tower all
 * choose CurRoom first and then call EnterRoom, which works on that room alone. Links are tested
 * on the way: the run of the old tower is closed before the new tower is read. Falls chain, since
 * Arrive calls GoDown and GoDown calls Arrive until the hero lands or can fall no further.
 */
#include "game/RoomNavigation.h"

#include "enemies/BombExplosion.h"
#include "enemies/EnemyClock.h"
#include "game/Lifecycle.h"
#include "game/Progress.h"
#include "game/SoundMusic.h"
#include "game/TestPlay.h"
#include "gfx/Effects.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "platform/Platform.h"
#include "platform/ResumeNext.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "play/FallingFloors.h"
#include "state/Declarations.h"
#include "state/ProgramPaths.h"
#include "state/TowerFile.h"
#include "state/WindowVars.h"

namespace nibbet {

RoomNavigation::RoomNavigation(GameState& g, WindowVars& vars, Platform& platform, const std::string& programFolder,
                               TowerFiles& towers, StatusPanel& panel, Renderer& renderer,
                               const SpriteBank& sprites, Effects& effects, CellInteractions& cells, Damage& damage,
                               FallingFloors& floors, BombExplosion& explosion, EnemyClock& clock, SoundMusic& sound,
                               TestPlay& testPlay, Lifecycle& lifecycle, Progress& progress)
    : g_(g),
      vars_(vars),
      platform_(platform),
      programFolder_(programFolder),
      towers_(towers),
      panel_(panel),
      renderer_(renderer),
      sprites_(sprites),
      effects_(effects),
      cells_(cells),
      damage_(damage),
      floors_(floors),
      explosion_(explosion),
      clock_(clock),
      sound_(sound),
      testPlay_(testPlay),
      lifecycle_(lifecycle),
      progress_(progress) {}

// The sign test comes first because HeroTile answers -1 for a hero outside the field, and that is
// no tile for IsHole to judge.
bool RoomNavigation::IsHoleCode(int code) { return code >= 0 && IsHole(code); }

int RoomNavigation::HeroTile() const {
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (!TileMap::InRange(c, r, g_.CurRoom)) return -1;
  return g_.RoomMap(c, r, g_.CurRoom);
}

void RoomNavigation::ShowRoomNumber() { panel_.sRoom.SetCaption(std::to_string(g_.CurRoom)); }

// The order matters. PaintAndSwitch writes the switching tiles into RoomMap, and the steps for
// enemies and bombs then read them there. FallKills and SpiralActive are cleared before
// ApplyRoomTags, which may set them again for this room; the darkness it lays on must also come
// after the painting. The result is 1 when a wall closed on the hero and he has no infinite life;
// the caller has to act on it, as nothing here takes his life.
int RoomNavigation::EnterRoom() {
  const uint8_t room = g_.CurRoom;
  if (room == 0) return 0;
  if (room > RoomCount) throw std::out_of_range("no such room");
  ResumeNext([&] { sound_.RoomMusic(); });
  panel_.ShowWhere();
  progress_.RoomEntered(room);
  const bool crushed = PaintAndSwitch(room);
  ActorsOnSwitchedCells(room);
  PlaceNibbetAtStart();
  DropBombs();
  vars_.FallKills = 0;
  vars_.SpiralActive = 0;
  ApplyRoomTags(room);
  return crushed && !vars_.InfiniteLife ? 1 : 0;
}

// The room picture, with the switching tiles as SwitchState has them. True
// when a Switching Wall has just closed on the hero's cell.
bool RoomNavigation::PaintAndSwitch(uint8_t room) {
  // The cell is taken before PlaceNibbetAtStart can move him, so a wall is tested against the
  // place where he came in.
  const int heroX = GetNibbetX(g_), heroY = GetNibbetY(g_);
  bool crushed = false;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      // SwitchMap holds the tile as stored and is only read here; RoomMap gets the result. Working
      // from the stored tile makes a second entry harmless: a stored SwitchingWall with
      // SwitchState 1 gives SwitchingFloor each time, where flipping RoomMap itself would turn it
      // back into a wall.
      const uint8_t stored = g_.SwitchMap(x, y, room);
      if (stored == Tile::SwitchingWall || stored == Tile::SwitchingFloor || stored == Tile::SwitchingHole ||
          stored == Tile::SwitchingHoleFloor) {
        uint8_t now = stored;
        if (g_.SwitchState == 1) {
          if (stored == Tile::SwitchingWall) now = Tile::SwitchingFloor;
          else if (stored == Tile::SwitchingFloor) now = Tile::SwitchingWall;
          else if (stored == Tile::SwitchingHole) now = Tile::SwitchingHoleFloor;
          else now = Tile::SwitchingHole;
        }
        g_.RoomMap(x, y, room) = now;
        if (now == Tile::SwitchingWall && x == heroX && y == heroY) crushed = true;
      }
      renderer_.PaintCell(x, y);
    }
  return crushed;
}

// Enemies standing where a switching tile has just changed.
void RoomNavigation::ActorsOnSwitchedCells(uint8_t room) {
  for (int i = 1; i <= g_.ActorCount; ++i) {
    Actor& a = g_.Actors[i];
    if (a.Room != room || !a.Alive) continue;
    // Balls and slugs have their own conversions from pixels to cells. Other kinds go through the
    // slug's, but no branch below acts on them.
    const bool ball = a.Kind == KindBowlingBall;
    const int cx = ball ? GetBowlX(a.X) : GetSlugX(a.X);
    const int cy = ball ? GetBowlY(a.Y) : GetSlugY(a.Y);
    if (!TileMap::InRange(cx, cy, room)) continue;
    const uint8_t t = g_.RoomMap(cx, cy, room);
    if (ball && t == Tile::SwitchingHole) {
      clock_.CanBowlMove(cx, cy, i);  // its own cell: the ball stays
    } else if (ball && t == Tile::SwitchingWall) {
      a.Alive = 0;
      explosion_.DrawExplosion(a.X + 16, a.Y + 25);
      ++g_.EnemiesKilled;
    } else if (a.Kind == KindSlug && t == Tile::SwitchingHole) {
      // Only the room number changes; the slug keeps its X and Y and so lands straight below.
      if (room > 1) a.Room = static_cast<uint8_t>(room - 1);  // room 1 has no room below
    } else if (a.Kind == KindSlug && t == Tile::SwitchingWall) {
      a.Alive = 0;
      ++g_.EnemiesKilled;
    }
  }
}

// Bombs of every room lying over a hole drop to the room below; one caught
// by a closing wall goes off. A bomb over a hole in room 1 has no room
// below and stays where it is.
void RoomNavigation::DropBombs() {
  // Each pass of the inner loop drops the bomb one room and looks again at the tile it now lies
  // on. With holes in rooms 5 and 4 and floor in 3, a bomb in 5 ends in 3 after two passes, with
  // two sounds and the floor of 3 as TileUnder. The loop ends because Room falls with every repeat
  // and must be above 1 to go on. A closed wall met further down sets the bomb off there.
  for (int k = 0; k <= 100; ++k) {
    PlacedBomb& b = g_.BombList[k];
    if (!b.Active || !TileMap::InRange(b.X, b.Y, b.Room)) continue;
    for (;;) {
      const uint8_t t = g_.RoomMap(b.X, b.Y, b.Room);
      if ((t == Tile::SwitchingHole || t == Tile::VisibleHole) && b.Room > 1) {
        b.TileUnder = g_.RoomMap(b.X, b.Y, b.Room - 1);
        b.Room = static_cast<uint8_t>(b.Room - 1);
        sound_.Playsound(6);
        continue;
      }
      if (t == Tile::SwitchingWall) {
        b.TileUnder = Tile::SwitchingWall;
        explosion_.ExplodeBomb(b);
      }
      break;
    }
  }
}

// The room's light, its falls, its spiral and its boss.
void RoomNavigation::ApplyRoomTags(uint8_t room) {
  Renderer& r = renderer_;
  const int16_t tags = g_.Rooms[room].Tags;
  if (tags & TagLittleLight)
    BitBlt(r.picCurScreen, 0, 0, FieldSize, FieldSize, sprites_.Dark.get(), 0, 0, RasterOp::SrcAnd);
  if (tags & TagNoLight) BitBlt(r.picCurScreen, 0, 0, FieldSize, FieldSize, nullptr, 0, 0, RasterOp::Blackness);
  if (tags & TagFallDeath) vars_.FallKills = VbTrue;
  if (tags & TagSpiral) floors_.StartSpiral();
  if (tags & TagMecha) {
    Actor& m = g_.Mecha;
    // He starts just above the field: Y -64 with a height of 64 puts his lower edge at 0. While he
    // is Alive, CanFall is false, so holes no longer drop the hero to the room below.
    m.Alive = VbTrue;
    m.Room = room;
    m.Strength = 50;
    m.X = 128;
    m.Y = -64;
    m.W = 64;
    m.H = 64;
    m.Frame = 1;
    m.Cooldown = 20;
    m.Dir = 1;
    g_.Rooms[room].Tags = static_cast<int16_t>(tags - TagMecha);  // he comes once per loaded tower
  }
}

void RoomNavigation::PlaceNibbetAtStart() {
  // Only the first start tile in row order is used. For x 3 and y 5 the hero gets HeroX 64 and
  // HeroY 112, 16 pixels above the top of the tile drawn at 64, 128. The tile becomes Floor in the
  // map, so coming back to the room later does not pull him to it again.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x)
      if (g_.RoomMap(x, y, g_.CurRoom) == Tile::NibbetStart) {
        g_.HeroX = 32 * x - 32;
        g_.HeroY = 32 * y - 48;
        g_.RoomMap(x, y, g_.CurRoom) = Tile::Floor;
        renderer_.DrawTile(32 * x - 32, 32 * y - 32, Tile::Floor);
        return;
      }
}

void RoomNavigation::CheckRoomExit() {
  const int cx = GetNibbetX(g_), cy = GetNibbetY(g_);
  RoomInfo& info = g_.Rooms[g_.CurRoom];
  // Points into the room's own record, so the value written for an unset edge stays in the game
  // state and CheckIfNewTower reads it too. The direction numbers are the ones its switch expects.
  // A hero past two edges at once leaves by the side, as cx is tested before cy.
  uint8_t* exit = nullptr;
  int direction = 0;
  void (Effects::*slide)() = nullptr;
  if (cx > RoomSide) {
    exit = &info.ExitRight, direction = 4, slide = &Effects::SlideFromRightA;
  } else if (cx < 1) {
    exit = &info.ExitLeft, direction = 1, slide = &Effects::SlideFromLeftA;
  } else if (cy > RoomSide) {
    exit = &info.ExitBottom, direction = 0, slide = &Effects::SlideFromBottomA;
  } else if (cy < 1) {
    exit = &info.ExitTop, direction = 2, slide = &Effects::SlideFromTopA;
  } else {
    return;
  }
  panel_.ShowExitText();
  if (*exit == 0) *exit = g_.CurRoom;  // an unset edge leads back into this room from now on
  renderer_.CopyBackground();
  // True means the other tower's start room is already entered and shown; carrying on would use an
  // exit from the old tower.
  if (CheckIfNewTower(direction)) return;
  // 101..107 are links (handled above); 108..255 name no room and lead back
  // into this one.
  if (*exit <= RoomCount) g_.CurRoom = *exit;
  ShowRoomNumber();
  EnterRoom();
  (effects_.*slide)();
  panel_.ShowEnterText();
}

std::string RoomNavigation::LinkFile(int exit) const { return LinkTowerFile(g_, exit); }

bool RoomNavigation::CheckIfNewTower(int direction) {
  const RoomInfo& info = g_.Rooms[g_.CurRoom];
  // A copy, not a reference: reading the new tower replaces the rooms, and the value is needed
  // again for the slide at the end.
  int exit = 0;
  switch (direction) {
    case 0: exit = info.ExitBottom; break;
    case 1: exit = info.ExitLeft; break;
    case 2: exit = info.ExitTop; break;
    case 4: exit = info.ExitRight; break;
    default: return false;
  }
  if (exit < 101 || exit > 107) return false;
  // Must come before the reading, because the finish is recorded with the TowerFile, title and
  // steps the game state holds at this moment.
  progress_.LeavesByLink();
  panel_.ShowTextWait("Loading Tower...");
  g_.EnemiesKilled = 0;
  // An empty link names the towers folder itself, which the reader reports.
  std::string path = LinkedTowerPath(programFolder_, platform_.UserDataFolder(), LinkFile(exit));
  // Test play stays in the editor's tower, and ends here.
  if (testPlay_.Active()) testPlay_.LoadCopy();
  else towers_.ReadTowerFile(path);
  StartNewTower();
  Effects& e = effects_;
  switch (direction) {
    case 0: e.SlideFromBottomA(); break;
    case 1: e.SlideFromLeftA(); break;
    case 2: e.SlideFromTopA(); break;
    case 4:
      if (exit == 101) {
        panel_.ShowEnterText();
        e.SlideFromRightA();
        return true;
      }
      e.SlideFromRightA();
      break;
  }
  panel_.ShowEnterText();
  return true;
}

// Expects the tower to be in the game state already. RunStarts has to come before EnterRoom: it
// forgets the last room and sets the run going, and without that the start room would not be
// recorded as seen.
void RoomNavigation::StartNewTower() {
  if (g_.StartRoom < 1 || g_.StartRoom > RoomCount) g_.StartRoom = 1;
  ++vars_.GameCount;
  platform_.SetPointer(PointerShape::Busy);
  lifecycle_.ResetHeroForTower();
  lifecycle_.ResetAbilitiesAndBombs();
  progress_.RunStarts();
  panel_.DrawMeters();
  panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
  panel_.skey.SetCaption(std::to_string(g_.Inventory[1]));
  g_.CurRoom = static_cast<uint8_t>(g_.StartRoom);
  ShowRoomNumber();
  EnterRoom();
  platform_.SetPointer(PointerShape::Normal);
  panel_.ShowText(lifecycle_.LoadedText());
  lifecycle_.MarkProgress();
}

bool RoomNavigation::CanFall() const { return !g_.Mecha.Alive && !vars_.SpiralActive && g_.CurRoom != 1; }

// Leaves the hero hidden; the caller makes him visible again after its pause or redraw. Only a
// BreakingFloor changes, into a VisibleHole; another tile is just drawn again.
void RoomNavigation::BreakUnderHero() {
  sound_.Playsound(4);
  g_.HeroVisible = 0;
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (TileMap::InRange(c, r, g_.CurRoom)) {
    if (g_.RoomMap(c, r, g_.CurRoom) == Tile::BreakingFloor) g_.RoomMap(c, r, g_.CurRoom) = Tile::VisibleHole;
    renderer_.DrawTile(32 * c - 32, 32 * r - 32, g_.RoomMap(c, r, g_.CurRoom));
  }
}

void RoomNavigation::GoUp() {
  cells_.ElevatorDoorsOut(GetNibbetX(g_), GetNibbetY(g_));
  panel_.ShowExitText();
  effects_.SlideClearUp();
  // The number is a byte, so 255 wraps to 0, which the next line turns into 1. Above RoomCount the
  // tower's top link is followed, or without one he stays in the top room.
  g_.CurRoom = static_cast<uint8_t>(g_.CurRoom + 1);
  if (g_.CurRoom == 0) g_.CurRoom = 1;
  if (g_.CurRoom > RoomCount) {
    if (!g_.LinkTop.empty()) {
      // Closes the run while TowerFile still names the tower he is leaving; the next line
      // overwrites it.
      progress_.LeavesByLink();
      g_.TowerFile = LinkedTowerPath(programFolder_, platform_.UserDataFolder(), g_.LinkTop);
      vars_.TowerLinkLoad = VbTrue;
      lifecycle_.mnew_Click();
      vars_.TowerLinkLoad = 0;
    } else {
      g_.CurRoom = RoomCount;
    }
  }
  ShowRoomNumber();
  Arrive(Entry::Up);
}

void RoomNavigation::GoDown() {
  cells_.ElevatorDoorsOut(GetNibbetX(g_), GetNibbetY(g_));
  panel_.ShowExitText();
  effects_.SlideClearDown();
  // From room 1 this gives 0, which stands for the way out through the bottom link, or back to
  // room 1 when there is none.
  g_.CurRoom = static_cast<uint8_t>(g_.CurRoom - 1);
  if (g_.CurRoom == 0) {
    if (!g_.LinkBottom.empty()) {
      progress_.LeavesByLink();
      g_.TowerFile = LinkedTowerPath(programFolder_, platform_.UserDataFolder(), g_.LinkBottom);
      vars_.TowerLinkLoad = VbTrue;
      lifecycle_.mnew_Click();
    } else {
      g_.CurRoom = 1;
    }
  }
  if (g_.CurRoom > RoomCount) g_.CurRoom = RoomCount;
  ShowRoomNumber();
  Arrive(Entry::Down);
}

void RoomNavigation::Arrive(Entry entry) {
  Effects& e = effects_;
  Renderer& r = renderer_;
  // Tested before the room is set up: a hole under the hero where he
  // cannot fall on.
  if (HeroOnHole() && !CanFall()) {
    // EnterRoom is not called on this path. Coming from above costs him his life, coming from
    // below does not.
    e.SlideDrawDown();
    BreakUnderHero();
    if (entry == Entry::Down) {
      g_.Life = 0;
      damage_.CheckDeath();
    }
    g_.HeroVisible = VbTrue;
    r.RefreshRoom();
    return;
  }
  const bool crushed = EnterRoom() == 1;
  if (entry == Entry::Up) e.SlideDrawUp();
  else e.SlideDrawDown();
  bool death = crushed;
  while (HeroOnHole()) {
    // Asked again although it was tested above, since EnterRoom may just have started a spiral or
    // brought Mecha, and either one stops the fall.
    if (!CanFall()) {
      BreakUnderHero();
      panel_.Wait(2);
      g_.HeroVisible = VbTrue;
      r.RefreshRoom();
      death = true;
      break;
    }
    // He falls on through the floor below.
    BreakUnderHero();
    r.RefreshRoom();
    panel_.Wait(2);
    g_.HeroVisible = VbTrue;
    g_.HeroPose = 8;
    g_.ElevatorRide = 0;
    // This runs a whole nested Arrive for the room below, with any further falls and any death
    // there. When it returns, CurRoom is the room he landed in, and the loop tests that one.
    GoDown();
    g_.HeroPose = 0;
    // Deaths further down were dealt with in the nested call, so only the crush found by this
    // call's own EnterRoom still counts.
    death = crushed;
  }
  cells_.ElevatorDoorsIn(GetNibbetX(g_), GetNibbetY(g_));
  panel_.ShowEnterText();
  if (death && !vars_.InfiniteLife) {
    r.RefreshRoom();
    g_.Life = 0;
    damage_.CheckDeath();
  }
}

// A number outside 1 to RoomCount is ignored, which also keeps EnterRoom from throwing. There is
// no slide, so the room is shown by RefreshRoom, and the hero keeps his position unless the room
// still has a start tile.
void RoomNavigation::GoToRoom(int room) {
  if (room < 1 || room > RoomCount) return;
  g_.CurRoom = static_cast<uint8_t>(room);
  ShowRoomNumber();
  EnterRoom();
  renderer_.RefreshRoom();
}

}  // namespace nibbet
