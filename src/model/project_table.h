#pragma once

#include "model/field.h"

#include <QVariant>

#include <map>
#include <vector>

namespace vx {

// Identity of a row inside one table, stable while the row exists; 0 is none.
// (The ID column is the project's identity; a row being appended has no ID yet.)
using RowKey = quint64;

enum class EditState { Browse, Edit, Insert };

// The hooks of the table, called as a data set calls its events.
class TableEvents {
 public:
  virtual ~TableEvents() = default;
  virtual void onNewRecord() {}
  virtual void afterInsert() {}
  virtual void afterEdit() {}
  virtual void beforePost() {}  // may throw to refuse the post
  virtual void afterPost(RowKey key, bool inserted) { (void)key, (void)inserted; }
  virtual void beforeDelete(RowKey key) { (void)key; }
  virtual void afterDelete(RowKey key) { (void)key; }
  virtual void afterFieldChange(Field field, const QVariant& oldValue) {
    (void)field, (void)oldValue;
  }
  virtual void afterScroll(RowKey key) { (void)key; }
};

// The project table: one row per working or group, one column per field of
// the record. A cell is null (an invalid QVariant) or holds the column's
// type: QString (Text, LongText), qint32 (Int32), double (Float, DateOnly as a
// whole day count) or QByteArray (Jpeg).
//
// Like a data set it has a current row and edits it through a buffer:
// append()/edit(), setValue(), then post() or cancel().
class ProjectTable {
 public:
  explicit ProjectTable(TableEvents& events) : events_(events) {}
  ProjectTable(const ProjectTable&) = delete;
  ProjectTable& operator=(const ProjectTable&) = delete;

  // Empties the table; a pending edit is dropped.
  void clear();

  bool isEmpty() const { return rows_.empty(); }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // The stored rows in the table's order: SHTREK_GROUP, then SHTREK.
  std::vector<RowKey> rowsInOrder() const;
  // The stored rows in the order they were added.
  std::vector<RowKey> rowsInStorageOrder() const;
  bool contains(RowKey key) const { return rows_.count(key) != 0; }

  // The current row; while appending, the key the new row will have.
  RowKey current() const { return current_; }
  // Makes a stored row current, posting a pending edit first.
  void setCurrent(RowKey key);
  RowKey findById(int id) const;
  // The first row in table order whose name equals the text exactly.
  RowKey findByName(const QString& name) const;

  EditState state() const { return state_; }
  // A value of the current row, the pending edit included.
  QVariant value(Field field) const;
  QVariant storedValue(RowKey key, Field field) const;

  void append();
  void edit();
  // Stores a value in the pending edit, converted to the column's type (a
  // text is cut to the column's width), then runs the change reaction.
  // Raises ETableError outside an edit and for a value the column cannot
  // take, with the text the user sees.
  void setValue(Field field, const QVariant& value);
  void post();
  void cancel();
  // Posts a pending edit (the data set's "check browse mode").
  void postPending();
  void deleteCurrent();

  // The value a column stores for the given value.
  static QVariant toColumnValue(Field field, const QVariant& value);

  // Raw access for putting back a remembered state: no events, no rules, and
  // only while no edit is pending. The caller keeps the name index.
  using StoredRows = std::map<RowKey, std::vector<QVariant>>;
  const StoredRows& storedRows() const { return rows_; }
  void putRow(RowKey key, std::vector<QVariant> values);
  void dropRow(RowKey key);

 private:
  using Row = std::vector<QVariant>;
  bool lessInOrder(RowKey a, RowKey b) const;

  TableEvents& events_;
  std::map<RowKey, Row> rows_;
  RowKey nextKey_ = 1;
  RowKey current_ = 0;
  RowKey beforeInsert_ = 0;
  EditState state_ = EditState::Browse;
  Row buffer_;
};

}  // namespace vx
