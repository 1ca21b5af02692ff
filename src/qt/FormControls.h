#pragma once
// A text box, a scroll bar, a check box and a push button of the game as Qt
// widgets: they show the model's text, range, value or caption at its
// position at the window's zoom, and hand the user's edits, scrolling and
// clicks back to it.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "game/Controls.h"
#include "qt/PictureView.h"

namespace nibbet {

class TextBoxView : public QLineEdit {
 public:
  TextBoxView(TextBox& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~TextBoxView() override;
  TextBoxView(const TextBoxView&) = delete;
  TextBoxView& operator=(const TextBoxView&) = delete;

  void SetZoom(int zoom);
  // Shows the model as it is now.
  void Sync();

 private:
  TextBox& model_;
  bool following_;
  int zoom_ = 1;
};

class ScrollBarView : public QScrollBar {
 public:
  ScrollBarView(ScrollBar& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~ScrollBarView() override;
  ScrollBarView(const ScrollBarView&) = delete;
  ScrollBarView& operator=(const ScrollBarView&) = delete;

  void SetZoom(int zoom);
  // Shows the model as it is now.
  void Sync();

  // Runs after the bar has shown a new value (from the model or the user).
  std::function<void()> OnShown;

 private:
  ScrollBar& model_;
  bool following_;
  int zoom_ = 1;
};

class CheckBoxView : public QCheckBox {
 public:
  CheckBoxView(CheckBox& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~CheckBoxView() override;
  CheckBoxView(const CheckBoxView&) = delete;
  CheckBoxView& operator=(const CheckBoxView&) = delete;

  void SetZoom(int zoom);
  // Shows the model as it is now.
  void Sync();

 private:
  CheckBox& model_;
  bool following_;
  int zoom_ = 1;
};

class CommandButtonView : public QPushButton {
 public:
  CommandButtonView(CommandButton& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~CommandButtonView() override;
  CommandButtonView(const CommandButtonView&) = delete;
  CommandButtonView& operator=(const CommandButtonView&) = delete;

  void SetZoom(int zoom);
  // Shows the model as it is now.
  void Sync();

 private:
  CommandButton& model_;
  bool following_;
  int zoom_ = 1;
};

}  // namespace nibbet
