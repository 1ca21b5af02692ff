#pragma once
// The 320 x 320 play field at the top of the game window.

#include <QWidget>

namespace nibbet {

class PlayField : public QWidget {
 public:
  explicit PlayField(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nibbet
