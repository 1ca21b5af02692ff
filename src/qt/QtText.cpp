#include "qt/QtText.h"

#include <QStringList>

#include "platform/Platform.h"

namespace nibbet {

QString DisplayText(const std::string& text) {
  QString shown = ToQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QString DialogTitle(const std::string& title) { return ToQt(title.empty() ? AppTitle : title); }

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns =
        i + 1 < parts.size() ? parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).simplified()
                             : QString();
    if (description.isEmpty() && patterns.isEmpty()) continue;
    const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
    if (patterns.isEmpty() || description.endsWith(bracketed))
      entries << description;
    else if (description.isEmpty())
      entries << bracketed;
    else
      entries << description + QLatin1Char(' ') + bracketed;
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace nibbet
