// The engine (model, ductfan, calc, reports) runs without a display: none of
// its files may include a Qt Widgets header.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<QString> widgetHeaders() {
  QSet<QString> names{u"QtWidgets"_s};
  const QDir dir(QString::fromUtf8(VX_QT_WIDGETS_DIR));
  for (const QString& name : dir.entryList(QDir::Files)) names.insert(name);
  return names;
}

// Every include of a widget header in the engine, as "file: header".
QStringList widgetIncludes(const QString& sourceDir, const QSet<QString>& headers) {
  static const QRegularExpression include(u"^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"_s,
                                          QRegularExpression::MultilineOption);
  QStringList found;
  for (const char* layer : {"model", "ductfan", "calc", "reports"}) {
    QDirIterator it(sourceDir + u'/' + QString::fromLatin1(layer), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      for (const auto& m : include.globalMatch(text)) {
        const QString header = m.captured(1);
        const QString last = header.section(u'/', -1);
        if (headers.contains(last) || header.startsWith(u"QtWidgets/"_s))
          found << file.fileName() + u": "_s + header;
      }
    }
  }
  return found;
}

TEST(LayerRules, KnowsTheWidgetHeaders) {
  const QSet<QString> headers = widgetHeaders();
  EXPECT_TRUE(headers.contains(u"QWidget"_s));
  EXPECT_TRUE(headers.contains(u"qpushbutton.h"_s));
  EXPECT_FALSE(headers.contains(u"QString"_s));
}

TEST(LayerRules, EngineIncludesNoWidgetHeader) {
  const QStringList found = widgetIncludes(QString::fromUtf8(VX_SOURCE_DIR), widgetHeaders());
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(LayerRules, TheScanSeesAWidgetInclude) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath(u"calc"_s);
  QFile file(dir.path() + u"/calc/bad.cpp"_s);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#include <QString>\n  #include <QMessageBox>\n#include \"QtWidgets/qlabel.h\"\n");
  file.close();
  EXPECT_EQ(widgetIncludes(dir.path(), widgetHeaders()).size(), 2);
}

}  // namespace
