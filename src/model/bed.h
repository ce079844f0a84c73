/*
 * Declares the seam record Bed and its field enum, both expanded from bed_fields.def, so member
 * order, enumerators and kBedFieldCount stay in step.
 */
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <span>

namespace vx {

enum class BedField : int {
#define VX_BED_FIELD(name, type, width) name,
#include "model/bed_fields.def"
#undef VX_BED_FIELD
};

// Each entry in the list adds one, which gives the number of fields.
inline constexpr int kBedFieldCount = 0
#define VX_BED_FIELD(name, type, width) +1
#include "model/bed_fields.def"
#undef VX_BED_FIELD
    ;

enum class BedFieldType { String, Integer, Double };

struct BedFieldInfo {
  QStringView name;
  BedFieldType type;
  int width;  // characters, for texts
};

const BedFieldInfo& bedFieldInfo(BedField field);
std::span<const BedField> allBedFields();
std::optional<BedField> bedFieldByName(QStringView name);  // letter case ignored

// One crossed seam as a record.
struct Bed {
// Maps the list's type tags to member types; the macros are undefined again after use.
#define VX_BED_TYPE_String QString
#define VX_BED_TYPE_Integer qint32
#define VX_BED_TYPE_Double double
// Each member is value-initialised to the empty text or 0.
#define VX_BED_FIELD(name, type, width) VX_BED_TYPE_##type name{};
#include "model/bed_fields.def"
#undef VX_BED_FIELD
#undef VX_BED_TYPE_String
#undef VX_BED_TYPE_Integer
#undef VX_BED_TYPE_Double

  QVariant value(BedField field) const;
  // Null sets 0 or the empty text.
  void setValue(BedField field, const QVariant& value);

  // Compares every generated member.
  friend bool operator==(const Bed&, const Bed&) = default;
};

}  // namespace vx
