#pragma once
// The Check Tower dialog: a modeless window listing what the tower checker
// found. Double-clicking a finding shows its room in the editor with the
// cell framed.

#include <functional>
#include <string>
#include <vector>

#include "platform/ControlModels.h"
#include "state/TowerCheck.h"

namespace nibbet {

class frmCheckTower {
 public:
  static constexpr int ClientWidth = 460;
  static constexpr int ClientHeight = 205;

  // showFinding runs for a double-clicked finding, closed once the window
  // has closed.
  frmCheckTower(std::function<void(const TowerFinding&)> showFinding, std::function<void()> closed);
  frmCheckTower(const frmCheckTower&) = delete;
  frmCheckTower& operator=(const frmCheckTower&) = delete;

  WindowState Window;    // hidden until a check
  ListBox lstFindings;   // one line per finding, or a line saying there are none
  CommandButton btnClose;
  std::vector<TowerFinding> Findings;

  // Shows the findings of a check.
  void Show(std::vector<TowerFinding> findings);
  // The line a finding is listed with.
  static std::string Line(const TowerFinding& finding);
  void lstFindings_DblClick(int index);
  void btnClose_Click();

 private:
  std::function<void(const TowerFinding&)> showFinding_;
  std::function<void()> closed_;
};

}  // namespace nibbet
