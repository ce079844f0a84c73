/*
 * Gives the seam fields of bed_fields.def a metadata table, a case-insensitive name lookup and
 * QVariant access on Bed. The table, the enum and Bed's switch cases all expand from the same
 * list, so a field's enum value is its index in kInfos.
 */
#include "model/bed.h"

#include "model/variant_convert.h"

#include <QHash>

#include <array>

namespace vx {
namespace {

constexpr std::array<BedFieldInfo, kBedFieldCount> kInfos{{
#define VX_BED_FIELD(name, type, width) {u"" #name, BedFieldType::type, width},
#include "model/bed_fields.def"
#undef VX_BED_FIELD
}};

}  // namespace

// There is no range check, so the argument must be one of the enumerators.
const BedFieldInfo& bedFieldInfo(BedField field) {
  return kInfos[static_cast<size_t>(field)];
}

std::span<const BedField> allBedFields() {
  // Built once, on the first call, as 0 … kBedFieldCount − 1 in declared order.
  static const auto fields = [] {
    std::array<BedField, kBedFieldCount> all{};
    for (int i = 0; i < kBedFieldCount; ++i) all[i] = static_cast<BedField>(i);
    return all;
  }();
  return fields;
}

std::optional<BedField> bedFieldByName(QStringView name) {
  // Keys are upper-cased so lookup ignores case; if two names were equal up to case, the later
  // field would win.
  static const QHash<QString, BedField> lookup = [] {
    QHash<QString, BedField> map;
    for (BedField f : allBedFields()) map.insert(bedFieldInfo(f).name.toString().toUpper(), f);
    return map;
  }();
  auto it = lookup.constFind(name.toString().toUpper());
  if (it == lookup.constEnd()) return std::nullopt;
  return *it;
}

QVariant Bed::value(BedField field) const {
  switch (field) {
#define VX_BED_FIELD(name, type, width) \
  case BedField::name:                  \
    return QVariant(name);
#include "model/bed_fields.def"
#undef VX_BED_FIELD
  }
  // Reached only for a value outside the enumerators.
  return {};
}

void Bed::setValue(BedField field, const QVariant& value) {
  switch (field) {
#define VX_BED_FIELD(name, type, width) \
  case BedField::name:                  \
    assignFromVariant(value, name);     \
    return;
#include "model/bed_fields.def"
#undef VX_BED_FIELD
  }
}

}  // namespace vx
