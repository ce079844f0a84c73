/*
 * Maps the service's negative failure codes to texts, formats values for substitution, and holds
 * one pending placeholder substitution. A caller resets the service, registers one placeholder
 * with addVarSub, then calls transform, which rewrites the equation in place. Every step returns 0
 * on success or a negative code from the table.
 */
#include "reports/formula_service.h"

#include "model/number_format.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

struct CodeText {
  int code;
  const char16_t* text;
};

// The service's error table, searched from the top.
constexpr CodeText kCodeTexts[] = {
    {-1, u"Can't find MathType application"},
    {-2, u"Can't run the MathType application"},
    {-3, u"The MathType application is the wrong version"},
    {-4, u"The MathType application is already in use"},
    {-5, u"The MathType application is not running"},
    {-6, u"Time ran out waiting for the MathType application to start up"},
    {-7, u"Not equation on clipboard"},
    {-8, u"File does not exist or bad pathname"},
    {-9, u"Insufficient memory"},
    {-10, u"Bad file"},
    {-11, u"Requested data does not exist"},
    {-12, u"Too many server session open"},
    {-13, u"Could not perform one or more subs"},
    {-14, u"Could not perform translation"},
    {-15, u"Could not set preferences, or invalid preference string"},
    {-16, u"Bad path"},
    {-17, u"File access error"},
    {-18, u"File write error"},
    {-9999, u"Unknown error"},
};

}  // namespace

QString mathTypeErrorText(int code) {
  for (const CodeText& entry : kCodeTexts)
    if (entry.code == code) return QString::fromUtf16(entry.text);
  return u"Unexpected error"_s;
}

EMathType::EMathType(int code)
    : Error(u"MathType Error %1. %2."_s.arg(code).arg(mathTypeErrorText(code))), code_(code) {}

QString formulaValueText(const FormulaValue& value) {
  // The alternatives are tried in the order double, int; whatever is left is taken as the text.
  if (const double* real = std::get_if<double>(&value)) return formatShortest(*real);
  if (const int* integer = std::get_if<int>(&value)) return QString::number(*integer);
  return std::get<QString>(value);
}

int FormulaService::reset() {
  placeholder_.clear();
  value_.clear();
  return 0;
}

int FormulaService::addVarSub(const QString& placeholder, const QString& value) {
  // An empty placeholder is refused and leaves the earlier registration in place.
  if (placeholder.isEmpty()) return kSubstitutionFailed;
  // A second call overwrites the first, so transform only ever applies the latest registration.
  placeholder_ = placeholder;
  value_ = value;
  return 0;
}

int FormulaService::transform(QString& equation) const {
  // For example, placeholder "v1" with value "2.5" turns "x = v1 + v1" into "x = 2.5 + 2.5". An
  // equation with no "v1" is left untouched and gets -13.
  if (placeholder_.isEmpty() || !equation.contains(placeholder_)) return kSubstitutionFailed;
  equation.replace(placeholder_, value_);
  return 0;
}

}  // namespace vx::reports
