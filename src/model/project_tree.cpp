/*
 * Lists one level of the workings tree: every row whose stored PARENT_ID equals the given one is
 * collected in table order, then the list is sorted by the shtrek name.
 */
#include "model/project_tree.h"

#include "model/variant_convert.h"

#include <algorithm>

namespace vx {

std::vector<RowKey> treeChildren(const ProjectTable& table, int parentId,
                                 const QCollator& collator) {
  std::vector<RowKey> children;
  for (RowKey key : table.rowsInOrder())
    if (variantToInt(table.storedValue(key, Field::PARENT_ID)) == parentId) children.push_back(key);
  auto name = [&](RowKey key) { return variantToString(table.storedValue(key, Field::shtrek)); };
  // A stable sort keeps table order among names the collator holds equal.
  std::stable_sort(children.begin(), children.end(),
                   [&](RowKey a, RowKey b) { return collator.compare(name(a), name(b)) < 0; });
  return children;
}

}  // namespace vx
