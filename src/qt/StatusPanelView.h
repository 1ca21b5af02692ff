#pragma once
// The status panel under the play field: a light grey area showing the
// meters, the bomb and key icons, the hero's portrait and the panel's labels
// at their panel positions, all at the window's zoom. The developer strip
// (room and hero position) shows only when the panel is tall enough for it.

#include <QWidget>
#include <functional>
#include <vector>

#include "qt/PictureView.h"

class QLabel;

namespace nibbet {

class StatusPanel;
class SoundMusic;
class LabelView;
class DeveloperTools;

class StatusPanelView : public QWidget {
 public:
  // sound, when given, gets the developer strip's sound and music controls.
  StatusPanelView(StatusPanel& panel, QWidget* parent, Mirroring mirroring = Mirroring::Follow,
                  SoundMusic* sound = nullptr);

  // Where the panel sits in the client area, in game pixels.
  static constexpr int Left = 1;
  static constexpr int Top = 321;
  static constexpr int Width = 319;
  // Places the panel for a client area of this height (in game pixels) at
  // this zoom: it reaches the bottom.
  void Fit(int clientHeight, int zoom);

  PictureView& Portrait() { return *portrait_; }
  QWidget& DeveloperStrip() { return *strip_; }

 private:
  struct Caption {
    QLabel* Label;
    int X, Y, W, H;
  };

  QWidget* strip_;
  std::vector<Caption> captions_;
  std::vector<std::pair<PictureView*, QPoint>> pictures_;
  std::vector<LabelView*> labels_;
  PictureView* portrait_ = nullptr;
  DeveloperTools* tools_ = nullptr;
};

}  // namespace nibbet
