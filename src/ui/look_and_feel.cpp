/*
 * Switches the whole application's widget style and palette between the look it started with and a
 * chosen skin. The constructor records the starting style name and palette. buildMenu adds two
 * checkable switches and an exclusive group of skin items, and each of chooseSkin, setNative and
 * setUseSkins stores its state and then calls apply, which decides from all three. A skin is
 * applied only while skins are on and the native switch is off; otherwise the recorded style and
 * palette come back.
 */
#include "ui/look_and_feel.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// The dark skin is not a style-factory key: apply maps this caption to the Fusion style with
// darkPalette.
const QString kDarkSkin = u"Тёмная"_s;

QPalette darkPalette() {
  QPalette p;
  // The window colour also serves AlternateBase, ToolTipBase and Button, so panels, tooltips and
  // buttons share one grey; Base is darker, for entry fields and lists.
  const QColor window(45, 47, 50), base(30, 32, 34), text(225, 225, 225);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(52, 110, 170));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Dark, QColor(70, 72, 76));
  // Only Text and ButtonText get a disabled colour; the other disabled roles keep the values of a
  // default-constructed palette.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
  return p;
}

}  // namespace

LookAndFeel::LookAndFeel(QObject* parent)
    : QObject(parent),
      nativeStyle_(QApplication::style()->name()),
      nativePalette_(QApplication::palette()),
      skin_(nativeStyle_) {}

QStringList LookAndFeel::skinNames() {
  return QStyleFactory::keys() << kDarkSkin;
}

void LookAndFeel::buildMenu(QMenu& menu) {
  nativeAction_ = menu.addAction(u"Родной стиль"_s, this, &LookAndFeel::setNative);
  nativeAction_->setCheckable(true);
  nativeAction_->setChecked(native_);
  skinsAction_ = menu.addAction(u"Использовать оболочки"_s, this, &LookAndFeel::setUseSkins);
  skinsAction_->setCheckable(true);
  skinsAction_->setChecked(useSkins_);
  menu.addSeparator();
  auto* group = new QActionGroup(&menu);
  for (const QString& name : skinNames()) {
    QAction* item = menu.addAction(name, this, [this, name] { chooseSkin(name); });
    item->setCheckable(true);
    item->setChecked(name.compare(skin_, Qt::CaseInsensitive) == 0);
    group->addAction(item);
  }
}

void LookAndFeel::chooseSkin(const QString& name) {
  // Any '&' is removed from the name before it is stored, so the value compared with kDarkSkin and
  // passed to setStyle is the bare caption.
  skin_ = QString(name).remove(u'&');
  apply();
}

void LookAndFeel::setNative(bool native) {
  native_ = native;
  // The check mark is set here so the menu stays in step when the switch is changed from code; the
  // action stays null until buildMenu has run.
  if (nativeAction_) nativeAction_->setChecked(native);
  apply();
}

void LookAndFeel::setUseSkins(bool use) {
  useSkins_ = use;
  if (skinsAction_) skinsAction_->setChecked(use);
  apply();
}

void LookAndFeel::apply() {
  const bool skinned = useSkins_ && !native_;
  if (!skinned) {
    QApplication::setStyle(nativeStyle_);
    QApplication::setPalette(nativePalette_);
    return;
  }
  if (skin_ == kDarkSkin) {
    QApplication::setStyle(u"Fusion"_s);
    QApplication::setPalette(darkPalette());
    return;
  }
  // For a style-factory key the style's own standard palette replaces whatever palette was set
  // before, so leaving the dark skin also drops its colours.
  QApplication::setStyle(skin_);
  QApplication::setPalette(QApplication::style()->standardPalette());
}

}  // namespace vx::ui
