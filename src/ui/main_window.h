#pragma once

#include "calc/protocol.h"
#include "model/app_settings.h"
#include "model/project_commands.h"
#include "model/project_history.h"
#include "model/project_session.h"
#include "model/shearer_table.h"
#include "ui/widget_prompts.h"

#include <QMainWindow>

class QDockWidget;
class QListView;
class QSettings;

namespace vx::ui {

class CalculationCommands;
class DocumentOutput;
class DocumentsPanel;
class EditCommands;
class FanAnalysisCommands;
class FileCommands;
class HelpService;
class LookAndFeel;
class ParameterGrid;
class ProtocolModel;
class StabilityNote;
class TreePanel;

// The main window. It owns the project, the working record, the protocol
// and the settings, and assembles the classes that do the work: the file
// commands, the tree, the parameters, the calculation, the documents and
// their output, the layout and the help. The rules are the engine's.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The settings are read from the store at start and written to it when
  // the window closes; the help pages are read from the folder.
  MainWindow(QSettings& store, const QString& helpFolder, QWidget* parent = nullptr);
  ~MainWindow() override;

  Project& project() { return project_; }
  Protocol& protocol() { return protocol_; }
  ProjectSession& session() { return session_; }
  ProjectCommands& commands() { return commands_; }
  ProjectHistory& history() { return history_; }
  WidgetPrompts& prompts() { return prompts_; }
  // A calculation or a document is being prepared: the project must not
  // change under it.
  bool busy() const;
  const AppSettings& settings() const { return settings_; }
  DocumentsPanel& documents() const { return *documents_; }
  TreePanel& tree() const { return *tree_; }
  ParameterGrid& grid() const { return *grid_; }
  const ShearerTable& shearers() const { return shearers_; }
  QListView& protocolList() const { return *protocolList_; }
  HelpService& help() const { return *help_; }
  FileCommands& files() const { return *files_; }
  EditCommands& edits() const { return *edits_; }
  FanAnalysisCommands& analysis() const { return *analysis_; }
  StabilityNote& stabilityNote() const { return *stabilityNote_; }

  // The commands of the menus.
  bool openFile(const QString& fileName);
  void calculate();
  void prepareDocument();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildPanels();
  void buildMenus();
  QDockWidget* addPanel(const QString& objectName, const QString& caption, QWidget* content,
                        Qt::DockWidgetArea area);
  void refreshCaption();
  void refreshFocusedRow();
  void showError(const QString& message);
  void showAbout();
  void loadShearers();
  // The references and settings of the "Файл" menu and the grid's dialogs.
  void editShearers();
  void editFans();
  void editOptions();
  void openRowDialog(const QString& row);

  QSettings& store_;
  AppSettings settings_;
  Project project_;
  // Every change of the project, automation's included, for undo and redo.
  ProjectHistory history_{project_};
  Doc record_;
  Protocol protocol_;
  WidgetPrompts prompts_{this};
  ProjectCommands commands_{project_, prompts_};
  ProjectSession session_;
  ShearerTable shearers_;

  DocumentsPanel* documents_ = nullptr;
  CalculationCommands* calculation_ = nullptr;
  DocumentOutput* output_ = nullptr;
  FileCommands* files_ = nullptr;
  EditCommands* edits_ = nullptr;
  FanAnalysisCommands* analysis_ = nullptr;
  HelpService* help_ = nullptr;
  LookAndFeel* look_ = nullptr;
  TreePanel* tree_ = nullptr;
  ParameterGrid* grid_ = nullptr;
  ProtocolModel* protocolModel_ = nullptr;
  QListView* protocolList_ = nullptr;
  StabilityNote* stabilityNote_ = nullptr;
  QDockWidget* treeDock_ = nullptr;
  QDockWidget* sourceDock_ = nullptr;
  QDockWidget* protocolDock_ = nullptr;
};

}  // namespace vx::ui
