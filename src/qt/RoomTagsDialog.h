#pragma once
// The room tags dialog as a modeless Qt dialog over the editor's window: it
// mirrors frmRoomTags (caption, visibility, the eight check boxes, "&Close")
// at the editor's zoom and hands the user's clicks back to it. Closing it
// from the window manager or with Escape is the Close button.

#include <QDialog>
#include <array>

#include "editor/frmRoomTags.h"
#include "qt/PictureView.h"

namespace nibbet {

class CheckBoxView;
class CommandButtonView;

class RoomTagsDialog : public QDialog {
 public:
  RoomTagsDialog(frmRoomTags& model, QWidget* parent, Mirroring mirroring = Mirroring::Follow);
  ~RoomTagsDialog() override;
  RoomTagsDialog(const RoomTagsDialog&) = delete;
  RoomTagsDialog& operator=(const RoomTagsDialog&) = delete;

  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // Shows the model's caption and visibility as they are now.
  void Sync();

  CheckBoxView& Box(int index) { return *boxes_[index]; }
  CommandButtonView& CloseButton() { return *close_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  frmRoomTags& model_;
  bool following_;
  std::array<CheckBoxView*, frmRoomTags::TagCount> boxes_{};
  CommandButtonView* close_;
  int zoom_ = 1;
};

}  // namespace nibbet
