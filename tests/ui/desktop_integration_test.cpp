/*
 * Tests associateProjectFiles against a temporary home folder. A first call writes a MIME package,
 * a desktop entry and an icon under that folder. A later call writes nothing and reports created
 * as false, as does a call where the type is already claimed by the system or by another package
 * of the user; the refusals also carry a reason.
 */
#include "ui/desktop_integration.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Gives empty bytes when the file can't be opened, so a missing file fails the content checks
// rather than the test run.
QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DesktopIntegration, AFirstStartAssociatesTheProjectFiles) {
  QTemporaryDir home;
  const AssociationResult result =
      associateProjectFiles(home.path(), u"/opt/Венторикс 1/ventorix"_s, false);
  ASSERT_TRUE(result.created) << result.reason.toStdString();
  const QString package =
      QString::fromUtf8(read(home.filePath(u"mime/packages/ventorix-project.xml"_s)));
  EXPECT_TRUE(package.contains(u"type=\"application/x-ventorix-project\""_s));
  EXPECT_TRUE(package.contains(u"Файлы данных программы ВЕНТОРИКС"_s));
  EXPECT_TRUE(package.contains(u"pattern=\"*.vnx\""_s));
  const QString entry = QString::fromUtf8(read(home.filePath(u"applications/ventorix.desktop"_s)));
  EXPECT_TRUE(entry.contains(u"Exec=\"/opt/Венторикс 1/ventorix\" %f\n"_s)) << entry.toStdString();
  EXPECT_TRUE(entry.contains(u"MimeType=application/x-ventorix-project;"_s));
  EXPECT_TRUE(
      read(home.filePath(u"icons/hicolor/scalable/apps/ventorix.svg"_s)).startsWith("<svg"));

  // The next start finds the type claimed and writes nothing again.
  QFile::remove(home.filePath(u"applications/ventorix.desktop"_s));
  EXPECT_FALSE(associateProjectFiles(home.path(), u"/usr/bin/ventorix"_s, false).created);
  EXPECT_FALSE(QFile::exists(home.filePath(u"applications/ventorix.desktop"_s)));
}

TEST(DesktopIntegration, AnotherProgramsAssociationIsLeftAlone) {
  struct Case {
    const char* what;
    bool systemClaims;
    QByteArray userPackage;
  };
  const Case cases[] = {
      {"a system type", true, {}},
      {"another program's package of the user", false,
       "<mime-info><mime-type type=\"text/x-other\"><glob pattern=\"*.vnx\"/></mime-type>"
       "</mime-info>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    // Only the second case writes another program's package claiming the *.vnx pattern.
    if (!c.userPackage.isEmpty()) {
      QDir().mkpath(home.filePath(u"mime/packages"_s));
      QFile other(home.filePath(u"mime/packages/other.xml"_s));
      ASSERT_TRUE(other.open(QIODevice::WriteOnly));
      other.write(c.userPackage);
    }
    const AssociationResult result =
        associateProjectFiles(home.path(), u"/usr/bin/ventorix"_s, c.systemClaims);
    EXPECT_FALSE(result.created);
    // Each refusal comes with a non-empty reason.
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath(u"applications/ventorix.desktop"_s)));
    EXPECT_FALSE(QFile::exists(home.filePath(u"mime/packages/ventorix-project.xml"_s)));
  }
}

}  // namespace
}  // namespace vx::ui
