/*
 * Describes the seams dialog's grid rows in one fixed table and works out how each row shows from
 * the working's choices and the seam's flags. Rows are found by field with a linear search.
 * stateOf starts from a visible, editable row and applies the analogue rule, the content rule and
 * the residual rule in turn. seamDisplayText and seamValueFromText convert a cell between its
 * stored value and its text according to the row's decimals, and the text row has -1.
 */
#include "model/seam_grid.h"

#include "model/errors.h"
#include "model/number_format.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <QLocale>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using F = BedField;

// The order of this array is the grid's row order. Only the name row has decimals -1, so only it
// is shown and read as plain text.
constexpr std::array<SeamGridRow, 18> kRows{{
    {F::BED_NAME, u"Название пласта", {}, false, -1, false, false},
    {F::MOSHNPLASTA, u"Полная мощность пласта по ч.у.п., м", {}, false, 2, false, false},
    {F::VIHODLETUCHIH, u"Выход летучих, %", {}, false, 1, true, true},
    {F::VLAZHNOSTUGLA, u"Влажность угля, %", {}, false, 1, true, false},
    {F::ZOLNOSTUGLA, u"Зольность угля, %", {}, false, 1, true, false},
    {F::METANONOSNOST_G, u"Метаноносность Хг, м³/т", {}, false, 2, false, false},
    {F::OSTMETANONOSNOST_G, u"Ост. метаноносность Хог, м³/т", {}, false, 2, false, false},
    {F::METANONOSNOST, u"Метаноносность Х, м³/т", {}, false, 2, false, false},
    {F::OSTMETANONOSNOST, u"Ост. метаноносность Хo, м³/т", {}, false, 2, false, false},
    {F::Mvpr, u"Мощность пласта с учетом пор. прослоек, м", {}, false, 2, false, false},
    {F::UGOLPADENIA, u"Угол падения пласта, °", {}, false, 2, false, false},
    {F::Lu, u"Расстояние от места полного обнажения , м",
     u"Расстояние от места полного обнажения ранее пересеченных пластов до забоя", false, 2, false,
     false},
    {F::RASHODVOZDUHA, u"Расход воздуха, м³/мин", {}, true, 2, false, false},
    {F::KONCENTRACIAMETANA, u"Концентрация метана", {}, true, 2, true, false},
    {F::KONCENTRACIAMETANAPEREDVENT,
     u"Концентрация метана перед вентил.",
     {},
     true,
     2,
     true,
     false},
    {F::GLUBINA_DO_METANA, u"Глубина до границы метановых газов, м", {}, true, 2, false, false},
    {F::RAZNOST_GLUBIN_RAZRAB, u"Разность глубин разработки, м", {}, true, 2, false, false},
    {F::Xr,
     u"Прир. метаноносность пласта на план. глубине, м3/т с.б.м.",
     {},
     true,
     2,
     false,
     false},
}};

bool isResidual(BedField field) {
  return field == F::OSTMETANONOSNOST_G || field == F::OSTMETANONOSNOST;
}

}  // namespace

std::span<const SeamGridRow> seamGridRows() {
  return kRows;
}

const SeamGridRow* findSeamGridRow(BedField field) {
  for (const SeamGridRow& row : kRows)
    if (row.field == field) return &row;
  return nullptr;
}

bool SeamGridChoices::analogueShown() const {
  return contentMethod == texts::kActualContent;
}

SeamRowState SeamGridChoices::stateOf(const SeamGridRow& row) const {
  SeamRowState s;
  // Rows of the analogue category show only when the content method is the actual one. Every other
  // row starts visible.
  if (row.analogue) s.visible = analogueShown();
  // These two content fields show exactly when the analogue rows do not, so the grid shows one set
  // or the other.
  if (row.field == F::METANONOSNOST || row.field == F::OSTMETANONOSNOST)
    s.visible = !analogueShown();
  // Outside the basins with their own table the residual content is derived.
  if (isResidual(row.field) && basin != u"Другой") s.readOnly = s.blueCaption = true;
  return s;
}

// For each pair, useXg or useXog equal to 1 marks the _G field and 0 marks the plain one. Any
// other value, and any other field, leaves the value not bold.
bool seamValueBold(BedField field, int useXg, int useXog) {
  switch (field) {
    case F::METANONOSNOST_G:
      return useXg == 1;
    case F::METANONOSNOST:
      return useXg == 0;
    case F::OSTMETANONOSNOST_G:
      return useXog == 1;
    case F::OSTMETANONOSNOST:
      return useXog == 0;
    default:
      return false;
  }
}

QString seamDisplayText(const SeamGridRow& row, const QVariant& value) {
  if (row.decimals < 0) return variantToString(value);
  // An invalid or null value is formatted as 0, so an empty cell of a two-decimal row shows 0 with
  // two decimal places.
  const bool empty = !value.isValid() || value.isNull();
  QLocale shown;
  // The default locale supplies the decimal separator. Group separators are left out so that the
  // text stays one plain number.
  shown.setNumberOptions(QLocale::OmitGroupSeparator);
  const QString text = shown.toString(empty ? 0.0 : variantToDouble(value), 'f', row.decimals);
  return row.percent ? text + u'%' : text;
}

QVariant seamValueFromText(const SeamGridRow& row, const QString& typed) {
  if (row.decimals < 0) return typed;
  // A nullopt result, as for empty text, stores an invalid QVariant, which is the empty number.
  const std::optional<double> value = numberFromUserText(typed, /*percent=*/true);
  return value ? QVariant(*value) : QVariant();
}

}  // namespace vx
