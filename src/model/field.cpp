/*
 * Gives each field of doc_fields.def its name, types, width and unit in a table indexed by the
 * Field value. It also provides a declared order, a name order and a case-insensitive lookup. The
 * orderings and the lookup are function-local statics, built on first use and then shared.
 */
#include "model/field.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>

namespace vx {
namespace {

constexpr std::array<FieldInfo, kFieldCount> kFieldInfos{{
#define VX_FIELD(name, type, column, width, unit) \
  {u"" #name, FieldType::type, ColumnType::column, width, u"" unit},
#include "model/doc_fields.def"
#undef VX_FIELD
}};

std::array<Field, kFieldCount> makeDeclaredOrder() {
  std::array<Field, kFieldCount> fields{};
  for (int i = 0; i < kFieldCount; ++i) fields[i] = static_cast<Field>(i);
  return fields;
}

// Letter case is ignored the way the original tools compared names: both
// sides in upper case, so "_" sorts after the letters.
std::array<Field, kFieldCount> makeNameOrder() {
  auto fields = makeDeclaredOrder();
  // Compares the upper-cased names with QString's operator<, that is, by UTF-16 code unit.
  std::sort(fields.begin(), fields.end(), [](Field a, Field b) {
    return fieldName(a).toString().toUpper() < fieldName(b).toString().toUpper();
  });
  return fields;
}

const QHash<QString, Field>& nameLookup() {
  static const QHash<QString, Field> lookup = [] {
    QHash<QString, Field> map;
    // A name equal to another up to letter case would replace it in the map.
    for (Field f : allFields()) map.insert(fieldName(f).toString().toUpper(), f);
    return map;
  }();
  return lookup;
}

}  // namespace

// The index is the enumerator's value, which works because the table and the enum expand from the
// same list in the same order.
const FieldInfo& fieldInfo(Field field) {
  return kFieldInfos[static_cast<size_t>(field)];
}

std::span<const Field> allFields() {
  static const auto fields = makeDeclaredOrder();
  return fields;
}

std::span<const Field> fieldsByName() {
  static const auto fields = makeNameOrder();
  return fields;
}

std::optional<Field> fieldByName(QStringView name) {
  const auto& lookup = nameLookup();
  // The argument is upper-cased to match the keys, so "qzp" finds Qzp.
  auto it = lookup.constFind(name.toString().toUpper());
  if (it == lookup.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace vx
