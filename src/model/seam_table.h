#pragma once

#include "model/bed.h"

#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace vx {

class Project;
using SeamKey = quint64;

// The seams crossed by the cross-cuts of a project: all of them in one table,
// each row linked to its working by PARENT_ID (the working's ID, so a rename
// keeps the link). Rows are ordered by BED_NAME. A cell is null or holds the
// column's type (QString cut to its width, qint32 or double).
//
// Every change is a complete edit: a value stored is posted at once.
class SeamTable {
 public:
  explicit SeamTable(Project& project) : project_(project) {}
  SeamTable(const SeamTable&) = delete;
  SeamTable& operator=(const SeamTable&) = delete;

  void clear();
  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool contains(SeamKey key) const { return rows_.count(key) != 0; }

  // A new seam of the given working.
  SeamKey append(int parentId);
  void remove(SeamKey key);

  // All seams, and the seams of one working, in table order.
  std::vector<SeamKey> rowsInOrder() const;
  std::vector<SeamKey> rowsOf(int parentId) const;

  QVariant value(SeamKey key, BedField field) const;
  // Stores a value converted to the column's type, then runs the change
  // reactions. Raises ETableError for a value the column cannot take.
  void setValue(SeamKey key, BedField field, const QVariant& value);

  // The row as a record (empty columns as 0 or the empty text), and back.
  Bed load(SeamKey key) const;
  void save(SeamKey key, const Bed& bed);

  // A reaction to a change of one column of a seam.
  using Rule = std::function<void(SeamTable&, SeamKey, BedField)>;
  void addRule(Rule rule) { rules_.push_back(std::move(rule)); }

  Project& project() { return project_; }

 private:
  using Row = std::vector<QVariant>;
  void changed();

  Project& project_;
  std::map<SeamKey, Row> rows_;
  SeamKey nextKey_ = 1;
  std::vector<Rule> rules_;
};

}  // namespace vx
