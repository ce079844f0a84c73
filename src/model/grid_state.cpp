/*
 * Decides how each row of the parameter grid is edited, formatted and shown for the focused
 * working of a project. Static tables map row names to an editor kind, a number format and whether
 * a change commits at once. Rule tables hold predicates over the focused row's values that hide
 * rows or categories or make rows read-only. gridStateOf first collects the categories to hide,
 * then walks every grid row in display order, applying those categories, the row's own rules, the
 * bold flags and the offered value lists. Display text and typed-number parsing both go through
 * the row's editor kind and format.
 */
#include "model/grid_state.h"

#include "model/errors.h"
#include "model/number_format.h"
#include "model/project.h"
#include "model/project_texts.h"
#include "model/record_date.h"
#include "model/value_lists.h"
#include "model/variant_convert.h"

#include <QLocale>

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Compares without regard to letter case, so a table entry written in either case matches the row.
bool named(const GridRow& row, QStringView name) {
  return row.name.compare(name, Qt::CaseInsensitive) == 0;
}

template <class Names>
bool inNames(const GridRow& row, const Names& names) {
  for (QStringView n : names)
    if (named(row, n)) return true;
  return false;
}

// The row lists are vectors: an initializer list copied into a table would
// outlive the array behind it.
using Names = std::vector<QStringView>;

// Pairs an editor kind with the rows that use it; gridRowEditor takes the first entry listing the
// row.
struct EditorOf {
  GridEditor editor;
  Names rows;
};

const EditorOf kEditors[] = {
    {GridEditor::Text,
     {u"SHTREK", u"OBJED", u"SHAHTA", u"GLING", u"NACHUCHVTB", u"UCHASTOK", u"NACHUCH"}},
    {GridEditor::Memo, {u"DOC_NAME"}},
    {GridEditor::Check,
     {u"PRINT_HEADER", u"PRINT_SCHEME", u"VOZDUHOPODACHA", u"USE_DISEL", u"CALC_CO2",
      u"VMP_ON_SURFACE", u"CALC_DISEL", u"sila_tyagi_calc"}},
    {GridEditor::Date, {u"DATA", u"DATAVIRABOTKI"}},
    {GridEditor::FixedList,
     {u"SREDSTVAPROVED", u"SPOSOBPROVED", u"PRRASCHFAKTGAZ", u"POOL", u"VID_PEREPADA",
      u"PRIZNAKRASHCO2", u"TIPUGLA", u"GORIZONT"}},
    {GridEditor::EditableList, {u"TIPTRUB", u"SPOSOBUPLOTN", u"SOSTTRUB"}},
    {GridEditor::Shearer, {u"TIPKOMBAYNA"}},
    {GridEditor::Scheme, {u"COOLING_SCHEME_CODE", u"PRISECH_SCHEME_CODE"}},
    {GridEditor::WaterInflow, {u"KOEFOBVODN"}},
    {GridEditor::RadioPair, {u"KOEFREGUL"}},
    {GridEditor::Picture, {u"SHTREKPIC"}},
    {GridEditor::Button, {u"BEDS", u"FAN"}},
};

struct FormatOf {
  QStringView format;
  Names rows;
};

// Number and water-inflow rows listed here use the given format; any other such row gets "0.00"
// from gridRowFormat.
const FormatOf kFormats[] = {
    {u"0",
     {u"KOLLUDEY", u"Tt", u"VREMAPROVETR", u"PRODOLZHOSTANOV", u"n_cyl", u"n_otkl_cyl",
      u"kolvo_disel", u"Tobnazh", u"Tnov", u"T1", u"CHISLOPOVORTRUB90", u"CHISLOPOVORTRUB45",
      u"CHISLOPOVORTRUB90_BEZ_RUK", u"CHISLOPOVORTRUB45_BEZ_RUK"}},
    {u"00", {u"Nper"}},
    {u"0.0%", {u"VIHODLETUCHIH", u"VLAZHNOSTUGLA", u"ZOLNOSTUGLA"}},
    {u"0.00%",
     {u"DOPUSTKONCMETANA", u"KONCVSVEZHSTRUEMETAN", u"KONCENTRACIAMETANA",
      u"KONCENTRACIAMETANAPEREDVENT"}},
    {u"0.0000%", {u"KONCVSVEZHSTRUECO2", u"DOPUSTKONCCO2"}},
    {u"0.00000%", {u"CNO2", u"aNO2"}},
    {u"0.00000", {u"q_vihlop"}},
    {u"0.0000", {u"Rm", u"Qud_pr", u"Hmax_vent", u"Hud_pr", u"ud_rtr", u"KONSTU25"}},
    {u"#,##0.00", {u"depr_v", u"depr_1", u"depr_2", u"depr_3"}},
};

