/*
 * Lets the player set the effects and music volumes in percent, heard and stored at once. Each
 * slider starts from its stored setting, and a move of either runs Changed, which hands both
 * values to the audio device and saves them. ApplyStored does the first half from the settings
 * alone, without a dialog.
 */
#include "qt/VolumeDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>

#include "platform/Platform.h"
#include "qt/AudioDevice.h"

namespace nibbet {

namespace {

const std::string SettingsApp = "Nibbet3", SettingsSection = "Options";
const std::string EffectsKey = "EffectsVolume", MusicKey = "MusicVolume";

// Gives a value from 0 to 100 whatever is stored: "150" becomes 100 and "-5" becomes 0, while a
// text without a leading number makes stoi throw and counts as 100.
int Stored(Platform& platform, const std::string& key) {
  try {
    return std::clamp(std::stoi(platform.GetSetting(SettingsApp, SettingsSection, key, "100")), 0, 100);
  } catch (const std::exception&) {
    return 100;
  }
}

QSlider* NewSlider(QWidget* parent, int value, const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(0, 100);
  slider->setPageStep(10);
  slider->setValue(value);
  slider->setMinimumWidth(220);
  return slider;
}

}  // namespace

VolumeDialog::VolumeDialog(Platform& platform, QWidget* parent)
    : QDialog(parent),
      platform_(platform),
      effects_(NewSlider(this, Stored(platform, EffectsKey), "effects")),
      music_(NewSlider(this, Stored(platform, MusicKey), "music")) {
  setObjectName(QStringLiteral("VolumeDialog"));
  setWindowTitle(QStringLiteral("Volume"));
  auto* form = new QFormLayout(this);
  // The sliders have their values before the signals are connected, so opening the dialog saves
  // nothing.
  auto row = [&](const QString& caption, QSlider* slider) {
    auto* percent = new QLabel(this);
    percent->setMinimumWidth(40);
    // The label's pointer is captured by value because the connection outlives this constructor.
    auto show = [percent](int v) { percent->setText(QString::number(v) + QStringLiteral(" %")); };
    show(slider->value());
    connect(slider, &QSlider::valueChanged, percent, show);
    connect(slider, &QSlider::valueChanged, this, [this] { Changed(); });
    auto* line = new QHBoxLayout;
    line->addWidget(slider);
    line->addWidget(percent);
    auto* label = new QLabel(caption, this);
    label->setBuddy(slider);  // Alt and the underlined letter reach the slider
    form->addRow(label, line);
  };
  row(QStringLiteral("&Effects"), effects_);
  row(QStringLiteral("&Music"), music_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button reports as rejected. There is nothing to take back, as every move is saved
  // already, so the dialog simply ends as accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  form->addRow(buttons);
}

void VolumeDialog::Changed() {
  AudioDevice::SetVolumes(effects_->value(), music_->value());
  platform_.SaveSetting(SettingsApp, SettingsSection, EffectsKey, std::to_string(effects_->value()));
  platform_.SaveSetting(SettingsApp, SettingsSection, MusicKey, std::to_string(music_->value()));
}

void VolumeDialog::ApplyStored(Platform& platform) {
  AudioDevice::SetVolumes(Stored(platform, EffectsKey), Stored(platform, MusicKey));
}

}  // namespace nibbet
