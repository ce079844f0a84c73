#pragma once

#include <QStringView>

#include <optional>
#include <span>

namespace vx {

// One enumerator per field of a working, in declared order.
enum class Field : int {
#define VX_FIELD(name, type, column, width, unit) name,
#include "model/doc_fields.def"
#undef VX_FIELD
};

inline constexpr int kFieldCount = 0
#define VX_FIELD(name, type, column, width, unit) +1
#include "model/doc_fields.def"
#undef VX_FIELD
    ;

// The type a field has in the record.
enum class FieldType { String, Integer, Double, Date, Picture };

// The type of the field's column in the project table. It differs from the
// record type for a few historical columns (see the field list).
enum class ColumnType { Text, Int32, Float, DateOnly, Jpeg, LongText };

struct FieldInfo {
  QStringView name;
  FieldType type;
  ColumnType column;
  int width;  // characters, for Text columns; 0 otherwise
  QStringView unit;
};

const FieldInfo& fieldInfo(Field field);
inline QStringView fieldName(Field field) {
  return fieldInfo(field).name;
}

// All fields in declared order.
std::span<const Field> allFields();

// All fields ordered by name with letter case ignored, the order in which a
// record is written into a row.
std::span<const Field> fieldsByName();

// Column names match field names without regard to letter case.
std::optional<Field> fieldByName(QStringView name);

}  // namespace vx
