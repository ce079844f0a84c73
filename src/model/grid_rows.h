#pragma once

#include "model/field.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace vx {

// One row of the parameter grid, in display order. The grid row's name is
// "vgParams" + name; every row but the seams button is bound to the field of
// that name (letter case ignored). This table is the one source of the
// captions: the grid shows them and the calculation's messages quote them.
struct GridRow {
  QStringView name;
  QStringView caption;
  QStringView category;  // empty for the fan row, which has none
  QStringView subcategory;  // "Депрессия (компрессия)", "Участок без рукава" or empty
};

std::span<const GridRow> gridRows();

// The row bound to a field name or named by a grid row name
// ("vgParams" + field name), letter case ignored; nullptr when there is none.
const GridRow* findGridRow(QStringView fieldOrRowName);

// The same, for a caller that needs the row: raises std::runtime_error when
// there is none.
const GridRow& requireGridRow(QStringView fieldOrRowName);

// "vgParams" + the row's name.
QString gridRowName(const GridRow& row);

// The field a row is bound to; none for the seams button.
std::optional<Field> gridRowField(const GridRow& row);

}  // namespace vx
