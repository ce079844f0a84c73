/*
 * Carries out the project tree's commands on the Project's table: adding, copying, deleting,
 * moving and renaming rows. The add, copy and delete commands first post any pending edit so that
 * they start from stored values. New names are found by counting n upward until the name index
 * lacks the candidate. Copying reads rows into Doc records and writes them back as new rows under
 * LoadingScope and BulkUpdate, and deleting runs under BulkUpdate, so each is one bulk change.
 */
#include "model/project_commands.h"

#include "model/doc_row.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <vector>

namespace vx {
namespace {

// The name as the table will store it; a candidate is judged by that.
QString storedName(const QString& name) {
  // The candidate is first converted the way the table stores a name, and then looked up.
  return ProjectTable::toColumnValue(Field::shtrek, name).toString();
}

}  // namespace

bool ProjectCommands::isGroup(RowKey key) const {
  return variantToInt(project_.table().storedValue(key, Field::IS_GROUP)) == 1;
}

QString ProjectCommands::numberedName(QStringView base) const {
  // With "base 1" and "base 2" taken, the loop returns "base 3"; it ends at the first free number.
  for (int n = 1;; ++n) {
    const QString candidate = storedName(base + u' ' + QString::number(n));
    if (!project_.names().contains(candidate)) return candidate;
  }
}

QString ProjectCommands::copyName(const QString& name) const {
  for (int n = 1;; ++n) {
    const QString candidate = storedName(texts::kCopyPrefix + QString::number(n) + u' ' + name);
    if (!project_.names().contains(candidate)) return candidate;
  }
}

bool ProjectCommands::canAddPairedWorking() const {
  const ProjectTable& table = project_.table();
  return table.current() != 0 && table.contains(table.current()) && project_.currentIsGroup();
}

int ProjectCommands::add(NewRowKind kind) {
  ProjectTable& table = project_.table();
  table.postPending();
  int parent = 0;
  if (kind == NewRowKind::PairedWorking) {
    if (!canAddPairedWorking()) return 0;
    // The parent's ID is read while the group is still current, before append moves the focus to
    // the new row.
    parent = project_.integer(Field::ID);
  }
  table.append();
  const int id = project_.takeNextId();
  table.setValue(Field::ID, id);
  table.setValue(Field::PARENT_ID, parent);
  table.setValue(Field::IS_GROUP, kind == NewRowKind::Group ? 1 : 0);
  const QStringView base = kind == NewRowKind::Working         ? texts::kNewWorking
                           : kind == NewRowKind::PairedWorking ? texts::kNewPairedWorking
                                                               : texts::kNewGroup;
  table.setValue(Field::shtrek, numberedName(base));
  table.post();
  // After post the row is stored and findable; edit reopens it so the name the user types next
  // goes through beforePost's duplicate check.
  table.edit();
  Q_EMIT project_.gridRowsRefreshRequested();
  return id;
}

bool ProjectCommands::copyCurrent() {
  ProjectTable& table = project_.table();
  table.postPending();
  if (table.isEmpty()) {
    prompts_.showMessage(MessageKind::Warning, texts::kNothingToCopy.toString());
    return false;
  }
  const bool group = project_.currentIsGroup();
  const QString question =
      texts::kAskCopy.toString() + (group ? texts::kAskCopyGroup : texts::kAskCopyWorking);
  if (prompts_.askYesNo(MessageKind::Warning, question) == Answer::No) return false;

  LoadingScope loading(project_);
  BulkUpdate bulk(project_);
  Doc doc;
  rowToDoc(project_, doc);
  // The source ID is kept because doc.ID gets the new ID below, and the group's workings are found
  // by this old ID.
  const int oldId = doc.ID;

  // The copy is made with Loading set, so nothing marks it as a change by
  // itself; a new row is one, so the project is marked modified here.
  table.append();
  doc.shtrek = copyName(doc.shtrek);
  doc.ID = project_.takeNextId();
  docToRow(doc, project_);
  // Kept because reading the workings moves the current row.
  const RowKey newRow = table.current();

  if (group) {
    std::vector<Doc> workings;
    // All workings are read first and appended afterwards, so the copies are not interleaved with
    // the rows still being read.
    for (RowKey key : table.rowsInOrder()) {
      if (variantToInt(table.storedValue(key, Field::PARENT_ID)) != oldId) continue;
      table.setCurrent(key);
      rowToDoc(project_, workings.emplace_back());
    }
    for (Doc& working : workings) {
      table.append();
      working.shtrek = copyName(working.shtrek);
      working.ID = project_.takeNextId();
      // Each copied working hangs under the new group, not the source group.
      working.PARENT_ID = doc.ID;
      docToRow(working, project_);
    }
    table.setCurrent(newRow);
  }
  project_.setModified(true);
  return true;
}

bool ProjectCommands::deleteCurrent() {
  ProjectTable& table = project_.table();
  table.postPending();
  if (table.isEmpty()) {
    prompts_.showMessage(MessageKind::Warning, texts::kNothingToDelete.toString());
    return false;
  }
  const bool group = project_.currentIsGroup();
  const QString question =
      texts::kAskDelete.toString() + (group ? texts::kAskDeleteGroup : texts::kAskDeleteWorking);
  if (prompts_.askYesNo(MessageKind::Warning, question) == Answer::No) return false;

  BulkUpdate bulk(project_);
  // Read before the loop, because deleting the workings moves the current row away from the group.
  const int id = project_.integer(Field::ID);
  if (group) {
    for (RowKey key : table.rowsInOrder()) {
      if (variantToInt(table.storedValue(key, Field::PARENT_ID)) != id) continue;
      table.setCurrent(key);
      table.deleteCurrent();
    }
  }
  // The group is found again by its ID, since the loop leaves another row focused.
  table.setCurrent(table.findById(id));
  table.deleteCurrent();
  return true;
}

bool ProjectCommands::canDrop(RowKey dragged, RowKey target) const {
  const ProjectTable& table = project_.table();
  if (!table.contains(dragged) || isGroup(dragged)) return false;
  // Target 0 is the top level; any other target must exist and be a group.
  return target == 0 || (table.contains(target) && isGroup(target));
}

bool ProjectCommands::drop(RowKey dragged, RowKey target) {
  if (!canDrop(dragged, target)) return false;
  ProjectTable& table = project_.table();
  // PARENT_ID holds the group's ID column, not its row key.
  const int parent = target == 0 ? 0 : variantToInt(table.storedValue(target, Field::ID));
  table.setCurrent(dragged);
  table.edit();
  table.setValue(Field::PARENT_ID, parent);
  table.post();
  return true;
}

void ProjectCommands::rename(RowKey key, const QString& name) {
  ProjectTable& table = project_.table();
  table.setCurrent(key);
  table.edit();
  table.setValue(Field::shtrek, name);
  // A name already owned by another row makes this post raise EProjectError from beforePost.
  table.post();
}

}  // namespace vx
