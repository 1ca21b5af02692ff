#pragma once
// The hero's death: the one check every loss of life ends with.

namespace nibbet {

class frmMain;

class Damage {
 public:
  explicit Damage(frmMain& f) : f_(f) {}

  // Redraws the meters; when life is gone plays the death and offers the
  // last saved game, else restarts the tower. True when the hero died.
  bool CheckDeath();
  // An enemy and the hero meet: the hurt sound and pose, one life less
  // unless life is infinite, then the death check.
  void ContactDamage();

 private:
  frmMain& f_;
  bool dying_ = false;  // the death is being handled (its question may be open)
};

}  // namespace nibbet
