#pragma once
// The Mecha boss.

namespace nibbet {

class frmMain;

class MechaBoss {
 public:
  explicit MechaBoss(frmMain& f) : f_(f) {}
  // The boss's part of a clock tick; true when it ends the tick.
  bool BossStep();
  // The boss destroyed for good: the end of the tower.
  void KillMechaNibbet();

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
