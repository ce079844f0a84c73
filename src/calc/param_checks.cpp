/*
 * Checks the current row's inputs against a fixed list of rules, in the order they are listed, and
 * collects every failure in the context instead of stopping at the first one. A rule with no
 * bounds only requires a value to be present. A rule with a lower bound is range-checked, with a
 * missing upper bound taken as infinity. A rule whose column cannot be found, or whose check
 * throws, is reported as a failed check, and the remaining rules still run.
 */
#include "calc/param_checks.h"

#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "model/errors.h"
#include "model/grid_rows.h"
#include "model/variant_convert.h"

#include <limits>
#include <stdexcept>

namespace vx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Marks a bound the rule does not have.
constexpr std::nullopt_t kNone = std::nullopt;

// The rules in the order they are checked.
constexpr CheckRule kRules[] = {
    {u"KONCENTRACIAMETANAPEREDVENT", 0, 100, true, true},
    {u"KONCENTRACIAMETANA", 0, 100, true, true},
    {u"RASHODVOZDUHA", 0, kNone, true, false},
    {u"DLINATRUB_BEZ_RUK", 0, kNone, true, false},
    {u"DIAMETRTRUB_BEZ_RUK", 0, kNone, true, false},
    {u"Rm", 0, kNone, true, false},
    {u"CHISLOPOVORTRUB45", 0, kNone, true, false},
    {u"CHISLOPOVORTRUB90", 0, kNone, true, false},
    {u"CHISLOPOVORTRUB45_BEZ_RUK", 0, kNone, true, false},
    {u"CHISLOPOVORTRUB90_BEZ_RUK", 0, kNone, true, false},
    {u"DLINAZVENA", 0, kNone, false, false},
    {u"DIAMETRTRUB", 0, kNone, false, false},
    {u"DLINATRUB", 0, kNone, false, false},
    {u"TIPTRUB", kNone, kNone, false, false},
    {u"ZOLNOSTUGLA", 0, 100, true, true},
    {u"VLAZHNOSTUGLA", 0, 100, true, true},
    {u"VIHODLETUCHIH", 0, 100, true, true},
    {u"KONCVSVEZHSTRUEMETAN", 0, 100, true, true},
    {u"Cmax", 0, 100, true, true},
    {u"DOPUSTKONCMETANA", 0, 100, true, true},
    {u"VREMAPROVETR", 0, kNone, true, false},
    {u"KOEFNERAVNOMERGAZ", 0, kNone, true, false},
    {u"lztr", 0, kNone, true, false},
    {u"MOSHNPLASTA", 0, kNone, true, false},
    {u"KOEFOBVODN", 0, kNone, true, false},
    {u"OSTMETANONOSNOST", 0, kNone, true, false},
    {u"METANONOSNOST", 0, kNone, true, false},
    {u"shtrek", kNone, kNone, false, false},
    {u"PRRASCHFAKTGAZ", kNone, kNone, false, false},
    {u"SREDSTVAPROVED", kNone, kNone, false, false},
    {u"SPOSOBPROVED", kNone, kNone, false, false},
    {u"DLINATUPIKA", 0, kNone, false, false},
    {u"SECHVSVETU", 0, kNone, false, false},
    {u"SECHPOUGLU", 0, kNone, false, false},
    {u"MASSAVVPOUGLU", 0, kNone, true, false},
    {u"MASSAVVPOPORODE", 0, kNone, true, false},
    {u"PODVIGZAVZRIV", 0, kNone, true, false},
    {u"PRODOLZHOSTANOV", 0, kNone, true, false},
    {u"STEPENOPASNPOMETANU", kNone, kNone, false, false},
    {u"SKOROSTPROVED", 0, kNone, false, false},
    {u"PROIZVODKOMB", 0, kNone, true, false},
    {u"KOLLUDEY", 0, kNone, true, false},
    {u"PLOTNOZTUGLA", 0, kNone, true, false},
    {u"METANONOSNOST_G", 0, kNone, true, false},
    {u"OSTMETANONOSNOST_G", 0, kNone, true, false},
    {u"Kd", 0, 0.95, true, true},
};

// A numeric zero counts as filled; only an invalid value, a null or an empty string is empty.
bool isEmpty(const QVariant& v) {
  return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

std::span<const CheckRule> checkRules() {
  return kRules;
}

void checkParams(CalcContext& ctx) {
  const ProjectTable& table = ctx.project.table();
  // Errors are added in the order of the rules, so the protocol lists them in that order.
  for (const CheckRule& rule : kRules) {
    const GridRow* row = findGridRow(rule.field);
    // A field without a grid row reports its errors with an empty row name.
    const QString rowName = row ? gridRowName(*row) : QString();
    try {
      const std::optional<Field> field = fieldByName(rule.field);
      // A missing column is thrown here so that the catch below reports it like any other failed
      // check.
      if (!field) throw std::runtime_error("no such column");
      const QVariant stored = table.value(*field);
      if (!rule.left && !rule.right) {
        if (isEmpty(stored))
          ctx.addError(texts::kNotFilledPrefix + requireGridRow(rule.field).caption + u'"',
                       rowName);
        // Presence-only rules never reach the numeric conversion.
        continue;
      }
      const double value = variantToDouble(stored);
      // Only rules with a lower bound are range-checked; every bounded rule in the list has one.
      if (rule.left)
        checkInRange(ctx, rule.includeLeft, rule.includeRight, rule.field, value, *rule.left,
                     rule.right.value_or(std::numeric_limits<double>::infinity()));
    } catch (const std::exception&) {
      ctx.addError(texts::kCheckFailedPrefix + rule.field + texts::kCheckFailedSuffix, rowName);
    }
  }
}

}  // namespace vx
