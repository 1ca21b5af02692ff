#include "play/Abilities.h"

#include "game/frmMain.h"

namespace nibbet {

namespace {
constexpr const char* AbilityItems[] = {"mnuLasers", "mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight"};
}

void Abilities::Select(const char* item, const char* caption) {
  f_.panel.labMagic.SetCaption(caption);
  for (const char* name : AbilityItems)
    if (MenuItem* m = f_.Item(name)) m->SetChecked(std::string(name) == item);
}

void Abilities::mnuLasers_Click() { Select("mnuLasers", "Laser"); }
void Abilities::mnuBombs_Click() { Select("mnuBombs", "Bomb"); }
void Abilities::mnuEsp_Click() { Select("mnuEsp", "ESP"); }
void Abilities::mnuFreeze_Click() { Select("mnuFreeze", "Freeze"); }
void Abilities::mnuLight_Click() { Select("mnuLight", "Light"); }

void Abilities::UseSelected(int, int) {}
void Abilities::Esp() {}
void Abilities::TimeFreeze() {}
void Abilities::Light() {}
void Abilities::Laser() {}
void Abilities::ToggleBomb(int, int) {}

}  // namespace nibbet
