#pragma once

#include <QString>

#include <optional>

namespace vx {

// Value encodings of the project file and the embedded characteristics:
// always "." as the decimal separator, whatever the user's locale.

// The shortest text of at most 15 significant digits, no trailing zeros, no
// point for a whole value; scientific ("1E-6", "1.5E20") only for very small
// and very large magnitudes; zero is "0".
QString formatXmlReal(double value);

// Reads a real or an integer; an empty text is 0; none when the text is not
// a number.
std::optional<double> parseXmlReal(const QString& text);
std::optional<qint32> parseXmlInt(const QString& text);

}  // namespace vx
