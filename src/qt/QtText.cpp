/*
 * Turns the core's UTF-8 texts, box titles and file filters into the strings Qt shows.
 */
#include "qt/QtText.h"

#include <QStringList>

#include "platform/FileFilter.h"
#include "platform/Platform.h"

namespace nibbet {

QString DisplayText(const std::string& text) {
  QString shown = ToQt(text);
  // The pair goes first: replacing lone "\r" first would turn each "\r\n" into two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QString DialogTitle(const std::string& title) { return ToQt(title.empty() ? AppTitle : title); }

QString QtFileFilter(const std::string& filter) {
  QStringList entries;
  for (const std::string& choice : FileFilterChoices(filter)) entries << ToQt(choice);
  return entries.join(QStringLiteral(";;"));
}

}  // namespace nibbet
