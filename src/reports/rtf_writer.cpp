#include "reports/rtf_writer.h"

#include "reports/page_grid.h"

#include <QBuffer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

constexpr double kImageDpi = 300;
constexpr int kHexLine = 128;     // characters of picture data on a line
constexpr int kSpacerTwips = 10;  // less space above a table is not kept

int twips(double dots) {
  return static_cast<int>(std::lround(dots * 1440 / kDotsPerInch));
}

QByteArray num(long long value) {
  return QByteArray::number(value);
}

// Text as RTF: ASCII as it is, with \ { } escaped; everything else as a
// Unicode escape of its UTF-16 unit, signed, with "?" for readers without
// Unicode.
QByteArray escaped(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == u'\n') {
      out += "\\line ";
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + num(static_cast<int16_t>(u)) + '?';
    }
  }
  return out;
}

QByteArray alignment(Qt::Alignment align) {
  if (align & Qt::AlignJustify) return "\\qj";
  if (align & Qt::AlignHCenter) return "\\qc";
  if (align & Qt::AlignRight) return "\\qr";
  return "\\ql";
}

QByteArray run(const TextRun& r) {
  QByteArray out = "{\\fs" + num(std::lround(r.sizePt * 2));
  if (r.bold) out += "\\b";
  if (r.italic) out += "\\i";
  if (r.script == TextRun::Script::Super) out += "\\super";
  if (r.script == TextRun::Script::Sub) out += "\\sub";
  return out + ' ' + escaped(r.text) + '}';
}

QByteArray picture(const PreparedItem& item) {
  const QImage image = renderItem(item, kImageDpi);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  QByteArray out = "{\\pict\\pngblip\\picw" + num(image.width()) + "\\pich" + num(image.height()) +
                   "\\picwgoal" + num(twips(item.rect.width())) + "\\pichgoal" +
                   num(twips(item.rect.height())) + '\n';
  const QByteArray hex = png.toHex();
  for (qsizetype i = 0; i < hex.size(); i += kHexLine) out += hex.mid(i, kHexLine) + '\n';
  return out + '}';
}

// A thing of the page's flow: a cell of the grid (framed or a loose text), a
// loose picture or equation, a rule.
struct Piece {
  QRectF rect;
  const GridCell* cell = nullptr;
  const PreparedItem* item = nullptr;  // a picture, an equation or a line
  bool framed() const { return cell && cell->frame; }
};

// Pieces that share height on the page: a table, one paragraph, or things
// side by side.
struct Band {
  double top = 0;
  double bottom = 0;
  std::vector<Piece> pieces;
  bool hasFrames() const {
    return std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.framed(); });
  }
};

class RtfWriter {
 public:
  explicit RtfWriter(const PreparedDocument& document)
      : document_(document), grid_(documentGrid(document)) {
    measure();
  }

  QByteArray write() {
    out_ =
        "{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0\\deflang1049\n"
        "{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2 Times New Roman;}}\n"
        "{\\info{\\title " +
        escaped(document_.title) + "}}\n";
    section();
    for (size_t i = 0; i < grid_.pages.size(); ++i) page(grid_.pages[i], i > 0);
    out_ += "}\n";
    return out_;
  }

 private:
  // The margins: around everything the pages show but their footers.
  void measure() {
    const ContentBox box = contentBox(document_);
    const QSizeF size = document_.pages.front().size;
    if (box.content.isEmpty()) {
      left_ = top_ = mmToDots(20);
      right_ = size.width() - left_;
      bottom_ = size.height() - top_;
      return;
    }
    left_ = box.content.left();
    right_ = box.content.right();
    top_ = box.content.top();
    bottom_ = box.bodyLimit;
  }

