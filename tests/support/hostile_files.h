#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace vx::test {

// Paths that no editor writes but a user may point a reader at: a link to a
// device that never ends, a pipe nobody writes into, a (sparse) file one
// byte above a limit. Empty paths where the system would not make them.
struct HostileFiles {
  QString device;
  QString pipe;
  QString giant;
};

inline HostileFiles makeHostileFiles(const QDir& dir, const QString& extension, qint64 giantBytes) {
  HostileFiles files{dir.filePath(u"zero" + extension), dir.filePath(u"pipe" + extension),
                     dir.filePath(u"giant" + extension)};
  if (!QFile::link(QStringLiteral("/dev/zero"), files.device)) files.device.clear();
  if (::mkfifo(QFile::encodeName(files.pipe).constData(), 0600) != 0) files.pipe.clear();
  QFile giant(files.giant);
  if (!giant.open(QIODevice::WriteOnly) || !giant.resize(giantBytes)) files.giant.clear();
  return files;
}

}  // namespace vx::test
