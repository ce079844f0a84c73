#pragma once

#include "model/bed.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <span>

namespace vx {

// The rows of the seams dialog's grid: one row per shown column of a seam,
// one grid column per seam. The rules of what shows and what may be edited
// depend on the working the seams belong to; the bold value of a derived pair
// on the seam itself.
struct SeamGridRow {
  BedField field;
  QStringView caption;
  QStringView hint;       // empty: the caption is the hint
  bool analogue = false;  // in the category "Аналог"
  int decimals = -1;      // -1 for the text row
  bool percent = false;   // "%" after the number (the value is not scaled)
  bool postsAtOnce = false;
};

inline constexpr QStringView kSeamAnalogueCategory = u"Аналог";

std::span<const SeamGridRow> seamGridRows();
const SeamGridRow* findSeamGridRow(BedField field);

// How a row shows for the seams of one working.
struct SeamRowState {
  bool visible = true;
  bool readOnly = false;
  bool blueCaption = false;  // read-only by a rule
};

// The working's own choices: its way of estimating methane content
// (PRRASCHFAKTGAZ) and its basin (POOL).
struct SeamGridChoices {
  QString contentMethod;
  QString basin;

  bool analogueShown() const;
  SeamRowState stateOf(const SeamGridRow& row) const;
};

// The value drawn bold: the methane content the user entered of each pair,
// by the seam's USE_Xg and USE_Xog.
bool seamValueBold(BedField field, int useXg, int useXog);

// The text a cell shows: the name, or the number in the row's format with
// the user's decimal separator (an empty number shows as zero).
QString seamDisplayText(const SeamGridRow& row, const QVariant& value);

// The value to store for typed text: the name as typed, or the number with
// the user's decimal separator or "." (a "%" after it is the format's);
// empty text empties the number. Raises ETableError for a text that is no
// number.
QVariant seamValueFromText(const SeamGridRow& row, const QString& typed);

}  // namespace vx
