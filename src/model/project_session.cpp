/*
 * Runs the file commands on one Project (new, open, save, save-as) and keeps the file name, last
 * error and recent list. Feedback goes through UserPrompts and the optional SessionHooks. New and
 * open reset the project inside a BulkUpdate, then emit contentReplaced and
 * captionRefreshRequested. checkSaved guards newProject and may call save, which ends in saveAs.
 * The overloads that take UserPrompts go through with(), which swaps the active prompts for that
 * one call.
 */
#include "model/project_session.h"

#include "model/file_io.h"
#include "model/project_xml.h"
#include "model/recent_files.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

constexpr QStringView kOpening = u"Открытие файла...";
constexpr QStringView kOk = u"Ок";
constexpr QStringView kLoadFailed = u"Ошибка загрузки файла";
constexpr QStringView kAskSave = u"Текущий проект не сохранен. Сохранить?";

}  // namespace

QString programVersion() {
  return QStringLiteral(VX_VERSION);
}

void ProjectSession::line(const QString& text) const {
  if (hooks_.protocolLine) hooks_.protocolLine(text);
}

void ProjectSession::addRecent(const QString& fileName) {
  recent_ = addRecentFile(recent_, fileName);
}

// With no file yet the caption starts with a fixed new-file text; the asterisk before the dash
// marks unsaved changes.
QString ProjectSession::caption() const {
  const QString file = fileName_.isEmpty() ? u"Новый файл"_s : fileName_;
  return file + (project_.isModified() ? u"* - "_s : u" - "_s) + u"ВЕНТОРИКС - версия "_s +
         programVersion();
}

// Asks first, so a cancel returns false before anything is reset.
bool ProjectSession::newProject() {
  if (!checkSaved()) return false;
  BulkUpdate bulk(project_);
  project_.reset();
  if (hooks_.clearPreviews) hooks_.clearPreviews();
  fileName_.clear();
  Q_EMIT project_.contentReplaced();
  Q_EMIT project_.captionRefreshRequested();
  return true;
}

// The project is reset first, so loading starts from empty content; the inner block ends the
// BulkUpdate before contentReplaced is emitted.
bool ProjectSession::openProject(const QString& fileName) {
  bool failed = false;
  {
    BulkUpdate bulk(project_);
    project_.reset();
    line(kOpening.toString());
    try {
      const QStringList notes = loadProjectContent(
          project_, readProjectXml(readFileLimited(fileName, kMaxProjectFileBytes)), record_);
      for (const QString& note : notes) line(note);
      // A freshly loaded project counts as not calculated.
      project_.setCalculated(false);
      line(kOk.toString());
      fileName_ = fileName;
    } catch (const std::bad_alloc&) {
      lastError_ = u"недостаточно памяти"_s;
      failed = true;
    } catch (const Error& e) {
      lastError_ = e.message();
      failed = true;
    } catch (const std::exception&) {
      // Not one of the program's own errors: no English text for the user.
      lastError_ = u"файл не удалось прочитать (внутренняя ошибка)"_s;
      failed = true;
    }
    if (failed) {
      // Nothing of a broken file is kept.
      project_.reset();
      line(kLoadFailed.toString());
      // The engineer learns why, so the file can be mended or another chosen.
      prompts().showMessage(MessageKind::Error, kLoadFailed + u'\n' + lastError_);
    }
    // Reached on success and failure alike, and both paths end unmodified, so checkSaved will not
    // ask about the empty project a failed open leaves.
    addRecent(fileName);
    if (hooks_.clearDocumentPreview) hooks_.clearDocumentPreview();
    project_.setModified(false);
    Q_EMIT project_.gridRowsRefreshRequested();
  }
  Q_EMIT project_.contentReplaced();
  Q_EMIT project_.captionRefreshRequested();
  return !failed;
}

bool ProjectSession::save() {
  // No name yet: the user chooses one, and a cancelled or empty choice returns false without
  // writing.
  if (fileName_.isEmpty()) {
    const std::optional<QString> chosen = prompts().chooseSaveFile();
    if (!chosen || chosen->isEmpty()) return false;
    return saveAs(*chosen);
  }
  return saveAs(fileName_);
}

// On an Error the file name, modified flag and recent list stay as they were; they change only
// after the write succeeds.
bool ProjectSession::saveAs(const QString& fileName) {
  try {
    writeFileAtomically(fileName, writeProjectXml(project_));
  } catch (const Error& e) {
    lastError_ = e.message();
    prompts().showMessage(MessageKind::Error, e.message());
    return false;
  }
  fileName_ = fileName;
  project_.setModified(false);
  addRecent(fileName);
  Q_EMIT project_.captionRefreshRequested();
  return true;
}

bool ProjectSession::checkSaved() {
  if (!project_.isModified()) return true;
  switch (prompts().askYesNoCancel(MessageKind::Warning, kAskSave.toString())) {
    case Answer::Cancel:
      return false;
    case Answer::No:
      return true;
    case Answer::Yes:
      // Saving may still fail or be cancelled; only a project that is no longer modified may be
      // discarded.
      return save() && !project_.isModified();
  }
  return false;
}

// Restore puts the previous prompts back in its destructor, so nested calls and a command that
// throws both leave active_ as it was.
bool ProjectSession::with(UserPrompts& prompts, const std::function<bool()>& command) {
  UserPrompts* const previous = std::exchange(active_, &prompts);
  struct Restore {
    UserPrompts*& slot;
    UserPrompts* previous;
    ~Restore() { slot = previous; }
  } restore{active_, previous};
  return command();
}

bool ProjectSession::newProject(UserPrompts& prompts) {
  return with(prompts, [this] { return newProject(); });
}

bool ProjectSession::openProject(const QString& fileName, UserPrompts& prompts) {
  return with(prompts, [&] { return openProject(fileName); });
}

bool ProjectSession::save(UserPrompts& prompts) {
  return with(prompts, [this] { return save(); });
}

bool ProjectSession::saveAs(const QString& fileName, UserPrompts& prompts) {
  return with(prompts, [&] { return saveAs(fileName); });
}

bool ProjectSession::checkSaved(UserPrompts& prompts) {
  return with(prompts, [this] { return checkSaved(); });
}

}  // namespace vx
