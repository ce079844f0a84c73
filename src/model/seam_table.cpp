/*
 * Holds every seam row of a project in a map by key, with at most one seam at a time copied into a
 * buffer for editing. Reads and writes go through rowOf. It returns the buffer for the key being
 * edited and the stored row otherwise, so values set during an edit stay out of rows_ until post
 * moves the buffer back. Stored changes call changed, which marks the project modified and not
 * calculated and emits seamsChanged. putRow and dropRow do not call it.
 */
#include "model/seam_table.h"

#include "model/errors.h"
#include "model/project.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <algorithm>
#include <stdexcept>

namespace vx {
namespace {

int index(BedField field) {
  return static_cast<int>(field);
}

// Converts a value to the column's declared type, and strings are cut to the column width. Null
// and invalid values stay null.
QVariant toColumnValue(BedField field, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  const BedFieldInfo& info = bedFieldInfo(field);
  switch (info.type) {
    case BedFieldType::String:
      return variantToString(value).left(info.width);
    case BedFieldType::Integer:
      return variantToInt(value);
    case BedFieldType::Double:
      return variantToDouble(value);
  }
  // This line is reached only for a type value outside the three listed.
  return {};
}

}  // namespace

void SeamTable::clear() {
  rows_.clear();
  state_ = EditState::Browse;
  editing_ = 0;
  buffer_.clear();
  bufferModified_ = false;
}

// Any stored change of a seam is a change of the project.
void SeamTable::changed() {
  project_.setModified(true);
  project_.setCalculated(false);
  Q_EMIT project_.seamsChanged();
}

SeamKey SeamTable::append(int parentId) {
  // Keys grow from nextKey_ and are not lowered by a removal, so a removed key is not handed out
  // again.
  const SeamKey key = nextKey_++;
  // The row has one cell per bed field, and every cell is null except PARENT_ID.
  Row row(kBedFieldCount);
  row[index(BedField::PARENT_ID)] = parentId;
  rows_.emplace(key, std::move(row));
  changed();
  return key;
}

void SeamTable::remove(SeamKey key) {
  // A seam still being inserted exists only in the buffer, so cancelling it is the whole removal.
  // An edited seam is cancelled and then erased from storage.
  if (editing() == key) {
    const bool started = state_ == EditState::Insert;
    cancel();
    if (started) return;
  }
  // Erasing an unknown key leaves the project unmarked.
  if (rows_.erase(key) != 0) changed();
}

SeamKey SeamTable::insert(int parentId) {
  // There is only one buffer, so a pending edit of another seam is posted or dropped first.
  postPending();
  editing_ = nextKey_++;
  buffer_.assign(kBedFieldCount, QVariant());
  buffer_[index(BedField::PARENT_ID)] = parentId;
  bufferModified_ = false;
  state_ = EditState::Insert;
  if (!project_.isLoading()) changed();
  return editing_;
}

void SeamTable::edit(SeamKey key) {
  // Editing the seam already in the buffer returns early and keeps its unposted values.
  if (editing() == key) return;
  postPending();
  auto it = rows_.find(key);
  if (it == rows_.end()) throw ETableError(texts::kNoSuchSeam.toString());
  editing_ = key;
  // The buffer is a copy, and the stored row keeps its values until post().
  buffer_ = it->second;
  bufferModified_ = false;
  state_ = EditState::Edit;
  // While loading, an edit neither marks the project changed nor asks for a caption refresh.
  if (project_.isLoading()) return;
  changed();
  Q_EMIT project_.captionRefreshRequested();
}

void SeamTable::post() {
  if (state_ == EditState::Browse) return;
  // For an inserted seam this creates the row. For an edited seam it replaces the stored values.
  rows_[editing_] = std::move(buffer_);
  buffer_.clear();
  state_ = EditState::Browse;
  bufferModified_ = false;
  changed();
}

void SeamTable::cancel() {
  state_ = EditState::Browse;
  buffer_.clear();
  bufferModified_ = false;
}

void SeamTable::postPending() {
  if (state_ == EditState::Browse) return;
  if (bufferModified_)
    post();
  else
    cancel();
}

SeamTable::Row* SeamTable::rowOf(SeamKey key) {
  // Key 0 is excluded because editing() returns 0 when nothing is buffered, and 0 would otherwise
  // match.
  if (key != 0 && key == editing()) return &buffer_;
  auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

const SeamTable::Row* SeamTable::rowOf(SeamKey key) const {
  // This delegates to the non-const version, which only looks the row up.
  return const_cast<SeamTable*>(this)->rowOf(key);
}

std::vector<SeamKey> SeamTable::rowsInOrder() const {
  std::vector<SeamKey> keys;
  keys.reserve(rows_.size());
  for (const auto& [key, row] : rows_) keys.push_back(key);
  // Names compare case-sensitively by UTF-16 code unit, not by locale. stable_sort keeps seams
  // with equal names in ascending key order, which is the map's order.
  std::stable_sort(keys.begin(), keys.end(), [this](SeamKey a, SeamKey b) {
    return QString::compare(variantToString(rows_.at(a)[index(BedField::BED_NAME)]),
                            variantToString(rows_.at(b)[index(BedField::BED_NAME)])) < 0;
  });
  return keys;
}

std::vector<SeamKey> SeamTable::rowsOf(int parentId) const {
  std::vector<SeamKey> keys = rowsInOrder();
  // The sorted list is filtered, so a working's seams keep the table order.
  std::erase_if(keys, [&](SeamKey key) {
    return variantToInt(rows_.at(key)[index(BedField::PARENT_ID)]) != parentId;
  });
  return keys;
}

QVariant SeamTable::value(SeamKey key, BedField field) const {
  const Row* row = rowOf(key);
  return row ? (*row)[index(field)] : QVariant();
}

void SeamTable::setValue(SeamKey key, BedField field, const QVariant& value) {
  Row* row = rowOf(key);
  if (!row) throw ETableError(texts::kNoSuchSeam.toString());
  (*row)[index(field)] = toColumnValue(field, value);
  // A buffered value is a change of the project when it is posted.
  if (row == &buffer_)
    bufferModified_ = true;
  else
    changed();
  // The rules run after the value is in place, and for a buffered seam they see the buffer through
  // value(). A rule that calls setValue starts the rules again for its own field.
  for (const Rule& rule : rules_) rule(*this, key, field);
}

void SeamTable::putRow(SeamKey key, std::vector<QVariant> values) {
  Q_ASSERT(state_ == EditState::Browse);
  // Short rows are padded with nulls and long rows are cut to the field count.
  values.resize(kBedFieldCount);
  rows_[key] = std::move(values);
  // A restored key is never handed out again.
  if (nextKey_ <= key) nextKey_ = key + 1;
}

void SeamTable::dropRow(SeamKey key) {
  Q_ASSERT(state_ == EditState::Browse);
  rows_.erase(key);
}

Bed SeamTable::load(SeamKey key) const {
  Bed bed;
  // This reads through value(), so a seam in the buffer gives its buffered values.
  for (BedField f : allBedFields()) bed.setValue(f, value(key, f));
  return bed;
}

void SeamTable::save(SeamKey key, const Bed& bed) {
  // Each field goes through setValue, so the rules run once for every field saved.
  for (BedField f : allBedFields()) setValue(key, f, bed.value(f));
}

}  // namespace vx
