#include "play/Keyboard.h"

#include <cmath>

#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "play/Abilities.h"
#include "play/CellInteractions.h"
#include "play/Damage.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

bool IsMovementKey(int16_t k) {
  return k == Vk::Left || k == Vk::Up || k == Vk::Right || k == Vk::Down || k == Vk::Pad2 || k == Vk::Pad4 ||
         k == Vk::Pad6 || k == Vk::Pad8;
}

Keyboard::Keyboard(GameState& g, WindowVars& vars, Platform& platform, MenuItem& menu, WindowCommands& commands,
                   StatusPanel& panel, Renderer& renderer, CellInteractions& cells, Abilities& abilities,
                   Damage& damage)
    : g_(g),
      vars_(vars),
      platform_(platform),
      menu_(menu),
      commands_(commands),
      panel_(panel),
      renderer_(renderer),
      cells_(cells),
      abilities_(abilities),
      damage_(damage) {}

void Keyboard::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (keyCode == Vk::Escape && commands_.TestPlayActive()) {
    // Back to the editor, even from a pause that waits for a key or the end of the tower.
    vars_.WaitingForKey = 0;
    return commands_.EndTestPlay();
  }
  // During the end of a tower keys only end its text pauses, whatever the
  // hero's life.
  if (vars_.EndRunning) {
    if (vars_.WaitingForKey && !IsMovementKey(keyCode)) vars_.WaitingForKey = 0;
    return;
  }
  // The keyboard's own repeat of a held key does nothing: the clock repeats it.
  if (keyCode == vars_.HeldKey) return;
  // Nor does a key that has been down since before the game was replaced.
  if (const auto [pressed, fresh] = pressedIn_.try_emplace(keyCode, vars_.GameCount);
      !fresh && pressed->second != vars_.GameCount)
    return;
  if (vars_.WaitingForKey && !IsMovementKey(keyCode)) {
    vars_.WaitingForKey = 0;
    return;
  }
  if (g_.Life <= 0 && !vars_.InfiniteLife) return;  // a dead hero ignores all keys
  if (shift != 0) {
    g_.StepSize = 16;
    vars_.HeldShift = VbTrue;
  } else {
    g_.StepSize = 10;
    vars_.HeldShift = 0;
  }
  const int c = GetNibbetX(g_), r = GetNibbetY(g_);
  if (g_.KeyBusy) return;
  g_.KeyBusy = VbTrue;
  // The release of this very key may be among the pending events (a quick
  // tap): it must still end the walk the step below starts.
  pressing_ = keyCode;
  releasedMidPress_ = false;
  platform_.ProcessEvents();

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
    case Vk::Pad5: cells_.ActionKey(c, r); break;
    case Vk::Ctrl:
    case Vk::PadSeparator: abilities_.UseSelected(c, r); break;
    case Vk::Enter:
    case Vk::Pad7: abilities_.Esp(); break;
    case Vk::CapsLock:
    case Vk::Pad9: abilities_.TimeFreeze(); break;
    case Vk::Insert:
    case Vk::Pad3: abilities_.Light(); break;
    case Vk::Pad1: abilities_.Laser(); break;
    case Vk::Pad0: abilities_.ToggleBomb(c, r); break;
    case Vk::Digit1: abilities_.mnuLasers_Click(); break;
    case Vk::Digit1 + 1: abilities_.mnuBombs_Click(); break;
    case Vk::Digit1 + 2: abilities_.mnuEsp_Click(); break;
    case Vk::Digit1 + 3: abilities_.mnuFreeze_Click(); break;
    case Vk::Digit5: abilities_.mnuLight_Click(); break;
    case Vk::Home: menu_.Run("mpws"); break;
    case Vk::Pause: {
      struct Told {
        const std::function<void(bool)>& tell;
        explicit Told(const std::function<void(bool)>& t) : tell(t) {
          if (tell) tell(true);
        }
        ~Told() {
          if (tell) tell(false);
        }
      } told(OnPause);
      panel_.ShowTextPause("Game Paused");
      break;
    }
    default: break;
  }
  pressing_ = 0;
  AfterKeyCheck();
}

void Keyboard::Form_KeyUp(int16_t keyCode, int16_t) {
  pressedIn_.erase(keyCode);
  if (keyCode == vars_.HeldKey) vars_.HeldKey = 0;
  if (keyCode == pressing_) releasedMidPress_ = true;
}

void Keyboard::Step(int16_t keyCode, int dx, int dy, int16_t pose) {
  if (g_.Steps < 9999) ++g_.Steps;
  const int move = g_.StepSize;
  g_.HeroX += dx * move;
  g_.HeroY += dy * move;
  if (!vars_.DizzyMode) g_.HeroPose = pose;
  vars_.HeldKey = releasedMidPress_ ? 0 : keyCode;
  commands_.CheckRoomExit();
  // A death inside the cell test restarts or reloads the game; the hero is
  // then where the new game put him and must not be moved back.
  const uint64_t game = vars_.GameCount;
  if (!CanHeroEnter(GetNibbetX(g_), GetNibbetY(g_)) && game == vars_.GameCount) {
    g_.HeroX -= dx * move;
    g_.HeroY -= dy * move;
    commands_.CheckRoomExit();
  }
  g_.TickCount = 0;  // no idle blink while walking
}

bool Keyboard::CanHeroEnter(int x, int y) {
  if (++vars_.WalkCounter >= 2) {
    ++g_.HeroFrame;
    vars_.WalkCounter = 0;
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
        damage_.ContactDamage();
        result = false;
      }
    } else if (a.Kind == KindSlug && GetSlugX(a.X) == x && GetSlugY(a.Y) == y) {
      if (a.Alive) {
        damage_.ContactDamage();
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
      damage_.ContactDamage();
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
      if (cells_.HoleRule(c, r)) continue;  // landed on the floor below: look again
      return;                                 // he died; the rule cleared KeyBusy
    }
    panel_.sNibbetPos.SetCaption(std::to_string(g_.HeroX + g_.HeroW / 2) + ", " +
                                   std::to_string(g_.HeroY + g_.HeroH));
    if (inside) {
      cells_.PickUps(c, r);
      if (t == Tile::WarpTile && (c != g_.LastCellX || r != g_.LastCellY)) cells_.WarpTile(c, r);
    }
    g_.LastCellX = GetNibbetX(g_);
    g_.LastCellY = GetNibbetY(g_);
    renderer_.DrawRoom();
    g_.KeyBusy = 0;
    return;
  }
}

void Keyboard::ShowPopup(const char* menuName, int x, int y, bool alignRight, const char* defaultItem) {
  MenuItem* menu = menu_.Find(menuName);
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
  const std::string chosen = platform_.PopupMenu(entries, x, y, alignRight);
  if (!chosen.empty()) menu_.Run(chosen);
}

void Keyboard::Form_MouseDown(int16_t button, int16_t, double x, double y) {
  if (button != 2 || vars_.EndRunning) return;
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
  if (MenuItem* attack = menu_.Find("mnuMagic"); attack && attack->Visible) platform_.Beep();
}

}  // namespace nibbet
