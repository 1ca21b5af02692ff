#pragma once
// The game's settings, kept where QSettings(QSettings::UserScope, APP) has
// always kept them: APP.conf in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in the same INI form.
//
// QSettings reads its file as soon as it is made, and reading a FIFO waits
// for a writer that never comes: the window would never show. So the file
// is opened only when it is missing or a regular file.

#include <QSettings>
#include <QString>
#include <memory>

namespace nibbet {

// The file that holds the settings of app.
QString SettingsFile(const QString& app);

enum class SettingsUse { Read, Write };

// The settings of app, or nothing when the file (or, for writing, its lock
// file) is there but is no regular file — a FIFO, a device, a folder — or
// cannot be looked at. Then the settings act as empty and nothing is
// written, so whatever is there stays as it is.
std::unique_ptr<QSettings> OpenSettings(const QString& app, SettingsUse use = SettingsUse::Read);

}  // namespace nibbet
