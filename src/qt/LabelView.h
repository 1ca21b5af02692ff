#pragma once
// A label of the game as a QLabel: it shows the model's caption, position,
// colours and font at the window's zoom and follows the model's changes.

#include <QFont>
#include <QLabel>
#include <string>

#include "platform/ControlModels.h"
#include "qt/PictureView.h"

namespace nibbet {

// The game's font at a point size, for a zoom. The point sizes were chosen
// for a 96-dpi screen, so they become pixel sizes at that ratio and the
// texts keep their size relative to the fixed pixel layout; a zoomed font is
// that pixel size times the zoom, drawn sharp rather than scaled. A family
// that is not installed gives way to "Comic Neue".
QFont GameFont(const std::string& family, double points, bool bold, int zoom = 1);
// A text's alignment across as Qt writes it.
Qt::Alignment AcrossAlignment(TextAlign align);

class LabelView : public QLabel {
 public:
  LabelView(Label& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~LabelView() override;
  LabelView(const LabelView&) = delete;
  LabelView& operator=(const LabelView&) = delete;

  void SetZoom(int zoom);
  // Shows the model as it is now.
  void Sync();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Label& model_;
  bool following_;
  int zoom_ = 1;
};

}  // namespace nibbet
