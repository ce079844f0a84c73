/*
 * Turns a parsed report template and its data into prepared sheets of positioned items.
 * prepareReport hands the work to Builder, which walks the visible pages and their linked bands.
 * It measures each object into a Measured record whose emit closure later pushes items onto
 * whichever sheet is current, while a cursor y_ moves down between top_ and bottom_ of that sheet.
 * Tables skip measuring and flow group by group through TableLayout. Footers are added only after
 * every sheet exists, so the total page count is known; expandExpressions puts data values into
 * the markup of texts and row cells.
 */
#include "reports/report_layout.h"

#include "reports/report_text.h"
#include "reports/table_layout.h"
#include "reports/units.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// Sheet sides in millimetres; startSheet swaps them for a landscape page.
constexpr double kA4ShortMm = 210;
constexpr double kA4LongMm = 297;
constexpr double kFooterPt = 10;
constexpr double kFooterGapMm = 4;      // between the body and the footer line
constexpr double kEquationGapMm = 1.2;  // above and below an equation
constexpr double kCellPadMm = 1.2;
// Lower bound for the shrinking in measureEquation; a formula is never set smaller than this.
constexpr double kMinEquationPt = 7;

// One object of a band, measured: its height and how to put it on a page.
struct Measured {
  double before = 0;  // space above it
  double height = 0;
  // In dots, absolute x; joinLine starts the next same-line text 1.5 mm after it.
  double right = 0;     // where its ink ends on the line
  double baseline = 0;  // of its first line, below its top
  // Deferred drawing, called once placement has chosen the sheet, with the y of the object's top;
  // the extra before-space is not included in that y.
  std::function<void(PreparedPage& page, double top)> emit;
};

// Holds the layout state: footers_ has one flag per emitted sheet, parallel to doc.pages; top_ and
// bottom_ bound the current sheet's body and y_ is the cursor inside it.
class Builder {
 public:
  Builder(const ReportTemplate& report, const ReportData& data) : report_(report), data_(data) {}

  PreparedDocument run(const FooterText& footer) {
    PreparedDocument doc;
    doc.title = report_.title;
    for (const Page& page : report_.pages) {
      if (!page.visible) continue;
      // A continuing page keeps writing on the current sheet from the current y_; its margins
      // still set left_ and contentWidth_ below, but top_ and bottom_ remain those of the page
      // that started the sheet. The first visible page always starts a sheet.
      if (!page.continuesPrevious || doc.pages.empty()) startSheet(doc, page);
      contentWidth_ =
          doc.pages.back().size.width() - mmToDots(page.marginsMm.left() + page.marginsMm.right());
      left_ = mmToDots(page.marginsMm.left());
      for (const Band& band : page.bands) {
        // Unlinked bands are skipped silently; a hidden band either is skipped too or, with
        // printNextIfHidden false, ends the rest of this page's bands.
        if (!band.linked) continue;
        if (!band.visible) {
          if (band.printNextIfHidden) continue;
          break;
        }
        placeBand(doc, page, band);
      }
    }
    addFooters(doc, footer);
    return doc;
  }

 private:
  void startSheet(PreparedDocument& doc, const Page& page) {
    PreparedPage sheet;
    sheet.pageName = page.name;
    sheet.size = page.landscape ? QSizeF(mmToDots(kA4LongMm), mmToDots(kA4ShortMm))
                                : QSizeF(mmToDots(kA4ShortMm), mmToDots(kA4LongMm));
    doc.pages.push_back(std::move(sheet));
    footers_.push_back(page.footer);
    top_ = mmToDots(page.marginsMm.top());
    y_ = top_;
    bottom_ = doc.pages.back().size.height() - mmToDots(page.marginsMm.bottom());
    // Room for the footer line plus its gap is taken off the body, so bands never reach the
    // footer.
    if (page.footer) bottom_ -= footerHeight() + mmToDots(kFooterGapMm);
  }

