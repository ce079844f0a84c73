#pragma once

#include "model/bed.h"
#include "model/project_table.h"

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
// A value stored outside an edit is posted at once (the file reader and the
// calculation write so). The seams dialog edits one seam at a time through a
// buffer instead: insert() or edit(), setValue(), then post() or cancel().
// While a seam is in the buffer, value() and the change reactions see the
// buffered values; rowsInOrder() and rowsOf() list only stored seams.
class SeamTable {
 public:
  explicit SeamTable(Project& project) : project_(project) {}
  SeamTable(const SeamTable&) = delete;
  SeamTable& operator=(const SeamTable&) = delete;

  void clear();
  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool contains(SeamKey key) const { return rows_.count(key) != 0; }

  // A new seam of the given working, stored at once.
  SeamKey append(int parentId);
  // Removes a stored seam; the seam in the buffer is dropped instead.
  void remove(SeamKey key);

  // The buffer. A seam of a working being started (not stored until posted),
  // or a stored seam being edited; a pending edit of another seam is posted
  // first. Both count as a change of the project (unless Loading is set).
  SeamKey insert(int parentId);
  void edit(SeamKey key);
  EditState state() const { return state_; }
  // The seam in the buffer, 0 when there is none.
  SeamKey editing() const { return state_ == EditState::Browse ? 0 : editing_; }
  // Whether a value of the buffer was set since it was started.
  bool bufferModified() const { return bufferModified_; }
  // Stores the buffer. Does nothing without one.
  void post();
  // Drops the buffer: a started seam disappears, an edited one keeps its
  // stored values.
  void cancel();
  // Leaves the buffer as moving to another row does: posted when a value was
  // set, dropped otherwise (a seam started and left empty leaves no row).
  void postPending();

  // All seams, and the seams of one working, in table order.
  std::vector<SeamKey> rowsInOrder() const;
  std::vector<SeamKey> rowsOf(int parentId) const;

  QVariant value(SeamKey key, BedField field) const;
  // Stores a value converted to the column's type (into the buffer for the
  // seam in it), then runs the change reactions. Raises ETableError for a
  // seam that does not exist and a value the column cannot take.
  void setValue(SeamKey key, BedField field, const QVariant& value);

  // The row as a record (empty columns as 0 or the empty text), and back.
  Bed load(SeamKey key) const;
  void save(SeamKey key, const Bed& bed);

  // A reaction to a change of one column of a seam.
  using Rule = std::function<void(SeamTable&, SeamKey, BedField)>;
  void addRule(Rule rule) { rules_.push_back(std::move(rule)); }

  Project& project() { return project_; }

  // Raw access for putting back a remembered state: no change reactions,
  // and only while no seam is in the buffer.
  using StoredRows = std::map<SeamKey, std::vector<QVariant>>;
  const StoredRows& storedRows() const { return rows_; }
  void putRow(SeamKey key, std::vector<QVariant> values);
  void dropRow(SeamKey key);

 private:
  using Row = std::vector<QVariant>;
  void changed();
  Row* rowOf(SeamKey key);
  const Row* rowOf(SeamKey key) const;

  Project& project_;
  std::map<SeamKey, Row> rows_;
  SeamKey nextKey_ = 1;
  std::vector<Rule> rules_;
  EditState state_ = EditState::Browse;
  SeamKey editing_ = 0;
  Row buffer_;
  bool bufferModified_ = false;
};

}  // namespace vx
