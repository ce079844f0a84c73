#pragma once

#include "reports/math_layout.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;

// A prepared document: pages of placed items in dots (units.h). One painter
// path draws a page on the screen, into a PDF and on paper; the spreadsheet
// and RTF writers read the same items.
namespace vx::reports {

struct PreparedItem {
  enum class Kind { Text, Equation, Picture, Frame, Line };
  Kind kind = Kind::Text;
  QRectF rect;         // on the page, in dots
  QString objectName;  // the template object it came from
  // Text: the laid-out paragraph, its markup as HTML and its plain text.
  std::shared_ptr<QTextDocument> text;
  QString html;
  QString plainText;
  // A text that shows one number: the value and its display format ("0.00",
  // "General"), so that a spreadsheet gets a numeric cell.
  std::optional<double> number;
  QString numberFormat;
  // Equation: the laid-out formula; its baseline lies at rect.top() + ascent.
  math::Box equation;
  QString markup;
  // Picture: an image, or an SVG drawn as vectors.
  QImage image;
  QByteArray svg;
  double penWidth = 0;  // Frame, Line
};

struct PreparedPage {
  QString pageName;   // the template page it began with
  QSizeF size;        // dots
  QStringList bands;  // the bands printed on it, in order
  std::vector<PreparedItem> items;
};

struct PreparedDocument {
  QString title;
  std::vector<PreparedPage> pages;

  bool isEmpty() const { return pages.empty(); }
  // The bands printed in the whole document, in order.
  QStringList bands() const;
  // The text of every item of a page (paragraphs, cells, equations as their
  // markup), for readers that want the words.
  QString pageText(int index) const;
};

// Paints a page; the painter's units must be dots (scale it for other
// devices).
void paintPage(QPainter& painter, const PreparedPage& page);

// Paints one item of a page, in the same units.
void paintItem(QPainter& painter, const PreparedItem& item);

// One item alone as an image of its rect at the resolution, white paper: the
// equations and pictures that other formats embed as bitmaps.
QImage renderItem(const PreparedItem& item, double dpi);

// A page as an image at the resolution, white paper.
QImage renderPage(const PreparedPage& page, double dpi);

// The document as a PDF: vector text with its fonts embedded, vector
// equations and scheme pictures.
QByteArray writePdf(const PreparedDocument& document);

}  // namespace vx::reports
