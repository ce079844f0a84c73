#include "reports/doc_report_data.h"

#include "model/number_format.h"
#include "model/variant_convert.h"
#include "reports/scheme_pictures.h"

#include <QDate>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

QString formatRecordDate(double days) {
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days)));
  return date.toString(u"dd.MM.yyyy"_s);
}

std::optional<QString> DocReportData::text(const QString& name, const QString& format) const {
  if (name.startsWith(u'$')) {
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
    case FieldType::Double: {
      const double v = variantToDouble(value);
      // "0.00": as many decimals as the pattern has after its point.
      if (format.startsWith(u"0."_s))
        return formatFixed(v, static_cast<int>(format.size()) - 2, locale_);
      if (format == u"date"_s) return formatRecordDate(v);
      return formatShortest(v, locale_);
    }
    case FieldType::Picture:
      return QString();
  }
  return std::nullopt;
}

PictureSource DocReportData::picture(const QString& source) const {
  PictureSource picture;
  if (source.startsWith(u"field:"_s)) {
    if (const auto field = fieldByName(source.mid(6))) {
      const QVariant value = doc_.value(*field);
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
