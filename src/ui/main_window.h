#pragma once

#include "calc/protocol.h"
#include "ductfan/fan_folder_cache.h"
#include "model/app_settings.h"
#include "model/project_commands.h"
#include "model/project_session.h"
#include "reports/project_document.h"
#include "reports/summary_reports.h"
#include "ui/widget_prompts.h"

#include <QMainWindow>

class QDockWidget;
class QMenu;
class QTableWidget;
class QTreeView;
class QListView;
class QSettings;

namespace vx::ui {

class DocumentsPanel;
class LookAndFeel;
class ProjectTreeModel;
class ProtocolModel;

// The main window: it owns the project and assembles the panels (tree,
// parameters, protocol, documents), the menus and the commands. The rules
// are the engine's; this only connects them to the widgets.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The settings are read from the store at start and written to it when
  // the window closes.
  explicit MainWindow(QSettings& store, QWidget* parent = nullptr);
  ~MainWindow() override;

  Project& project() { return project_; }
  ProjectSession& session() { return session_; }
  DocumentsPanel& documents() const { return *documents_; }
  const AppSettings& settings() const { return settings_; }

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
  void buildRecentMenu();
  void refreshCaption();
  void refreshParameters();
  void showError(const QString& message);
  void exportDocument(int format);
  void printDocument();
  void editPage();
  void showAbout();
  void readSettings();
  void writeSettings();

  QSettings& store_;
  AppSettings settings_;
  Project project_;
  Doc record_;
  Protocol protocol_;
  WidgetPrompts prompts_{this};
  ProjectCommands commands_{project_, prompts_};
  ProjectSession session_;
  reports::Summaries summaries_;
  reports::ProjectDocument document_;
  FanFolderCache fans_;

  DocumentsPanel* documents_ = nullptr;
  LookAndFeel* look_ = nullptr;
  ProjectTreeModel* treeModel_ = nullptr;
  ProtocolModel* protocolModel_ = nullptr;
  QTreeView* tree_ = nullptr;
  QTableWidget* parameters_ = nullptr;
  QListView* protocolList_ = nullptr;
  QDockWidget* treeDock_ = nullptr;
  QDockWidget* sourceDock_ = nullptr;
  QDockWidget* protocolDock_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* documentAction_ = nullptr;
};

}  // namespace vx::ui
