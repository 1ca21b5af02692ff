/*
 * Keeps a Qt dialog and its form model in step. While following, the model's window reports its
 * changes to Sync(), which shows or hides the dialog to match. Closing goes the other way: the
 * request is handed to the model's btnClose_Click(), and the dialog reacts only to what the model
 * then reports.
 */
#include "qt/RoomTagsDialog.h"

#include <QCloseEvent>
#include <algorithm>

#include "qt/FormControls.h"
#include "qt/QtText.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

RoomTagsDialog::RoomTagsDialog(frmRoomTags& model, QWidget* parent, Mirroring mirroring)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model),
      following_(mirroring == Mirroring::Follow) {
  setObjectName(QStringLiteral("frmRoomTags"));
  setModal(false);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(grey);
  setAutoFillBackground(true);
  for (int i = 0; i < frmRoomTags::TagCount; ++i) boxes_[i] = new CheckBoxView(model.chkTag[i], this, mirroring);
  close_ = new CommandButtonView(model.btnClose, this, mirroring);
  if (following_) model_.Window.OnChanged = [this] { Sync(); };
  SetZoom(1);
}

RoomTagsDialog::~RoomTagsDialog() {
  // The callback holds this dialog's address, so it must not outlive it. A dialog that isn't
  // following never set it and leaves it alone.
  if (following_) model_.Window.OnChanged = nullptr;
}

void RoomTagsDialog::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  for (CheckBoxView* box : boxes_) box->SetZoom(zoom_);
  close_->SetZoom(zoom_);
  setFixedSize(frmRoomTags::ClientWidth * zoom_, frmRoomTags::ClientHeight * zoom_);
  Sync();
}

void RoomTagsDialog::Sync() {
  setWindowTitle(ToQt(model_.Window.Caption));
  if (!following_) return;
  // Acts only on a difference, so a mere caption change doesn't move a dialog that is already
  // open.
  if (model_.Window.Visible && !isVisible()) {
    // Beside the editor, so the map it is about stays in sight.
    if (parentWidget()) PlaceBeside(*this, *parentWidget()->window());
    show();
  } else if (!model_.Window.Visible && isVisible()) {
    hide();
  }
}

void RoomTagsDialog::closeEvent(QCloseEvent* event) {
  // The dialog decides: closing is its Close button, which hides it.
  event->ignore();
  model_.btnClose_Click();
}

// QDialog's own reject() would hide the dialog while the model still counted it as visible.
void RoomTagsDialog::reject() { model_.btnClose_Click(); }

}  // namespace nibbet
