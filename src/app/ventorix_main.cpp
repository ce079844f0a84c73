// ventorix: the desktop program. It checks that documents can be written
// (the formula renderer's font), serves the automation object on the
// session bus, opens the project named on the command line and lives in its
// main window until that closes. Started by the bus ("--automation") its
// window stays hidden until a client shows it, and it ends when its last
// client goes without having detached it.
#include "automation/automation_bus.h"
#include "model/app_settings.h"
#include "model/program_files.h"
#include "reports/formula_fonts.h"
#include "ui/desktop_integration.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAutomationSwitch = u"--automation"_s;

// The window side of the automation object.
class WindowHost : public vx::automation::AutomationHost {
 public:
  explicit WindowHost(vx::ui::MainWindow& window) : window_(window) {}
  void showWindow() override {
    window_.show();
    window_.raise();
  }
  void hideWindow() override { window_.hide(); }
  void detach() override { detached = true; }
  bool busy() const override { return window_.busy(); }
  bool detached = false;

 private:
  vx::ui::MainWindow& window_;
};

}  // namespace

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
  QStringList args = QApplication::arguments();
  const bool byTheBus = args.removeAll(kAutomationSwitch) > 0;
  // Files of the type open in the program, unless another program has them.
  vx::ui::associateProjectFiles(vx::ui::userDataHome(), QApplication::applicationFilePath(),
                                vx::ui::projectFilesClaimed());
  QSettings store;
  vx::ui::MainWindow window(store, vx::programFilePath(u"help"));

  WindowHost host(window);
  vx::automation::SilentPrompts silent;
  vx::automation::VentorixApp automation(window.project(), window.session(), window.commands(),
                                         silent, host);
  vx::automation::AutomationBus bus(automation);
  QString why;
  if (!bus.start(QDBusConnection::sessionBus(), &why)) {
    QTextStream(stderr) << u"Объект автоматизации недоступен: "_s << why << Qt::endl;
    if (byTheBus) return 1;  // started for a client it cannot serve
  }
  // A program the bus started ends with its last client, unsaved and without
  // writing its settings, unless a client detached it.
  QObject::connect(&bus, &vx::automation::AutomationBus::lastClientGone, &app, [&] {
    if (byTheBus && !host.detached) QCoreApplication::exit(0);
  });

  if (!byTheBus) {
    window.show();
    if (args.size() > 1) window.openFile(args.at(1));
  }
  return QApplication::exec();
}
