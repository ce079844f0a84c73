/*
 * Keeps a two-level copy of the workings tree and keeps it current from the project's signals. The
 * top-level rows are sorted by name, and so are the children of each group. children_ and parent_
 * hold the same tree in both directions, and every handler changes both between its before and
 * after signals. From bulkUpdateStarted to bulkUpdateFinished, all row signals and project resets
 * are ignored. The finish then rebuilds everything and announces it as one reset.
 */
#include "model/project_tree_index.h"

#include "model/project_tree.h"
#include "model/variant_convert.h"

#include <algorithm>

namespace vx {

ProjectTreeIndex::ProjectTreeIndex(Project& project, QCollator collator)
    : project_(project), collator_(std::move(collator)) {
  rebuild();
  // A reset during a bulk update is dropped, because bulkUpdateFinished rebuilds anyway.
  connect(&project, &Project::projectReset, this, [this] {
    if (suspended_) return;
    Q_EMIT aboutToReset();
    rebuild();
    Q_EMIT resetDone();
  });
  connect(&project, &Project::bulkUpdateStarted, this, [this] { suspended_ = true; });
  connect(&project, &Project::bulkUpdateFinished, this, [this] {
    suspended_ = false;
    Q_EMIT aboutToReset();
    rebuild();
    Q_EMIT resetDone();
  });
  connect(&project, &Project::rowInserted, this, [this](RowKey key) {
    if (!suspended_) onInserted(key);
  });
  connect(&project, &Project::rowRemoved, this, [this](RowKey key) {
    if (!suspended_) onRemoved(key);
  });
  connect(&project, &Project::rowChanged, this, [this](RowKey key) {
    if (!suspended_) onChanged(key);
  });
}

const std::vector<RowKey>& ProjectTreeIndex::children(RowKey parent) const {
  // A static empty vector lets callers keep a reference even for a parent with no entry.
  static const std::vector<RowKey> kNone;
  const auto found = children_.find(parent);
  return found == children_.end() ? kNone : found->second;
}

RowKey ProjectTreeIndex::parentOf(RowKey key) const {
  const auto found = parent_.find(key);
  return found == parent_.end() ? 0 : found->second;
}

int ProjectTreeIndex::positionOf(RowKey key) const {
  const auto found = parent_.find(key);
  if (found == parent_.end()) return -1;
  const std::vector<RowKey>& siblings = children(found->second);
  const auto at = std::find(siblings.begin(), siblings.end(), key);
  return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

QString ProjectTreeIndex::nameOf(RowKey key) const {
  return variantToString(project_.table().storedValue(key, Field::shtrek));
}

RowKey ProjectTreeIndex::storedParent(RowKey key) const {
  const int parentId = variantToInt(project_.table().storedValue(key, Field::PARENT_ID));
  // A stored PARENT_ID of 0 means the top level; any other value is looked up as a row identifier.
  return parentId == 0 ? 0 : project_.table().findById(parentId);
}

void ProjectTreeIndex::rebuild() {
  children_.clear();
  parent_.clear();
  const ProjectTable& table = project_.table();
  // The rebuild goes two levels deep: the top-level rows, and the rows under each top-level group.
  // Rows under a non-group row or under a nested row are not added here.
  for (RowKey top : treeChildren(table, 0, collator_)) {
    children_[0].push_back(top);
    parent_[top] = 0;
    if (variantToInt(table.storedValue(top, Field::IS_GROUP)) != 1) continue;
    const int id = variantToInt(table.storedValue(top, Field::ID));
    for (RowKey child : treeChildren(table, id, collator_)) {
      children_[top].push_back(child);
      parent_[child] = top;
    }
  }
}

int ProjectTreeIndex::placeFor(RowKey key, const std::vector<RowKey>& siblings) const {
  const QString name = nameOf(key);
  int place = 0;
  for (RowKey other : siblings)
    if (other != key && collator_.compare(nameOf(other), name) <= 0) ++place;
  return place;
}

void ProjectTreeIndex::onInserted(RowKey key) {
  const RowKey parent = storedParent(key);
  std::vector<RowKey>& siblings = children_[parent];
  const int place = placeFor(key, siblings);
  Q_EMIT aboutToInsert(parent, place);
  siblings.insert(siblings.begin() + place, key);
  parent_[key] = parent;
  Q_EMIT inserted(parent, place);
}

void ProjectTreeIndex::onRemoved(RowKey key) {
  const int position = positionOf(key);
  // A row the index does not hold is ignored, and no signal is sent for it.
  if (position < 0) return;
  const RowKey parent = parentOf(key);
  Q_EMIT aboutToRemove(parent, position);
  std::vector<RowKey>& siblings = children_[parent];
  siblings.erase(siblings.begin() + position);
  parent_.erase(key);
  // A group's workings go with it.
  if (const auto own = children_.find(key); own != children_.end()) {
    // Only the index entries of the group's children are dropped; no signals are sent for them,
    // because the group's removal covers them.
    for (RowKey child : own->second) parent_.erase(child);
    children_.erase(own);
  }
  Q_EMIT removed(parent, position);
}

void ProjectTreeIndex::onChanged(RowKey key) {
  const int from = positionOf(key);
  // A changed row that is not in the index yet is treated as an insertion.
  if (from < 0) {
    onInserted(key);
    return;
  }
  const RowKey fromParent = parentOf(key);
  const RowKey toParent = storedParent(key);
  std::vector<RowKey>& target = children_[toParent];
  const int place = placeFor(key, target);
  // The same parent and the same place mean that only the node's data changed.
  if (fromParent == toParent && place == from) {
    Q_EMIT nodeChanged(key);
    return;
  }
  // Counted with the node still in its place, as an item model wants it.
  const int destination = fromParent == toParent && place > from ? place + 1 : place;
  Q_EMIT aboutToMove(fromParent, from, toParent, destination);
  std::vector<RowKey>& source = children_[fromParent];
  source.erase(source.begin() + from);
  std::vector<RowKey>& into = children_[toParent];
  into.insert(into.begin() + place, key);
  parent_[key] = toParent;
  Q_EMIT moved(key);
  // The move is followed by nodeChanged so that a view also refreshes the moved node's data.
  Q_EMIT nodeChanged(key);
}

}  // namespace vx
