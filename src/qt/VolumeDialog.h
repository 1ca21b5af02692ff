#pragma once
// Options > Volume: effects and music, 0 to 100 %, heard at once and kept
// in the settings store. The Sound Effects and Music check marks still turn
// each off altogether.

#include <QDialog>

class QSlider;

namespace nibbet {

class Platform;

class VolumeDialog : public QDialog {
 public:
  explicit VolumeDialog(Platform& platform, QWidget* parent = nullptr);

  QSlider& Effects() { return *effects_; }
  QSlider& Music() { return *music_; }

  // The stored volumes, applied to the audio device (at start-up).
  static void ApplyStored(Platform& platform);

 private:
  void Changed();

  Platform& platform_;
  QSlider* effects_;
  QSlider* music_;
};

}  // namespace nibbet
