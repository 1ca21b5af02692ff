#pragma once
// The game window's client area under the menu bar: the play field at the
// top left, the white edge lines and the status panel below.

#include <QWidget>

namespace nibbet {

class PlayField;
class StatusPanel;
class StatusPanelView;

class ClientArea : public QWidget {
 public:
  ClientArea(StatusPanel& panel, QWidget* parent);

  PlayField& Field() { return *field_; }
  StatusPanelView& Panel() { return *panel_; }

  // Sizes the area and the panel for this client size.
  void Resize(int width, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlayField* field_;
  StatusPanelView* panel_;
};

}  // namespace nibbet
