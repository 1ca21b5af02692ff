#include "play/Damage.h"

#include "game/frmMain.h"

namespace nibbet {

void Damage::ContactDamage() {
  GameState& g = f_.g;
  f_.sound.Playsound(7);
  g.SavedPose = g.HeroPose;
  g.HeroPose = 5;
  if (!f_.cheats.InfiniteLife) g.Life = static_cast<int16_t>(g.Life - 1);
  CheckDeath();
}

bool Damage::CheckDeath() {
  GameState& g = f_.g;
  f_.panel.DrawMeters();
  if (g.Life >= 1) return false;
  // A second loss of life while this death is handled (the enemy clock keeps
  // running behind the question) must not ask again or restart twice.
  if (dying_) return true;
  dying_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{dying_};

  f_.sound.Playsound(8);
  g.HeroPose = 6;
  f_.renderer.DrawRoom();
  // Test play ends with the restart: no saved game comes into it.
  if (!g.LastSaveFile.empty() && !f_.testPlay.Active()) {
    const MsgAnswer answer = f_.platform.MessageBox("Load last saved game? " + g.LastSaveFile + " ?",
                                                    MsgButtons::YesNo, MsgIcon::Question);
    if (answer == MsgAnswer::Yes) {
      f_.platform.SetPointer(PointerShape::Busy);
      // Nothing is left to keep: a file that cannot be loaded starts over.
      f_.saves.LoadGame(g.LastSaveFile, SavedGames::OnFailure::StartOver);
      f_.platform.SetPointer(PointerShape::Normal);
    } else {
      f_.lifecycle.mnew_Click();
    }
  } else {
    f_.lifecycle.mnew_Click();
  }
  return true;
}

}  // namespace nibbet
