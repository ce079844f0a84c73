#include "ui/desktop_integration.h"

#include "model/errors.h"
#include "model/file_io.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kPackage = u"ventorix-project.xml"_s;

// The files are the ones the install puts in the system's folders.
QByteArray resource(const QString& name) {
  QFile file(u":/desktop/"_s + name);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(u"Нет ресурса программы: "_s + name);
  return file.readAll();
}

QByteArray desktopEntry(const QString& program) {
  // The Exec key quotes a path with spaces; "%f" is the document.
  QString exec = program;
  if (exec.contains(u' ')) exec = u'"' + exec + u'"';
  return QString::fromUtf8(resource(u"ventorix.desktop.in"_s))
      .replace(u"@VX_EXEC@"_s, exec)
      .toUtf8();
}

// A package of the user's MIME folder that claims "*.vnx" (ours or
// another program's).
bool userPackageClaims(const QString& dataHome) {
  QDirIterator it(dataHome + u"/mime/packages"_s, {u"*.xml"_s}, QDir::Files);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.read(1 << 20).contains("*.vnx")) return true;
  }
  return false;
}

}  // namespace

QString userDataHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool projectFilesClaimed() {
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(u"project.vnx"_s, QMimeDatabase::MatchExtension);
  return type.isValid() && !type.isDefault();
}

AssociationResult associateProjectFiles(const QString& dataHome, const QString& program,
                                        bool typeClaimed) {
  if (typeClaimed || userPackageClaims(dataHome))
    return {false, u"тип файлов *.vnx уже зарегистрирован"_s};
  try {
    QDir().mkpath(dataHome + u"/mime/packages"_s);
    QDir().mkpath(dataHome + u"/applications"_s);
    QDir().mkpath(dataHome + u"/icons/hicolor/scalable/apps"_s);
    writeFileAtomically(dataHome + u"/mime/packages/"_s + kPackage, resource(kPackage));
    writeFileAtomically(dataHome + u"/applications/ventorix.desktop"_s, desktopEntry(program));
    writeFileAtomically(dataHome + u"/icons/hicolor/scalable/apps/ventorix.svg"_s,
                        resource(u"ventorix.svg"_s));
  } catch (const Error& e) {
    return {false, e.message()};
  }
  // The desktop's caches learn of them when their tools are there.
  if (!QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty())
    QProcess::startDetached(u"update-mime-database"_s, {dataHome + u"/mime"_s});
  if (!QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty())
    QProcess::startDetached(u"update-desktop-database"_s, {dataHome + u"/applications"_s});
  return {true, {}};
}

}  // namespace vx::ui
