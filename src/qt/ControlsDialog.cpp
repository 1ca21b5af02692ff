/*
 * Edits a private copy of the key bindings in a table with one row per action and two key places.
 * A click on a place makes it wait, the event filter turns the next key press on the table into a
 * key code, and Press refuses it, asks about it or binds it. These steps share action_ and slot_,
 * which are both -1 while nothing waits. The caller's bindings are not touched, so the caller
 * reads Keys() once the dialog has been accepted.
 */
#include "qt/ControlsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ControlModels.h"
#include "qt/Input.h"
#include "qt/QtText.h"

namespace nibbet {

ControlsDialog::ControlsDialog(const KeyBindings& keys, const MenuItem& menuBar, QWidget* parent)
    : QDialog(parent), keys_(keys), menuBar_(menuBar), table_(new QTableWidget(KeyActionCount, 3, this)) {
  setObjectName(QStringLiteral("ControlsDialog"));
  setWindowTitle(QStringLiteral("Controls"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Key"), QStringLiteral("Other key")});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->installEventFilter(this);
  for (int a = 0; a < KeyActionCount; ++a) {
    auto* caption = new QTableWidgetItem(QString::fromUtf8(KeyActions[a].Caption));
    caption->setFlags(Qt::ItemIsEnabled);
    table_->setItem(a, 0, caption);
    for (int slot = 0; slot < 2; ++slot) table_->setItem(a, slot + 1, new QTableWidgetItem);
  }
  // Column 0 is the caption and starts nothing; column 1 is slot 0 and column 2 is slot 1.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column > 0) Choose(row, column - 1);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* defaults = buttons->addButton(QStringLiteral("Defaults"), QDialogButtonBox::ResetRole);
  defaults->setObjectName(QStringLiteral("defaults"));
  defaults->setAutoDefault(false);
  connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Click a key, then press the key you want for it."), this));
  layout->addWidget(table_);
  layout->addWidget(buttons);
  // The texts have to be in the cells before the columns are sized to them.
  Show();
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  resize(460, table_->verticalHeader()->length() + 130);
}

void ControlsDialog::Show() {
  for (int a = 0; a < KeyActionCount; ++a)
    for (int slot = 0; slot < 2; ++slot) {
      // With action_ at -1 no row matches, so both places of an action show their keys.
      const bool waiting = a == action_ && slot == slot_;
      table_->item(a, slot + 1)->setText(waiting ? QStringLiteral("Press a key\u2026")
                                                 : ToQt(KeyBindings::KeyName(keys_.Keys(a)[slot])));
    }
}

void ControlsDialog::Choose(int action, int slot) {
  action_ = action;
  slot_ = slot;
  table_->setCurrentCell(action, slot + 1);
  Show();
}

bool ControlsDialog::Press(int16_t key) {
  if (action_ < 0) return false;
  const std::string refusal = KeyBindings::Refusal(key, menuBar_);
  const int action = action_, slot = slot_;
  // The wait ends before a message box can open. Show then puts the old key back in the cell
  // behind the message, and after a refusal or a No the player has to click the place again.
  action_ = slot_ = -1;
  if (!refusal.empty()) {
    Show();
    QMessageBox::warning(this, QStringLiteral("Nibbet 3"), ToQt(refusal));
    return false;
  }
  // A key another action has is not taken from it without asking: No
  // leaves both as they were.
  if (const std::string question = keys_.TakingQuestion(action, key); !question.empty()) {
    Show();
    if (QMessageBox::question(this, QStringLiteral("Nibbet 3"), ToQt(question), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) != QMessageBox::Yes)
      return false;
  }
  keys_.Bind(action, slot, key);
  Show();
  return true;
}

void ControlsDialog::RestoreDefaults() {
  keys_.RestoreDefaults();
  action_ = slot_ = -1;
  Show();
}

bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && action_ >= 0 && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Repeats of a key that is held down are dropped, so only a fresh press is taken.
    if (key.isAutoRepeat()) return true;
    // A key without a code gives 0: it is swallowed too, and the place goes on waiting.
    if (const int16_t code = VirtualKey(key.key(), key.modifiers())) Press(code);
    return true;  // the key is the player's choice, not a command of the table
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace nibbet