// Includes rows that the visibility, read-only and list rules below read, such as SREDSTVAPROVED,
// TIPTRUB and PRISECH_SCHEME_CODE, so the grid reflects their change before the user leaves the
// row.
const Names kCommitAtOnce = {u"SREDSTVAPROVED",
                             u"SPOSOBPROVED",
                             u"VOZDUHOPODACHA",
                             u"TIPKOMBAYNA",
                             u"USE_DISEL",
                             u"CALC_CO2",
                             u"VMP_ON_SURFACE",
                             u"CALC_DISEL",
                             u"sila_tyagi_calc",
                             u"PRRASCHFAKTGAZ",
                             u"POOL",
                             u"METANONOSNOST_G",
                             u"OSTMETANONOSNOST_G",
                             u"METANONOSNOST",
                             u"OSTMETANONOSNOST",
                             u"PRINT_SCHEME",
                             u"PRISECH_SCHEME_CODE",
                             u"TIPTRUB",
                             u"TIPUGLA",
                             u"PRIZNAKRASHCO2",
                             u"DIAMETRTRUB"};

// A number in a display format: decimals after the point, "%" as a literal
// suffix, "00" a two-digit whole number, "#,##0" grouped thousands.
QString formatNumber(double value, QStringView format) {
  const QLocale locale;
  // The "%" is only a suffix and the value is not scaled: 0.5 under "0.00%" shows as "0.50%".
  const bool percent = format.endsWith(u'%');
  const QStringView body = percent ? format.chopped(1) : format;
  const qsizetype point = body.indexOf(u'.');
  // Counts the characters after the point: "0.0000" has the point at 1 and size 6, so 6 − 1 − 1 =
  // 4; a format without a point gives 0.
  const int decimals = point < 0 ? 0 : static_cast<int>(body.size() - point - 1);
  QLocale shown = locale;
  // Grouping is kept only when the format has a comma: "#,##0.00" shows 12345.6 with the locale's
  // thousands separator and two decimals.
  if (!body.contains(u',')) shown.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = shown.toString(value, 'f', decimals);
  // Pads a one-digit whole number for "00": 7 becomes "07".
  if (body == u"00" && value >= 0 && value < 10) text.prepend(shown.zeroDigit());
  return percent ? text + u'%' : text;
}

// The focused row's values as the rules read them.
struct Row {
  // A borrowed reference; a Row lives only for one gridStateOf call, and every rule reads through
  // it.
  const Project& p;
  QString text(Field f) const { return p.text(f); }
  int integer(Field f) const { return p.integer(f); }
};

// A rule's names are grid row names or category names; gridStateOf tells them apart by whether
// findGridRow knows the name, and hides the row or category when shown returns false.
struct Visibility {
  Names rows;  // grid rows or categories
  std::function<bool(const Row&)> shown;
};

// Compared exactly against the stored text, so a value differing in letter case or spacing counts
// as another.
const QString kCombine = u"Комбайн"_s;
const QString kNaturalCO2 = u"по природной углекислотообильности"_s;
const QString kHardCoal = u"каменный, бурый"_s;
const QString kOtherBasin = u"Другой"_s;

