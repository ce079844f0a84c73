#include "reports/report_layout.h"

#include "reports/units.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

constexpr double kSheetWidthMm = 210;
constexpr double kSheetHeightMm = 297;
constexpr double kFooterPt = 10;
constexpr double kFooterGapMm = 4;      // between the body and the footer line
constexpr double kEquationGapMm = 1.2;  // above and below an equation
constexpr double kCellPadMm = 1.2;
constexpr double kMinEquationPt = 7;
const double kRule = ptToDots(0.6);

QString alignName(Align a) {
  switch (a) {
    case Align::Center:
      return u"center"_s;
    case Align::Right:
      return u"right"_s;
    case Align::Justify:
      return u"justify"_s;
    case Align::Left:
      break;
  }
  return u"left"_s;
}

std::shared_ptr<QTextDocument> textDocument(const QString& html, const QFont& font, Align align,
                                            double width) {
  auto doc = std::make_shared<QTextDocument>();
  doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(layoutDevice()));
  doc->setDocumentMargin(0);
  doc->setDefaultFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  doc->setDefaultTextOption(option);
  doc->setHtml(u"<p align=\""_s + alignName(align) + u"\" style=\"margin:0\">"_s + html +
               u"</p>"_s);
  doc->setTextWidth(width);
  return doc;
}

// One object of a band, measured: its height and how to put it on a page.
struct Measured {
  double before = 0;  // space above it
  double height = 0;
  double right = 0;     // where its ink ends on the line
  double baseline = 0;  // of its first line, below its top
  std::function<void(PreparedPage& page, double top)> emit;
};

class Builder {
 public:
  Builder(const ReportTemplate& report, const ReportData& data) : report_(report), data_(data) {}

