#include "ui/fan_analysis_commands.h"

#include "calc/calc_settings.h"
#include "calc/fan_reach.h"
#include "ductfan/fan_database.h"
#include "model/errors.h"
#include "model/project.h"
#include "ui/reach_dialog.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

FanAnalysisCommands::FanAnalysisCommands(Project& project, const AppSettings& settings,
                                         QWidget& window, std::function<bool()> busy,
                                         QObject* parent)
    : QObject(parent),
      project_(project),
      settings_(settings),
      window_(window),
      busy_(std::move(busy)) {
  reach_ = new QAction(u"Дальность вентилятора..."_s, this);
  reach_->setToolTip(
      u"До какой длины трубопровода выбранный вентилятор обеспечивает забой воздухом"_s);
  connect(reach_, &QAction::triggered, this, &FanAnalysisCommands::showReach);
  connect(&project_, &Project::currentRowChanged, this, &FanAnalysisCommands::refresh);
  connect(&project_, &Project::bulkUpdateFinished, this, &FanAnalysisCommands::refresh);
  connect(&project_, &Project::projectReset, this, &FanAnalysisCommands::refresh);
  refresh();
}

void FanAnalysisCommands::refresh() {
  reach_->setEnabled(project_.currentIsWorking());
}

void FanAnalysisCommands::showReach() {
  if (!project_.currentIsWorking() || busy_()) return;
  const CalcSettings settings = calcSettingsFrom(settings_.coolerEdit);
  FanReach reach;
  QStringList unreadable;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FanDatabase database(settings.fanDatabaseFolder.isEmpty() ? FanDatabase::defaultFolder()
                                                              : settings.fanDatabaseFolder);
    database.reload([&](const QString& error) { unreadable << error; });
    reach = computeReach(project_, database, settings);
    QApplication::restoreOverrideCursor();
  } catch (const Error& e) {
    QApplication::restoreOverrideCursor();
    Q_EMIT failed(e.message());
    return;
  }
  // A fan file that cannot be read is skipped as the run skips it; the
  // engineer still learns of it.
  for (const QString& error : unreadable) Q_EMIT failed(error);
  ReachDialog dialog(std::move(reach), &window_);
  dialog.exec();
}

}  // namespace vx::ui