const std::vector<Visibility>& visibilityRules() {
  // Built on first use and kept afterwards; each lambda reads only the Row passed in.
  static const std::vector<Visibility> rules = {
      {{u"MASSAVVPOUGLU", u"MASSAVVPOPORODE", u"PODVIGZAVZRIV", u"VREMAPROVETR", u"DLINAUCH2",
        u"DLINAUCH3", u"SECHENIEUCH2", u"SECHENIEUCH3"},
       [](const Row& r) { return r.text(Field::SREDSTVAPROVED) != kCombine; }},
      {{u"TIPKOMBAYNA", u"PROIZVODKOMB", u"PODVIGKOMBAYNA"},
       [](const Row& r) { return r.text(Field::SREDSTVAPROVED) == kCombine; }},
      {{u"Аналог"},
       [](const Row& r) { return r.text(Field::PRRASCHFAKTGAZ) == texts::kActualContent; }},
      {{u"METANONOSNOST", u"OSTMETANONOSNOST"},
       [](const Row& r) { return r.text(Field::PRRASCHFAKTGAZ) != texts::kActualContent; }},
      {{u"Участок без рукава"},
       [](const Row& r) { return r.text(Field::TIPTRUB) == texts::kCombinedDuct; }},
      {{u"SPOSOBUPLOTN", u"SOSTTRUB", u"Rm"},
       [](const Row& r) { return r.text(Field::TIPTRUB) == texts::kRigidDuct; }},
      {{u"Qud_pr", u"Hmax_vent", u"Hud_pr", u"ud_rtr"},
       [](const Row& r) { return r.text(Field::TIPTRUB) == texts::kNewFlexibleDuct; }},
      {{u"CHISLOPOVORTRUB90", u"CHISLOPOVORTRUB45"},
       [](const Row& r) {
         // Three of the duct kinds show the corner counts; the rigid duct shows SPOSOBUPLOTN,
         // SOSTTRUB and Rm instead, by the rule above.
         const QString duct = r.text(Field::TIPTRUB);
         return duct == texts::kFlexibleDuct || duct == texts::kNewFlexibleDuct ||
                duct == texts::kCombinedDuct;
       }},
      {{u"Дизель"}, [](const Row& r) { return r.integer(Field::USE_DISEL) == 1; }},
      {{u"CNO2", u"aNO2", u"q_vihlop", u"k_odn_rab", u"n_cyl", u"n_otkl_cyl", u"kolvo_disel",
        u"kpd_nasos", u"kpd_gidrodvig", u"kpd_reduktor", u"kpd_vihlop", u"nomin_power",
        u"sila_tyagi_calc"},
       [](const Row& r) { return r.integer(Field::CALC_DISEL) == 1; }},
      {{u"RashodDisel"}, [](const Row& r) { return r.integer(Field::CALC_DISEL) != 1; }},
      {{u"sila_tyagi"},
       [](const Row& r) {
         // sila_tyagi_calc chooses between entering the force (0) and the inputs it is computed
         // from (1); both need CALC_DISEL set to 1.
         return r.integer(Field::CALC_DISEL) == 1 && r.integer(Field::sila_tyagi_calc) == 0;
       }},
      {{u"massa_disel", u"massa_gruza", u"sopr_dvizh", u"uklon", u"dob_sopr_dvizh"},
       [](const Row& r) {
         return r.integer(Field::CALC_DISEL) == 1 && r.integer(Field::sila_tyagi_calc) == 1;
       }},
      {{u"KOEFOBVODN"},
       [](const Row& r) {
         // Shown unless the working uses a combine and has no diesel calculation.
         return r.integer(Field::CALC_DISEL) == 1 || r.text(Field::SREDSTVAPROVED) != kCombine;
       }},
      {{u"SHTREKPIC"}, [](const Row& r) { return r.integer(Field::PRINT_SCHEME) == 1; }},
      {{u"Геология"},
       [](const Row& r) { return r.text(Field::SPOSOBPROVED) != texts::kDrivingInRock; }},
      {{u"Квершлаг"}, [](const Row& r) { return r.text(Field::SPOSOBPROVED) == texts::kCrossCut; }},
      {{u"Присечная выработка"},
       [](const Row& r) { return r.text(Field::SPOSOBPROVED).contains(texts::kUndercutMarker); }},
      {{u"PRRASCHFAKTGAZ"},
       [](const Row& r) { return !r.text(Field::SPOSOBPROVED).contains(texts::kUndercutMarker); }},
      {{u"Mn", u"Tn"},
       [](const Row& r) { return r.text(Field::SPOSOBPROVED) == texts::kUndercutSecondLayer; }},
      {{u"T1", u"Auch", u"Qsp", u"Qpor", u"Kep", u"Депрессия (компрессия)"},
       [](const Row& r) {
         const QString code = r.text(Field::PRISECH_SCHEME_CODE);
         // Hides these rows and the depression subcategory for scheme codes "1а" and "2а" only.
         return code != u"1а"_s && code != u"2а"_s;
       }},
      {{u"VID_PEREPADA", u"depr_v", u"depr_1", u"depr_2", u"depr_3", u"l1", u"l2", u"l3"},
       [](const Row& r) { return r.text(Field::PRISECH_SCHEME_CODE) != u"1г"_s; }},
      {{u"Tnov"},
       [](const Row& r) {
         const QString basin = r.text(Field::POOL);
         return basin == u"Донецкий"_s || basin == u"Львовско-Волынский"_s;
       }},
      {{u"VOZDUHOPODACHA", u"DLINAVIRAB"},
       [](const Row& r) { return r.integer(Field::PARENT_ID) != 0; }},
      {{u"Nper", u"DlinaVirabOtMestaUst"},
       [](const Row& r) {
         // Needs both a parent (PARENT_ID not 0) and VOZDUHOPODACHA set to 1; with PARENT_ID 0
         // VMP_ON_SURFACE shows instead.
         return r.integer(Field::PARENT_ID) != 0 && r.integer(Field::VOZDUHOPODACHA) == 1;
       }},
      {{u"VMP_ON_SURFACE"}, [](const Row& r) { return r.integer(Field::PARENT_ID) == 0; }},
      {{u"СО2"}, [](const Row& r) { return r.integer(Field::CALC_CO2) == 1; }},
      {{u"TIPUGLA", u"Mv"},
       [](const Row& r) { return r.text(Field::PRIZNAKRASHCO2) == kNaturalCO2; }},
      {{u"GORIZONT", u"OBVIHODLETUCHIH"},
       [](const Row& r) {
         // This group and the next split the natural-CO2 case by coal type: when PRIZNAKRASHCO2
         // matches, exactly one of the two shows, otherwise neither.
         return r.text(Field::PRIZNAKRASHCO2) == kNaturalCO2 && r.text(Field::TIPUGLA) != kHardCoal;
       }},
      {{u"KONSTF1", u"KONSTU25", u"TEMPPOROD"},
       [](const Row& r) {
         return r.text(Field::PRIZNAKRASHCO2) == kNaturalCO2 && r.text(Field::TIPUGLA) == kHardCoal;
       }},
      {{u"Lpsr", u"Ipugf"},
       [](const Row& r) { return r.text(Field::PRIZNAKRASHCO2) != kNaturalCO2; }},
  };
  return rules;
}

