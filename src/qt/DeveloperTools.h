#pragma once
// The developer strip's sound and music controls: a sound-number box with
// "Test Sound", a music-name box with "Test Music", and the music device's
// own button bar. The buttons never take the keyboard focus, so keys keep
// going to the game.

#include <QWidget>
#include <vector>

class QLineEdit;
class QPushButton;

namespace nibbet {

class SoundMusic;

class DeveloperTools : public QWidget {
 public:
  DeveloperTools(SoundMusic& sound, QWidget* parent);
  ~DeveloperTools() override;
  DeveloperTools(const DeveloperTools&) = delete;
  DeveloperTools& operator=(const DeveloperTools&) = delete;

  // Places the controls for this zoom (positions in panel pixels).
  void Fit(int zoom);
  // Shows the music box's text as the game has it (the room-music step fills it).
  void Sync();

 private:
  struct Placed {
    QWidget* Widget;
    int X, Y, W, H;
  };
  QPushButton* Button(const char* name, const char* caption, int x, int y, int w);

  SoundMusic& sound_;
  QLineEdit* soundBox_;
  QLineEdit* musicBox_;
  std::vector<Placed> placed_;
};

}  // namespace nibbet
