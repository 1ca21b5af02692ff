#include "qt/FormControls.h"

#include <QSignalBlocker>

#include "qt/LabelView.h"

namespace nibbet {

TextBoxView::TextBoxView(TextBox& model, QWidget* parent, Mirroring mirroring)
    : ControlView(model, mirroring, parent) {
  // Every keystroke reaches the model as it is typed.
  if (following_)
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { model_.Edited(FromQt(text)); });
  Sync();
}

void TextBoxView::Sync() {
  // Setting the same text again would move the cursor to the end.
  if (text() != ToQt(model_.Text)) setText(ToQt(model_.Text));
  setFont(GameFont("Arial", 8, false, zoom_));
  PlaceAtZoom();
}

ScrollBarView::ScrollBarView(ScrollBar& model, QWidget* parent, Mirroring mirroring)
    : ControlView(model, mirroring, model.Width < model.Height ? Qt::Vertical : Qt::Horizontal, parent) {
  // The keys belong to the window, not to the bar.
  setFocusPolicy(Qt::NoFocus);
  if (following_)
    QObject::connect(this, &QScrollBar::valueChanged, this, [this](int value) { model_.SetValue(value); });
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
  PlaceAtZoom();
  if (OnShown) OnShown();
}

CheckBoxView::CheckBoxView(CheckBox& model, QWidget* parent, Mirroring mirroring)
    : ControlView(model, mirroring, parent) {
  // Only the user's clicks: a state the model set is not sent back.
  if (following_) QObject::connect(this, &QCheckBox::clicked, this, [this](bool on) { model_.Clicked(on); });
  Sync();
}

void CheckBoxView::Sync() {
  setText(ToQt(model_.Caption));
  setChecked(model_.Value);
  setFont(GameFont(model_.FontName, model_.FontSize, false, zoom_));
  PlaceAtZoom();
}

CommandButtonView::CommandButtonView(CommandButton& model, QWidget* parent, Mirroring mirroring)
    : ControlView(model, mirroring, parent) {
  setAutoDefault(false);
  if (following_)
    QObject::connect(this, &QPushButton::clicked, this, [this] {
      if (model_.Click) model_.Click();
    });
  Sync();
}

void CommandButtonView::Sync() {
  setText(ToQt(model_.Caption));
  setFont(GameFont(model_.FontName, model_.FontSize, false, zoom_));
  PlaceAtZoom();
}

ListBoxView::ListBoxView(ListBox& model, QWidget* parent, Mirroring mirroring) : ControlView(model, mirroring, parent) {
  setWordWrap(true);
  // A line is activated by a double-click, or by Enter for the keyboard.
  if (following_)
    QObject::connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      if (model_.DblClick) model_.DblClick(row(item));
    });
  Sync();
}

void ListBoxView::Sync() {
  QStringList lines;
  for (const std::string& line : model_.Items) lines << ToQt(line);
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown << item(i)->text();
  if (shown != lines) {
    clear();
    addItems(lines);
  }
  setFont(GameFont(model_.FontName, model_.FontSize, false, zoom_));
  PlaceAtZoom();
}

}  // namespace nibbet
