#include "qt/SettingsFile.h"

#include <sys/stat.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>

namespace nibbet {

namespace {

bool MissingOrRegular(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) == 0) return S_ISREG(info.st_mode);
  return errno == ENOENT;
}

}  // namespace

QString SettingsFile(const QString& app) {
  // Qt's own rule for the user scope on this platform, without making a
  // QSettings to ask (which would read the file).
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + app +
         QLatin1String(".conf");
}

std::unique_ptr<QSettings> OpenSettings(const QString& app, SettingsUse use) {
  const QString file = SettingsFile(app);
  if (!MissingOrRegular(file)) return nullptr;
  // A writer takes the lock file, and reads it when another holds it.
  if (use == SettingsUse::Write && !MissingOrRegular(file + QLatin1String(".lock"))) return nullptr;
  // QSettings opens the file itself: a FIFO put in its place between this
  // look and that open would still be waited on, but one already lying
  // there is not.
  return std::make_unique<QSettings>(file, QSettings::NativeFormat);
}

}  // namespace nibbet
