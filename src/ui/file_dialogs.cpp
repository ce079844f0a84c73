/*
 * Runs a modal QFileDialog set up per kind of file, with its mode, filter, default suffix and help
 * topic, and returns one chosen path or an empty string. Saving projects and exports, and reading
 * or writing CSV tables, pass an extension, which is appended when the chosen name has none.
 * Opening a project passes none, so that name comes back as chosen.
 */
#include "ui/file_dialogs.h"

#include "model/help_topics.h"
#include "ui/help_service.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kProjectFilter = u"Проекты ВЕНТОРИКС (*.vnx)"_s;

const QString kCsvFilter = u"Таблицы CSV (*.csv);;Все файлы (*)"_s;

QString run(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
            const QString& filter, const QString& extension, int helpTopic,
            const QString& proposed = {}) {
  QFileDialog dialog(parent, caption, QString(), filter);
  dialog.setAcceptMode(mode);
  // Open dialogs accept only files that exist; save dialogs also accept new names.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // The dialog's default suffix may already add the extension. withDefaultExtension below covers
  // any name that comes back without one.
  dialog.setDefaultSuffix(extension);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  HelpService::setTopic(&dialog, helpTopic);
  // A cancel, or an accepted dialog with no selection, gives the empty string that callers test
  // for.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return withDefaultExtension(dialog.selectedFiles().front(), extension);
}

}  // namespace

// Example: "plan" with "vnx" gives "plan.vnx". "plan.txt" keeps its own suffix, and an empty
// extension returns the name unchanged.
QString withDefaultExtension(const QString& fileName, const QString& extension) {
  if (fileName.isEmpty() || extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
    return fileName;
  return fileName + u'.' + extension;
}

QString chooseProjectToOpen(QWidget* parent) {
  // The empty extension leaves the opened name exactly as chosen.
  return run(parent, QFileDialog::AcceptOpen, u"Открыть проект"_s, kProjectFilter, QString(),
             kHelpOpenDialog);
}

QString chooseProjectToSave(QWidget* parent) {
  return run(parent, QFileDialog::AcceptSave, u"Сохранить проект"_s, kProjectFilter, u"vnx"_s,
             kHelpSaveDialog);
}

QString chooseExportFile(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& extension) {
  return run(parent, QFileDialog::AcceptSave, caption, filter, extension, kHelpPreviews);
}

QString chooseCsvToOpen(QWidget* parent, const QString& caption) {
  return run(parent, QFileDialog::AcceptOpen, caption, kCsvFilter, u"csv"_s, kHelpFanDatabase);
}

QString chooseCsvToSave(QWidget* parent, const QString& caption, const QString& proposed) {
  return run(parent, QFileDialog::AcceptSave, caption, kCsvFilter, u"csv"_s, kHelpFanDatabase,
             proposed);
}

}  // namespace vx::ui
