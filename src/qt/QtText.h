#pragma once
// Conversions between the core's colours and texts (UTF-8, lines broken by
// carriage returns, filters in the "Description (*.ext) | *.ext" form) and Qt's.

#include <QColor>
#include <QString>
#include <string>

#include "platform/ControlModels.h"

namespace nibbet {

inline QString ToQt(const std::string& s) { return QString::fromStdString(s); }
inline std::string FromQt(const QString& s) { return s.toStdString(); }
inline QColor ToQtColor(Rgb c) {
  return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

// The text as it is shown: "\r\n" and a lone "\r" both become one line break.
QString DisplayText(const std::string& text);

// The title of a box or dialog: an empty one shows the application title.
QString DialogTitle(const std::string& title);

// "Towers (*.nbt) | *.nbt | All (*.*) | *.*" becomes "Towers (*.nbt);;All (*.*)".
// A description without its pattern gets the pattern appended in brackets;
// several patterns separated by ";" are separated by spaces.
QString QtFileFilter(const std::string& filter);

}  // namespace nibbet