// Read-only by a rule of the row's values: the caption turns blue.
struct ReadOnly {
  // A row listed in several rules becomes read-only if any of them holds; no rule makes a row
  // editable again.
  Names rows;
  std::function<bool(const Row&)> when;
};

const std::vector<ReadOnly>& readOnlyRules() {
  static const std::vector<ReadOnly> rules = {
      {{u"DLINAZVENA"},
       [](const Row& r) {
         const QString duct = r.text(Field::TIPTRUB);
         return duct == texts::kFlexibleDuct || duct == texts::kCombinedDuct;
       }},
      {{u"OSTMETANONOSNOST_G", u"OSTMETANONOSNOST"},
       [](const Row& r) { return r.text(Field::POOL) != kOtherBasin; }},
      {{u"KONCVSVEZHSTRUEMETAN"},
       [](const Row& r) { return r.integer(Field::VMP_ON_SURFACE) == 1; }},
      {{u"PROIZVODKOMB"}, [](const Row&) { return true; }},
  };
  return rules;
}

// Always read-only, in the normal caption colour.
const Names kPlainReadOnly = {u"aNO2", u"FAN"};

// Exact, case-sensitive match, unlike the row-name comparisons.
bool isHiddenCategory(const GridState& state, QStringView category) {
  for (const QString& c : state.hiddenCategories)
    if (c == category) return true;
  return false;
}

}  // namespace

