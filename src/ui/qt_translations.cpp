/*
 * Loads Qt's own Russian "qtbase" translation from Qt's installed translations directory and
 * installs it for the whole application, with owner as the translator's parent.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

bool installRussianQtTexts(QObject* owner) {
  auto* translator = new QTranslator(owner);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_s, u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vx::ui
