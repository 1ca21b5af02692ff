#pragma once
// The game's own window for a plain-text file (the help): read-only, in a
// fixed-width font, scrollable; Esc closes it.

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace nibbet {

class TextViewer : public QDialog {
 public:
  explicit TextViewer(QWidget* parent = nullptr);

  // Loads the file (UTF-8); false when it is missing or cannot be read, and
  // the window is left as it was.
  bool Load(const QString& path);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace nibbet
