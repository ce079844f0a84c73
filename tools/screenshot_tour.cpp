// ventorix-screenshots OUTDIR PROJECT [SUFFIX]: the desktop program's main
// window on a real display, with the project calculated, and its dialogs,
// saved as PNG pictures named after the windows (for review by eye). The
// settings live in a temporary folder: the user's are not touched.
#include "model/app_settings.h"
#include "model/help_topics.h"
#include "model/program_files.h"
#include "model/shearer_table.h"
#include "reports/formula_fonts.h"
#include "ui/documents_panel.h"
#include "ui/fan_analysis_commands.h"
#include "ui/fan_database_dialog.h"
#include "ui/help_service.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/parameter_grid.h"
#include "ui/qt_translations.h"
#include "ui/seams_dialog.h"
#include "ui/shearers_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString outDir;
QString suffix;
int saved = 0;

// Lets the window system show what was asked of it.
void settle(int ms = 400) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// What the display shows of the window, frame included where there is one.
void shoot(QWidget* window, const QString& name) {
  const QRect frame = window->frameGeometry();
  const QPixmap picture =
      window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  const QString file = QDir(outDir).filePath(name + suffix + u".png"_s);
  if (picture.isNull() || !picture.save(file)) {
    std::fprintf(stderr, "не удалось сохранить %s\n", qPrintable(file));
    return;
  }
  ++saved;
  std::printf("%s\n", qPrintable(file));
}

