#pragma once

#include "model/grid_rows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace vx {

class Project;

// How a grid row is edited.
enum class GridEditor {
  Text,          // one line
  Memo,          // several lines, in a pop-up
  Check,         // stores 1 and 0; empty shows unchecked
  Date,          // a date without time (stored as a day count)
  FixedList,     // pick one of the list
  EditableList,  // pick one or type another
  Shearer,       // the shearer reference: the code is stored
  Scheme,        // a scheme picture per code: the code is stored
  WaterInflow,   // table 7.1: the number is stored
  RadioPair,     // "1.0" and "1.1" side by side
  Picture,       // a JPEG picture, stored at once
  Button,        // "…" opens a dialog; the row's own text is read-only
  Number,
};

GridEditor gridRowEditor(const GridRow& row);

// The display format of a number row: "0.00" unless the row has its own
// ("0", "00", "0.0%", "#,##0.00", …). Empty for rows that are no numbers.
QString gridRowFormat(const GridRow& row);

// A change of these rows is posted at once, so that the rules that follow
// it show in the grid.
bool gridRowCommitsAtOnce(const GridRow& row);

// The text a row shows for a stored value: the number in the row's format
// with the user's decimal separator, the format's zero for an empty number
// ("1,00" for the coefficient of uneven emission), "пусто" for a missing
// picture, "(Данные по пластам)" for the seams, "да"/"нет" for a check box,
// the date in the user's short format.
QString gridDisplayText(const GridRow& row, const QVariant& value);

// The value to store for text typed into a number row: the user's decimal
// separator or "." (a "%" after the number is the format's), empty for an
// empty text. Raises ETableError with the user's text for a text that is no
// number and for a refused value (gridValueRefusal).
QVariant gridNumberFromText(const GridRow& row, const QString& typed);

// Why a number typed into a row is refused, or empty when it is taken: a
// duct diameter above 0.5 m must be one of the standard ones.
QString gridValueRefusal(const GridRow& row, double value);

// One row of the grid as the focused working shows it.
struct GridRowState {
  const GridRow* row = nullptr;
  bool visible = true;  // the row's own rule and its categories'
  bool readOnly = false;
  bool blueCaption = false;  // read-only by a rule of the row's values
  bool bold = false;         // the value the user entered of a derived pair
  QStringList list;          // the values offered (lists, schemes, shearers)
};

struct GridState {
  // The grid shows only while a working is focused.
  bool visible = false;
  std::vector<GridRowState> rows;  // every grid row, in display order

  const GridRowState* find(QStringView rowName) const;
  // Whether the category (or subcategory) shows.
  bool categoryVisible(QStringView category) const;
  std::vector<QString> hiddenCategories;
};

// The grid of the focused row of the project; the codes of the shearer
// reference make the list of "Тип комбайна".
GridState gridStateOf(const Project& project, const QStringList& shearerCodes = {});

}  // namespace vx