  double footerHeight() const {
    return layoutText(u"Стр."_s, documentFont(report_.fontFamily, kFooterPt), Align::Left,
                      mmToDots(100))
        ->size()
        .height();
  }

  // Objects are collected into parts; a table first places the parts before it so it starts below
  // them. A sameLine object is merged into the previous part, but if it is the band's first or
  // follows a table it is measured on its own.
  void placeBand(PreparedDocument& doc, const Page& page, const Band& band) {
    std::vector<Measured> parts;
    bool named = false;
    for (const Object& object : band.objects) {
      if (!object.visible) continue;
      if (object.kind == ObjectKind::Table) {
        placeParts(doc, page, band, parts, named);
        parts.clear();
        placeTable(doc, page, band, object, named);
      } else if (object.sameLine && !parts.empty()) {
        joinLine(parts.back(), object);
      } else {
        parts.push_back(measure(object));
      }
    }
    placeParts(doc, page, band, parts, named);
    // A band that placed nothing is still listed on the current sheet.
    if (!named) doc.pages.back().bands << band.name;
  }

  // named tells whether the band is already listed on the current sheet; callers reset it on each
  // new sheet, so a band split over sheets is listed on each.
  void nameBand(PreparedDocument& doc, const Band& band, bool& named) {
    if (named) return;
    doc.pages.back().bands << band.name;
    named = true;
  }

  void placeParts(PreparedDocument& doc, const Page& page, const Band& band,
                  std::vector<Measured>& parts, bool& named) {
    double total = 0;
    for (const Measured& m : parts) total += m.before + m.height;
    const double body = bottom_ - top_;
    // A band that fits a sheet is not split; one that does not is split
    // between its objects.
    if (band.keepTogether && y_ + total > bottom_ && total <= body && y_ > top_) {
      startSheet(doc, page);
      named = false;
    }
    for (Measured& m : parts) {
      // Per-part break; a part taller than the whole body is still placed at the top of a sheet
      // and runs past bottom_.
      if (y_ + m.before + m.height > bottom_ && y_ > top_) {
        startSheet(doc, page);
        named = false;
      }
      // Space before is dropped at the top of a sheet.
      if (y_ > top_) y_ += m.before;
      nameBand(doc, band, named);
      m.emit(doc.pages.back(), y_);
      y_ += m.height;
    }
  }

  // A table flows over as many sheets as its rows need, its header on top
  // of each; a group of rows is kept on one sheet where it fits.
  void placeTable(PreparedDocument& doc, const Page& page, const Band& band, const Object& o,
                  bool& named) {
    const TableLayout table(*o.table, data_, fontOf(o), left_ + mmToDots(o.indentMm),
                            contentWidth_ - mmToDots(o.indentMm), o.name);
    if (y_ > top_) y_ += mmToDots(o.spaceBeforeMm);
    const auto newSheet = [&] {
      startSheet(doc, page);
      named = false;
      nameBand(doc, band, named);
      table.emitHeader(doc.pages.back(), y_);
      y_ += table.headerHeight();
    };
    // The header together with the first group must fit, so that a header is never left alone at
    // the bottom of a sheet.
    const double firstBlock = table.lineCount() > 0 ? table.height(0, table.blockEnd(0)) : 0;
    if (y_ + table.headerHeight() + firstBlock > bottom_ && y_ > top_) {
      newSheet();
    } else {
      nameBand(doc, band, named);
      table.emitHeader(doc.pages.back(), y_);
      y_ += table.headerHeight();
    }
    // Height left for rows under a repeated header.
    const double body = bottom_ - top_ - table.headerHeight();
    int line = 0;
    while (line < table.lineCount()) {
      const int end = table.blockEnd(line);
      const double h = table.height(line, end);
      // Cursor directly under a header, with one dot of tolerance: a new sheet would give no more
      // room.
      const bool atTop = y_ <= top_ + table.headerHeight() + 1;
      if (y_ + h > bottom_ && h <= body && !atTop) newSheet();
      // Reached after any needed new sheet: a group no taller than the body is emitted whole; only
      // a taller one falls through to be split.
      if (y_ + h <= bottom_ || h <= body) {
        table.emit(doc.pages.back(), line, end, y_);
        y_ += h;
        line = end;
        continue;
      }
      // A group taller than a sheet: as many of its rows as fit, the rest
      // on the next sheets, the merged cells shown in each part.
      int last = line + 1;
      while (last < end && y_ + table.height(line, last + 1) <= bottom_) ++last;
      table.emit(doc.pages.back(), line, last, y_);
      y_ += table.height(line, last);
      line = last;
      // The rest of the group continues under a repeated header.
      if (line < table.lineCount()) newSheet();
    }
  }

