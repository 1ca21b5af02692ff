#include "qt/CheckTowerDialog.h"

#include <QCloseEvent>
#include <QScreen>
#include <algorithm>

#include "qt/FormControls.h"
#include "qt/QtText.h"
#include "qt/WindowPlacement.h"

namespace nibbet {

CheckTowerDialog::CheckTowerDialog(frmCheckTower& model, QWidget* parent, Mirroring mirroring)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model),
      following_(mirroring == Mirroring::Follow) {
  setObjectName(QStringLiteral("frmCheckTower"));
  setModal(false);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(grey);
  setAutoFillBackground(true);
  list_ = new ListBoxView(model.lstFindings, this, mirroring);
  close_ = new CommandButtonView(model.btnClose, this, mirroring);
  // After the list's own handler: the editor shows the finding first.
  QObject::connect(list_, &QListWidget::itemActivated, this, [this] {
    if (FindingShown) FindingShown();
  });
  if (following_) model_.Window.OnChanged = [this] { Sync(); };
  SetZoom(1);
}

CheckTowerDialog::~CheckTowerDialog() {
  if (following_) model_.Window.OnChanged = nullptr;
}

void CheckTowerDialog::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  list_->SetZoom(zoom_);
  close_->SetZoom(zoom_);
  setFixedSize(frmCheckTower::ClientWidth * zoom_, frmCheckTower::ClientHeight * zoom_);
  Sync();
}

void CheckTowerDialog::Sync() {
  setWindowTitle(ToQt(model_.Window.Caption));
  if (!following_) return;
  if (model_.Window.Visible && !isVisible()) {
    // Beside the editor, so the map it is about stays in sight.
    if (parentWidget()) PlaceBeside(*this, *parentWidget()->window());
    show();
  } else if (!model_.Window.Visible && isVisible()) {
    hide();
  }
  if (model_.Window.Visible) raise();
}

void CheckTowerDialog::KeepClearOf(const QRect& area) {
  const QRect frame = frameGeometry();
  if (!frame.intersects(area)) return;
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  constexpr int Gap = 8;
  // Above the area when it fits there, else below it, else where the screen
  // leaves the most of it in sight.
  const int above = area.top() - Gap - frame.height(), below = area.bottom() + 1 + Gap;
  int top = above;
  if (above < screen.top()) {
    top = below;
    if (below + frame.height() > screen.bottom() + 1)
      top = area.top() - screen.top() > screen.bottom() - area.bottom() ? screen.top()
                                                                        : screen.bottom() + 1 - frame.height();
  }
  move(frame.left(), top);
}

void CheckTowerDialog::closeEvent(QCloseEvent* event) {
  // The dialog decides: closing is its Close button, which hides it.
  event->ignore();
  model_.btnClose_Click();
}

void CheckTowerDialog::reject() { model_.btnClose_Click(); }

}  // namespace nibbet
