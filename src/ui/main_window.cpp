/*
 * Builds the program's main window around the project, its undo history, working record, protocol
 * and settings, all held as members, and wires the helper classes to them. Construction runs in a
 * fixed order: the calculation and shearer rules are installed on the project, the help, look and
 * file helpers are created, the shearer list is loaded, panels and then menus are built (the menus
 * take actions the panels made), and only then is the saved layout restored. Project signals
 * refresh the caption and the calculation commands, and every helper's failed signal ends in
 * showError. Closing asks the session to save first, then writes recent files and layout back to
 * the store.
 */
#include "ui/main_window.h"

#include "calc/derived_inputs.h"
#include "model/help_topics.h"
#include "model/shearer_rule.h"
#include "ui/calculation_commands.h"
#include "ui/document_output.h"
#include "ui/documents_panel.h"
#include "ui/edit_commands.h"
#include "ui/fan_analysis_commands.h"
#include "ui/fan_database_dialog.h"
#include "ui/file_commands.h"
#include "ui/help_service.h"
#include "ui/look_and_feel.h"
#include "ui/options_dialog.h"
#include "ui/parameter_grid.h"
#include "ui/protocol_model.h"
#include "ui/seams_dialog.h"
#include "ui/shearers_dialog.h"
#include "ui/stability_note.h"
#include "ui/tree_panel.h"
#include "ui/window_layout.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

