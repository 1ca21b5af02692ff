#pragma once
// Room transition effects and the effect speed taken from the display.

namespace nibbet {

class frmMain;

class Effects {
 public:
  explicit Effects(frmMain& f) : f_(f) {}
  void AdjustScreenSettings();

 private:
  frmMain& f_;
};

}  // namespace nibbet
