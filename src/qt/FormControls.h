#pragma once
// A text box, a scroll bar, a check box and a push button of the game as Qt
// widgets: they show the model's text, range, value or caption at its
// position at the window's zoom, and hand the user's edits, scrolling and
// clicks back to it.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/ControlModels.h"
#include "qt/PictureView.h"
#include "qt/QtText.h"

namespace nibbet {

// What every control's widget shares: the model it shows, whether it follows
// the model's changes, and the zoom.
template <class Widget, class Model>
class ControlView : public Widget {
 public:
  ~ControlView() override {
    if (following_) model_.OnChanged = nullptr;
  }
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  void SetZoom(int zoom) {
    zoom_ = std::max(1, zoom);
    Sync();
  }
  // Shows the model as it is now.
  virtual void Sync() = 0;

 protected:
  // widgetArgs go to the widget's constructor. The derived view syncs once
  // it is built.
  template <class... WidgetArgs>
  ControlView(Model& model, Mirroring mirroring, WidgetArgs&&... widgetArgs)
      : Widget(std::forward<WidgetArgs>(widgetArgs)...), model_(model), following_(mirroring == Mirroring::Follow) {
    this->setObjectName(ToQt(model.Name));
    if (following_) model_.OnChanged = [this] { Sync(); };
  }
  // The model's rectangle at the zoom.
  void PlaceAtZoom() {
    this->setGeometry(model_.Left * zoom_, model_.Top * zoom_, model_.Width * zoom_, model_.Height * zoom_);
  }

  Model& model_;
  const bool following_;
  int zoom_ = 1;
};

class TextBoxView : public ControlView<QLineEdit, TextBox> {
 public:
  TextBoxView(TextBox& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  void Sync() override;
};

class ScrollBarView : public ControlView<QScrollBar, ScrollBar> {
 public:
  ScrollBarView(ScrollBar& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  void Sync() override;

  // Runs after the bar has shown a new value (from the model or the user).
  std::function<void()> OnShown;
};

class CheckBoxView : public ControlView<QCheckBox, CheckBox> {
 public:
  CheckBoxView(CheckBox& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  void Sync() override;
};

class CommandButtonView : public ControlView<QPushButton, CommandButton> {
 public:
  CommandButtonView(CommandButton& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  void Sync() override;
};

class ListBoxView : public ControlView<QListWidget, ListBox> {
 public:
  ListBoxView(ListBox& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  void Sync() override;
};

}  // namespace nibbet
