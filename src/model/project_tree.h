#pragma once

#include "model/project_table.h"

#include <QCollator>

#include <vector>

namespace vx {

// The nodes of one level of the workings tree: the rows whose PARENT_ID is
// the given one (0 is the root), groups and workings together, sorted by
// name with the collation given (the user's locale in the program).
std::vector<RowKey> treeChildren(const ProjectTable& table, int parentId,
                                 const QCollator& collator = QCollator());

}  // namespace vx
