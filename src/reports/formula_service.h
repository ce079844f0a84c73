#pragma once

#include "model/errors.h"

#include <QString>

#include <variant>

// The formula service: replaces the placeholders v1 … v15 of an equation by
// a working's values, one placeholder at a time, with the contract the
// document was built on (reset, register one substitution, transform; every
// failure a negative code of the table below).
namespace vx::reports {

// Failure codes of the service, and the text of each.
enum FormulaCode : int {
  kNoEquation = -7,           // "Not equation on clipboard": the object is not an equation
  kNoSuchData = -11,          // "Requested data does not exist": no object of that name
  kSubstitutionFailed = -13,  // "Could not perform one or more subs"
};

// An error of the formula service: its code, and the message
// "MathType Error %d. %s." with the text of the code (or "Unexpected error").
class EMathType : public Error {
 public:
  explicit EMathType(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// The text the error table gives a code.
QString mathTypeErrorText(int code);

// A value for a placeholder: a real, an integer or a short text ("+", "-").
using FormulaValue = std::variant<double, int, QString>;

// A real in the shortest notation of at most 15 significant digits with "."
// (scientific only where the magnitude needs it); an integer in decimal; a
// text as it is.
QString formulaValueText(const FormulaValue& value);

// One equation's substitutions, as the document's pass uses them.
class FormulaService {
 public:
  // Forgets the substitution registered before.
  int reset();
  // Registers the replacement of every occurrence of the placeholder text.
  int addVarSub(const QString& placeholder, const QString& value);
  // Applies the registered substitution to the equation's markup; a
  // placeholder that does not occur in it is a failure.
  int transform(QString& equation) const;

 private:
  QString placeholder_;
  QString value_;
};

}  // namespace vx::reports