  void section() {
    const QSizeF size = document_.pages.front().size;
    const bool landscape = size.width() > size.height();
    const QByteArray w = num(twips(size.width())), h = num(twips(size.height()));
    const QByteArray l = num(twips(left_)), r = num(twips(size.width() - right_)),
                     t = num(twips(top_)), b = num(twips(size.height() - bottom_));
    out_ += "\\paperw" + w + "\\paperh" + h + "\\margl" + l + "\\margr" + r + "\\margt" + t +
            "\\margb" + b + (landscape ? "\\landscape" : "") + '\n';
    out_ += "\\sectd\\pgwsxn" + w + "\\pghsxn" + h + (landscape ? "\\lndscpsxn" : "") +
            "\\marglsxn" + l + "\\margrsxn" + r + "\\margtsxn" + t + "\\margbsxn" + b;
    footer();
    out_ += '\n';
  }

  // The page footer once for all pages: the number and the count of pages
  // as fields, the document code at the right margin.
  void footer() {
    static const QRegularExpression pageNumber(u"^Стр\\.\\s*\\d+\\s*из\\s*\\d+$"_s);
    const PageGrid* first = nullptr;
    size_t index = 0;
    for (; index < grid_.pages.size(); ++index)
      if (!grid_.pages[index].footer.empty()) {
        first = &grid_.pages[index];
        break;
      }
    if (!first) return;
    const double paper = document_.pages[index].size.height();
    double bottom = 0;
    double sizePt = 10;
    QByteArray numbers, code;
    for (const PreparedItem* item : first->footer) {
      bottom = std::max(bottom, item->rect.bottom());
      const std::vector<TextParagraph> paragraphs = textParagraphs(*item);
      if (!paragraphs.empty() && !paragraphs.front().runs.empty())
        sizePt = paragraphs.front().runs.front().sizePt;
      const QString text = item->plainText.trimmed();
      if (pageNumber.match(text).hasMatch())
        numbers = escaped(u"Стр. ") + "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}" +
                  escaped(u" из ") + "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt " +
                  num(static_cast<long long>(grid_.pages.size())) + "}}";
      else if (!text.isEmpty())
        code = escaped(text);
    }
    out_ += "\\footery" + num(twips(paper - bottom)) +
            "\n{\\footer\\pard\\plain\\nowidctlpar\\tqr\\tx" + num(twips(right_ - left_)) + "\\fs" +
            num(std::lround(sizePt * 2)) + ' ' + numbers +
            (code.isEmpty() ? QByteArray() : "\\tab " + code) + "\\par}";
  }

  static constexpr char kPoint[] = "\\pard\\plain\\nowidctlpar\\fs2\\sl-20\\slmult0";

  void page(const PageGrid& grid, bool breakBefore) {
    page_ = &grid;
    flow_ = top_;
    const std::vector<Band> all = bands(grid);
    if (breakBefore) {
      // A paragraph a point high closes what came before (a break right
      // after a table is lost on some readers); the break then goes into
      // the page's first paragraph, or into one of its own before a table.
      out_ += QByteArray(kPoint) + "\\par\n";
      const bool tableFirst = !all.empty() && twips(all.front().top - flow_) < kSpacerTwips &&
                              (all.front().hasFrames() || all.front().pieces.size() > 1);
      out_ += tableFirst ? QByteArray(kPoint) + "\\page\\par\n" : QByteArray("\\page\n");
    }
    for (const Band& band : all) {
      if (band.hasFrames())
        table(band);
      else if (band.pieces.size() > 1 && sideBySide(band))
        row(band);
      else
        for (const Piece& piece : band.pieces) loose(piece);
    }
  }

