#include "ui/look_and_feel.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// A skin shows only while skins are used and the native look is off; the
// native look comes back whole.
TEST(LookAndFeel, ASkinAppliesOnlyWhenSkinsAreOnAndTheNativeLookOff) {
  const QString nativeStyle = QApplication::style()->name();
  const QColor nativeWindow = QApplication::palette().color(QPalette::Window);
  LookAndFeel look;
  QMenu menu;
  look.buildMenu(menu);
  ASSERT_EQ(LookAndFeel::skinNames().last(), u"Тёмная"_s);
  EXPECT_EQ(menu.actions().size(), 3 + LookAndFeel::skinNames().size());  // two switches, a line
  EXPECT_TRUE(menu.actions()[0]->isChecked()) << "the native look at start";

  look.chooseSkin(u"Тёмная"_s);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), nativeWindow) << "skins are off";
  look.setUseSkins(true);
  look.setNative(false);
  EXPECT_EQ(QApplication::style()->name().toLower(), u"fusion"_s);
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
  look.setNative(true);
  EXPECT_EQ(QApplication::style()->name(), nativeStyle);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), nativeWindow);
}

}  // namespace
}  // namespace vx::ui
