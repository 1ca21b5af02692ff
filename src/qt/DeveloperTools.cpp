/*
 * Puts two text boxes and five buttons over the game's sound and music object and passes typing
 * and clicks straight to it. Text flows back the other way only for the music box, through
 * TestBoxes.OnChanged and Sync. Positions are kept unzoomed in placed_, and the owner has to call
 * Fit to give the controls their font and geometry.
 */
#include "qt/DeveloperTools.h"

#include <QLineEdit>
#include <QPushButton>

#include "game/SoundMusic.h"
#include "qt/LabelView.h"
#include "qt/QtText.h"

namespace nibbet {

DeveloperTools::DeveloperTools(SoundMusic& sound, QWidget* parent)
    : QWidget(parent), sound_(sound), soundBox_(new QLineEdit(this)), musicBox_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("developerTools"));
  soundBox_->setObjectName(QStringLiteral("txtSound"));
  musicBox_->setObjectName(QStringLiteral("txtMusic"));
  // The boxes take the focus only when clicked; the tab key stays the game's.
  for (QLineEdit* box : {soundBox_, musicBox_}) box->setFocusPolicy(Qt::ClickFocus);
  placed_.push_back({soundBox_, 4, 56, 40, 19});
  placed_.push_back({musicBox_, 4, 78, 100, 19});
  // textEdited comes from typing and not from setText, so Sync can fill the music box without the
  // text being sent back to the game.
  QObject::connect(soundBox_, &QLineEdit::textEdited, [this](const QString& t) { sound_.SoundTestText = FromQt(t); });
  QObject::connect(musicBox_, &QLineEdit::textEdited, [this](const QString& t) { sound_.MusicTestText = FromQt(t); });
  QObject::connect(Button("btnTestSound", "Test Sound", 48, 56, 70), &QPushButton::clicked,
                   [this] { sound_.TestSound_Click(); });
  QObject::connect(Button("btnTestMusic", "Test Music", 108, 78, 70), &QPushButton::clicked, [this] {
    sound_.TestMusic_Click();
    Sync();
  });
  // The device's button bar: Prev and Play as the game wants them, Stop as
  // the device has it.
  QObject::connect(Button("btnTunesPrev", "Prev", 4, 100, 40), &QPushButton::clicked,
                   [this] { sound_.Tunes_PrevClick(); });
  QObject::connect(Button("btnTunesPlay", "Play", 46, 100, 40), &QPushButton::clicked,
                   [this] { sound_.Tunes_PlayClick(); });
  QObject::connect(Button("btnTunesStop", "Stop", 88, 100, 40), &QPushButton::clicked,
                   [this] { sound_.Tunes_StopClick(); });
  sound_.TestBoxes.OnChanged = [this] { Sync(); };
  Sync();
}

// The callback holds this object, so it must not outlive it.
DeveloperTools::~DeveloperTools() { sound_.TestBoxes.OnChanged = nullptr; }

QPushButton* DeveloperTools::Button(const char* name, const char* caption, int x, int y, int w) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setObjectName(QString::fromUtf8(name));
  button->setFocusPolicy(Qt::NoFocus);  // focus stays with the game
  placed_.push_back({button, x, y, w, 19});
  return button;
}

void DeveloperTools::Sync() {
  // A box with the focus is left alone, so a change in the game does not overwrite a name being
  // typed.
  if (!musicBox_->hasFocus()) musicBox_->setText(ToQt(sound_.MusicTestText));
}

void DeveloperTools::Fit(int zoom) {
  const QFont font = GameFont("Arial", 8, false, zoom);
  for (const Placed& p : placed_) {
    p.Widget->setFont(font);
    // At zoom 2 the sound box, kept as 4, 56, 40, 19, lands at 8, 112 with a size of 80 x 38.
    p.Widget->setGeometry(p.X * zoom, p.Y * zoom, p.W * zoom, p.H * zoom);
  }
}

}  // namespace nibbet
