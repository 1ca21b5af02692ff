#include "play/Keyboard.h"

#include <cmath>

#include "game/frmMain.h"

namespace nibbet {

bool IsMovementKey(int16_t k) {
  return k == Vk::Left || k == Vk::Up || k == Vk::Right || k == Vk::Down || k == Vk::Pad2 || k == Vk::Pad4 ||
         k == Vk::Pad6 || k == Vk::Pad8;
}

Keyboard::Keyboard(frmMain& f) : f_(f), g_(f.g) {}

void Keyboard::Form_KeyDown(int16_t keyCode, int16_t shift) {
  StatusPanel& panel = f_.panel;
  if (keyCode == Vk::Escape && f_.testPlay.Active()) {
    // Back to the editor, even from a pause that waits for a key or the end of the tower.
    panel.WaitingForKey = 0;
    return f_.testPlay.End();
  }
  // During the end of a tower keys only end its text pauses, whatever the
  // hero's life.
  if (f_.end.EndRunning) {
    if (panel.WaitingForKey && !IsMovementKey(keyCode)) panel.WaitingForKey = 0;
    return;
  }
  // The keyboard's own repeat of a held key does nothing: the clock repeats it.
  if (keyCode == HeldKey) return;
  if (panel.WaitingForKey && !IsMovementKey(keyCode)) {
    panel.WaitingForKey = 0;
    return;
  }
  if (g_.Life <= 0 && !f_.cheats.InfiniteLife) return;  // a dead hero ignores all keys
  if (shift != 0) {
    g_.StepSize = 16;
    HeldShift = VbTrue;
  } else {
    g_.StepSize = 10;
    HeldShift = 0;
  }
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (g_.KeyBusy) return;
  g_.KeyBusy = VbTrue;
  // The release of this very key may be among the pending events (a quick
  // tap): it must still end the walk the step below starts.
  pressing_ = keyCode;
  releasedMidPress_ = false;
  f_.platform.ProcessEvents();

  switch (keyCode) {
    case Vk::Left:
    case Vk::Pad4: Step(keyCode, -1, 0, 1); break;
    case Vk::Up:
    case Vk::Pad8: Step(keyCode, 0, -1, 2); break;
    case Vk::Right:
    case Vk::Pad6: Step(keyCode, 1, 0, 4); break;
    case Vk::Down:
    case Vk::Pad2: Step(keyCode, 0, 1, 0); break;
    case Vk::Space:
    case Vk::Pad5: f_.cells.ActionKey(c, r); break;
    case Vk::Ctrl:
    case Vk::PadSeparator: f_.abilities.UseSelected(c, r); break;
    case Vk::Enter:
    case Vk::Pad7: f_.abilities.Esp(); break;
    case Vk::CapsLock:
    case Vk::Pad9: f_.abilities.TimeFreeze(); break;
    case Vk::Insert:
    case Vk::Pad3: f_.abilities.Light(); break;
    case Vk::Pad1: f_.abilities.Laser(); break;
    case Vk::Pad0: f_.abilities.ToggleBomb(c, r); break;
    case Vk::Digit1: f_.abilities.mnuLasers_Click(); break;
    case Vk::Digit1 + 1: f_.abilities.mnuBombs_Click(); break;
    case Vk::Digit1 + 2: f_.abilities.mnuEsp_Click(); break;
    case Vk::Digit1 + 3: f_.abilities.mnuFreeze_Click(); break;
    case Vk::Digit5: f_.abilities.mnuLight_Click(); break;
    case Vk::Home: f_.RunMenu("mpws"); break;
    case Vk::Pause: panel.ShowTextPause("Game Paused"); break;
    default: break;
  }
  pressing_ = 0;
  AfterKeyCheck();
}

void Keyboard::Form_KeyUp(int16_t keyCode, int16_t) {
  if (keyCode == HeldKey) HeldKey = 0;
  if (keyCode == pressing_) releasedMidPress_ = true;
}

void Keyboard::Step(int16_t keyCode, int dx, int dy, int16_t pose) {
  if (g_.Steps < 9999) ++g_.Steps;
  const int move = g_.StepSize;
  g_.HeroX += dx * move;
  g_.HeroY += dy * move;
  if (!f_.cheats.DizzyMode) g_.HeroPose = pose;
  HeldKey = releasedMidPress_ ? 0 : keyCode;
  f_.nav.CheckRoomExit();
  // A death inside the cell test restarts or reloads the game; the hero is
  // then where the new game put him and must not be moved back.
  const uint64_t game = f_.lifecycle.GameCount();
  if (!CanHeroEnter(GetNibbetX(g_), GetNibbetY(g_)) && game == f_.lifecycle.GameCount()) {
    g_.HeroX -= dx * move;
    g_.HeroY -= dy * move;
    f_.nav.CheckRoomExit();
  }
  g_.TickCount = 0;  // no idle blink while walking
}

bool Keyboard::CanHeroEnter(int x, int y) {
  if (++WalkCounter >= 2) {
    ++g_.HeroFrame;
    WalkCounter = 0;
  }
  if (g_.HeroFrame == 3) g_.HeroFrame = 0;
  if (!TileMap::InRange(x, y, g_.CurRoom)) return false;
  if (IsSolidForHero(g_.RoomMap(x, y, g_.CurRoom))) return false;
  bool result = true;
  for (int i = 1; i <= g_.ActorCount; ++i) {
    const Actor& a = g_.Actors[i];
    if (a.Room != g_.CurRoom) continue;
    if (a.Kind == KindBowlingBall) {
      if (a.Alive && GetBowlX(a.X) == x && GetBowlY(a.Y) == y) {
        f_.damage.ContactDamage();
        result = false;
      }
    } else if (a.Kind == KindSlug && GetSlugX(a.X) == x && GetSlugY(a.Y) == y) {
      if (a.Alive) {
        f_.damage.ContactDamage();
        result = false;
      } else {
        result = true;  // remains never block
      }
    }
  }
  const Actor& m = g_.Mecha;
  if (m.Alive && m.Room == g_.CurRoom) {
    // The boss blocks the two cells of its lower half.
    const int mx = (m.X + 16) / 32 + 1, my = (m.Y + 55) / 32 + 1;
    if (y == my && (x == mx || x == mx + 1)) {
      f_.damage.ContactDamage();
      result = false;
    }
  }
  return result;
}

bool Keyboard::CanLaserPass(int x, int y) const {
  if (!TileMap::InRange(x, y, g_.CurRoom)) return true;
  return !IsSolidForHero(g_.RoomMap(x, y, g_.CurRoom));
}

void Keyboard::AfterKeyCheck() {
  for (;;) {
    const int c = GetNibbetX(g_), r = GetNibbetY(g_);
    const bool inside = TileMap::InRange(c, r, g_.CurRoom);
    const int t = inside ? g_.RoomMap(c, r, g_.CurRoom) : -1;
    if (inside && IsHole(t)) {
      if (f_.cells.HoleRule(c, r)) continue;  // landed on the floor below: look again
      return;                                 // he died; the rule cleared KeyBusy
    }
    f_.panel.sNibbetPos.SetCaption(std::to_string(g_.HeroX + g_.HeroW / 2) + ", " +
                                   std::to_string(g_.HeroY + g_.HeroH));
    if (inside) {
      f_.cells.PickUps(c, r);
      if (t == Tile::WarpTile && (c != g_.LastCellX || r != g_.LastCellY)) f_.cells.WarpTile(c, r);
    }
    g_.LastCellX = GetNibbetX(g_);
    g_.LastCellY = GetNibbetY(g_);
    f_.renderer.DrawRoom();
    g_.KeyBusy = 0;
    return;
  }
}

void Keyboard::ShowPopup(const char* menuName, int x, int y, bool alignRight, const char* defaultItem) {
  MenuItem* menu = f_.Item(menuName);
  if (!menu) return;
  std::vector<PopupEntry> entries;
  for (const auto& item : menu->Items) {
    if (!item->Visible) continue;
    PopupEntry e;
    e.Name = item->Name;
    e.Caption = item->Caption;
    e.Checked = item->Checked;
    e.Enabled = item->Enabled;
    e.Separator = item->Separator;
    e.Default = defaultItem && item->Name == defaultItem;
    entries.push_back(e);
  }
  const std::string chosen = f_.platform.PopupMenu(entries, x, y, alignRight);
  if (!chosen.empty()) f_.RunMenu(chosen);
}

void Keyboard::Form_MouseDown(int16_t button, int16_t, double x, double y) {
  if (button != 2 || f_.end.EndRunning) return;
  const int cx = static_cast<int>(std::nearbyint(x)) / 32 + 1;
  const int cy = static_cast<int>(std::nearbyint(y)) / 32 + 1;
  if (cx == GetNibbetX(g_) && cy == GetNibbetY(g_))
    ShowPopup("RCLICK", static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)), false, "mpws");
}

void Keyboard::Image1_MouseDown() {
  // Right-aligned at the portrait's right side, above the panel.
  const int x = 276 + 35;
  const int y = StatusPanel::PanelTop - 87;
  ShowPopup("mnuMagic", x, y, true, nullptr);
  if (MenuItem* attack = f_.Item("mnuMagic"); attack && attack->Visible) f_.platform.Beep();
}

}  // namespace nibbet
