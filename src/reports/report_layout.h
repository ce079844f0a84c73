#pragma once

#include "reports/prepared_document.h"
#include "reports/report_template.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace vx::reports {

// A picture an object shows: an image or an SVG drawing; neither when there
// is none.
struct PictureSource {
  QImage image;
  QByteArray svg;
  bool isEmpty() const { return image.isNull() && svg.isEmpty(); }
};

class ReportData;

// The rows a table shows, in order.
class TableRows {
 public:
  virtual ~TableRows() = default;
  virtual int count() const = 0;
  virtual const ReportData& row(int index) const = 0;
  // Rows in a run with the same non-zero key form a group; 0: a row on its own.
  virtual qint64 groupKey(int index) const = 0;
};

// What a template's expressions read.
class ReportData {
 public:
  virtual ~ReportData() = default;
  // The text of the expression [name] or [name:format]; none for a name the
  // data does not know.
  virtual std::optional<QString> text(const QString& name, const QString& format) const = 0;
  // The number the expression shows (a format "0.00/60" shows it divided by
  // 60); none when it is not a number.
  virtual std::optional<double> number(const QString& name, const QString& format) const;
  virtual PictureSource picture(const QString& source) const = 0;
  // The rows of a table's source; none for a source the data does not have.
  virtual const TableRows* rows(const QString& source) const;
};

// The footer of every page that asks for one: "Стр. N из M" on the left and
// the document code on the right.
struct FooterText {
  QString code;  // "Код документа: …"; empty: none
};

// Lays the template's visible pages and bands out on A4 sheets (portrait or
// landscape): bands flow
// down a sheet and are kept whole where they fit, a page starts a new sheet
// unless it continues the previous one. Two passes: the first counts the
// sheets, the second writes "Стр. N из M". Raises ETemplate for an
// expression the data does not know, and the formula markup's errors.
PreparedDocument prepareReport(const ReportTemplate& report, const ReportData& data,
                               const FooterText& footer);

// Replaces the expressions [name] and [name:format] of a text by the data's
// values (escaped for the markup).
QString expandExpressions(const QString& markup, const ReportData& data);

}  // namespace vx::reports