// The session's hooks write lines into the protocol and clear the calculation's results; they
// reach calculation_ through this, so they rely on buildPanels having created it before the
// session calls them.
MainWindow::MainWindow(QSettings& store, const QString& helpFolder, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      session_(project_, prompts_,
               SessionHooks{[this](const QString& line) { protocol_.addInfo(line); },
                            [this] { calculation_->clearAll(); },
                            [this] { calculation_->clearDocument(); }},
               &record_) {
  // The rules go onto the project before any panel or model is made that reads it.
  installCalculationRules(project_);
  installShearerRule(project_, shearers_);
  setObjectName(u"TMain"_s);
  help_ = new HelpService(*this, helpFolder);
  look_ = new LookAndFeel(this);
  files_ = new FileCommands(*this, session_);
  setAcceptDrops(true);
  // The grid is given shearers_ in buildPanels, so the list is filled first; a read failure is
  // reported through prompts_, which already exists as a member.
  loadShearers();
  buildPanels();
  buildMenus();
  // Restoring needs the docks and the grid already built, since the saved layout is matched to
  // docks by their object names.
  settings_ = restoreWindowLayout(*this, store_, grid_);
  session_.setRecentFiles(settings_.recentFiles);
  connect(&project_, &Project::captionRefreshRequested, this, &MainWindow::refreshCaption);
  connect(&project_, &Project::modifiedChanged, this, &MainWindow::refreshCaption);
  connect(&project_, &Project::gridRowsRefreshRequested, this, &MainWindow::refreshFocusedRow);
  // refreshFocusedRow does nothing during a bulk update, so the end of the update triggers it
  // once.
  connect(&project_, &Project::bulkUpdateFinished, this, &MainWindow::refreshFocusedRow);
  // No signal has fired yet, so the caption and row are refreshed once by hand.
  refreshCaption();
  refreshFocusedRow();
}

MainWindow::~MainWindow() {
  // The panels and models read the project: they go while it is still there.
  project_.disconnect(this);
  // After this, signals from the project and the protocol no longer reach the window's slots while
  // the parts below are deleted.
  protocol_.disconnect(this);
  // Members such as project_ are destroyed after this body runs, and child objects later still in
  // the base destructor; deleting the panels, models and commands here puts them before the
  // project they read.
  delete treeDock_;
  delete sourceDock_;
  delete protocolDock_;
  delete calculation_;
  delete documents_;
  delete protocolModel_;
  delete analysis_;
}

// The object name is how QMainWindow's saved state identifies a dock, so it must stay the same
// between runs for the layout to come back.
QDockWidget* MainWindow::addPanel(const QString& objectName, const QString& caption,
                                  QWidget* content, Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(caption, this);
  dock->setObjectName(objectName);
  dock->setWidget(content);
  addDockWidget(area, dock);
  return dock;
}

void MainWindow::buildPanels() {
  documents_ = new DocumentsPanel(this);
  // F1 anywhere in the documents panel, or in any child with no topic of its own, opens the
  // previews page.
  HelpService::setTopic(documents_, kHelpPreviews);
  setCentralWidget(documents_);
  connect(documents_, &DocumentsPanel::failed, this, &MainWindow::showError);
  output_ = new DocumentOutput(*this, *documents_);
  connect(output_, &DocumentOutput::failed, this, &MainWindow::showError);
  calculation_ = new CalculationCommands(project_, history_, record_, protocol_, prompts_,
                                         settings_, *documents_, this);
  connect(calculation_, &CalculationCommands::failed, this, &MainWindow::showError);
  documents_->addLeadingActions(calculation_->toolbarActions());
  edits_ = new EditCommands(history_, *this);
  connect(edits_, &EditCommands::failed, this, &MainWindow::showError);
  documents_->addLeadingActions(edits_->toolbarActions(), Qt::ToolButtonIconOnly);

  tree_ = new TreePanel(project_, commands_, this);
  connect(tree_, &TreePanel::failed, this, &MainWindow::showError);
  treeDock_ = addPanel(u"dpTree"_s, u"Дерево проекта"_s, tree_, Qt::LeftDockWidgetArea);

  grid_ = new ParameterGrid(project_, shearers_, this);
  connect(grid_, &ParameterGrid::failed, this, &MainWindow::showError);
  connect(grid_, &ParameterGrid::dialogRequested, this, &MainWindow::openRowDialog);
  sourceDock_ = addPanel(u"dpSource"_s, u"Исходные данные"_s, grid_, Qt::LeftDockWidgetArea);
  // The source grid is stacked under the tree in the left area rather than beside it.
  splitDockWidget(treeDock_, sourceDock_, Qt::Vertical);

  protocolModel_ = new ProtocolModel(protocol_, project_, this);
  protocolList_ = new QListView(this);
  protocolList_->setModel(protocolModel_);
  protocolList_->setIconSize(QSize(16, 16));
  protocolList_->setUniformItemSizes(true);
  HelpService::setTopic(protocolList_, kHelpProtocol);
  // Activating a protocol line hands it to the model, which may answer with gridRowRequested
  // handled just below.
  connect(protocolList_, &QListView::activated, protocolModel_, &ProtocolModel::activate);
  // An error line leads to its working and to the row to correct.
  connect(protocolModel_, &ProtocolModel::gridRowRequested, this, [this](const QString& row) {
    sourceDock_->show();
    sourceDock_->raise();
    grid_->selectGridRow(row);
  });
  // New entries are scrolled into view; the list is the context object, so the connection ends
  // with the list.
  connect(&protocol_, &Protocol::entryAdded, protocolList_,
          [this] { protocolList_->scrollToBottom(); });
  // The note on unstable working points sits under the protocol, not in it.
  auto* protocolPanel = new QWidget(this);
  auto* protocolLayout = new QVBoxLayout(protocolPanel);
  protocolLayout->setContentsMargins(0, 0, 0, 0);
  protocolLayout->setSpacing(0);
  protocolLayout->addWidget(protocolList_, 1);
  stabilityNote_ = new StabilityNote(project_, protocolPanel);
  protocolLayout->addWidget(stabilityNote_);
  protocolDock_ =
      addPanel(u"dpProtocol"_s, u"Протокол расчета"_s, protocolPanel, Qt::BottomDockWidgetArea);

  analysis_ = new FanAnalysisCommands(
      project_, settings_, calculation_->fanCache(), *this, [this] { return busy(); }, this);
  connect(analysis_, &FanAnalysisCommands::failed, this, &MainWindow::showError);
  // A right-click on the tree shows the view's actions, here the same reach action as in the
  // "Расчет" menu, so both places share its enabled state.
  tree_->view().setContextMenuPolicy(Qt::ActionsContextMenu);
  tree_->view().addAction(&analysis_->reachAction());
  // Starting widths and heights in pixels; restoreWindowLayout runs afterwards and can replace
  // them with saved ones.
  resizeDocks({treeDock_}, {380}, Qt::Horizontal);
  resizeDocks({protocolDock_}, {130}, Qt::Vertical);
}

// Uses documents_, output_, calculation_, edits_ and analysis_, so it must run after buildPanels.
void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(u"&Файл"_s);
  file->addAction(&files_->newAction());
  file->addAction(&files_->openAction());
  file->addAction(&files_->saveAction());
  file->addAction(&files_->saveAsAction());
  QMenu* exports = file->addMenu(u"Экспорт"_s);
  // The export items are the same action objects as the documents panel's export menu, not copies.
  exports->addActions(documents_->exportMenu().actions());
  file->addSeparator();
  file->addAction(u"Справочник комбайнов..."_s, this, &MainWindow::editShearers);
  file->addAction(u"Справочник вентиляторов..."_s, this, &MainWindow::editFans);
  file->addAction(u"Настройки..."_s, this, &MainWindow::editOptions);
  file->addSeparator();
  file->addAction(u"&Печать..."_s, QKeySequence(u"Ctrl+P"_s), output_, &DocumentOutput::print);
  file->addSeparator();
  file->addMenu(&files_->recentMenu());
  file->addSeparator();
  file->addAction(u"В&ыход"_s, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(u"&Правка"_s);
  edit->addAction(&edits_->undoAction());
  edit->addAction(&edits_->redoAction());

  QMenu* calc = menuBar()->addMenu(u"Расчет"_s);
  calc->addAction(&calculation_->calculateAction());
  calc->addAction(&calculation_->documentAction());
  calc->addAction(u"Редактировать страницу"_s, output_, &DocumentOutput::editPage);
  calc->addSeparator();
  calc->addAction(&analysis_->reachAction());

  QMenu* view = menuBar()->addMenu(u"&Вид"_s);
  // Each dock's toggle action hides or shows it and is checked while the dock is visible.
  for (QDockWidget* dock : {treeDock_, sourceDock_, protocolDock_})
    view->addAction(dock->toggleViewAction());
  look_->buildMenu(*view->addMenu(u"Оболочка"_s));

  QMenu* help = menuBar()->addMenu(u"Справка"_s);
  help->addAction(u"Справка..."_s, help_, &HelpService::showContents);
  help->addSeparator();
  help->addAction(u"О программе..."_s, this, [this] { showAbout(); });
}

// "О программе": the version and how to reach the maker; the links open in
// the desktop's browser and mail program.
void MainWindow::showAbout() {
  // The dialog lives on the stack and exec runs it modally; the labels and layouts it parents are
  // freed with it when the method returns.
  QDialog dialog(this);
  dialog.setWindowTitle(u"О программе"_s);
  dialog.setObjectName(u"TfrmAbout"_s);
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(windowIcon().pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);
  auto* text = new QLabel(
      u"<p style='font-size:14pt'><b>ВЕНТОРИКС</b></p>"
      u"<p>Расчет проветривания подготовительных выработок<br>и проект установки ВМП</p>"
      u"<p>Версия: "_s +
          programVersion().toHtmlEscaped() +
          u"</p><p><a href='https://norvelo.example/ventorix'>norvelo.example/ventorix</a><br>"
          u"<a href='mailto:ventorix@norvelo.example'>ventorix@norvelo.example</a></p>"_s,
      &dialog);
  text->setOpenExternalLinks(true);
  // Together with setOpenExternalLinks, this lets the links be clicked and focused with the
  // keyboard instead of only being shown.
  text->setTextInteractionFlags(Qt::TextBrowserInteraction);
  row->addWidget(text, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

// The shearer reference the grid offers; a file that cannot be read is
// reported and leaves the list empty.
void MainWindow::loadShearers() {
  // Any Error from reading or parsing leaves an empty list and a message, so the window still
  // starts.
  try {
    shearers_.setRows(loadShearerFile(shearerFileForReading()));
  } catch (const Error& e) {
    shearers_.setRows({});
    showError(e.message());
  }
}

// The dialog works on its own copy and the file; the grid's list follows
// the file as the dialog left it.
void MainWindow::editShearers() {
  ShearersDialog dialog(shearerFileForReading(), shearerFileForWriting(), this);
  dialog.exec();
  // The list is reloaded however the dialog closed, since the dialog writes the file itself.
  loadShearers();
  grid_->refresh();
}

void MainWindow::editFans() {
  FanDatabaseDialog dialog(settings_.coolerEdit, this);
  dialog.exec();
  // The fan dialog's settings are taken back whether it was accepted or cancelled.
  settings_.coolerEdit = dialog.settings();
}

void MainWindow::editOptions() {
  // The dialog writes into settings_.coolerEdit itself, and only when accepted.
  OptionsDialog dialog(settings_.coolerEdit, this);
  dialog.exec();
}

// The seams of a cross-cut and the choice of the fan have dialogs of their
// own; what they change is posted like any value of the grid.
void MainWindow::openRowDialog(const QString& row) {
  // No dialog opens while the current item is not a working or while a calculation is running.
  if (!project_.currentIsWorking() || busy()) return;
  try {
    // Row names are compared without regard to case; any other name opens nothing but still
    // refreshes the grid below.
    if (row.compare(u"BEDS"_s, Qt::CaseInsensitive) == 0) {
      SeamsDialog dialog(project_, store_, this);
      dialog.exec();
    } else if (row.compare(u"FAN"_s, Qt::CaseInsensitive) == 0) {
      FanDatabaseDialog dialog(settings_.coolerEdit, project_, this);
      const bool chosen = dialog.exec() == QDialog::Accepted;
      settings_.coolerEdit = dialog.settings();
      // Pending values are posted only when a fan was chosen, while the dialog's settings are kept
      // either way.
      if (chosen) project_.table().postPending();
    }
  } catch (const Error& e) {
    showError(e.message());
  }
  // Refreshed even after an error, so the grid shows what the project holds now.
  grid_->refresh();
}

void MainWindow::refreshCaption() {
  setWindowTitle(session_.caption());
  files_->refresh();
}

void MainWindow::refreshFocusedRow() {
  if (project_.inBulkUpdate()) return;
  calculation_->refresh();
}

void MainWindow::showError(const QString& message) {
  prompts_.showMessage(MessageKind::Error, message);
}

bool MainWindow::openFile(const QString& fileName) {
  return files_->openFile(fileName);
}

bool MainWindow::busy() const {
  return calculation_->running();
}

void MainWindow::calculate() {
  calculation_->calculate();
}

void MainWindow::prepareDocument() {
  calculation_->prepareDocument();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // When the user cancels the save prompt the close is ignored and nothing is written.
  if (!session_.checkSaved()) {
    event->ignore();
    return;
  }
  // Recent files are copied into settings_ first, since saveWindowLayout writes settings_ to the
  // store.
  settings_.recentFiles = session_.recentFiles();
  saveWindowLayout(*this, store_, settings_, grid_);
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (FileCommands::acceptsDrop(*event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  // Checked again on drop, so only data the file commands accept is handed to them.
  if (!FileCommands::acceptsDrop(*event->mimeData())) return;
  event->acceptProposedAction();
  files_->drop(*event->mimeData());
}

}  // namespace vx::ui
