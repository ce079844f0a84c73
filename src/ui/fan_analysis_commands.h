#pragma once

#include "model/app_settings.h"

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace vx {
class FanFolderCache;
class Project;
}  // namespace vx

namespace vx::ui {

// The questions asked beside the calculation from the main window: how far
// the focused working's fan reaches as its duct grows.
class FanAnalysisCommands : public QObject {
  Q_OBJECT

 public:
  // `busy` tells when a run or a document is under way and the project must
  // not be read by another command.
  // `fans` is the fan folder as the runs read it, shared with them.
  FanAnalysisCommands(Project& project, const AppSettings& settings, FanFolderCache& fans,
                      QWidget& window, std::function<bool()> busy, QObject* parent = nullptr);

  // "Дальность вентилятора...": offered while a working is focused.
  QAction& reachAction() const { return *reach_; }
  void showReach();

 Q_SIGNALS:
  void failed(const QString& message);

 private:
  void refresh();

  Project& project_;
  const AppSettings& settings_;
  FanFolderCache& fans_;
  QWidget& window_;
  std::function<bool()> busy_;
  QAction* reach_ = nullptr;
};

}  // namespace vx::ui
