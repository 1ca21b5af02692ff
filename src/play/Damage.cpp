#include "play/Damage.h"

#include "gfx/Renderer.h"
#include "gfx/StatusPanel.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

void Damage::ContactDamage() {
  commands_.Playsound(7);
  g_.SavedPose = g_.HeroPose;
  g_.HeroPose = 5;
  if (!vars_.InfiniteLife) g_.Life = static_cast<int16_t>(g_.Life - 1);
  CheckDeath();
}

bool Damage::CheckDeath() {
  panel_.DrawMeters();
  if (g_.Life >= 1) return false;
  // A second loss of life that reaches the rules while this death is
  // handled must not ask again or restart twice.
  if (dying_) return true;
  dying_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{dying_};

  commands_.Playsound(8);
  g_.HeroPose = 6;
  renderer_.DrawRoom();
  // The dead hero stays on screen a moment, so the player sees what
  // happened before the question or the restart. Keys do nothing meanwhile:
  // the hero has no life.
  panel_.ShowTextWait("Nibbet has run out of life.");
  panel_.Wait(DeathHoldWait);
  // Test play ends with the restart: no saved game comes into it.
  if (!g_.LastSaveFile.empty() && !commands_.TestPlayActive()) {
    const MsgAnswer answer = platform_.MessageBox("Load last saved game? " + g_.LastSaveFile + " ?",
                                                    MsgButtons::YesNo, MsgIcon::Question);
    if (answer == MsgAnswer::Yes) {
      platform_.SetPointer(PointerShape::Busy);
      // Nothing is left to keep: a file that cannot be loaded starts over.
      commands_.LoadGameAfterDeath(g_.LastSaveFile);
      platform_.SetPointer(PointerShape::Normal);
    } else {
      commands_.mnew_Click();
    }
  } else {
    commands_.mnew_Click();
  }
  return true;
}

}  // namespace nibbet
