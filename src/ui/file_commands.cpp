/*
 * Builds the file actions and the recent-projects menu for a window and sends each command to the
 * project session. Every open, whether from the menu, the recent list or a drop, goes through
 * openFile, which refreshes the save action and the recent menu afterwards. The open command, the
 * recent entries and drops ask the session to save the current project first; openFile alone does
 * not ask.
 */
#include "ui/file_commands.h"

#include "ui/file_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

FileCommands::FileCommands(QWidget& window, ProjectSession& session)
    : QObject(&window), window_(window), session_(session) {
  new_ = new QAction(u"&Создать"_s, this);
  new_->setShortcut(QKeySequence(u"Ctrl+N"_s));
  new_->setToolTip(u"Создать новый проект"_s);
  connect(new_, &QAction::triggered, this, [this] { session_.newProject(); });

  open_ = new QAction(u"&Открыть..."_s, this);
  open_->setShortcut(QKeySequence(u"Ctrl+O"_s));
  open_->setToolTip(u"Открыть проект"_s);
  connect(open_, &QAction::triggered, this, [this] {
    // The save question comes before the file chooser, so stopping at it shows no dialog at all.
    if (!session_.checkSaved()) return;
    const QString name = chooseProjectToOpen(&window_);
    if (!name.isEmpty()) openFile(name);
  });

  save_ = new QAction(u"&Сохранить"_s, this);
  save_->setShortcut(QKeySequence(u"Ctrl+S"_s));
  save_->setToolTip(u"Сохранить проект"_s);
  connect(save_, &QAction::triggered, this, [this] { session_.save(); });

  saveAs_ = new QAction(u"Сохранить как..."_s, this);
  saveAs_->setToolTip(u"Сохранить проект под другим именем"_s);
  connect(saveAs_, &QAction::triggered, this, [this] {
    const QString name = chooseProjectToSave(&window_);
    if (!name.isEmpty()) session_.saveAs(name);
  });

  recent_ = new QMenu(u"Последние проекты"_s, &window_);
  refresh();
}

bool FileCommands::openFile(const QString& fileName) {
  const bool opened = session_.openProject(fileName);
  // The refresh runs whether or not the project opened.
  refresh();
  return opened;
}

bool FileCommands::openAfterAsking(const QString& fileName) {
  // Short-circuit: when the user stops at the save question, the file is never opened.
  return session_.checkSaved() && openFile(fileName);
}

bool FileCommands::acceptsDrop(const QMimeData& data) {
  // Only the first URL is checked, so a drop whose first item is not a local file is refused even
  // when later items are.
  return data.hasUrls() && !data.urls().isEmpty() && data.urls().front().isLocalFile();
}

void FileCommands::drop(const QMimeData& data) {
  if (acceptsDrop(data)) openAfterAsking(data.urls().front().toLocalFile());
}

void FileCommands::refresh() {
  // Save is enabled only while the project is modified.
  save_->setEnabled(session_.project().isModified());
  recent_->clear();
  // The menu is rebuilt from scratch. Each entry captures its file name by value, and choosing it
  // asks about saving before opening.
  for (const QString& name : session_.recentFiles())
    recent_->addAction(name, this, [this, name] { openAfterAsking(name); });
  recent_->setEnabled(!session_.recentFiles().isEmpty());
}

}  // namespace vx::ui
