#include "play/Abilities.h"

#include "game/frmMain.h"

namespace nibbet {

namespace {
// The Attack menu's items, in the order of Kind.
constexpr const char* AbilityItems[] = {"mnuLasers", "mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight"};
constexpr double RingPause = 0.1;
}  // namespace

void Abilities::Select(Kind kind, const char* caption) {
  f_.panel.labMagic.SetCaption(caption);
  for (int k = 0; k < 5; ++k)
    if (MenuItem* m = f_.Item(AbilityItems[k])) m->SetChecked(k == static_cast<int>(kind));
}

void Abilities::mnuLasers_Click() { Select(Kind::Laser, "Laser"); }
void Abilities::mnuBombs_Click() { Select(Kind::Bomb, "Bomb"); }
void Abilities::mnuEsp_Click() { Select(Kind::Esp, "ESP"); }
void Abilities::mnuFreeze_Click() { Select(Kind::Freeze, "Freeze"); }
void Abilities::mnuLight_Click() { Select(Kind::Light, "Light"); }

Abilities::Kind Abilities::Checked() {
  for (int k = 0; k < 5; ++k)
    if (f_.Checked(AbilityItems[k])) return static_cast<Kind>(k);
  return Kind::None;
}

void Abilities::UseSelected(int c, int r) { Use(Checked(), c, r); }
void Abilities::Esp() { Use(Kind::Esp, 0, 0); }
void Abilities::TimeFreeze() { Use(Kind::Freeze, 0, 0); }
void Abilities::Light() { Use(Kind::Light, 0, 0); }
void Abilities::Laser() { Use(Kind::Laser, 0, 0); }

void Abilities::Use(Kind kind, int c, int r) {
  Label& label = f_.panel.labMagic;
  label.SetForeColor(InUseColour);
  Run(kind, c, r);
  label.SetForeColor(FreezeActive ? InUseColour : RestColour);
}

void Abilities::Run(Kind kind, int c, int r) {
  switch (kind) {
    case Kind::Laser: f_.laser.FireLaser(); break;
    case Kind::Bomb: ToggleBomb(c, r); break;
    case Kind::Esp: RunEsp(); break;
    case Kind::Freeze: RunFreeze(); break;
    case Kind::Light: RunLight(); break;
    case Kind::None: break;
  }
}

void Abilities::RunEsp() {
  GameState& g = f_.g;
  if (g.Power < 2) return;
  if (g.Rooms[g.CurRoom].Tags & TagNoEsp) {
    f_.panel.ShowText("Nibbet is unable to perform ESP right now.");
    return;
  }
  if (!f_.cheats.InfinitePower) g.Power = static_cast<int16_t>(g.Power - 2);
  f_.panel.DrawMeters();
  f_.renderer.EraseNibbet();
  // Fake walls and breaking floors show what they are, for good.
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      uint8_t& t = g.RoomMap(x, y, g.CurRoom);
      if (t == Tile::FakeWall) t = Tile::Floor;
      else if (t == Tile::BreakingFloor) t = Tile::VisibleHole;
      else continue;
      f_.renderer.DrawTile(32 * x - 32, 32 * y - 32, t);
    }
  ShowAbilityRing(f_.sprites.Dark.get());
  f_.renderer.RefreshRoom();
}

void Abilities::RunFreeze() {
  if (f_.g.Power < 1) return;  // also keeps a running freeze on: the clock ends it
  FreezeActive = FreezeActive ? VbFalse : VbTrue;
  ShowAbilityRing(f_.panel.MeterPicture.get());
  f_.renderer.RefreshRoom();
}

void Abilities::RunLight() {
  GameState& g = f_.g;
  if (g.Power < 2) return;
  int16_t& tags = g.Rooms[g.CurRoom].Tags;
  if (tags & TagNoLight) tags = static_cast<int16_t>((tags & ~TagNoLight) | TagLittleLight);
  else if (tags & TagLittleLight) tags = static_cast<int16_t>(tags & ~TagLittleLight);
  else return;
  if (!f_.cheats.InfinitePower) g.Power = static_cast<int16_t>(g.Power - 2);
  f_.nav.EnterRoom();  // paints the room in its new light
  f_.panel.DrawMeters();
  f_.renderer.EraseNibbet();
  ShowAbilityRing(f_.sprites.Dark.get());
  f_.renderer.RefreshRoom();
}

void Abilities::ShowAbilityRing(const CPictureDC* source) {
  GameState& g = f_.g;
  Renderer& r = f_.renderer;
  const bool coloured = source && source->Attached() && source->Width > 0 && source->Height > 0;
  if (OnRing) OnRing(g.HeroX + 16, g.HeroY + 16, coloured ? source->At(0, 0) & 0xFFFFFFu : 0);
  for (int n = 32; n <= FieldSize; n += 16) {
    // A filled square, its inside given back: a one-pixel outline.
    if (coloured)
      StretchBlt(r.picTemp, g.HeroX + 15 - n, g.HeroY + 15 - n, 2 * n + 2, 2 * n + 2, *source, 0, 0, 1, 1,
                 RasterOp::SrcCopy);
    BitBlt(r.picTemp, g.HeroX + 16 - n, g.HeroY + 16 - n, 2 * n, 2 * n, &r.picCurScreen, g.HeroX + 16 - n,
           g.HeroY + 16 - n, RasterOp::SrcCopy);
    for (int k = 0; k <= 100; ++k) {
      const PlacedBomb& b = g.BombList[k];
      if (b.Active && b.Room == g.CurRoom) r.DrawBomb(k);
    }
    for (int i = 1; i <= g.ActorCount; ++i) {
      const Actor& a = g.Actors[i];
      if (a.Room != g.CurRoom) continue;
      if (a.Kind == KindBowlingBall) r.DrawBowl(i);
      else if (a.Kind == KindSlug) r.DrawSlug(i);
    }
    if (g.HeroY + 32 < g.Mecha.Y + 64) {
      r.DrawNibbetFly();
      r.DrawMecha();
    } else {
      r.DrawMecha();
      r.DrawNibbetFly();
    }
    r.PresentFrame();
    f_.panel.Wait(RingPause);
  }
}

void Abilities::ToggleBomb(int c, int r) {
  GameState& g = f_.g;
  int freeSlot = -1, here = -1;
  for (int k = 0; k <= 100; ++k) {
    const PlacedBomb& b = g.BombList[k];
    if (!b.Active) {
      if (freeSlot < 0) freeSlot = k;
    } else if (b.X == c && b.Y == r && b.Room == g.CurRoom) {
      here = k;  // the last one lying here
    }
  }
  StatusPanel& panel = f_.panel;
  if (here >= 0) {
    f_.sound.Playsound(2);
    if (g.Inventory[0] < INT16_MAX) ++g.Inventory[0];
    panel.sbomb.SetCaption(std::to_string(g.Inventory[0]));
    g.BombList[here].Active = 0;
    f_.renderer.RefreshRoom();
    return;
  }
  if (g.Inventory[0] <= 0 || freeSlot < 0 || !TileMap::InRange(c, r, g.CurRoom)) return;
  PlacedBomb& b = g.BombList[freeSlot];
  b.X = static_cast<uint8_t>(c);
  b.Y = static_cast<uint8_t>(r);
  b.Room = g.CurRoom;
  b.Active = VbTrue;
  b.Fuse = 4;
  b.Tick = 0;
  b.TileUnder = g.RoomMap(c, r, g.CurRoom);
  --g.Inventory[0];
  panel.sbomb.SetCaption(std::to_string(g.Inventory[0]));
  f_.sound.Playsound(9);
}

}  // namespace nibbet
