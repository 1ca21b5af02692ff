/*
 * Keeps test files in one QTemporaryDir and turns bare names into full paths, as QString or
 * std::string.
 */
#pragma once
// A scratch folder for test files, removed with the fixture.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace nibbet {

class TempFolder {
 public:
  QString File(const char* name) const { return QDir(dir_.path()).filePath(QString::fromUtf8(name)); }
  std::string Path(const char* name) const { return File(name).toStdString(); }
  QString Folder() const { return dir_.path(); }
  void Write(const char* name, const QByteArray& bytes) const {
    QFile file(File(name));
    // A failed ASSERT_TRUE returns from Write only; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    file.write(bytes);
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace nibbet
