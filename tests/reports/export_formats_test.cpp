// The list of export formats and saving a document in one of them: the
// file is replaced whole or not at all.
#include "reports/export_formats.h"

#include "model/file_io.h"
#include "reports/hand_document.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

using test::mm;
using test::PageBuilder;

// Returns the whole file, or an empty array when it cannot be opened, so a file that is missing or
// unreadable never compares equal to "old".
QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The smallest document every exporter accepts: a title and one portrait page holding one framed
// cell. A default PreparedDocument, with no pages, serves as the empty case throughout.
PreparedDocument onePage() {
  PreparedDocument doc;
  doc.title = u"Т"_s;
  doc.pages = {PageBuilder().cell(mm(20, 20, 100, 10), u"ячейка"_s).page()};
  return doc;
}

TEST(ExportFormats, OneListInMenuOrderFoundByExtension) {
  const std::vector<ExportFormat>& formats = exportFormats();
  // Exactly three formats, in menu order. Each filter must name its own extension as "(*.ext)".
  // Looking up by extension gives back the kind, and exportFormat returns a reference into this
  // same list, which is why addresses are compared.
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_EQ(formats[0].kind, ExportKind::Pdf);
  EXPECT_EQ(formats[1].kind, ExportKind::Excel);
  EXPECT_EQ(formats[2].kind, ExportKind::Rtf);
  for (const ExportFormat& f : formats) {
    EXPECT_TRUE(f.filter.contains(u"(*."_s + f.extension + u')')) << f.filter.toStdString();
    EXPECT_EQ(exportKindByExtension(f.extension), f.kind);
    EXPECT_EQ(&exportFormat(f.kind), &f);
  }
  struct Case {
    QString extension;
    std::optional<ExportKind> kind;
  };
  // The lookup ignores case and an optional leading dot: ".XLSX" gives Excel and "Rtf" gives Rtf.
  // An unknown extension, an empty string or a lone dot gives nullopt.
  for (const Case& c :
       {Case{u".XLSX"_s, ExportKind::Excel}, Case{u"Rtf"_s, ExportKind::Rtf},
        Case{u"doc"_s, std::nullopt}, Case{u""_s, std::nullopt}, Case{u"."_s, std::nullopt}})
    EXPECT_EQ(exportKindByExtension(c.extension), c.kind) << c.extension.toStdString();
}

TEST(ExportFormats, EveryFormatWritesItsKindOfFile) {
  struct Case {
    ExportKind kind;
    QByteArray magic;
  };
  // Each kind's bytes must begin with the signature of its file type. Every kind throws EExport
  // for a document without pages, so no format writes an empty file.
  for (const Case& c : {Case{ExportKind::Pdf, "%PDF-"}, Case{ExportKind::Excel, "PK\x03\x04"},
                        Case{ExportKind::Rtf, "{\\rtf1"}}) {
    SCOPED_TRACE(exportFormat(c.kind).extension.toStdString());
    EXPECT_TRUE(exportDocument(onePage(), c.kind).startsWith(c.magic));
    EXPECT_THROW(exportDocument(PreparedDocument(), c.kind), EExport);
  }
}

TEST(ExportFormats, AFailedExportLeavesTheOldFileAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A non-ASCII name is pre-filled with "old" so that any partial overwrite would show.
  const QString path = dir.filePath(u"отчёт.xlsx"_s);
  ASSERT_TRUE(test::saveBytes(path, "old"));

  // Nothing to write: refused before the file is touched.
  try {
    // The empty document is refused with a message containing "пуст", and the old bytes stay in
    // place.
    exportDocumentToFile(PreparedDocument(), ExportKind::Excel, path);
    ADD_FAILURE() << "an empty document was saved";
  } catch (const EExport& e) {
    EXPECT_TRUE(e.message().contains(u"пуст"_s)) << e.what();
  }
  EXPECT_EQ(read(path), "old");

  // The file system refuses: a directory stands where the file would go.
  const QString blocked = dir.filePath(u"занято.rtf"_s);
  // The child entry makes the path a non-empty directory, so the writer cannot replace or remove
  // it.
  ASSERT_TRUE(QDir().mkpath(blocked + u"/внутри"_s));
  try {
    exportDocumentToFile(onePage(), ExportKind::Rtf, blocked);
    ADD_FAILURE() << "a directory was replaced";
  } catch (const EFileIo& e) {
    EXPECT_TRUE(e.message().contains(u"Не удалось записать файл"_s)) << e.what();
    EXPECT_TRUE(e.message().contains(u"занято.rtf"_s)) << e.what();
  }
  // The directory survives, and only the original file is counted in the folder, hidden files
  // included, so no temporary copy was left behind.
  EXPECT_TRUE(QFileInfo(blocked + u"/внутри"_s).isDir());
  // No half-written file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // Where permissions hold (not as root): a read-only folder.
  if (::geteuid() != 0) {
    // Without write permission on the folder, no new file can be created next to the target. Root
    // ignores this, hence the guard. Permissions are restored before the checks so that the final
    // write and the temporary directory's cleanup work.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(exportDocumentToFile(onePage(), ExportKind::Pdf, path), EFileIo);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(read(path), "old");
  }

  // Once the failures are over, a successful export does replace "old".
  exportDocumentToFile(onePage(), ExportKind::Excel, path);
  EXPECT_TRUE(read(path).startsWith("PK\x03\x04"));
}

}  // namespace
}  // namespace vx::reports