// The first entry listing the row wins; a row in no entry is edited as a number.
GridEditor gridRowEditor(const GridRow& row) {
  for (const EditorOf& e : kEditors)
    if (inNames(row, e.rows)) return e.editor;
  return GridEditor::Number;
}

QString gridRowFormat(const GridRow& row) {
  // Only number and water-inflow rows carry a format; every other editor gets an empty string.
  if (gridRowEditor(row) != GridEditor::Number && gridRowEditor(row) != GridEditor::WaterInflow)
    return {};
  for (const FormatOf& f : kFormats)
    if (inNames(row, f.rows)) return f.format.toString();
  // A number row listed in no kFormats entry shows two decimals.
  return u"0.00"_s;
}

bool gridRowCommitsAtOnce(const GridRow& row) {
  return inNames(row, kCommitAtOnce);
}

QString gridDisplayText(const GridRow& row, const QVariant& value) {
  // Null, invalid and empty-text values all count as empty, so a stored empty string behaves like
  // a missing value.
  const bool empty = !value.isValid() || value.isNull() || value.toString().isEmpty();
  switch (gridRowEditor(row)) {
    case GridEditor::Check:
      return variantToInt(value) == 1 ? u"да"_s : u"нет"_s;
    case GridEditor::Date: {
      // An empty or zero day count shows as blank rather than as a date.
      const double days = empty ? 0.0 : variantToDouble(value);
      return days == 0 ? QString()
                       : QLocale().toString(dateFromDayCount(days), QLocale::ShortFormat);
    }
    case GridEditor::Picture:
      // Only emptiness is shown here; the bytes are not decoded.
      return empty ? u"пусто"_s : u"(рисунок)"_s;
    case GridEditor::Button:
      // The seams button shows its fixed caption; the FAN button shows its stored value as text.
      return named(row, u"BEDS") ? u"(Данные по пластам)"_s : variantToString(value);
    case GridEditor::RadioPair:
      // One decimal with the locale's separator: 1.1 shows as "1.1" and 1 as "1.0".
      return empty ? QString() : QLocale().toString(variantToDouble(value), 'f', 1);
    case GridEditor::Memo:
      // One line in the grid; the pop-up shows the lines.
      return variantToString(value).simplified();
    case GridEditor::Number:
    case GridEditor::WaterInflow: {
      // Only KOEFNERAVNOMERGAZ falls back to 1; any other empty number shows as zero in its
      // format, such as "0" under "0" or "0.00%" under "0.00%".
      const double fallback = named(row, u"KOEFNERAVNOMERGAZ") ? 1.0 : 0.0;
      return formatNumber(empty ? fallback : variantToDouble(value), gridRowFormat(row));
    }
    case GridEditor::Text:
    case GridEditor::FixedList:
    case GridEditor::EditableList:
    case GridEditor::Shearer:
    case GridEditor::Scheme:
      // Text, list, shearer and scheme rows show the stored value as a string, through the return
      // after the switch.
      break;
  }
  return variantToString(value);
}

QVariant gridNumberFromText(const GridRow& row, const QString& typed) {
  const std::optional<double> value = numberFromUserText(typed, /*percent=*/true);
  // An empty optional becomes an invalid QVariant, and no refusal check runs for it.
  if (!value) return {};
  // The value is checked before it is returned, so a refused diameter never reaches the caller as
  // a value.
  if (const QString refusal = gridValueRefusal(row, *value); !refusal.isEmpty())
    throw ETableError(refusal);
  return *value;
}

