#pragma once
// The Check Tower dialog as a modeless Qt dialog over the editor's window:
// it mirrors frmCheckTower (caption, visibility, the list of findings,
// "&Close") at the editor's zoom. Closing it from the window manager or
// with Escape is the Close button.

#include <QDialog>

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
