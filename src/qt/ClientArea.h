#pragma once
// The game window's client area under the menu bar, at the window's zoom:
// the play field at the top left, the white edge lines and the status panel
// below. Mouse presses go to the game in game pixels.

#include <QWidget>

#include "qt/PictureView.h"

namespace nibbet {

class StatusPanelView;
class frmMain;

class ClientArea : public QWidget {
 public:
  ClientArea(frmMain& game, QWidget* parent, Mirroring mirroring = Mirroring::Follow);

  PictureView& Field() { return *field_; }
  StatusPanelView& Panel() { return *panel_; }
  int Zoom() const { return zoom_; }

  // Sizes the area for a client size in game pixels at this zoom; with a
  // stage (full screen) the area takes the stage's size and the client sits
  // in its middle, on black.
  void Fit(int width, int height, int zoom, QSize stage = QSize());
  // Where the client's top left sits in the area.
  QPoint Origin() const { return origin_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  frmMain& game_;
  PictureView* field_;
  StatusPanelView* panel_;
  int zoom_ = 1;
  int height_ = 0;  // game pixels
  QPoint origin_;
};

}  // namespace nibbet
