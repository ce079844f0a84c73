#include "ui/main_window.h"

#include "ui/documents_panel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Answers every message box that opens with the button of that text and
// remembers the boxes' texts.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QString button) : button_(std::move(button)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      texts << box->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == button_ || box->buttons().size() == 1) {
          b->click();
          return;
        }
    });
    timer_.start(20);
  }
  QStringList texts;

 private:
  QString button_;
  QTimer timer_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  QSettings& store() {
    if (!store_)
      store_ = std::make_unique<QSettings>(dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat);
    return *store_;
  }
  QTemporaryDir dir;
  std::unique_ptr<QSettings> store_;
};

TEST_F(MainWindowTest, SettingsAreWrittenWhenTheWindowClosesAndNotWhenTheCloseIsCancelled) {
  {
    MainWindow window(store());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.project().setModified(true);
    {
      BoxAnswerer cancel(u"Отмена"_s);
      EXPECT_FALSE(window.close());
      ASSERT_EQ(cancel.texts.size(), 1);
      EXPECT_EQ(cancel.texts[0], u"Текущий проект не сохранен. Сохранить?"_s);
    }
    EXPECT_FALSE(store().contains(u"CurrentVersion"_s)) << "a cancelled close writes nothing";
    BoxAnswerer no(u"Нет"_s);
    EXPECT_TRUE(window.close());
  }
  EXPECT_EQ(store().value(u"CurrentVersion"_s).toString(), programVersion());
  EXPECT_TRUE(store().contains(u"Main/Width"_s));
  EXPECT_TRUE(store().contains(u"CoolerEditProps/DBPath"_s));
}

TEST_F(MainWindowTest, ACalculatedExampleFillsTheThreePreviews) {
  store().setValue(u"CoolerEditProps/DBPath"_s, QStringLiteral(VX_SAMPLE_DB));
  MainWindow window(store());
  window.resize(1280, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(window.openFile(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
  EXPECT_TRUE(window.windowTitle().contains(u"uchastok5.vnx - ВЕНТОРИКС - версия"_s))
      << window.windowTitle().toStdString();
  // With a working in front the run asks whether to prepare its document.
  const RowKey crossCut = window.project().table().findByName(u"Квершлаг 3 гор. -420 м"_s);
  ASSERT_NE(crossCut, 0u);
  window.project().table().setCurrent(crossCut);
  BoxAnswerer yes(u"Да"_s);
  window.calculate();
  EXPECT_EQ(window.documents().preview(DocumentsPanel::InputTab).pageCount(), 3);
  EXPECT_EQ(window.documents().preview(DocumentsPanel::ResultsTab).pageCount(), 3);
  EXPECT_GT(window.documents().preview(DocumentsPanel::ProjectTab).pageCount(), 0)
      << yes.texts.join(u" | "_s).toStdString();
  ASSERT_EQ(yes.texts.size(), 1);
  EXPECT_TRUE(yes.texts[0].startsWith(u"Расчет проведен успешно. Подготовить проект"_s));
  window.grab().save(QStringLiteral(VX_ARTEFACTS "/main_window.png"));
  window.documents().setCurrentTab(DocumentsPanel::ResultsTab);
  window.grab().save(QStringLiteral(VX_ARTEFACTS "/main_window_results.png"));
  window.project().setModified(false);
}

}  // namespace
}  // namespace vx::ui
