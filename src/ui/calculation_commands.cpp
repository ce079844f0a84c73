/*
 * Wires the calculation run and the project document to menu and toolbar actions and to the
 * document previews. The constructor builds two menu actions and two toolbar actions, and each
 * pair calls the same calculate or prepareDocument. calculate hands the run a set of hooks that
 * fill or empty the input and results previews and can ask for the project document. Both commands
 * hold running_ above zero for their whole span through a scoped counter, and each turns a caught
 * Error into the failed signal. refresh enables the two document actions only while the project's
 * current item is a working, and does nothing during a bulk update.
 */
#include "ui/calculation_commands.h"

#include "calc/calc_settings.h"
#include "calc/calculation_run.h"
#include "model/errors.h"
#include "ui/documents_panel.h"
#include "ui/widget_prompts.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

CalculationCommands::CalculationCommands(Project& project, ProjectHistory& history, Doc& record,
                                         Protocol& protocol, WidgetPrompts& prompts,
                                         const AppSettings& settings, DocumentsPanel& documents,
                                         QObject* parent)
    : QObject(parent),
      project_(project),
      history_(history),
      record_(record),
      protocol_(protocol),
      prompts_(prompts),
      settings_(settings),
      documents_(documents) {
  // The menu action and the toolbar button for the run are separate QAction objects with different
  // texts, and only the menu one carries the F9 shortcut.
  calculate_ = new QAction(u"Расчет"_s, this);
  calculate_->setShortcut(QKeySequence(Qt::Key_F9));
  calculate_->setToolTip(u"Расчет проекта (F9)"_s);
  connect(calculate_, &QAction::triggered, this, &CalculationCommands::calculate);
  document_ = new QAction(u"Проект установки"_s, this);
  document_->setToolTip(u"Подготовить проект установки"_s);
  connect(document_, &QAction::triggered, this, &CalculationCommands::prepareDocument);
  calculateButton_ = new QAction(u"Расчет проекта (F9)"_s, this);
  connect(calculateButton_, &QAction::triggered, this, &CalculationCommands::calculate);
  documentButton_ = new QAction(u"Подготовить проект установки"_s, this);
  connect(documentButton_, &QAction::triggered, this, &CalculationCommands::prepareDocument);
  // Sets the document actions' enabled state before anything is shown; the two run actions are not
  // touched by refresh and stay enabled.
  refresh();
}

namespace {

// Counts a command while it runs, however it ends.
struct Running {
  // Increments in the constructor and decrements in the destructor, so the count drops even when
  // the command leaves by an exception or an early return; a nested command, such as the run's
  // hook calling prepareDocument, raises it to 2.
  explicit Running(int& count) : count_(count) { ++count_; }
  ~Running() { --count_; }
  int& count_;
};

}  // namespace

void CalculationCommands::calculate() {
  const Running running(running_);
  CalcRunHooks hooks;
  // The hooks let the run drive the previews: the summaries are prepared from the project and
  // shown in the input and results tabs, or emptied together with both tabs.
  hooks.prepareSummaries = [this] {
    summaries_.prepare(project_);
    documents_.preview(DocumentsPanel::InputTab).setDocument(summaries_.input());
    documents_.preview(DocumentsPanel::ResultsTab).setDocument(summaries_.results());
  };
  hooks.clearSummaries = [this] {
    summaries_.clear();
    documents_.preview(DocumentsPanel::InputTab).clear();
    documents_.preview(DocumentsPanel::ResultsTab).clear();
  };
  // The run may ask for the project document; this re-enters prepareDocument, which shows the
  // project tab and reports its own failures through failed.
  hooks.prepareProjectDocument = [this] { prepareDocument(); };
  hooks.fanCache = &fans_;
  try {
    // A value still being typed is a step of its own, before the run's.
    project_.table().postPending();
    // Everything the run does after the pending value is posted is grouped under one history step,
    // held for the scope of the try block and released there also on an exception.
    const ProjectHistory::Step step(history_, step_names::kCalculation.toString());
    // The calc settings are derived from settings_.coolerEdit at each call, so a change to them
    // applies to the next run.
    runCalculation(project_, protocol_, record_, prompts_, hooks, CalcPipeline{},
                   calcSettingsFrom(settings_.coolerEdit));
  } catch (const Error& e) {
    // Any Error from posting the value, opening the step or the run becomes a message; nothing is
    // rethrown.
    Q_EMIT failed(e.message());
  }
}

void CalculationCommands::prepareDocument() {
  const Running running(running_);
  try {
    WaitPanel wait(prompts_, u"Пожалуйста, подождите. Идет подготовка документа."_s);
    // A false result returns without filling the project tab or switching to it.
    if (!projectDocument_.prepare(project_, record_, prompts_)) return;
    // The wait panel is closed before the preview is filled and the tab switched.
    wait.close();
    documents_.preview(DocumentsPanel::ProjectTab).setDocument(projectDocument_.document());
    documents_.setCurrentTab(DocumentsPanel::ProjectTab);
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
}

void CalculationCommands::clearAll() {
  summaries_.clear();
  projectDocument_.clear();
  for (auto tab :
       {DocumentsPanel::ProjectTab, DocumentsPanel::InputTab, DocumentsPanel::ResultsTab})
    documents_.preview(tab).clear();
}

// The summaries and their two tabs are kept; only the project document and its tab are emptied.
void CalculationCommands::clearDocument() {
  projectDocument_.clear();
  documents_.preview(DocumentsPanel::ProjectTab).clear();
}

void CalculationCommands::refresh() {
  // During a bulk update the enabled state is left unchanged.
  if (project_.inBulkUpdate()) return;
  const bool working = project_.currentIsWorking();
  document_->setEnabled(working);
  documentButton_->setEnabled(working);
}

}  // namespace vx::ui
