#pragma once

#include "model/doc.h"
#include "model/project.h"
#include "model/user_prompts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// What the file commands tell the windows besides the project's own signals.
struct SessionHooks {
  // A line for the protocol list ("Открытие файла...", "Ок", ...).
  std::function<void(const QString&)> protocolLine;
  // A new project: the previews of all three documents must be emptied.
  std::function<void()> clearPreviews;
  // An opened project: the project document's preview must be emptied (the
  // summaries stay until the next run).
  std::function<void()> clearDocumentPreview;
};

// The file side of an open project: its file name, the recent-projects list,
// the caption, and the commands new, open, save and the question whether
// the project may be discarded.
class ProjectSession {
 public:
  // The record is the program's working copy of a row, if it has one: opening
  // a file leaves in it what the file reader does (see loadProjectContent).
  ProjectSession(Project& project, UserPrompts& prompts, SessionHooks hooks = {},
                 Doc* record = nullptr)
      : project_(project), prompts_(prompts), hooks_(std::move(hooks)), record_(record) {}

  Project& project() const { return project_; }
  const QString& fileName() const { return fileName_; }
  // Why the last open or save failed.
  const QString& lastError() const { return lastError_; }
  const QStringList& recentFiles() const { return recent_; }
  void setRecentFiles(const QStringList& list) { recent_ = list; }

  // "<file> - ВЕНТОРИКС - версия …", with "* - " while modified.
  QString caption() const;

  // Replaces the project with an empty one (after asking whether the
  // current one may be discarded). False when the user stopped it.
  bool newProject();

  // Replaces the project with the file's content; what had to be mended for
  // that (repeated names, identifiers) goes to the protocol. On failure the
  // project is empty, the error is shown and false is returned; the file
  // name is kept.
  bool openProject(const QString& fileName);

  // Writes the project to the file, replacing it atomically: when writing
  // fails the old file is intact, the error is shown and the project stays
  // modified. Without a name the user is asked for one (cancel: false).
  bool save();
  bool saveAs(const QString& fileName);

  // True when the current project may be discarded: not modified, or the
  // user chose not to save it, or saved it.
  bool checkSaved();

  // The same commands asking and telling through other prompts for this one
  // call (an automation client's save shows no box).
  bool newProject(UserPrompts& prompts);
  bool openProject(const QString& fileName, UserPrompts& prompts);
  bool save(UserPrompts& prompts);
  bool saveAs(const QString& fileName, UserPrompts& prompts);
  bool checkSaved(UserPrompts& prompts);

 private:
  void line(const QString& text) const;
  void addRecent(const QString& fileName);
  UserPrompts& prompts() const { return active_ ? *active_ : prompts_; }
  // Runs a command with the call's prompts.
  bool with(UserPrompts& prompts, const std::function<bool()>& command);

  Project& project_;
  UserPrompts& prompts_;
  UserPrompts* active_ = nullptr;
  SessionHooks hooks_;
  Doc* record_;
  QString fileName_;
  QString lastError_;
  QStringList recent_;
};

// The program's version as the caption shows it.
QString programVersion();

}  // namespace vx
