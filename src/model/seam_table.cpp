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
  return {};
}

}  // namespace

void SeamTable::clear() {
  rows_.clear();
}

// Any stored change of a seam is a change of the project.
void SeamTable::changed() {
  project_.setModified(true);
  project_.setCalculated(false);
}

SeamKey SeamTable::append(int parentId) {
  const SeamKey key = nextKey_++;
  Row row(kBedFieldCount);
  row[index(BedField::PARENT_ID)] = parentId;
  rows_.emplace(key, std::move(row));
  changed();
  return key;
}

void SeamTable::remove(SeamKey key) {
  if (rows_.erase(key) != 0) changed();
}

std::vector<SeamKey> SeamTable::rowsInOrder() const {
  std::vector<SeamKey> keys;
  keys.reserve(rows_.size());
  for (const auto& [key, row] : rows_) keys.push_back(key);
  std::stable_sort(keys.begin(), keys.end(), [this](SeamKey a, SeamKey b) {
    return QString::compare(variantToString(rows_.at(a)[index(BedField::BED_NAME)]),
                            variantToString(rows_.at(b)[index(BedField::BED_NAME)])) < 0;
  });
  return keys;
}

std::vector<SeamKey> SeamTable::rowsOf(int parentId) const {
  std::vector<SeamKey> keys = rowsInOrder();
  std::erase_if(keys, [&](SeamKey key) {
    return variantToInt(rows_.at(key)[index(BedField::PARENT_ID)]) != parentId;
  });
  return keys;
}

QVariant SeamTable::value(SeamKey key, BedField field) const {
  auto it = rows_.find(key);
  return it == rows_.end() ? QVariant() : it->second[index(field)];
}

void SeamTable::setValue(SeamKey key, BedField field, const QVariant& value) {
  auto it = rows_.find(key);
  if (it == rows_.end()) throw ETableError(texts::kNoSuchSeam.toString());
  it->second[index(field)] = toColumnValue(field, value);
  changed();
  for (const Rule& rule : rules_) rule(*this, key, field);
}

Bed SeamTable::load(SeamKey key) const {
  Bed bed;
  for (BedField f : allBedFields()) bed.setValue(f, value(key, f));
  return bed;
}

void SeamTable::save(SeamKey key, const Bed& bed) {
  for (BedField f : allBedFields()) setValue(key, f, bed.value(f));
}

}  // namespace vx
