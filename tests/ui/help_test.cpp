/*
 * Checks help in four ways: the topic numbers that grid rows and categories map to; the help
 * folder's pages, each of which must exist, carry a title, appear in the contents and have working
 * local links and anchors; F1 routing through HelpService, which takes the topic of the focused
 * control or of its nearest owner that has one; and the text HelpBrowser shows for a page that is
 * not there.
 */
#include "model/grid_rows.h"
#include "model/help_topics.h"
#include "ui/help_browser.h"
#include "ui/help_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTextFragment>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QDir kHelp(QStringLiteral(VX_HELP_DIR));

// Returns an empty string when the file cannot be opened, so emptiness stands for a missing page
// throughout.
QString readPage(const QString& name) {
  QFile file(kHelp.filePath(name));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The anchors a link may jump to, as the help window's document knows them.
QSet<QString> anchorsOf(const QString& html) {
  // Parsing into a QTextDocument gives the anchor names the browser resolves, read from each
  // fragment of each block, rather than a raw text search.
  QTextDocument doc;
  doc.setHtml(html);
  QSet<QString> names;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      for (const QString& name : it.fragment().charFormat().anchorNames()) names.insert(name);
  return names;
}

// Some rows share one page, two rows fall back to kHelpMainWindow, and a category without a page
// gives kHelpNone.
TEST(HelpTopics, RowsAndCategoriesNameTheirPages) {
  struct Case {
    const char16_t* row;
    int topic;  // on F1 after a click on the row
  } cases[] = {
      {u"SHTREK", 175},           {u"PRINT_SCHEME", 12413},
      {u"ZOLNOSTUGLA", 139},      {u"VLAZHNOSTUGLA", 139},  // one page for the coal's analysis
      {u"OBJED", 190},            {u"Mv", 190},
      {u"DLINAUCH3", 119},        {u"SECHENIEUCH2", 172},
      {u"kpd_nasos", 117},        {u"sila_tyagi", 118},  // diesel rows share one but their own
      {u"FAN", 127},              {u"TEMPPOROD", 134},
      {u"DLINATUPIKA", kHelpMainWindow},  // no page of its own: the window's
      {u"vgParamsKOLLUDEY", kHelpMainWindow},
  };
  for (const Case& c : cases) {
    const GridRow* row = findGridRow(QStringView(c.row));
    ASSERT_NE(row, nullptr) << QString::fromUtf16(c.row).toStdString();
    EXPECT_EQ(gridHelpTopicOnClick(*row), c.topic) << QString::fromUtf16(c.row).toStdString();
  }
  EXPECT_EQ(gridCategoryHelpTopic(u"Участок без рукава"), 170);
  EXPECT_EQ(gridCategoryHelpTopic(u"СО2"), 111);
  EXPECT_EQ(gridCategoryHelpTopic(u"Общие"), kHelpNone);
}

// Every number a control or a row names has its page, every page has a
// title, every link of every page leads somewhere, and the contents reach
// every page.
TEST(HelpPages, EveryTopicHasAPageAndEveryLinkLeadsToOne) {
  // The contents page is required, since every topic page must also be listed in it.
  const QString contents = readPage(kHelpContentsFileName.toString());
  ASSERT_FALSE(contents.isEmpty()) << "no contents page in " << kHelp.path().toStdString();
  // The capture must end on a non-space character, so an empty or blank title does not match.
  const QRegularExpression title(u"<title>\\s*([^<]*\\S)\\s*</title>"_s);
  const QRegularExpression href(u"href=\"([^\"]*)\""_s);

  // The contents page is included so that its own links are checked too.
  QStringList pages = {kHelpContentsFileName.toString()};
  for (const int topic : allHelpTopics()) {
    const QString name = helpTopicFileName(topic);
    const QString html = readPage(name);
    EXPECT_FALSE(html.isEmpty()) << "missing page " << name.toStdString();
    if (html.isEmpty()) continue;
    EXPECT_TRUE(title.match(html).hasMatch()) << name.toStdString() << " has no title";
    EXPECT_TRUE(contents.contains(u"href=\""_s + name))
        << name.toStdString() << " is not in the contents";
    pages << name;
  }
  for (const QString& name : pages) {
    const QString html = readPage(name);
    // http and mailto links are skipped; the rest are split at '#', and an empty file part means
    // the same page.
    for (auto it = href.globalMatch(html); it.hasNext();) {
      const QString link = it.next().captured(1);
      if (link.startsWith(u"http"_s) || link.startsWith(u"mailto:"_s)) continue;
      const QString file = link.section(u'#', 0, 0);
      const QString anchor = link.section(u'#', 1);
      const QString target = file.isEmpty() ? html : readPage(file);
      EXPECT_FALSE(target.isEmpty()) << name.toStdString() << " links to " << link.toStdString();
      // An anchor is checked only when the target page was read, so a missing file is reported
      // once and not twice.
      if (!anchor.isEmpty() && !target.isEmpty()) {
        EXPECT_TRUE(anchorsOf(target).contains(anchor))
            << name.toStdString() << " links to the missing section " << link.toStdString();
      }
    }
  }
}

// A window with a control of each kind: one with its page, one inside a
// panel with its page, one with none.
class HelpServiceTest : public ::testing::Test {
 protected:
  // The panel gets kHelpTree and own gets kHelpProtocol; inPanel and plain get no topic, so
  // inPanel must inherit its panel's. The window is shown so focus can be given.
  HelpServiceTest() {
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    panel = new QWidget(central);
    auto* panelLayout = new QVBoxLayout(panel);
    inPanel = new QLineEdit(panel);
    panelLayout->addWidget(inPanel);
    own = new QLineEdit(central);
    plain = new QLineEdit(central);
    layout->addWidget(panel);
    layout->addWidget(own);
    layout->addWidget(plain);
    window.setCentralWidget(central);
    HelpService::setTopic(panel, kHelpTree);
    HelpService::setTopic(own, kHelpProtocol);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Focus is set and pending events handled before F1, so the key reaches that control. Returns an
  // empty string while no help window exists.
  QString pageAfterF1(QWidget* focused) {
    focused->setFocus();
    QApplication::processEvents();
    QTest::keyClick(focused, Qt::Key_F1);
    return service.browser() ? service.browser()->currentPage() : QString();
  }

  QMainWindow window;
  // Declared after window, which is built first and then handed to the service.
  HelpService service{window, kHelp.path()};
  QWidget* panel = nullptr;
  QLineEdit* inPanel = nullptr;
  QLineEdit* own = nullptr;
  QLineEdit* plain = nullptr;
};

// own has its own page, inPanel takes its panel's page, and plain, with no topic on it or on any
// owner, gets topic-121.
TEST_F(HelpServiceTest, F1ShowsThePageOfTheFocusedControlOrItsNearestOwner) {
  EXPECT_EQ(pageAfterF1(own).toStdString(), "topic-107.html");
  EXPECT_EQ(pageAfterF1(inPanel).toStdString(), "topic-165.html");
  EXPECT_EQ(pageAfterF1(plain).toStdString(), "topic-121.html");
  ASSERT_NE(service.browser(), nullptr);
  EXPECT_TRUE(service.browser()->isVisible());
  EXPECT_FALSE(service.browser()->currentTitle().isEmpty());
}

// Over an empty folder the browser keeps no current page and shows a not-found text naming
// topic-999.html.
TEST(HelpBrowser, AMissingPageSaysSoInTheWindow) {
  QTemporaryDir empty;
  HelpBrowser browser(empty.path());
  browser.showTopic(999);
  EXPECT_TRUE(browser.currentPage().isEmpty());
  const auto* text = browser.findChild<QTextBrowser*>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().contains(u"Раздел справки не найден"_s));
  EXPECT_TRUE(text->toPlainText().contains(u"topic-999.html"_s));
}

}  // namespace
}  // namespace vx::ui
