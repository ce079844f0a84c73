#pragma once

#include "model/project.h"

#include <QCollator>
#include <QObject>

#include <map>
#include <vector>

namespace vx {

// The tree of workings as a view shows it: groups and workings of each
// level sorted by name with the user's collation. It follows the project
// and announces every change of its shape before and after making it, with
// the parent and the position, so that an item model can pass them on; a
// load or a bulk update is one reset. The view reads the tree from here,
// never from the table, so that what it reads changes only between the
// two announcements.
class ProjectTreeIndex : public QObject {
  Q_OBJECT

 public:
  explicit ProjectTreeIndex(Project& project, QCollator collator = QCollator());

  // The nodes under a group (0: the top level), in order.
  const std::vector<RowKey>& children(RowKey parent) const;
  // The group a node is in (0: the top level).
  RowKey parentOf(RowKey key) const;
  // The node's position among its parent's children; -1 when not in the tree.
  int positionOf(RowKey key) const;

 Q_SIGNALS:
  void aboutToInsert(vx::RowKey parent, int position);
  void inserted(vx::RowKey parent, int position);
  void aboutToRemove(vx::RowKey parent, int position);
  void removed(vx::RowKey parent, int position);
  // `to` counts as before the node leaves its place (an item model's
  // destination row).
  void aboutToMove(vx::RowKey fromParent, int from, vx::RowKey toParent, int to);
  void moved(vx::RowKey key);
  void nodeChanged(vx::RowKey key);
  void aboutToReset();
  void resetDone();

 private:
  void rebuild();
  void onInserted(RowKey key);
  void onRemoved(RowKey key);
  void onChanged(RowKey key);
  RowKey storedParent(RowKey key) const;
  // Where the node goes among the children, itself left out.
  int placeFor(RowKey key, const std::vector<RowKey>& siblings) const;
  QString nameOf(RowKey key) const;

  Project& project_;
  QCollator collator_;
  std::map<RowKey, std::vector<RowKey>> children_;
  std::map<RowKey, RowKey> parent_;
  bool suspended_ = false;
};

}  // namespace vx
