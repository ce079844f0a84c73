/*
 * Supplies the values a document report asks for by name. A name starting with "$" is looked up
 * among the computed numbers and, for text, also the variables; any other name is a record field.
 * A format may end in "/divisor", which divides the number first; the text formats "0.00" fix the
 * number of decimals and "date" shows a day count as a date. Pictures come from a picture field or
 * are drawn from the scheme code fields.
 */
#include "reports/doc_report_data.h"

#include "model/number_format.h"
#include "model/record_date.h"
#include "model/variant_convert.h"
#include "reports/scheme_pictures.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

QString formatRecordDate(double days) {
  return dateFromDayCount(days).toString(u"dd.MM.yyyy"_s);
}

namespace {

// "0.00/60": the number divided by 60 before it is shown.
double divided(double v, const QString& format) {
  // Everything after the first slash is the divisor: "0.00/60" turns 120 into 2. A divisor that
  // does not parse, or is zero, leaves the value unchanged.
  const qsizetype slash = format.indexOf(u'/');
  if (slash < 0) return v;
  bool ok = false;
  const double divisor = format.mid(slash + 1).toDouble(&ok);
  return ok && divisor != 0 ? v / divisor : v;
}

QString formatNumber(double v, const QString& format, const QLocale& locale) {
  const QString display = format.section(u'/', 0, 0);
  v = divided(v, format);
  // "0.00": as many decimals as the pattern has after its point.
  if (display.startsWith(u"0."_s))
    return formatFixed(v, static_cast<int>(display.size()) - 2, locale);
  if (display == u"date"_s) return formatRecordDate(v);
  return formatShortest(v, locale);
}

}  // namespace

std::optional<double> DocReportData::number(const QString& name, const QString& format) const {
  if (name.startsWith(u'$')) {
    const auto found = numbers.constFind(name.mid(1));
    if (found == numbers.constEnd()) return std::nullopt;
    return divided(*found, format);
  }
  const std::optional<Field> field = fieldByName(name);
  if (!field) return std::nullopt;
  const FieldType type = fieldInfo(*field).type;
  // Text, date and picture fields give no number.
  if (type != FieldType::Double && type != FieldType::Integer) return std::nullopt;
  return divided(variantToDouble(doc_.value(*field)), format);
}

std::optional<QString> DocReportData::text(const QString& name, const QString& format) const {
  if (name.startsWith(u'$')) {
    const auto number = numbers.constFind(name.mid(1));
    // A computed number takes precedence over a variable of the same name.
    if (number != numbers.constEnd()) return formatNumber(*number, format, locale_);
    const auto found = variables.constFind(name.mid(1));
    if (found == variables.constEnd()) return std::nullopt;
    return *found;
  }
  const std::optional<Field> field = fieldByName(name);
  if (!field) return std::nullopt;
  const QVariant value = doc_.value(*field);
  switch (fieldInfo(*field).type) {
    case FieldType::String:
      return variantToString(value);
    case FieldType::Integer:
      return QString::number(variantToInt(value));
    case FieldType::Date:
      return formatRecordDate(variantToDouble(value));
    case FieldType::Double:
      return formatNumber(variantToDouble(value), format, locale_);
    case FieldType::Picture:
      // A picture field has no text; its image comes through picture().
      return QString();
  }
  return std::nullopt;
}

PictureSource DocReportData::picture(const QString& source) const {
  PictureSource picture;
  if (source.startsWith(u"field:"_s)) {
    if (const auto field = fieldByName(source.mid(6))) {
      const QVariant value = doc_.value(*field);
      // An unknown source or field, or a value that is not a JpegPicture, leaves the picture
      // empty.
      if (value.canConvert<JpegPicture>()) picture.image = value.value<JpegPicture>().toImage();
    }
  } else if (source == u"scheme:COOLING_SCHEME_CODE"_s) {
    picture.svg = connectionSchemeSvg(doc_.COOLING_SCHEME_CODE);
  } else if (source == u"scheme:PRISECH_SCHEME_CODE"_s) {
    picture.svg = undercutSchemeSvg(doc_.PRISECH_SCHEME_CODE);
  }
  return picture;
}

}  // namespace vx::reports
