#pragma once

#include "model/project.h"
#include "model/user_prompts.h"

namespace vx {

enum class NewRowKind { Working, PairedWorking, Group };

// The commands of the project tree: add, copy, delete, move by drop and
// rename. Warnings and questions go through the caller's prompts.
class ProjectCommands {
 public:
  ProjectCommands(Project& project, UserPrompts& prompts) : project_(project), prompts_(prompts) {}

  // A paired working can be added only while a group is focused.
  bool canAddPairedWorking() const;
  // Adds a row and leaves it focused and in edit state, so that the user
  // types its name next. Returns its ID, or 0 when a paired working was
  // asked for without a focused group.
  int add(NewRowKind kind);

  // Inserts a copy of the focused working, or of the focused group with all
  // its workings, after asking. Returns false when nothing was copied.
  bool copyCurrent();

  // Deletes the focused working, or the focused group with its workings,
  // after asking. Returns false when nothing was deleted.
  bool deleteCurrent();

  // Moving in the tree: only a working moves, onto a group or onto empty
  // space (target 0, the top level).
  bool canDrop(RowKey dragged, RowKey target) const;
  bool drop(RowKey dragged, RowKey target);

  // Renames a row; a name that another row has, in any letter case, raises
  // EProjectError and leaves the row in edit state with the new name.
  void rename(RowKey key, const QString& name);

 private:
  // The first of base + " " + n (n = 1, 2, ...) that no row has.
  QString numberedName(QStringView base) const;
  // The first of "Копия " + n + " " + name that no row has.
  QString copyName(const QString& name) const;
  bool isGroup(RowKey key) const;

  Project& project_;
  UserPrompts& prompts_;
};

}  // namespace vx
