// ventorix: the desktop program. It checks that documents can be written
// (the formula renderer's font), opens the project named on the command
// line and lives in its main window until that closes.
#include "model/app_settings.h"
#include "model/program_files.h"
#include "reports/formula_fonts.h"
#include "ui/desktop_integration.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(u"Венторикс"_s);
  QApplication::setOrganizationName(QString::fromLatin1(vx::kSettingsOrganisation));
  QApplication::setApplicationName(QString::fromLatin1(vx::kSettingsApplication));
  vx::ui::installRussianQtTexts(&app);
  QApplication::setWindowIcon(QIcon(u":/desktop/ventorix.svg"_s));
  QApplication::setDesktopFileName(u"ventorix"_s);
  if (!vx::reports::formulaRendererAvailable()) {
    QMessageBox::critical(nullptr, u"Ошибка"_s, vx::reports::kFormulaRendererFailed.toString());
    return 1;
  }
  // Files of the type open in the program, unless another program has them.
  vx::ui::associateProjectFiles(vx::ui::userDataHome(), QApplication::applicationFilePath(),
                                vx::ui::projectFilesClaimed());
  QSettings store;
  vx::ui::MainWindow window(store, vx::programFilePath(u"help"));
  window.show();
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) window.openFile(args.at(1));
  return QApplication::exec();
}
