/*
 * Fills the Check Tower window and passes its events on. Show keeps the findings and lists one
 * line for each in the same order, so a list index is also an index into Findings. A double click
 * hands that finding to showFinding_, and closing the window calls closed_.
 */
#include "editor/frmCheckTower.h"

namespace nibbet {

frmCheckTower::frmCheckTower(std::function<void(const TowerFinding&)> showFinding, std::function<void()> closed)
    : showFinding_(std::move(showFinding)), closed_(std::move(closed)) {
  Window.Caption = "Check Tower";
  Window.ClientWidth = ClientWidth;
  Window.ClientHeight = ClientHeight;
  lstFindings.Name = "lstFindings";
  lstFindings.Left = 4;
  lstFindings.Top = 4;
  lstFindings.Width = ClientWidth - 8;
  lstFindings.Height = 164;
  lstFindings.DblClick = [this](int index) { lstFindings_DblClick(index); };
  btnClose.Name = "btnClose";
  btnClose.Caption = "&Close";
  btnClose.Left = ClientWidth - 73;
  btnClose.Top = 174;
  btnClose.Width = 69;
  btnClose.Height = 25;
  btnClose.Click = [this] { btnClose_Click(); };
}

// Room 0 marks a finding about the whole tower, and X of 0 one without a cell. Room 12 with X 3
// and Y 7 gives "Room 12, cell 3 7: " and the text.
std::string frmCheckTower::Line(const TowerFinding& finding) {
  if (finding.Room == 0) return "Tower: " + finding.Text;
  std::string where = "Room " + std::to_string(finding.Room);
  if (finding.X > 0) where += ", cell " + std::to_string(finding.X) + " " + std::to_string(finding.Y);
  return where + ": " + finding.Text;
}

void frmCheckTower::Show(std::vector<TowerFinding> findings) {
  Findings = std::move(findings);
  std::vector<std::string> lines;
  for (const TowerFinding& finding : Findings) lines.push_back(Line(finding));
  if (lines.empty()) lines.push_back("Nothing found: the tower looks playable.");
  lstFindings.SetItems(std::move(lines));
  const std::string caption = Findings.empty()   ? std::string("Check Tower")
                              : Findings.size() == 1 ? std::string("Check Tower - 1 finding")
                                                   : "Check Tower - " + std::to_string(Findings.size()) + " findings";
  if (Window.Caption != caption) {
    Window.Caption = caption;
    Window.Changed();
  }
  Window.SetVisible(true);
}

void frmCheckTower::lstFindings_DblClick(int index) {
  // The line shown when nothing was found has index 0 while Findings is empty, so this test also
  // makes a double click on it do nothing.
  if (index < 0 || index >= static_cast<int>(Findings.size())) return;
  if (showFinding_) showFinding_(Findings[static_cast<std::size_t>(index)]);
}

void frmCheckTower::btnClose_Click() {
  // A second close of a hidden window must not run closed_ again.
  if (!Window.Visible) return;
  Window.SetVisible(false);
  if (closed_) closed_();
}

}  // namespace nibbet
