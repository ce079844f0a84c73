#pragma once

#include "model/project_session.h"

#include <QObject>

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace vx::ui {

// The commands of the "Файл" menu that act on the project file: new, open,
// save, save as, the recent projects and the files dropped on the window.
// The rules (the question before a project is dropped, the caption, the
// list of recent files) are the session's.
class FileCommands : public QObject {
  Q_OBJECT

 public:
  FileCommands(QWidget& window, ProjectSession& session);

  QAction& newAction() const { return *new_; }
  QAction& openAction() const { return *open_; }
  QAction& saveAction() const { return *save_; }
  QAction& saveAsAction() const { return *saveAs_; }
  QMenu& recentMenu() const { return *recent_; }

  // Opens the project without asking to save the current one first.
  bool openFile(const QString& fileName);
  // Asks to save the current project, then opens the file; false when the
  // user stopped or the file did not open.
  bool openAfterAsking(const QString& fileName);

  // A drop the window takes: local files only, the first one opened.
  static bool acceptsDrop(const QMimeData& data);
  void drop(const QMimeData& data);

  // The save command's state and the recent-projects menu, after every
  // change of the project's name or modified state.
  void refresh();

 private:
  QWidget& window_;
  ProjectSession& session_;
  QAction* new_ = nullptr;
  QAction* open_ = nullptr;
  QAction* save_ = nullptr;
  QAction* saveAs_ = nullptr;
  QMenu* recent_ = nullptr;
};

}  // namespace vx::ui
