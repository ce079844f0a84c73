/*
 * Draws prepared pages with a QPainter whose units are dots, and builds images and a PDF from that
 * one drawing path. paintItem draws an item by its kind and paintPage draws a page's items in
 * order. renderItem, renderPage and writePdf each set up a device and its scale before calling
 * them.
 */
#include "reports/prepared_document.h"

#include "reports/units.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

QStringList PreparedDocument::bands() const {
  QStringList all;
  for (const PreparedPage& page : pages) all << page.bands;
  return all;
}

QString PreparedDocument::pageText(int index) const {
  QStringList parts;
  // at() throws for an index outside the pages. Equations give their markup; frames, lines and
  // pictures give nothing.
  for (const PreparedItem& item : pages.at(static_cast<size_t>(index)).items) {
    if (item.kind == PreparedItem::Kind::Text) parts << item.plainText;
    if (item.kind == PreparedItem::Kind::Equation) parts << item.markup;
  }
  return parts.join(u'\n');
}

void paintItem(QPainter& painter, const PreparedItem& item) {
  switch (item.kind) {
    case PreparedItem::Kind::Text:
      painter.save();
      // The text document draws from its own origin, so the painter moves to the item's corner.
      painter.translate(item.rect.topLeft());
      item.text->drawContents(&painter);
      painter.restore();
      break;
    case PreparedItem::Kind::Equation:
      // The equation is placed by its baseline, ascent below the rect's top.
      math::paint(painter, item.equation,
                  QPointF(item.rect.left(), item.rect.top() + item.equation.ascent));
      break;
    case PreparedItem::Kind::Picture:
      // An SVG is preferred over the bitmap; either is stretched to fill the rect.
      if (!item.svg.isEmpty()) {
        QSvgRenderer svg(item.svg);
        svg.render(&painter, item.rect);
      } else if (!item.image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(item.rect, item.image);
      }
      break;
    case PreparedItem::Kind::Frame:
      painter.setPen(QPen(Qt::black, item.penWidth));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(item.rect);
      break;
    case PreparedItem::Kind::Line:
      painter.setPen(QPen(Qt::black, item.penWidth));
      // A rule is drawn along the rect's top edge only.
      painter.drawLine(item.rect.topLeft(), item.rect.topRight());
      break;
  }
}

void paintPage(QPainter& painter, const PreparedPage& page) {
  // Keeps the pens and brushes that items set from leaking out of the call.
  painter.save();
  painter.setPen(Qt::black);
  for (const PreparedItem& item : page.items) paintItem(painter, item);
  painter.restore();
}

namespace {

QImage whitePaper(QSize size, double dpi) {
  QImage image(size, QImage::Format_RGB32);
  // The resolution is stored as dots per metre, one inch being 0.0254 m.
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
  image.fill(Qt::white);
  return image;
}

}  // namespace

QImage renderItem(const PreparedItem& item, double dpi) {
  const double scale = dpi / kDotsPerInch;
  // The image is at least one pixel each way. A dpi of twice kDotsPerInch gives a scale of 2, and
  // the translation puts the item's corner at the image's origin.
  const QSize size(std::max(1, qRound(item.rect.width() * scale)),
                   std::max(1, qRound(item.rect.height() * scale)));
  QImage image = whitePaper(size, dpi);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(scale, scale);
  painter.translate(-item.rect.topLeft());
  painter.setPen(Qt::black);
  paintItem(painter, item);
  return image;
}

QImage renderPage(const PreparedPage& page, double dpi) {
  const double scale = dpi / kDotsPerInch;
  QImage image = whitePaper((page.size * scale).toSize(), dpi);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(scale, scale);
  paintPage(painter, page);
  return image;
}

QByteArray writePdf(const PreparedDocument& document) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    // Makes the painter's units dots, so pages are painted without scaling.
    pdf.setResolution(static_cast<int>(kDotsPerInch));
    pdf.setTitle(document.title);
    pdf.setCreator(u"Венторикс"_s);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (size_t i = 0; i < document.pages.size(); ++i) {
      const PreparedPage& page = document.pages[i];
      const QSizeF mm(page.size.width() * 25.4 / kDotsPerInch,
                      page.size.height() * 25.4 / kDotsPerInch);
      // The size must be set before the painter begins, for the first page, or before newPage, for
      // later ones.
      pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
      if (i == 0) {
        // Returns an empty result if the painter cannot start.
        if (!painter.begin(&pdf)) return {};
      } else {
        pdf.newPage();
      }
      paintPage(painter, page);
    }
    if (painter.isActive()) painter.end();
  }
  return bytes;
}

}  // namespace vx::reports
