#pragma once
// A label of the game as a QLabel: it shows the model's caption, position,
// colours and font and follows the model's changes.

#include <QFont>
#include <QLabel>
#include <string>

#include "game/Controls.h"

namespace nibbet {

// The game's font at a point size. The point sizes were chosen for a
// 96-dpi screen, so they become pixel sizes at that ratio and the texts keep
// their size relative to the fixed pixel layout. A family that is not
// installed gives way to "Comic Neue".
QFont GameFont(const std::string& family, double points, bool bold);

class LabelView : public QLabel {
 public:
  LabelView(Label& model, QWidget* parent);
  ~LabelView() override;
  LabelView(const LabelView&) = delete;
  LabelView& operator=(const LabelView&) = delete;

  // Shows the model as it is now.
  void Sync();

 private:
  Label& model_;
};

}  // namespace nibbet
