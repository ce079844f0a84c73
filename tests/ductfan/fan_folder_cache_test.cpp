/*
 * Tests FanFolderCache, which holds the FanDatabase of one folder and reads the folder again only
 * when its fan files change or a different folder is asked for. The fixture copies two sample fans
 * into a temporary folder. Its load() collects the reported errors and keeps the loaded names, and
 * reads() on the cache counts the actual folder reads, so a cached load leaves that count
 * unchanged.
 */
#include "ductfan/fan_folder_cache.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class FanFolderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& name : {u"Демо-5.cl2"_s, u"Демо-6.cl2"_s})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VX_SAMPLE_DB "/") + name, dir.filePath(name)));
  }
  QStringList load() {
    QStringList errors;
    const FanDatabase& db = cache.load(dir.path(), [&](const QString& e) { errors << e; });
    names = db.names();
    return errors;
  }
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir;
  FanFolderCache cache;
  QStringList names;
};

// Three loads of an unchanged folder must cost a single read.
TEST_F(FanFolderCacheTest, AnUnchangedFolderIsReadOnce) {
  EXPECT_TRUE(load().isEmpty());
  EXPECT_EQ(names, (QStringList{u"Демо-5"_s, u"Демо-6"_s}));
  load();
  load();
  EXPECT_EQ(cache.reads(), 1);
  EXPECT_EQ(names.size(), 2);
}

// Each change (adding, removing, rewriting a file) must cost exactly one new read. The fan's name
// comes from the file's contents, not its file name: after Демо-5.cl2 is overwritten with
// Демо-10's bytes, the list shows Демо-10 sorted before Демо-8.
TEST_F(FanFolderCacheTest, EveryChangeOfTheFilesIsReadAgain) {
  load();
  const auto changes = std::vector<std::pair<const char*, std::function<void()>>>{
      {"a file added",
       [&] {
         QFile::copy(QStringLiteral(VX_SAMPLE_DB "/Демо-8.cl2"), dir.filePath(u"Демо-8.cl2"_s));
       }},
      {"a file removed", [&] { QFile::remove(dir.filePath(u"Демо-6.cl2"_s)); }},
      {"a file rewritten",
       [&] {
         QFile source(QStringLiteral(VX_SAMPLE_DB "/Демо-10.cl2"));
         ASSERT_TRUE(source.open(QIODevice::ReadOnly));
         write(u"Демо-5.cl2"_s, source.readAll());
       }},
  };
  int reads = cache.reads();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    load();
    EXPECT_EQ(cache.reads(), ++reads);
  }
  EXPECT_EQ(names, (QStringList{u"Демо-10"_s, u"Демо-8"_s}));
  // Another folder is another database.
  QTemporaryDir other;
  // Loading a different folder counts as a read even when that folder is empty.
  cache.load(other.path(), {});
  EXPECT_EQ(cache.reads(), ++reads);
}

// Errors from the single read are kept and handed to the callback again on each cached load, so a
// caller sees the broken file every time without the folder being read again.
TEST_F(FanFolderCacheTest, AnUnreadableFileIsReportedOnEveryLoad) {
  write(u"испорчен.cl2"_s, "не вентилятор");
  const QStringList first = load();
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(load(), first);
  EXPECT_EQ(cache.reads(), 1);
  EXPECT_EQ(names.size(), 2);
}

}  // namespace
}  // namespace vx