  std::vector<Band> bands(const PageGrid& grid) const {
    std::vector<Piece> pieces;
    for (const GridCell& cell : grid.cells) {
      QRectF rect = cell.frame ? cell.frame->rect : QRectF();
      if (!cell.frame)
        for (const PreparedItem* text : cell.texts) rect |= text->rect;
      pieces.push_back({rect, &cell, nullptr});
    }
    for (const GridAnchor& anchor : grid.anchors)
      if (!anchor.frame) pieces.push_back({anchor.item->rect, nullptr, anchor.item});
    for (const GridLine& line : grid.lines) pieces.push_back({line.item->rect, nullptr, line.item});
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
      return a.rect.top() < b.rect.top() ||
             (a.rect.top() == b.rect.top() && a.rect.left() < b.rect.left());
    });
    std::vector<Band> bands;
    for (const Piece& piece : pieces) {
      // Overlapping things share a band; so do frames that touch (the rows
      // of one table), but not paragraphs that touch.
      const bool joins = !bands.empty() && (piece.rect.top() < bands.back().bottom - kGridSnap ||
                                            (piece.framed() && bands.back().hasFrames() &&
                                             piece.rect.top() <= bands.back().bottom + kGridSnap));
      if (!joins) bands.push_back({piece.rect.top(), piece.rect.bottom(), {}});
      Band& band = bands.back();
      band.bottom = std::max(band.bottom, piece.rect.bottom());
      band.pieces.push_back(piece);
    }
    return bands;
  }

  static bool sideBySide(const Band& band) {
    std::vector<Piece> pieces = band.pieces;
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.rect.left() < b.rect.left(); });
    for (size_t i = 1; i < pieces.size(); ++i)
      if (pieces[i].rect.left() < pieces[i - 1].rect.right() - kGridSnap) return false;
    return true;
  }

  // Space down to the position, as an empty line of that exact height.
  void spaceTo(double y) {
    const int gap = twips(y - flow_);
    if (gap >= kSpacerTwips)
      out_ += "\\pard\\plain\\nowidctlpar\\fs2\\sl-" + num(gap) + "\\slmult0\\par\n";
    flow_ = std::max(flow_, y);
  }

  // Paragraph settings of a text's paragraph: where it starts on the line,
  // space above it, its line height.
  QByteArray paragraphStart(const TextParagraph& p, double indent, double rightIndent,
                            double before, bool inTable) const {
    QByteArray out = "\\pard\\plain\\nowidctlpar";
    if (inTable) out += "\\intbl";
    out += alignment(p.alignment);
    if (indent > kGridSnap) out += "\\li" + num(twips(indent));
    if (rightIndent > kGridSnap) out += "\\ri" + num(twips(rightIndent));
    if (before > 0) out += "\\sb" + num(twips(before));
    if (p.lineHeight > 0) out += "\\sl" + num(twips(p.lineHeight)) + "\\slmult0";
    return out;
  }

  // A text's paragraphs; the last ends with the given mark (\par or \cell).
  void text(const PreparedItem& item, double indent, double rightIndent, double before,
            bool inTable, const char* last) {
    std::vector<TextParagraph> paragraphs = textParagraphs(item);
    if (paragraphs.empty()) paragraphs.emplace_back();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      const TextParagraph& p = paragraphs[i];
      out_ += paragraphStart(p, indent, rightIndent, i == 0 ? before : 0, inTable);
      if (p.runs.empty()) out_ += "\\fs" + num(24);
      for (const TextRun& r : p.runs) out_ += run(r);
      out_ += i + 1 == paragraphs.size() ? last : "\\par";
      out_ += '\n';
    }
  }

  void image(const PreparedItem& item, double indent, double before, bool inTable,
             const char* last) {
    out_ += "\\pard\\plain\\nowidctlpar";
    if (inTable) out_ += "\\intbl";
    if (indent > kGridSnap) out_ += "\\li" + num(twips(indent));
    if (before > 0) out_ += "\\sb" + num(twips(before));
    // A tiny font: the line is as tall as the picture, not more.
    out_ += "\\fs2 " + picture(item) + last + '\n';
  }

  void rule(const PreparedItem& item) {
    spaceTo(item.rect.top());
    out_ += "\\pard\\plain\\nowidctlpar\\li" + num(twips(item.rect.left() - left_)) + "\\ri" +
            num(twips(std::max(0.0, right_ - item.rect.right()))) + "\\brdrt\\brdrs\\brdrw" +
            num(std::clamp(twips(item.penWidth), 1, 75)) + "\\fs2\\sl-20\\slmult0\\par\n";
    flow_ = item.rect.top();
  }

  // A piece by itself: paragraphs in the flow.
  void loose(const Piece& piece) {
    if (piece.item) {
      if (piece.item->kind == PreparedItem::Kind::Line) return rule(*piece.item);
      image(*piece.item, piece.item->rect.left() - left_, piece.rect.top() - flow_, false, "\\par");
      flow_ = std::max(flow_, piece.rect.bottom());
      return;
    }
    for (const PreparedItem* item : piece.cell->texts) {
      text(*item, item->rect.left() - left_, right_ - item->rect.right(), item->rect.top() - flow_,
           false, "\\par");
      flow_ = std::max(flow_, item->rect.bottom());
    }
  }

  // What a cell shows, from its top: texts and pictures in the order they
  // stand, indented as far from the cell's text area as they are on the
  // page. Ends with \cell.
  void cellContent(const Piece& piece, double top, double left, double right, bool centred) {
    struct Entry {
      const PreparedItem* item;
      bool isText;
    };
    std::vector<Entry> entries;
    if (piece.cell) {
      for (const PreparedItem* t : piece.cell->texts) entries.push_back({t, true});
      for (const GridAnchor& a : page_->anchors)
        if (piece.cell->frame && a.frame == piece.cell->frame) entries.push_back({a.item, false});
    } else if (piece.item && piece.item->kind != PreparedItem::Kind::Line) {
      entries.push_back({piece.item, false});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.item->rect.top() < b.item->rect.top();
    });
    if (entries.empty()) {
      out_ += "\\pard\\plain\\nowidctlpar\\intbl\\fs2\\cell\n";
      return;
    }
    double y = top;
    for (size_t i = 0; i < entries.size(); ++i) {
      const PreparedItem& item = *entries[i].item;
      const double before = centred ? 0 : std::max(0.0, item.rect.top() - y);
      const char* last = i + 1 == entries.size() ? "\\cell" : "\\par";
      const double indent = std::max(0.0, item.rect.left() - left);
      if (entries[i].isText)
        text(item, indent, std::max(0.0, right - item.rect.right()), before, true, last);
      else
        image(item, indent, before, true, last);
      y = std::max(y, item.rect.bottom());
    }
  }

  static QByteArray borders(const PreparedItem& frame) {
    const QByteArray pen = "\\brdrs\\brdrw" + num(std::clamp(twips(frame.penWidth), 1, 75));
    return "\\clbrdrt" + pen + "\\clbrdrl" + pen + "\\clbrdrb" + pen + "\\clbrdrr" + pen;
  }

  static QByteArray vertical(Qt::Alignment align) {
    if (align & Qt::AlignVCenter) return "\\clvertalc";
    if (align & Qt::AlignBottom) return "\\clvertalb";
    return "\\clvertalt";
  }

  // Word processors put a row's borders a cell padding to the left of
  // \trleft and of each \cellx (the edges are those of the cells' text):
  // the frames' edges shifted by the padding land where the page has them.
  QByteArray rowStart(double leftEdge, double height, double pad) const {
    const QByteArray p = num(twips(pad));
    return "\\trowd\\trgaph" + p + "\\trleft" + num(twips(leftEdge + pad - left_)) + "\\trrh" +
           num(twips(height)) + "\\trpaddl" + p + "\\trpaddr" + p +
           "\\trpaddfl3\\trpaddfr3\\trpaddt0\\trpaddb0\\trpaddft3\\trpaddfb3";
  }

  // The cell padding of a table: how far its texts stand from their frames.
  double padding(const Band& band) const {
    for (const Piece& piece : band.pieces)
      if (piece.framed())
        for (const PreparedItem* t : piece.cell->texts)
          return std::max(0.0, t->rect.left() - piece.cell->frame->rect.left());
    return mmToDots(1.2);
  }

  // Framed cells as table rows, one per row of the grid: a frame over
  // several rows merged down, over several columns one wide cell.
  void table(const Band& band) {
    const PageGrid& grid = *page_;
    spaceTo(band.top);
    const CellRange rows = grid.rangeOf(QRectF(0, band.top, 1, band.bottom - band.top));
    const double pad = padding(band);
    std::vector<const Piece*> loosePictures;
    for (const Piece& piece : band.pieces)
      if (piece.item) loosePictures.push_back(&piece);
    for (int r = rows.firstRow; r <= rows.lastRow; ++r) {
      std::vector<const Piece*> cells;
      for (const Piece& piece : band.pieces)
        if (piece.cell && piece.cell->range.firstRow <= r && piece.cell->range.lastRow >= r)
          cells.push_back(&piece);
      const double height = grid.rows[r + 1] - grid.rows[r];
      if (cells.empty()) {
        flow_ = grid.rows[r];
        spaceTo(grid.rows[r + 1]);
        continue;
      }
      std::sort(cells.begin(), cells.end(), [](const Piece* a, const Piece* b) {
        return a->cell->range.firstColumn < b->cell->range.firstColumn;
      });
      QByteArray definitions;
      QByteArray contents;
      double x = grid.columns[cells.front()->cell->range.firstColumn];
      for (const Piece* piece : cells) {
        const CellRange& range = piece->cell->range;
        const double cellLeft = grid.columns[range.firstColumn];
        if (cellLeft > x + kGridSnap) {  // a gap between frames: an empty cell without borders
          definitions += "\\clvertalt\\cellx" + num(twips(cellLeft + pad - left_));
          contents += "\\pard\\plain\\nowidctlpar\\intbl\\fs2\\cell\n";
        }
        if (range.lastRow > range.firstRow)
          definitions += r == range.firstRow ? "\\clvmgf" : "\\clvmrg";
        definitions += vertical(piece->cell->vertical);
        if (piece->cell->frame) definitions += borders(*piece->cell->frame);
        x = grid.columns[range.lastColumn + 1];
        definitions += "\\cellx" + num(twips(x + pad - left_));
        std::swap(out_, contents);
        if (r == range.firstRow)
          cellContent(*piece, piece->rect.top(), cellLeft + pad, x - pad,
                      piece->cell->vertical != Qt::AlignTop);
        else
          out_ += "\\pard\\plain\\nowidctlpar\\intbl\\fs2\\cell\n";
        std::swap(out_, contents);
      }
      const QByteArray start =
          rowStart(grid.columns[cells.front()->cell->range.firstColumn], height, pad);
      out_ += start + definitions + '\n' + contents + start + definitions + "\\row\n";
    }
    flow_ = std::max(flow_, band.bottom);
    // A picture beside a table has no cell: it follows the table.
    for (const Piece* piece : loosePictures) {
      image(*piece->item, piece->item->rect.left() - left_, 0, false, "\\par");
      flow_ = std::max(flow_, piece->rect.bottom());
    }
  }

  // Things side by side (an equation and the text on its line): one row of
  // cells without borders.
  void row(const Band& band) {
    spaceTo(band.top);
    std::vector<Piece> pieces = band.pieces;
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.rect.left() < b.rect.left(); });
    QByteArray definitions, contents;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const double edge =
          i + 1 < pieces.size() ? pieces[i + 1].rect.left() : pieces[i].rect.right();
      definitions += "\\clvertalt\\cellx" + num(twips(edge - left_));
      std::swap(out_, contents);
      cellContent(pieces[i], band.top, pieces[i].rect.left(), edge, false);
      std::swap(out_, contents);
    }
    const QByteArray start = rowStart(pieces.front().rect.left(), band.bottom - band.top, 0);
    out_ += start + definitions + '\n' + contents + start + definitions + "\\row\n";
    flow_ = std::max(flow_, band.bottom);
  }

  const PreparedDocument& document_;
  DocumentGrid grid_;
  const PageGrid* page_ = nullptr;
  QByteArray out_;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;  // the content's box on the paper
  double flow_ = 0;  // where the text flow has come to on the page
};

}  // namespace

QByteArray writeRtf(const PreparedDocument& document) {
  if (document.isEmpty()) return {};
  return RtfWriter(document).write();
}

}  // namespace vx::reports
