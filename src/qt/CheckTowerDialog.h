#pragma once
// The Check Tower dialog as a modeless Qt dialog over the editor's window:
// it mirrors frmCheckTower (caption, visibility, the list of findings,
// "&Close") at the editor's zoom. Closing it from the window manager or
// with Escape is the Close button.

#include <QDialog>
#include <QRect>
#include <functional>

#include "editor/frmCheckTower.h"
#include "qt/PictureView.h"

namespace nibbet {

class CommandButtonView;
class ListBoxView;

class CheckTowerDialog : public QDialog {
 public:
  CheckTowerDialog(frmCheckTower& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~CheckTowerDialog() override;
  CheckTowerDialog(const CheckTowerDialog&) = delete;
  CheckTowerDialog& operator=(const CheckTowerDialog&) = delete;

  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // Shows the model's caption and visibility as they are now.
  void Sync();

  ListBoxView& List() { return *list_; }
  // Runs after a double-clicked finding has been shown in the editor.
  std::function<void()> FindingShown;
  // Moves the dialog up or down, as far as the screen allows, so that it no
  // longer covers a rectangle of the screen (the framed cell of a finding).
  void KeepClearOf(const QRect& area);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  frmCheckTower& model_;
  bool following_;
  ListBoxView* list_;
  CommandButtonView* close_;
  int zoom_ = 1;
};

}  // namespace nibbet