QString gridValueRefusal(const GridRow& row, double value) {
  if (!named(row, u"DIAMETRTRUB")) return {};
  // The column keeps four decimals: the standard sizes compare exactly there.
  const qint64 tenThousandths = qRound64(value * 10000.0);
  // Everything up to 0.5 is taken, zero and negatives included; 0.50004 rounds to 5000 and passes.
  if (tenThousandths <= 5000) return {};
  // Above 0.5 only the exact sizes pass: 0.6 gives 6000 and matches, while 0.55 gives 5500 and is
  // refused.
  for (const qint64 standard : {6000, 8000, 10000, 12000, 15000})
    if (tenThousandths == standard) return {};
  return u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!"_s;
}

const GridRowState* GridState::find(QStringView rowName) const {
  // Resolves the name once and then compares pointers into the gridRows() table; an unknown name
  // gives nullptr, which no row built by gridStateOf holds.
  const GridRow* wanted = findGridRow(rowName);
  for (const GridRowState& r : rows)
    if (r.row == wanted) return &r;
  return nullptr;
}

bool GridState::categoryVisible(QStringView category) const {
  return !isHiddenCategory(*this, category);
}

GridState gridStateOf(const Project& project, const QStringList& shearerCodes) {
  GridState state;
  // With no working focused, every row is marked hidden below and no rule runs.
  state.visible = project.currentIsWorking();
  // Category names are the rule names findGridRow does not know; each one whose rule fails is
  // pushed to hiddenCategories before any row is examined, since the row loop reads that list.
  const Row r{project};
  // The rules read the focused row; without a working they decide nothing.
  for (const Visibility& rule : visibilityRules())
    for (QStringView name : rule.rows)
      if (!findGridRow(name) && state.visible && !rule.shown(r))
        state.hiddenCategories.push_back(name.toString());

  for (const GridRow& row : gridRows()) {
    GridRowState s;
    s.row = &row;
    if (!state.visible) {
      s.visible = false;
      state.rows.push_back(s);
      continue;
    }
    // An empty subcategory never matches, because every hidden name comes from a rule's literal.
    s.visible = !isHiddenCategory(state, row.category) && !isHiddenCategory(state, row.subcategory);
    for (const Visibility& rule : visibilityRules())
      if (inNames(row, rule.rows) && !rule.shown(r)) s.visible = false;
    for (const ReadOnly& rule : readOnlyRules())
      if (inNames(row, rule.rows) && rule.when(r)) s.readOnly = s.blueCaption = true;
    if (inNames(row, kPlainReadOnly)) s.readOnly = true;
    // The flag chooses which row of each pair is bold: 1 bolds the _G row, 0 the other, and any
    // other value bolds neither.
    if (named(row, u"METANONOSNOST_G")) s.bold = project.integer(Field::USE_Xg) == 1;
    if (named(row, u"METANONOSNOST")) s.bold = project.integer(Field::USE_Xg) == 0;
    if (named(row, u"OSTMETANONOSNOST_G")) s.bold = project.integer(Field::USE_Xog) == 1;
    if (named(row, u"OSTMETANONOSNOST")) s.bold = project.integer(Field::USE_Xog) == 0;

    // The lists that depend on the row.
    if (named(row, u"SPOSOBPROVED") && project.integer(Field::PARENT_ID) != 0) {
      s.list = {texts::kDrivingInCoal.toString(), texts::kDrivingInRock.toString()};
    } else if (named(row, u"PRISECH_SCHEME_CODE")) {
      // Codes are compared as strings: second-layer undercuts get codes after "2", others codes
      // before it, so "1а" < "2" < "2а"; a code equal to "2" is offered in neither case.
      const bool secondLayer = project.text(Field::SPOSOBPROVED) == texts::kUndercutSecondLayer;
      for (const QString& code : undercutSchemeCodes())
        if (secondLayer ? code > u"2"_s : code < u"2"_s) s.list << code;
    } else if (named(row, u"TIPKOMBAYNA")) {
      // The caller supplies the shearer codes; the default empty list leaves this row with nothing
      // to offer.
      s.list = shearerCodes;
    } else if (const ValueList* list = fieldValueList(row.name)) {
      s.list = list->values;
    }
    state.rows.push_back(std::move(s));
  }
  return state;
}

}  // namespace vx
