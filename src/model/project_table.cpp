/*
 * Keeps rows in a map keyed by RowKey and edits one row at a time through buffer_. append() or
 * edit() fill the buffer, setValue() converts values into it, and post() moves it into rows_ while
 * cancel() discards it. state_ decides whether value() reads the buffer or the stored row. Each
 * step reports to TableEvents, and beforePost may throw to keep the edit pending. putRow and
 * dropRow bypass the buffer and events.
 */
#include "model/project_table.h"

#include "model/errors.h"
#include "model/jpeg_picture.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <cmath>
#include <stdexcept>

namespace vx {
namespace {

int index(Field field) {
  return static_cast<int>(field);
}

QString sortText(const QVariant& v) {
  return variantToString(v);
}

}  // namespace

// nextKey_ is left as it is, so keys used before the clear are not handed out again.
void ProjectTable::clear() {
  rows_.clear();
  buffer_.clear();
  state_ = EditState::Browse;
  current_ = 0;
  beforeInsert_ = 0;
}

// Compares the group text, then the name, with case-sensitive QString::compare; equal texts fall
// back to the key, which gives the sort a strict order.
bool ProjectTable::lessInOrder(RowKey a, RowKey b) const {
  const Row& ra = rows_.at(a);
  const Row& rb = rows_.at(b);
  for (Field f : {Field::SHTREK_GROUP, Field::shtrek}) {
    const int c = QString::compare(sortText(ra[index(f)]), sortText(rb[index(f)]));
    if (c != 0) return c < 0;
  }
  return a < b;
}

std::vector<RowKey> ProjectTable::rowsInOrder() const {
  std::vector<RowKey> keys = rowsInStorageOrder();
  std::sort(keys.begin(), keys.end(), [this](RowKey a, RowKey b) { return lessInOrder(a, b); });
  return keys;
}

std::vector<RowKey> ProjectTable::rowsInStorageOrder() const {
  std::vector<RowKey> keys;
  keys.reserve(rows_.size());
  for (const auto& [key, row] : rows_) keys.push_back(key);
  return keys;
}

// The pending edit is posted before the check, so a refused post throws and leaves current_
// unchanged; selecting the current row again sends no afterScroll.
void ProjectTable::setCurrent(RowKey key) {
  postPending();
  if (!contains(key)) throw ETableError(texts::kNoCurrentRow.toString());
  if (current_ == key) return;
  current_ = key;
  events_.afterScroll(key);
}

// A linear scan that skips null ID cells; returns 0 when no row has the id.
RowKey ProjectTable::findById(int id) const {
  for (const auto& [key, row] : rows_)
    if (row[index(Field::ID)].isValid() && variantToInt(row[index(Field::ID)]) == id) return key;
  return 0;
}

RowKey ProjectTable::findByName(const QString& name) const {
  for (RowKey key : rowsInOrder())
    if (variantToString(rows_.at(key)[index(Field::shtrek)]) == name) return key;
  return 0;
}

// Outside Browse the buffer holds the current row, pending values included; with no current row
// (key 0) the result is null.
QVariant ProjectTable::value(Field field) const {
  if (state_ != EditState::Browse) return buffer_[index(field)];
  auto it = rows_.find(current_);
  return it == rows_.end() ? QVariant() : it->second[index(field)];
}

QVariant ProjectTable::storedValue(RowKey key, Field field) const {
  auto it = rows_.find(key);
  return it == rows_.end() ? QVariant() : it->second[index(field)];
}

// current_ takes a fresh key before any stored row has it; beforeInsert_ remembers where cancel()
// returns.
void ProjectTable::append() {
  postPending();
  beforeInsert_ = current_;
  buffer_.assign(kFieldCount, QVariant());
  state_ = EditState::Insert;
  current_ = nextKey_++;
  events_.onNewRecord();
  events_.afterInsert();
  // The views follow the new row as they follow a move.
  events_.afterScroll(current_);
}

void ProjectTable::edit() {
  if (state_ != EditState::Browse) return;
  auto it = rows_.find(current_);
  if (it == rows_.end()) throw ETableError(texts::kNoCurrentRow.toString());
  buffer_ = it->second;
  state_ = EditState::Edit;
  events_.afterEdit();
}

void ProjectTable::setValue(Field field, const QVariant& value) {
  if (state_ == EditState::Browse) throw ETableError(texts::kNotEditing.toString());
  QVariant stored = toColumnValue(field, value);
  QVariant old = std::exchange(buffer_[index(field)], std::move(stored));
  events_.afterFieldChange(field, old);
}

void ProjectTable::post() {
  if (state_ == EditState::Browse) return;
  events_.beforePost();  // a refusal leaves the edit pending
  // inserted is read before state_ is reset to Browse, so afterPost can tell a new row from an
  // edit.
  const bool inserted = state_ == EditState::Insert;
  rows_[current_] = std::move(buffer_);
  buffer_.clear();
  state_ = EditState::Browse;
  events_.afterPost(current_, inserted);
}

void ProjectTable::cancel() {
  if (state_ == EditState::Browse) return;
  if (state_ == EditState::Insert) current_ = beforeInsert_;
  buffer_.clear();
  state_ = EditState::Browse;
  // Back to the row before the insert, or to the stored values: the views
  // show them again.
  events_.afterScroll(current_);
}

void ProjectTable::postPending() {
  post();
}

// Deleting a row being appended only discards it; a pending edit is dropped before the stored row
// is deleted.
void ProjectTable::deleteCurrent() {
  if (state_ == EditState::Insert) {
    cancel();
    return;
  }
  cancel();
  if (!contains(current_)) throw ETableError(texts::kNoCurrentRow.toString());
  const RowKey key = current_;
  events_.beforeDelete(key);
  const std::vector<RowKey> order = rowsInOrder();
  auto pos = std::find(order.begin(), order.end(), key);
  // The next current row is the following row in table order, else the preceding one. With order
  // [5, 2, 9], deleting 2 selects 9, deleting 9 selects 2, and deleting a lone row leaves 0 and
  // sends no afterScroll.
  RowKey next = 0;
  if (pos + 1 != order.end())
    next = *(pos + 1);
  else if (pos != order.begin())
    next = *(pos - 1);
  rows_.erase(key);
  current_ = next;
  events_.afterDelete(key);
  if (next != 0) events_.afterScroll(next);
}

void ProjectTable::putRow(RowKey key, std::vector<QVariant> values) {
  Q_ASSERT(state_ == EditState::Browse);
  values.resize(kFieldCount);
  rows_[key] = std::move(values);
  // A restored key is never handed out again.
  if (nextKey_ <= key) nextKey_ = key + 1;
}

// If the dropped row was current, no row is current afterwards.
void ProjectTable::dropRow(RowKey key) {
  Q_ASSERT(state_ == EditState::Browse);
  rows_.erase(key);
  if (current_ == key) current_ = 0;
}

QVariant ProjectTable::toColumnValue(Field field, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  const FieldInfo& info = fieldInfo(field);
  switch (info.column) {
    case ColumnType::Text:
      return variantToString(value).left(info.width);
    case ColumnType::LongText:
      return variantToString(value);
    case ColumnType::Int32:
      return variantToInt(value);
    case ColumnType::Float:
      return variantToDouble(value);
    // Truncation drops the fraction of the day: 45000.75 becomes 45000.0.
    case ColumnType::DateOnly:
      return std::trunc(variantToDouble(value));
    // Accepts a JpegPicture or raw bytes; empty bytes store a null cell.
    case ColumnType::Jpeg: {
      const QByteArray bytes = value.typeId() == qMetaTypeId<JpegPicture>()
                                   ? value.value<JpegPicture>().bytes()
                                   : value.toByteArray();
      return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
  }
  return {};
}

}  // namespace vx