  QFont fontOf(const Object& o) const {
    return documentFont(report_.fontFamily, o.fontPt > 0 ? o.fontPt : report_.fontPt, o.bold,
                        o.italic);
  }

  Measured measure(const Object& o) {
    Measured m;
    m.before = mmToDots(o.spaceBeforeMm);
    const double x = left_ + mmToDots(o.indentMm);
    // Without a width the object takes the content width left after its indent.
    const double width = o.widthMm > 0 ? mmToDots(o.widthMm) : contentWidth_ - mmToDots(o.indentMm);
    switch (o.kind) {
      case ObjectKind::Space:
        m.height = mmToDots(o.heightMm);
        m.emit = [](PreparedPage&, double) {};
        break;
      case ObjectKind::Text: {
        const QString html = expandExpressions(o.content, data_);
        auto doc = layoutText(html, fontOf(o), o.align, width);
        m.height = doc->size().height();
        m.right = x + width;
        // Ascent of the font, used as the first baseline when a sameLine text is joined to it.
        m.baseline = QFontMetricsF(fontOf(o), layoutDevice()).ascent();
        m.emit = [doc, html, x, width, name = o.name](PreparedPage& page, double top) {
          page.items.push_back(
              textItem(doc, html, QRectF(x, top, width, doc->size().height()), name));
        };
        break;
      }
      case ObjectKind::Row:
        measureRow(o, x, width, m);
        break;
      case ObjectKind::Equation:
        measureEquation(o, x, width, m);
        break;
      case ObjectKind::Picture:
        measurePicture(o, x, width, m);
        break;
      case ObjectKind::Table:
        break;  // placed by placeTable
    }
    return m;
  }

  // A text that goes on the line of the object before it (a symbol set as
  // an equation, then its explanation), first baselines level.
  void joinLine(Measured& before, const Object& o) {
    const double x = before.right + mmToDots(1.5);
    const double width = left_ + contentWidth_ - x;
    const QString html = expandExpressions(o.content, data_);
    auto doc = layoutText(html, fontOf(o), o.align, std::max(width, mmToDots(20)));
    const double ascent = QFontMetricsF(fontOf(o), layoutDevice()).ascent();
    // Baselines are levelled by moving whichever side sits higher. Example: previous baseline 30,
    // ascent 20 gives shift 10 and lift 0, so the text moves down 10; ascent 40 gives lift 10, so
    // the previous object moves down instead.
    const double shift = std::max(0.0, before.baseline - ascent);
    const double lift = std::max(0.0, ascent - before.baseline);
    // The previous emit is copied so the new closure can call it first.
    auto first = before.emit;
    before.emit = [first, doc, html, x, shift, lift, name = o.name](PreparedPage& page,
                                                                    double top) {
      first(page, top + lift);
      page.items.push_back(textItem(
          doc, html, QRectF(x, top + shift, doc->textWidth(), doc->size().height()), name));
    };
    // The joined height covers both the lifted previous object and the shifted text.
    before.height = std::max(before.height + lift, shift + doc->size().height());
  }

