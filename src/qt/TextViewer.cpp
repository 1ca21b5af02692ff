/*
 * Shows a text file in a read-only editor that fills the dialog. The constructor picks the font
 * first, since the window's size is worked out from it; Load then replaces text and title
 * together.
 */
#include "qt/TextViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace nibbet {

TextViewer::TextViewer(QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TextViewer"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (!QFontInfo(fixed).fixedPitch()) {
    // Some platforms name no fixed font of their own; the font set's will do.
    fixed = QFont(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
  }
  text_->setFont(fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  // Wide enough for 80 columns of text, as help files are written.
  const QFontMetrics metrics(text_->font());
  // With letters 8 pixels wide this gives 84 * 8 + 40 = 712 pixels, the spare leaving room for the
  // scroll bar and frame, and a height of 36 lines.
  resize(metrics.horizontalAdvance(QLatin1Char('M')) * 84 + 40, metrics.lineSpacing() * 36);
}

bool TextViewer::Load(const QString& path) {
  QFile file(path);
  // The checks and the whole read come before the editor is touched, so a failure keeps the old
  // text and title.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  text_->setPlainText(QString::fromUtf8(bytes));
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - Nibbet 3"));
  return true;
}

QString TextViewer::Text() const { return text_->toPlainText(); }

}  // namespace nibbet
