#pragma once

#include "reports/prepared_document.h"
#include "reports/report_template.h"

#include <QFont>
#include <QSizeF>

#include <memory>

class QTextDocument;

// The pieces every layout of a document builds with: paragraphs laid out on
// the layout device, and the items they become on a page.
namespace vx::reports {

struct PictureSource;
class ReportData;

enum class Wrap { Words, Anywhere };

// A paragraph of markup (HTML of <b>, <i>, <sub>, <sup>, <br/>) laid out
// at the width. Anywhere: words longer than the width are broken, as in
// narrow table columns.
std::shared_ptr<QTextDocument> layoutText(const QString& html, const QFont& font, Align align,
                                          double width, Wrap wrap = Wrap::Words);

// The markup with soft hyphens where a Russian word may be divided, in the
// words that do not fit the width on a line of their own, so that a narrow
// column breaks them with a hyphen rather than anywhere.
QString hyphenate(const QString& html, const QFont& font, double width);

PreparedItem textItem(const std::shared_ptr<QTextDocument>& doc, const QString& html,
                      const QRectF& rect, const QString& objectName);

// Sets the item's number when its markup is one expression the data knows as
// a number ([Qzp:0.00/60]), so that a spreadsheet gets a numeric cell.
void attachNumber(PreparedItem& item, const QString& markup, const ReportData& data);

// The proportions of a picture: an image's size, an SVG's view box.
QSizeF naturalSize(const PictureSource& source);

PreparedItem frameItem(const QRectF& rect, const QString& objectName);

}  // namespace vx::reports
