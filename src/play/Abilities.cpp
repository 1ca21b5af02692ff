/*
 * Carries out the hero's abilities in the current room. The menu's check marks record which one is
 * selected; the ability keys go through Use, which colours the label around Run, and Run hands
 * over to the method that does the work. ESP, Freeze and Light test Power before they change
 * anything, and end with the ring and a refresh of the room. Bombs sit in slots 0 to 100 of
 * BombList, where the Active flag tells a bomb from a free slot.
 */
#include "play/Abilities.h"

#include "enemies/Laser.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteBank.h"
#include "gfx/StatusPanel.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {
// The Attack menu's items, in the order of Kind.
constexpr const char* AbilityItems[] = {"mnuLasers", "mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight"};
constexpr double RingPause = 0.1;
}  // namespace

// All five items are set again, not just the chosen one, so an earlier mark is cleared and Checked
// has one at most to find; an item the menu lacks is passed over.
void Abilities::Select(Kind kind, const char* caption) {
  panel_.labMagic.SetCaption(caption);
  for (int k = 0; k < 5; ++k)
    if (MenuItem* m = menu_.Find(AbilityItems[k])) m->SetChecked(k == static_cast<int>(kind));
}

void Abilities::mnuLasers_Click() { Select(Kind::Laser, "Laser"); }
void Abilities::mnuBombs_Click() { Select(Kind::Bomb, "Bomb"); }
void Abilities::mnuEsp_Click() { Select(Kind::Esp, "ESP"); }
void Abilities::mnuFreeze_Click() { Select(Kind::Freeze, "Freeze"); }
void Abilities::mnuLight_Click() { Select(Kind::Light, "Light"); }

// With no item checked the answer is None, for which Run does nothing.
Abilities::Kind Abilities::Checked() {
  for (int k = 0; k < 5; ++k)
    if (menu_.IsChecked(AbilityItems[k])) return static_cast<Kind>(k);
  return Kind::None;
}

void Abilities::UseSelected(int c, int r) { Use(Checked(), c, r); }
void Abilities::Esp() { Use(Kind::Esp, 0, 0); }
void Abilities::TimeFreeze() { Use(Kind::Freeze, 0, 0); }
void Abilities::Light() { Use(Kind::Light, 0, 0); }
void Abilities::Laser() { Use(Kind::Laser, 0, 0); }

void Abilities::Use(Kind kind, int c, int r) {
  Label& label = panel_.labMagic;
  label.SetForeColor(InUseColour);
  Run(kind, c, r);
  // FreezeActive is read after Run because RunFreeze may just have flipped it.
  label.SetForeColor(vars_.FreezeActive ? InUseColour : RestColour);
}

void Abilities::Run(Kind kind, int c, int r) {
  switch (kind) {
    case Kind::Laser: laser_.FireLaser(); break;
    case Kind::Bomb: ToggleBomb(c, r); break;
    case Kind::Esp: RunEsp(); break;
    case Kind::Freeze: RunFreeze(); break;
    case Kind::Light: RunLight(); break;
    case Kind::None: break;
  }
}

void Abilities::RunEsp() {
  // InfinitePower waives the price below, not this threshold of 2.
  if (g_.Power < 2) return;
  if (g_.Rooms[g_.CurRoom].Tags & TagNoEsp) {
    panel_.ShowText("Nibbet is unable to perform ESP right now.");
    return;
  }
  if (!vars_.InfinitePower) g_.Power = static_cast<int16_t>(g_.Power - 2);
  panel_.DrawMeters();
  renderer_.EraseNibbet();
  // Fake walls and breaking floors show what they are, for good.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      uint8_t& t = g_.RoomMap(x, y, g_.CurRoom);
      if (t == Tile::FakeWall) t = Tile::Floor;
      else if (t == Tile::BreakingFloor) t = Tile::VisibleHole;
      else continue;
      renderer_.DrawTile(32 * x - 32, 32 * y - 32, t);
    }
  ShowAbilityRing(sprites_.Dark.get());
  renderer_.RefreshRoom();
}

void Abilities::RunFreeze() {
  if (g_.Power < 1) return;  // also keeps a running freeze on: the clock ends it
  vars_.FreezeActive = vars_.FreezeActive ? VbFalse : VbTrue;
  ShowAbilityRing(panel_.MeterPicture.get());
  renderer_.RefreshRoom();
}

