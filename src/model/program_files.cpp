/*
 * Finds a file shipped with the program, trying beside the executable first and then a share
 * folder one level above it.
 */
#include "model/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace vx {

QString programFilePath(QStringView name) {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString beside = programDir.filePath(name.toString());
  if (QFileInfo::exists(beside)) return beside;
  // cleanPath folds the "..", so a program in prefix/bin looks in prefix/share/ventorix.
  const QString installed = QDir::cleanPath(programDir.filePath(u"../share/ventorix/"_s + name));
  if (QFileInfo::exists(installed)) return installed;
  return beside;
}

}  // namespace vx
