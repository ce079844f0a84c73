#pragma once

#include "calc/protocol.h"
#include "ductfan/fan_folder_cache.h"
#include "model/app_settings.h"
#include "model/doc.h"
#include "model/project_history.h"
#include "reports/project_document.h"
#include "reports/summary_reports.h"

#include <QObject>

class QAction;

namespace vx::ui {

class DocumentsPanel;
class WidgetPrompts;

// The commands of the "Расчет" menu: the run (F9), which fills the protocol
// and the two summaries, and the project document of the focused working.
// Each fills its preview; what the run and the document show or ask is the
// engine's.
class CalculationCommands : public QObject {
  Q_OBJECT

 public:
  CalculationCommands(Project& project, ProjectHistory& history, Doc& record, Protocol& protocol,
                      WidgetPrompts& prompts, const AppSettings& settings,
                      DocumentsPanel& documents, QObject* parent = nullptr);

  // "Расчет" (F9) and "Проект установки".
  QAction& calculateAction() const { return *calculate_; }
  QAction& documentAction() const { return *document_; }
  // The same two as the document toolbar's buttons name them.
  QList<QAction*> toolbarActions() const { return {calculateButton_, documentButton_}; }

  void calculate();
  void prepareDocument();
  // A run or a document is under way (events still come in during it).
  bool running() const { return running_ > 0; }

  // A new project empties the three previews; an opened one the document's.
  void clearAll();
  void clearDocument();

  // The document command is offered while a working is focused.
  void refresh();

  // The fan folder as the runs read it, for the other commands that read
  // the fans.
  FanFolderCache& fanCache() { return fans_; }

 Q_SIGNALS:
  void failed(const QString& message);

 private:
  Project& project_;
  ProjectHistory& history_;
  Doc& record_;
  Protocol& protocol_;
  WidgetPrompts& prompts_;
  const AppSettings& settings_;
  DocumentsPanel& documents_;
  reports::Summaries summaries_;
  reports::ProjectDocument projectDocument_;
  FanFolderCache fans_;
  int running_ = 0;
  QAction* calculate_ = nullptr;
  QAction* document_ = nullptr;
  QAction* calculateButton_ = nullptr;
  QAction* documentButton_ = nullptr;
};

}  // namespace vx::ui