  // Cells with a positive width keep it; the others share what is left equally. Example: 170 mm
  // width, cells 50, 30 and two without width get 45 mm each.
  void measureRow(const Object& o, double x, double width, Measured& m) {
    const double pad = mmToDots(kCellPadMm);
    double fixed = 0;
    int flexible = 0;
    for (const Cell& c : o.cells) {
      fixed += mmToDots(c.widthMm);
      flexible += c.widthMm <= 0;
    }
    const double rest = flexible > 0 ? std::max(0.0, (width - fixed) / flexible) : 0;
    struct Laid {
      std::shared_ptr<QTextDocument> doc;
      QString html;
      double x, width;
      PreparedItem number;
    };
    std::vector<Laid> cells;
    double cx = x, height = 0;
    for (const Cell& c : o.cells) {
      const double w = c.widthMm > 0 ? mmToDots(c.widthMm) : rest;
      const QString html = expandExpressions(c.markup, data_);
      QFont font = fontOf(o);
      font.setBold(c.bold || o.bold);
      auto doc = layoutText(html, font, c.align, std::max(1.0, w - 2 * pad));
      // The row is as tall as its tallest cell plus padding, and every frame is drawn at that
      // height.
      height = std::max(height, doc->size().height() + 2 * pad);
      PreparedItem number;
      // Only number and numberFormat of this scratch item are carried onto the cell's text item.
      attachNumber(number, c.markup, data_);
      cells.push_back({doc, html, cx, w, number});
      cx += w;
    }
    m.height = height;
    m.emit = [cells, height, pad, name = o.name](PreparedPage& page, double top) {
      for (const Laid& c : cells) {
        page.items.push_back(frameItem(QRectF(c.x, top, c.width, height), name));
        PreparedItem text =
            textItem(c.doc, c.html,
                     QRectF(c.x + pad, top + pad, c.width - 2 * pad, c.doc->size().height()), name);
        text.number = c.number.number;
        text.numberFormat = c.number.numberFormat;
        page.items.push_back(std::move(text));
      }
    };
  }

  void measureEquation(const Object& o, double x, double width, Measured& m) {
    const math::Node tree = math::parse(o.content);
    double pt = o.fontPt > 0 ? o.fontPt : report_.fontPt;
    math::Box box = math::Layout(report_.fontFamily, pt).layout(tree);
    // A formula wider than the sheet is set smaller, not cut.
    while (box.width > width && pt > kMinEquationPt) {
      // The size is scaled by width over formula width and rounded down to half a point, not below
      // the minimum. Example: 12 pt, formula 600, width 500 gives 10 pt; the loop repeats while
      // the new layout is still too wide.
      pt = std::max(kMinEquationPt, std::floor(pt * width / box.width * 2) / 2);
      box = math::Layout(report_.fontFamily, pt).layout(tree);
      if (pt == kMinEquationPt) break;
    }
    const double gap = mmToDots(kEquationGapMm);
    // The gap goes above through before and below through height.
    m.before += gap;
    m.height = box.height() + gap;
    const double left = o.align == Align::Center  ? x + (width - box.width) / 2
                        : o.align == Align::Right ? x + width - box.width
                                                  : x;
    m.right = left + box.width;
    m.baseline = box.ascent;
    m.emit = [box, left, markup = o.content, name = o.name](PreparedPage& page, double top) {
      PreparedItem item;
      item.kind = PreparedItem::Kind::Equation;
      item.rect = QRectF(left, top, box.width, box.height());
      item.equation = box;
      item.markup = markup;
      item.objectName = name;
      page.items.push_back(std::move(item));
    };
  }

