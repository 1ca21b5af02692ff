#pragma once
// The status panel under the play field: a light grey area showing the
// panel's labels at their panel positions.

#include <QWidget>
#include <vector>

namespace nibbet {

class StatusPanel;
class LabelView;

class StatusPanelView : public QWidget {
 public:
  StatusPanelView(StatusPanel& panel, QWidget* parent);

  // Where the panel sits in the client area.
  static constexpr int Left = 1;
  static constexpr int Top = 321;
  static constexpr int Width = 319;

  // Places the panel for a client area of this height: it reaches the
  // bottom (taller in developer mode, uncovering the developer strip).
  void FitTo(int clientHeight);
};

}  // namespace nibbet