  PreparedDocument run(const FooterText& footer) {
    PreparedDocument doc;
    doc.title = report_.title;
    for (const Page& page : report_.pages) {
      if (!page.visible) continue;
      if (!page.continuesPrevious || doc.pages.empty()) startSheet(doc, page);
      contentWidth_ = mmToDots(kSheetWidthMm - page.marginsMm.left() - page.marginsMm.right());
      left_ = mmToDots(page.marginsMm.left());
      for (const Band& band : page.bands) {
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
    sheet.size = QSizeF(mmToDots(kSheetWidthMm), mmToDots(kSheetHeightMm));
    doc.pages.push_back(std::move(sheet));
    footers_.push_back(page.footer);
    top_ = mmToDots(page.marginsMm.top());
    y_ = top_;
    bottom_ = mmToDots(kSheetHeightMm - page.marginsMm.bottom());
    if (page.footer) bottom_ -= footerHeight() + mmToDots(kFooterGapMm);
  }

  double footerHeight() const {
    return textDocument(u"Стр."_s, documentFont(report_.fontFamily, kFooterPt), Align::Left,
                        mmToDots(100))
        ->size()
        .height();
  }

  void placeBand(PreparedDocument& doc, const Page& page, const Band& band) {
    std::vector<Measured> parts;
    for (const Object& object : band.objects) {
      if (!object.visible) continue;
      if (object.sameLine && !parts.empty())
        joinLine(parts.back(), object);
      else
        parts.push_back(measure(object));
    }
    double total = 0;
    for (const Measured& m : parts) total += m.before + m.height;
    const double body = bottom_ - top_;
    // A band that fits a sheet is not split; one that does not is split
    // between its objects.
    if (band.keepTogether && y_ + total > bottom_ && total <= body && y_ > top_) {
      startSheet(doc, page);
    }
    bool named = false;
    for (Measured& m : parts) {
      if (y_ + m.before + m.height > bottom_ && y_ > top_) {
        startSheet(doc, page);
        named = false;
      }
      if (y_ > top_) y_ += m.before;
      if (!named) {
        doc.pages.back().bands << band.name;
        named = true;
      }
      m.emit(doc.pages.back(), y_);
      y_ += m.height;
    }
    if (!named) doc.pages.back().bands << band.name;
  }

  QFont fontOf(const Object& o) const {
    return documentFont(report_.fontFamily, o.fontPt > 0 ? o.fontPt : report_.fontPt, o.bold,
                        o.italic);
  }

  Measured measure(const Object& o) {
    Measured m;
    m.before = mmToDots(o.spaceBeforeMm);
    const double x = left_ + mmToDots(o.indentMm);
    const double width = o.widthMm > 0 ? mmToDots(o.widthMm) : contentWidth_ - mmToDots(o.indentMm);
    switch (o.kind) {
      case ObjectKind::Space:
        m.height = mmToDots(o.heightMm);
        m.emit = [](PreparedPage&, double) {};
        break;
      case ObjectKind::Text: {
        const QString html = expandExpressions(o.content, data_);
        auto doc = textDocument(html, fontOf(o), o.align, width);
        m.height = doc->size().height();
        m.right = x + width;
        m.baseline = QFontMetricsF(fontOf(o), layoutDevice()).ascent();
        m.emit = [doc, html, x, width, name = o.name](PreparedPage& page, double top) {
          PreparedItem item;
          item.kind = PreparedItem::Kind::Text;
          item.rect = QRectF(x, top, width, doc->size().height());
          item.objectName = name;
          item.text = doc;
          item.html = html;
          item.plainText = doc->toPlainText();
          page.items.push_back(std::move(item));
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
    }
    return m;
  }

  // A text that goes on the line of the object before it (a symbol set as
  // an equation, then its explanation), first baselines level.
  void joinLine(Measured& before, const Object& o) {
    const double x = before.right + mmToDots(1.5);
    const double width = left_ + contentWidth_ - x;
    const QString html = expandExpressions(o.content, data_);
    auto doc = textDocument(html, fontOf(o), o.align, std::max(width, mmToDots(20)));
    const double ascent = QFontMetricsF(fontOf(o), layoutDevice()).ascent();
    const double shift = std::max(0.0, before.baseline - ascent);
    const double lift = std::max(0.0, ascent - before.baseline);
    auto first = before.emit;
    before.emit = [first, doc, html, x, shift, lift, name = o.name](PreparedPage& page,
                                                                    double top) {
      first(page, top + lift);
      PreparedItem item;
      item.kind = PreparedItem::Kind::Text;
      item.rect = QRectF(x, top + shift, doc->textWidth(), doc->size().height());
      item.objectName = name;
      item.text = doc;
      item.html = html;
      item.plainText = doc->toPlainText();
      page.items.push_back(std::move(item));
    };
    before.height = std::max(before.height + lift, shift + doc->size().height());
  }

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
    };
    std::vector<Laid> cells;
    double cx = x, height = 0;
    for (const Cell& c : o.cells) {
      const double w = c.widthMm > 0 ? mmToDots(c.widthMm) : rest;
      const QString html = expandExpressions(c.markup, data_);
      QFont font = fontOf(o);
      font.setBold(c.bold || o.bold);
      auto doc = textDocument(html, font, c.align, std::max(1.0, w - 2 * pad));
      height = std::max(height, doc->size().height() + 2 * pad);
      cells.push_back({doc, html, cx, w});
      cx += w;
    }
    m.height = height;
    m.emit = [cells, height, pad, name = o.name](PreparedPage& page, double top) {
      for (const Laid& c : cells) {
        PreparedItem frame;
        frame.kind = PreparedItem::Kind::Frame;
        frame.rect = QRectF(c.x, top, c.width, height);
        frame.penWidth = kRule;
        frame.objectName = name;
        page.items.push_back(std::move(frame));
        PreparedItem text;
        text.kind = PreparedItem::Kind::Text;
        text.rect = QRectF(c.x + pad, top + pad, c.width - 2 * pad, c.doc->size().height());
        text.objectName = name;
        text.text = c.doc;
        text.html = c.html;
        text.plainText = c.doc->toPlainText();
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
      pt = std::max(kMinEquationPt, std::floor(pt * width / box.width * 2) / 2);
      box = math::Layout(report_.fontFamily, pt).layout(tree);
      if (pt == kMinEquationPt) break;
    }
    const double gap = mmToDots(kEquationGapMm);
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
    const double boxWidth = std::min(width, o.widthMm > 0 ? mmToDots(o.widthMm) : width);
    const double boxHeight = mmToDots(o.heightMm);
    m.height = boxHeight;
    if (source.isEmpty()) {
      m.emit = [](PreparedPage&, double) {};
      return;
    }
    QSizeF natural = !source.svg.isEmpty() ? QSizeF(4, 3) : QSizeF(source.image.size());
    if (!source.svg.isEmpty()) {
      // The drawing's own proportions, from its view box.
      const QRegularExpression viewBox(u"viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9.]+) ([0-9.]+)\""_s);
      const auto match = viewBox.match(QString::fromUtf8(source.svg));
      if (match.hasMatch())
        natural = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    const QSizeF fitted = natural.scaled(QSizeF(boxWidth, boxHeight), Qt::KeepAspectRatio);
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
      const double top = page.size.height() - mmToDots(first.marginsMm.bottom()) - height;
      const auto add = [&](const QString& text, Align align) {
        auto d = textDocument(text.toHtmlEscaped(), font, align, width);
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.rect = QRectF(left, top, width, height);
        item.objectName = u"PageFooter"_s;
        item.text = d;
        item.html = text.toHtmlEscaped();
        item.plainText = text;
        page.items.push_back(std::move(item));
      };
      add(u"Стр. "_s + QString::number(i + 1) + u" из "_s + QString::number(total), Align::Left);
      if (!footer.code.isEmpty()) add(footer.code, Align::Right);
    }
  }

  const Page& pageOf(const QString& name) const {
    for (const Page& p : report_.pages)
      if (p.name == name) return p;
    return report_.pages.front();
  }

  const ReportTemplate& report_;
  const ReportData& data_;
  std::vector<bool> footers_;
  double top_ = 0, y_ = 0, bottom_ = 0, left_ = 0, contentWidth_ = 0;
};

}  // namespace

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

PreparedDocument prepareReport(const ReportTemplate& report, const ReportData& data,
                               const FooterText& footer) {
  return Builder(report, data).run(footer);
}

}  // namespace vx::reports
