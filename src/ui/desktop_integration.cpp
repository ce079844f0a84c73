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

QByteArray mimePackage() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-ventorix-project\">\n"
      "    <comment>Ventorix project</comment>\n"
      "    <comment xml:lang=\"ru\">Файлы данных программы ВЕНТОРИКС</comment>\n"
      "    <sub-class-of type=\"application/xml\"/>\n"
      "    <glob pattern=\"*.vnx\"/>\n"
      "    <icon name=\"ventorix\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n");
}

QByteArray desktopEntry(const QString& program) {
  // The Exec key quotes a path with spaces; "%f" is the document.
  QString exec = program;
  if (exec.contains(u' ')) exec = u'"' + exec + u'"';
  return (u"[Desktop Entry]\n"
          u"Type=Application\n"
          u"Name=Венторикс\n"
          u"GenericName=Проветривание подготовительных выработок\n"
          u"Comment=Расчет проветривания тупиковых выработок и проект установки ВМП\n"
          u"Exec="_s +
          exec +
          u" %f\n"
          u"Icon=ventorix\n"
          u"Terminal=false\n"
          u"Categories=Science;Engineering;\n"
          u"MimeType=application/x-ventorix-project;\n"_s)
      .toUtf8();
}

// Our own picture: a fan on a duct, in the program's blue.
QByteArray icon() {
  return QByteArrayLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" "
      "height=\"64\">"
      "<rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"10\" fill=\"#1f4e9c\"/>"
      "<rect x=\"10\" y=\"27\" width=\"44\" height=\"10\" fill=\"#e8eef8\"/>"
      "<circle cx=\"20\" cy=\"32\" r=\"12\" fill=\"#e8eef8\" stroke=\"#0e2a5a\" "
      "stroke-width=\"2\"/>"
      "<path d=\"M20 32 L20 21 A11 11 0 0 1 29 27 Z M20 32 L29 37 A11 11 0 0 1 15 42 Z "
      "M20 32 L11 37 A11 11 0 0 1 12 25 Z\" fill=\"#1f4e9c\"/>"
      "<path d=\"M44 24 L56 32 L44 40 Z\" fill=\"#e8eef8\"/></svg>\n");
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
    writeFileAtomically(dataHome + u"/mime/packages/"_s + kPackage, mimePackage());
    writeFileAtomically(dataHome + u"/applications/ventorix.desktop"_s, desktopEntry(program));
    writeFileAtomically(dataHome + u"/icons/hicolor/scalable/apps/ventorix.svg"_s, icon());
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