  void measurePicture(const Object& o, double x, double width, Measured& m) {
    const PictureSource source = data_.picture(o.content);
    // The box is never wider than the available width.
    const double boxWidth = std::min(width, o.widthMm > 0 ? mmToDots(o.widthMm) : width);
    const double boxHeight = mmToDots(o.heightMm);
    m.height = boxHeight;
    // A missing picture still reserves its box height.
    if (source.isEmpty()) {
      m.emit = [](PreparedPage&, double) {};
      return;
    }
    const QSizeF fitted =
        naturalSize(source).scaled(QSizeF(boxWidth, boxHeight), Qt::KeepAspectRatio);
    // The fitted picture is centred vertically in its box; horizontally only Center moves it, any
    // other alignment keeps it left.
    const double left = o.align == Align::Center ? x + (width - fitted.width()) / 2 : x;
    m.emit = [source, fitted, left, boxHeight, name = o.name](PreparedPage& page, double top) {
      PreparedItem item;
      item.kind = PreparedItem::Kind::Picture;
      item.rect = QRectF(QPointF(left, top + (boxHeight - fitted.height()) / 2), fitted);
      item.image = source.image;
      item.svg = source.svg;
      item.objectName = name;
      page.items.push_back(std::move(item));
    };
  }

  // footers_[i] says whether the page that started sheet i asked for a footer; margins come from
  // that page, found by its name.
  void addFooters(PreparedDocument& doc, const FooterText& footer) const {
    const int total = static_cast<int>(doc.pages.size());
    const QFont font = documentFont(report_.fontFamily, kFooterPt);
    for (int i = 0; i < total; ++i) {
      if (!footers_[static_cast<size_t>(i)]) continue;
      PreparedPage& page = doc.pages[static_cast<size_t>(i)];
      const Page& first = pageOf(page.pageName);
      const double left = mmToDots(first.marginsMm.left());
      const double width = page.size.width() - left - mmToDots(first.marginsMm.right());
      const double height = footerHeight();
      // The footer sits on the bottom margin, inside the space startSheet took off bottom_.
      const double top = page.size.height() - mmToDots(first.marginsMm.bottom()) - height;
      const auto add = [&](const QString& text, Align align) {
        auto d = layoutText(text.toHtmlEscaped(), font, align, width);
        page.items.push_back(
            textItem(d, text.toHtmlEscaped(), QRectF(left, top, width, height), u"PageFooter"_s));
      };
      // The total counts every sheet, including those without a footer.
      add(u"Стр. "_s + QString::number(i + 1) + u" из "_s + QString::number(total), Align::Left);
      if (!footer.code.isEmpty()) add(footer.code, Align::Right);
    }
  }

  const Page& pageOf(const QString& name) const {
    for (const Page& p : report_.pages)
      if (p.name == name) return p;
    // An unknown name falls back to the template's first page.
    return report_.pages.front();
  }

  const ReportTemplate& report_;
  const ReportData& data_;
  std::vector<bool> footers_;
  double top_ = 0, y_ = 0, bottom_ = 0, left_ = 0, contentWidth_ = 0;
};

}  // namespace

// Text between matches is copied unchanged, as it is already markup; each value is escaped and its
// newlines become line breaks. Example: "a [X:0.0] b" with X giving "1<2" yields "a 1&lt;2 b". A
// name the data does not know raises ETemplate.
QString expandExpressions(const QString& markup, const ReportData& data) {
  static const QRegularExpression expression(u"\\[([A-Za-z_$][A-Za-z0-9_]*)(?::([^\\]]*))?\\]"_s);
  QString out;
  qsizetype last = 0;
  auto it = expression.globalMatch(markup);
  while (it.hasNext()) {
    const auto match = it.next();
    out += markup.mid(last, match.capturedStart() - last);
    const std::optional<QString> value = data.text(match.captured(1), match.captured(2));
    if (!value) throw ETemplate(u"Неизвестное поле в шаблоне: "_s + match.captured(1));
    out += value->toHtmlEscaped().replace(u'\n', u"<br/>"_s);
    last = match.capturedEnd();
  }
  out += markup.mid(last);
  return out;
}

// Default: no number; data that has numbers overrides it.
std::optional<double> ReportData::number(const QString&, const QString&) const {
  return std::nullopt;
}

// Default: no rows for any source.
const TableRows* ReportData::rows(const QString&) const {
  return nullptr;
}

PreparedDocument prepareReport(const ReportTemplate& report, const ReportData& data,
                               const FooterText& footer) {
  return Builder(report, data).run(footer);
}

}  // namespace vx::reports
