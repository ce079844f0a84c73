#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace vx {

// The values the grid offers for a field, as the user sees them. The list
// is fixed (pick only) or editable (other text may be typed; it then
// matches no branch of the calculation).
struct ValueList {
  QStringList values;
  bool editable = false;
};

// The list of a field by its name (letter case ignored); none for a field
// without one. The lists that depend on the working are in the grid's state.
const ValueList* fieldValueList(QStringView fieldName);

// Table 7.1 of the water inflow coefficient: the number the field takes and
// the text the grid shows beside it.
struct WaterInflowEntry {
  double value;
  QStringView text;
};
std::span<const WaterInflowEntry> waterInflowTable();

// The undercut schemes' codes (Cyrillic letters) and the connection schemes'.
QStringList undercutSchemeCodes();
QStringList connectionSchemeCodes();

}  // namespace vx
