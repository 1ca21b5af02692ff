#include "enemies/MechaBoss.h"

#include "game/frmMain.h"

namespace nibbet {

bool MechaBoss::BossStep() { return false; }

void MechaBoss::KillMechaNibbet() {}

}  // namespace nibbet