// Runs a command that opens a modal dialog; the dialog is pictured and
// then closed with the button of that text (or rejected).
void shootModal(const std::function<void()>& open, const QString& name,
                const QString& button = {}) {
  QTimer::singleShot(600, [name, button] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      std::fprintf(stderr, "окно %s не открылось\n", qPrintable(name));
      return;
    }
    shoot(modal, name);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      for (QAbstractButton* b : box->buttons())
        if (b->text() == button || button.isEmpty()) {
          b->click();
          return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  open();
}

QAction* menuAction(QMainWindow& window, const QString& text) {
  for (QAction* action : window.findChildren<QAction*>())
    if (action->text() == text) return action;
  std::fprintf(stderr, "нет команды %s\n", qPrintable(text));
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "использование: ventorix-screenshots ПАПКА ПРОЕКТ.vnx [СУФФИКС]\n");
    return 2;
  }
  outDir = args.at(1);
  suffix = args.value(3);
  QDir().mkpath(outDir);
  QApplication::setApplicationDisplayName(u"Венторикс"_s);
  vx::ui::installRussianQtTexts(&app);
  QApplication::setWindowIcon(QIcon(u":/desktop/ventorix.svg"_s));
  if (!vx::reports::formulaRendererAvailable()) {
    std::fprintf(stderr, "%s\n", qPrintable(vx::reports::kFormulaRendererFailed.toString()));
    return 1;
  }

  QTemporaryDir settingsDir;
  QSettings store(settingsDir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat);
  store.setValue(u"CoolerEditProps/DBPath"_s, vx::programFilePath(u"DB"));
  vx::ui::MainWindow window(store, vx::programFilePath(u"help"));
  const QRect screen = window.screen()->availableGeometry();
  window.setGeometry(screen.adjusted(0, 0, 0, 0));
  window.show();
  settle();
  if (!window.openFile(args.at(2))) return 1;
  const vx::RowKey crossCut = window.project().table().findByName(u"Квершлаг 3 гор. -420 м"_s);
  if (crossCut != 0) window.project().table().setCurrent(crossCut);
  settle();
  shoot(&window, u"main_window_before_run"_s);

  // The run ends with its question whether to prepare the document.
  shootModal([&] { window.calculate(); }, u"question_prepare_document"_s, u"Да"_s);
  settle();
  window.project().setModified(false);
  shoot(&window, u"main_window"_s);
  window.documents().setCurrentTab(vx::ui::DocumentsPanel::InputTab);
  settle();
  shoot(&window, u"main_window_input"_s);
  window.documents().setCurrentTab(vx::ui::DocumentsPanel::ResultsTab);
  settle();
  shoot(&window, u"main_window_results"_s);
  window.documents().setCurrentTab(vx::ui::DocumentsPanel::ProjectTab);
  window.documents().trigger(u"Несколько страниц"_s);
  settle();
  shoot(&window, u"main_window_two_pages"_s);

  // A wrong zoom is refused with the error display.
  shootModal(
      [&] {
        window.documents().zoomBox().setCurrentText(u"abc"_s);
        Q_EMIT window.documents().zoomBox().lineEdit()->editingFinished();
      },
      u"error_message"_s);
  window.documents().trigger(u"По ширине"_s);

  window.help().showTopic(vx::kHelpTree);
  settle();
  if (QWidget* help = window.help().browser()) {
    shoot(help, u"help"_s);
    window.help().showContents();
    settle();
    shoot(help, u"help_contents"_s);
    help->close();
  }
  if (QAction* about = menuAction(window, u"О программе..."_s))
    shootModal([about] { about->trigger(); }, u"about"_s);
  if (QAction* open = menuAction(window, u"&Открыть..."_s))
    shootModal([open] { open->trigger(); }, u"open_dialog"_s);
  if (QAction* saveAs = menuAction(window, u"Сохранить как..."_s))
    shootModal([saveAs] { saveAs->trigger(); }, u"save_dialog"_s);

  // The dialogs, each over the main window as the program opens them.
  const auto shootDialog = [&](QWidget* dialog, const QString& name) {
    dialog->show();
    settle(600);
    shoot(dialog, name);
    delete dialog;  // gone without its closing question
  };
  vx::CoolerEditProperties options = window.settings().coolerEdit;
  shootDialog(new vx::ui::OptionsDialog(options, &window), u"dialog-options"_s);
  shootDialog(new vx::ui::ShearersDialog(vx::shearerFileForReading(),
                                         settingsDir.filePath(u"harvesters.xml"_s), &window),
              u"dialog-shearers"_s);
  {
    auto* fans = new vx::ui::FanDatabaseDialog(window.settings().coolerEdit, &window);
    fans->setCurrentFan(fans->database().indexOfName(u"Демо-6"_s));
    shootDialog(fans, u"dialog-fans-editing"_s);
  }
  if (crossCut != 0) {
    window.project().table().setCurrent(crossCut);
    shootDialog(
        new vx::ui::FanDatabaseDialog(window.settings().coolerEdit, window.project(), &window),
        u"dialog-fans-selection"_s);
    window.project().table().cancel();
    shootDialog(new vx::ui::SeamsDialog(window.project(), store, &window), u"dialog-seams"_s);
  }

  // How far the fan of a working reaches, as the menu "Расчет" shows it.
  if (const vx::RowKey drive = window.project().table().findByName(u"Порожняковый штрек"_s)) {
    window.project().table().setCurrent(drive);
    shootModal([&window] { window.analysis().reachAction().trigger(); }, u"dialog-reach"_s);
  }

  // The grid of a working of each kind, every category open, in a panel of
  // its own.
  if (auto* dock = window.findChild<QDockWidget*>(u"dpSource"_s)) {
    dock->setFloating(true);
    dock->setGeometry(QRect(QPoint(0, 0), QSize(560, std::min(900, screen.height()))));
    const struct {
      const char16_t* working;
      const char16_t* kind;
    } kinds[] = {
        {u"Квершлаг 3 гор. -420 м", u"grid_crosscut_blasting"},
        {u"Конвейерный штрек 512", u"grid_coal"},
        {u"Порожняковый штрек", u"grid_rock"},
        {u"Присечной штрек 14", u"grid_undercut_second_layer"},
        {u"Присечной штрек 15", u"grid_undercut"},
        {u"Штрек 7 вентиляционный", u"grid_paired"},
    };
    for (const auto& k : kinds) {
      const vx::RowKey key = window.project().table().findByName(QString::fromUtf16(k.working));
      if (key == 0) continue;
      window.project().table().setCurrent(key);
      window.grid().expandAll();
      settle();
      shoot(dock, QString::fromUtf16(k.kind));
    }
    dock->setFloating(false);
  }

  window.project().setModified(false);
  window.close();
  return saved > 0 ? 0 : 1;
}
