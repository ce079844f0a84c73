#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace vx {

// A number as messages show it: fixed notation with the given decimals, as
// the C library prints the double's exact value, with the locale's decimal
// separator and no group separators. Infinity prints as "INF".
QString formatFixed(double value, int decimals, const QLocale& locale = QLocale());

// The shortest text of at most 15 significant digits, no trailing zeros, no
// point for a whole value; scientific ("1E-6", "1.5E20") only for very small
// and very large magnitudes; zero (and what is not a finite number) is "0".
// With "." as the separator: the form of files and of the document's
// formulas.
QString formatShortest(double value);
// The same with the locale's separator: the form values are shown in.
QString formatShortest(double value, const QLocale& locale);

// A number the user typed: the user's decimal separator or "."; no group
// separators, so that "1,500" is never read as fifteen hundred; with
// `percent`, a "%" after it is allowed. None for an empty text; ETableError
// "Значение "…" не является числом." (with the text as typed) for a text
// that is no finite number.
std::optional<double> numberFromUserText(const QString& typed, bool percent = false);

}  // namespace vx
