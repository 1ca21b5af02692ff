#pragma once
// A picture of the game on screen at a whole-number zoom, pixel for pixel
// (nearest neighbour). It shows a fixed picture (an icon) or mirrors a
// picture box (the play field, the meters), repainting only what the box
// says changed. A paint zooms the game pixels straight into the window's
// backing store where it can, so no zoomed copy is kept.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

namespace nibbet {

class CPictureDC;
class FrameStats;
struct PictureBox;

// Whether a widget follows its model's changes (the game window) or shows
// the model once (an off-screen picture of the client area). A widget that
// shows once leaves the model's change hook alone.
enum class Mirroring { Follow, Once };

// The rectangle (x, y, w, h) of a picture in game pixels, each pixel made a
// zoom x zoom square. The rectangle is clipped to the picture.
QImage ScaledPart(const CPictureDC& picture, QRect part, int zoom);

class PictureView : public QWidget {
 public:
  // A fixed picture; nothing is drawn while it is missing (nullptr or empty).
  PictureView(const CPictureDC* picture, QWidget* parent);
  // A picture box's picture, following its changes.
  PictureView(PictureBox& box, QWidget* parent, Mirroring mirroring);
  ~PictureView() override;
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  // Places the picture at (x, y) game pixels of the parent, at this zoom.
  void Place(int x, int y, int zoom);
  int Zoom() const { return zoom_; }

  // A mouse button pressed on the picture; the mouse moved over it (or
  // beyond, while a button pressed on it is held).
  std::function<void(QMouseEvent&)> OnPress;
  std::function<void(QMouseEvent&)> OnMove;
  // A mouse button pressed on the picture came up.
  std::function<void(QMouseEvent&)> OnRelease;
  // The frame profile its paints count in, when one is taken.
  FrameStats* Stats = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Repaints the rectangles the box changed since last time, and clears them.
  void TakeDirty();

  const CPictureDC* picture_;
  PictureBox* box_ = nullptr;
  int zoom_ = 1;
};

}  // namespace nibbet
