/*
 * Offers one action, enabled while the project's current row is a working, that computes how far
 * that working's fan reaches and shows the result in a modal ReachDialog. The enabled state is
 * rechecked on row changes, bulk updates and project resets, and again when the action fires,
 * along with the busy callback. Fans are read through the shared FanFolderCache with the same
 * folder fallback the runs use.
 */
#include "ui/fan_analysis_commands.h"

#include "calc/calc_settings.h"
#include "calc/fan_reach.h"
#include "ductfan/fan_database.h"
#include "ductfan/fan_folder_cache.h"
#include "model/errors.h"
#include "model/project.h"
#include "ui/reach_dialog.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

FanAnalysisCommands::FanAnalysisCommands(Project& project, const AppSettings& settings,
                                         FanFolderCache& fans, QWidget& window,
                                         std::function<bool()> busy, QObject* parent)
    : QObject(parent),
      project_(project),
      settings_(settings),
      fans_(fans),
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
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit from the block, the early error return included,
    // and before the dialog opens.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
      const FanDatabase& database =
          fans_.load(FanDatabase::folderOrDefault(settings.fanDatabaseFolder),
                     [&](const QString& error) { unreadable << error; });
      reach = computeReach(project_, database, settings);
    } catch (const Error& e) {
      Q_EMIT failed(e.message());
      // After a failure the collected file messages are not reported and no dialog opens.
      return;
    }
  }
  // A fan file that cannot be read is skipped as the run skips it; the
  // engineer still learns of it.
  for (const QString& error : unreadable) Q_EMIT failed(error);
  ReachDialog dialog(std::move(reach), &window_);
  dialog.exec();
}

}  // namespace vx::ui