void Abilities::RunLight() {
  if (g_.Power < 2) return;
  int16_t& tags = g_.Rooms[g_.CurRoom].Tags;
  // One use lifts the light by one step: TagNoLight becomes TagLittleLight, and the next use
  // clears that too. A room with neither tag returns here, before any Power is spent.
  if (tags & TagNoLight) tags = static_cast<int16_t>((tags & ~TagNoLight) | TagLittleLight);
  else if (tags & TagLittleLight) tags = static_cast<int16_t>(tags & ~TagLittleLight);
  else return;
  if (!vars_.InfinitePower) g_.Power = static_cast<int16_t>(g_.Power - 2);
  commands_.EnterRoom();  // paints the room in its new light
  panel_.DrawMeters();
  renderer_.EraseNibbet();
  ShowAbilityRing(sprites_.Dark.get());
  renderer_.RefreshRoom();
}

void Abilities::ShowAbilityRing(const CPictureDC* source) {
  Renderer& r = renderer_;
  const bool coloured = source && source->Attached() && source->Width > 0 && source->Height > 0;
  if (OnRing) OnRing(g_.HeroX + 16, g_.HeroY + 16, coloured ? source->At(0, 0) & 0xFFFFFFu : 0);
  // n is half the side of the square. With HeroX 64 and n 32 the fill covers x 47 to 112 and the
  // copy gives back 48 to 111. That copy also wipes the previous ring and the figures inside it,
  // which is why they are drawn anew on every pass.
  for (int n = 32; n <= FieldSize; n += 16) {
    // A filled square, its inside given back: a one-pixel outline.
    if (coloured)
      StretchBlt(r.picTemp, g_.HeroX + 15 - n, g_.HeroY + 15 - n, 2 * n + 2, 2 * n + 2, *source, 0, 0, 1, 1,
                 RasterOp::SrcCopy);
    BitBlt(r.picTemp, g_.HeroX + 16 - n, g_.HeroY + 16 - n, 2 * n, 2 * n, &r.picCurScreen, g_.HeroX + 16 - n,
           g_.HeroY + 16 - n, RasterOp::SrcCopy);
    for (int k = 0; k <= 100; ++k) {
      const PlacedBomb& b = g_.BombList[k];
      if (b.Active && b.Room == g_.CurRoom) r.DrawBomb(k);
    }
    for (int i = 1; i <= g_.ActorCount; ++i) {
      const Actor& a = g_.Actors[i];
      if (a.Room != g_.CurRoom) continue;
      if (a.Kind == KindBowlingBall) r.DrawBowl(i);
      else if (a.Kind == KindSlug) r.DrawSlug(i);
    }
    // The one drawn last stands in front: Mecha when its y plus 64 is greater than the hero's plus
    // 32, otherwise, ties included, the hero.
    if (g_.HeroY + 32 < g_.Mecha.Y + 64) {
      r.DrawNibbetFly();
      r.DrawMecha();
    } else {
      r.DrawMecha();
      r.DrawNibbetFly();
    }
    r.PresentFrame();
    panel_.Wait(RingPause);
  }
}

void Abilities::ToggleBomb(int c, int r) {
  int freeSlot = -1, here = -1;
  // One pass finds both the lowest free slot and a bomb on this cell of the current room. The
  // pick-up is handled first, so it works with an empty inventory and a full table.
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g_.BombList[k];
    if (!b.Active) {
      if (freeSlot < 0) freeSlot = k;
    } else if (b.X == c && b.Y == r && b.Room == g_.CurRoom) {
      here = k;  // the last one lying here
    }
  }
  if (here >= 0) {
    commands_.Playsound(2);
    if (g_.Inventory[0] < INT16_MAX) ++g_.Inventory[0];
    panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
    g_.BombList[here].Active = 0;
    renderer_.RefreshRoom();
    return;
  }
  // The range test must come before the casts to uint8_t and the RoomMap read below.
  if (g_.Inventory[0] <= 0 || freeSlot < 0 || !TileMap::InRange(c, r, g_.CurRoom)) return;
  PlacedBomb& b = g_.BombList[freeSlot];
  b.X = static_cast<uint8_t>(c);
  b.Y = static_cast<uint8_t>(r);
  b.Room = g_.CurRoom;
  b.Active = VbTrue;
  b.Fuse = 4;
  b.Tick = 0;
  b.TileUnder = g_.RoomMap(c, r, g_.CurRoom);
  --g_.Inventory[0];
  panel_.sbomb.SetCaption(std::to_string(g_.Inventory[0]));
  commands_.Playsound(9);
}

}  // namespace nibbet
