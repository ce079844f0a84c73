#pragma once

#include "model/doc.h"
#include "reports/report_layout.h"

#include <QHash>
#include <QLocale>

namespace vx::reports {

// A working's record as the documents read it: [FIELD] by the field's name
// (letter case ignored), reals in the general form with the user's decimal
// separator, [FIELD:0.00] with fixed decimals ("0.00/60": divided by 60 first), dates as
// dd.mm.yyyy; the pictures of the record ("field:SHTREKPIC") and the scheme pictures
// ("scheme:COOLING_SCHEME_CODE"); and the variables of the document's rules
// as [$name].
class DocReportData : public ReportData {
 public:
  explicit DocReportData(const Doc& doc, QLocale locale = QLocale()) : doc_(doc), locale_(locale) {}

  std::optional<QString> text(const QString& name, const QString& format) const override;
  std::optional<double> number(const QString& name, const QString& format) const override;
  PictureSource picture(const QString& source) const override;

  QHash<QString, QString> variables;
  // Variables that are numbers: [$name:0.00] formats them like fields.
  QHash<QString, double> numbers;

 protected:
  const Doc& record() const { return doc_; }

 private:
  const Doc& doc_;
  QLocale locale_;
};

// The date of a record's day count (days since 30 December 1899).
QString formatRecordDate(double days);

}  // namespace vx::reports
