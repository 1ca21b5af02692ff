#pragma once
// Options > Controls: every action of the key map with its two keys. Click a
// key and press the new one; "Defaults" brings the key map's keys back. The
// bindings change only when the dialog is closed with OK.

#include <QDialog>

#include "game/KeyBindings.h"

class QTableWidget;

namespace nibbet {

struct MenuItem;

class ControlsDialog : public QDialog {
 public:
  ControlsDialog(const KeyBindings& keys, const MenuItem& menuBar, QWidget* parent = nullptr);

  const KeyBindings& Keys() const { return keys_; }
  QTableWidget& Table() { return *table_; }
  // The key the player pressed for the entry being changed; a menu shortcut
  // is refused with a message. Returns whether it was bound.
  bool Press(int16_t key);
  // Starts listening for the key of an action's first or second place.
  void Choose(int action, int slot);
  void RestoreDefaults();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();

  KeyBindings keys_;
  const MenuItem& menuBar_;
  QTableWidget* table_;
  int action_ = -1, slot_ = -1;  // the entry waiting for a key
};

}  // namespace nibbet
