#include "qt/FormControls.h"

#include <QSignalBlocker>
#include <algorithm>

#include "qt/LabelView.h"
#include "qt/QtText.h"

namespace nibbet {

TextBoxView::TextBoxView(TextBox& model, QWidget* parent, Mirroring mirroring)
    : QLineEdit(parent), model_(model), following_(mirroring == Mirroring::Follow) {
  setObjectName(ToQt(model.Name));
  if (following_) {
    model_.OnChanged = [this] { Sync(); };
    // Every keystroke reaches the model as it is typed.
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { model_.Edited(FromQt(text)); });
  }
  Sync();
}

TextBoxView::~TextBoxView() {
  if (following_) model_.OnChanged = nullptr;
}

void TextBoxView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  Sync();
}

void TextBoxView::Sync() {
  // Setting the same text again would move the cursor to the end.
  if (text() != ToQt(model_.Text)) setText(ToQt(model_.Text));
  setFont(GameFont("Arial", 8, false, zoom_));
  setGeometry(model_.Left * zoom_, model_.Top * zoom_, model_.Width * zoom_, model_.Height * zoom_);
}

ScrollBarView::ScrollBarView(ScrollBar& model, QWidget* parent, Mirroring mirroring)
    : QScrollBar(model.Width < model.Height ? Qt::Vertical : Qt::Horizontal, parent),
      model_(model),
      following_(mirroring == Mirroring::Follow) {
  setObjectName(ToQt(model.Name));
  // The keys belong to the window, not to the bar.
  setFocusPolicy(Qt::NoFocus);
  if (following_) {
    model_.OnChanged = [this] { Sync(); };
    QObject::connect(this, &QScrollBar::valueChanged, this, [this](int value) { model_.SetValue(value); });
  }
  Sync();
}

ScrollBarView::~ScrollBarView() {
  if (following_) model_.OnChanged = nullptr;
}

void ScrollBarView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  Sync();
}

void ScrollBarView::Sync() {
  {
    // The model already has these values: nothing goes back to it.
    const QSignalBlocker quiet(this);
    setRange(model_.Min, model_.Max);
    setSingleStep(model_.SmallChange);
    setPageStep(model_.LargeChange);
    setValue(model_.Value);
  }
  setGeometry(model_.Left * zoom_, model_.Top * zoom_, model_.Width * zoom_, model_.Height * zoom_);
  if (OnShown) OnShown();
}

CheckBoxView::CheckBoxView(CheckBox& model, QWidget* parent, Mirroring mirroring)
    : QCheckBox(parent), model_(model), following_(mirroring == Mirroring::Follow) {
  setObjectName(ToQt(model.Name));
  if (following_) {
    model_.OnChanged = [this] { Sync(); };
    // Only the user's clicks: a state the model set is not sent back.
    QObject::connect(this, &QCheckBox::clicked, this, [this](bool on) { model_.Clicked(on); });
  }
  Sync();
}

CheckBoxView::~CheckBoxView() {
  if (following_) model_.OnChanged = nullptr;
}

void CheckBoxView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  Sync();
}

void CheckBoxView::Sync() {
  setText(ToQt(model_.Caption));
  setChecked(model_.Value);
  setFont(GameFont(model_.FontName, model_.FontSize, false, zoom_));
  setGeometry(model_.Left * zoom_, model_.Top * zoom_, model_.Width * zoom_, model_.Height * zoom_);
}

CommandButtonView::CommandButtonView(CommandButton& model, QWidget* parent, Mirroring mirroring)
    : QPushButton(parent), model_(model), following_(mirroring == Mirroring::Follow) {
  setObjectName(ToQt(model.Name));
  setAutoDefault(false);
  if (following_) {
    model_.OnChanged = [this] { Sync(); };
    QObject::connect(this, &QPushButton::clicked, this, [this] {
      if (model_.Click) model_.Click();
    });
  }
  Sync();
}

CommandButtonView::~CommandButtonView() {
  if (following_) model_.OnChanged = nullptr;
}

void CommandButtonView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  Sync();
}

void CommandButtonView::Sync() {
  setText(ToQt(model_.Caption));
  setFont(GameFont(model_.FontName, model_.FontSize, false, zoom_));
  setGeometry(model_.Left * zoom_, model_.Top * zoom_, model_.Width * zoom_, model_.Height * zoom_);
}

}  // namespace nibbet
