/*
 * Turns a prepared document into a single Excel worksheet through libxlsxwriter and returns the
 * file's bytes. writeXlsx creates a temporary folder, switches the thread to C numeric notation
 * and runs SheetWriter. SheetWriter grids the document, sets the column widths once, then writes
 * each page's rows below the previous page's, with a horizontal page break before each later page.
 * For each page it writes cells, then rule lines, then pictures; formats are shared per Style key,
 * and an occupancy map keeps written ranges from overlapping. The workbook must be closed before
 * the file is read back, and the image and description buffers must stay alive until then.
 */
#include "reports/xlsx_writer.h"

#include "reports/export_formats.h"
#include "reports/page_grid.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// The resolution at which pictures and equations are rendered to PNG.
constexpr double kImageDpi = 300;
// Excel counts column widths, row heights and image offsets in pixels of a
// 96 dpi screen.
constexpr double kSheetPixelsPerInch = 96;
constexpr char kFontName[] = "Times New Roman";  // the metric twin of the pages' Liberation Serif
constexpr size_t kMaxPageBreaks = 1023;          // Excel's limit

// At 1200 dots and 96 pixels per inch, 12.5 dots make one pixel, so 1000 dots give 80 pixels.
int toPixels(double dots) {
  return static_cast<int>(std::lround(dots * kSheetPixelsPerInch / kDotsPerInch));
}
double toInches(double dots) {
  return dots / kDotsPerInch;
}

// Any result other than success throws EExport, naming what was being written and adding the
// library's own message.
void check(lxw_error error, const QString& what) {
  if (error == LXW_NO_ERROR) return;
  throw EExport(u"Не удалось записать таблицу Excel: "_s + what + u" ("_s +
                QString::fromUtf8(lxw_strerror(error)) + u")."_s);
}

// The library prints its numbers (values, widths, margins) with the C
// library's printf: the C notation for this thread while it writes, or a
// Russian locale would put decimal commas into the file.
class CNumericLocale {
 public:
  // Only the numeric category is switched to C. If newlocale fails, the thread keeps its current
  // locale and the destructor does nothing.
  CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (!c_) return;
    // The thread's previous locale is restored first, so the C locale is no longer in use when it
    // is freed.
    uselocale(previous_);
    freelocale(c_);
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = locale_t(nullptr);
};

// What a cell or a run of a rich string looks like; formats are made once
// per look.
struct Style {
  double sizePt = 12;
  bool bold = false;
  bool italic = false;
  TextRun::Script script = TextRun::Script::Normal;
  uint8_t align = LXW_ALIGN_LEFT;
  uint8_t vertical = LXW_ALIGN_VERTICAL_TOP;
  bool border = false;
  bool rule = false;      // a line above the cell
  bool fontOnly = false;  // a run of a rich string
  QString numberFormat;

  // Sizes are compared in half points, matching format(): 12.0 and 12.2 pt both become 24 and
  // share a format, while 12.3 pt becomes 25.
  auto key() const {
    return std::tuple(std::lround(sizePt * 2), bold, italic, static_cast<int>(script), align,
                      vertical, border, rule, fontOnly, numberFormat);
  }
  void takeFont(const TextRun& run) {
    sizePt = run.sizePt;
    bold = run.bold;
    italic = run.italic;
    script = run.script;
  }
};

// The first matching flag wins, and an alignment with none of them is left.
uint8_t horizontalAlign(Qt::Alignment align) {
  if (align & Qt::AlignJustify) return LXW_ALIGN_JUSTIFY;
  if (align & Qt::AlignHCenter) return LXW_ALIGN_CENTER;
  if (align & Qt::AlignRight) return LXW_ALIGN_RIGHT;
  return LXW_ALIGN_LEFT;
}

uint8_t verticalAlign(Qt::Alignment align) {
  if (align & Qt::AlignVCenter) return LXW_ALIGN_VERTICAL_CENTER;
  if (align & Qt::AlignBottom) return LXW_ALIGN_VERTICAL_BOTTOM;
  return LXW_ALIGN_VERTICAL_TOP;
}

// Sheet names may not hold []:*?/\ nor be longer than 31 characters.
QString sheetName(const QString& title) {
  static const QRegularExpression forbidden(u"[\\[\\]:*?/\\\\]"_s);
  // Forbidden characters become spaces, whitespace runs collapse, and the result is cut to 31
  // characters. Leading and trailing apostrophes are then stripped, and an empty result gets a
  // default name.
  QString name = QString(title).replace(forbidden, u" "_s).simplified().left(31).trimmed();
  while (name.startsWith(u'\'')) name.remove(0, 1);
  while (name.endsWith(u'\'')) name.chop(1);
  return name.isEmpty() ? u"Документ"_s : name;
}

// Text of the sheet's header or footer: "&" starts a code there.
QString footerEscaped(QString text) {
  // The ampersand is doubled so that it prints as itself rather than starting a code.
  return text.replace(u'&', u"&&"_s);
}

class SheetWriter {
 public:
  SheetWriter(const PreparedDocument& document, const QString& path, const QString& scratch)
      : document_(document) {
    const QByteArray tmp = QFile::encodeName(scratch);
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char*>(tmp.constData());
    // The workbook file and the library's temporary files both go into the scratch folder; a
    // workbook that cannot be created throws.
    book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book_) throw EExport(u"Не удалось создать таблицу Excel во временной папке."_s);
  }
  ~SheetWriter() {
    if (book_) workbook_close(book_);  // after a failure: only to free it
  }
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;

  // The book is closed here, and book_ is cleared before the result is checked, so the destructor
  // never closes it a second time, even when closing fails.
  void write() {
    properties();
    const QByteArray name = sheetName(document_.title).toUtf8();
    sheet_ = workbook_add_worksheet(book_, name.constData());
    if (!sheet_) throw EExport(u"Не удалось добавить лист в таблицу Excel."_s);
    worksheet_gridlines(sheet_, LXW_HIDE_ALL_GRIDLINES);
    grid_ = documentGrid(document_);
    // Fewer than two edges means no column at all, so one column as wide as the content is set and
    // every page is gridded again on it.
    if (grid_.columns.size() < 2) wholePageColumn();
    columns();
    const ContentBox box = contentBox(document_);
    const double top = box.content.top();
    std::vector<lxw_row_t> breaks;
    int row = 0;
    for (size_t i = 0; i < grid_.pages.size(); ++i) {
      // A break goes at the first row of each page after the first, up to 1023 breaks; any later
      // pages follow without one.
      if (i > 0 && breaks.size() < kMaxPageBreaks) breaks.push_back(static_cast<lxw_row_t>(row));
      row = page(grid_.pages[i], row, top);
    }
    // The library reads the list up to a terminating 0, so it is called only when at least one
    // real break precedes that 0.
    breaks.push_back(0);
    if (breaks.size() > 1)
      check(worksheet_set_h_pagebreaks(sheet_, breaks.data()), u"разрывы страниц"_s);
    pageSetup(top, box.bodyLimit);
    const lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    check(closed, u"сохранение книги"_s);
  }

 private:
  void properties() {
    const QByteArray title = document_.title.toUtf8();
    const QByteArray program = u"Венторикс"_s.toUtf8();
    lxw_doc_properties properties = {};
    properties.title = const_cast<char*>(title.constData());
    properties.comments = const_cast<char*>(program.constData());
    check(workbook_set_properties(book_, &properties), u"свойства книги"_s);
  }

  // A document of pictures alone has no columns of its own: one as wide as
  // its pages' content.
  void wholePageColumn() {
    const QRectF content = contentBox(document_).content;
    double left = content.left(), right = content.right();
    // An empty content box falls back to the full width of the first page.
    if (content.isEmpty()) {
      left = 0;
      right = document_.pages.front().size.width();
    }
    grid_.columns = {left, right};
    grid_.pages.clear();
    for (const PreparedPage& page : document_.pages)
      grid_.pages.push_back(pageGrid(page, grid_.columns));
  }

  // Column edges in sheet pixels, rounded from the left edge so that the
  // error does not add up along a row.
  void columns() {
    const double left = grid_.columns.front();
    // Edges are rounded as distances from the left edge, and widths are the differences. Edges at
    // 0, 1010 and 2010 dots become 0, 81 and 161 pixels, so the widths are 81 and 80, and each
    // width is at least 1.
    for (double edge : grid_.columns) columnPixels_.push_back(toPixels(edge - left));
    for (size_t c = 0; c + 1 < columnPixels_.size(); ++c) {
      const int width = std::max(1, columnPixels_[c + 1] - columnPixels_[c]);
      const auto column = static_cast<lxw_col_t>(c);
      check(worksheet_set_column_pixels(sheet_, column, column, static_cast<uint32_t>(width),
                                        nullptr),
            u"ширина столбца"_s);
    }
  }

  void setRow(int row, int pixels) {
    // A hair over the pixel: the library turns points back into pixels
    // rounding down.
    const double points = std::max(1, pixels) * 0.75 + 0.001;
    check(worksheet_set_row(sheet_, static_cast<lxw_row_t>(row), points, nullptr),
          u"высота строки"_s);
  }

  // Writes a page from the sheet row; returns the row after it.
  int page(const PageGrid& page, int row, double top) {
    if (page.rows.empty()) {
      // A page with no rows still takes one 5 mm row of 19 pixels, so it keeps its own place
      // between the page breaks.
      setRow(row, toPixels(mmToDots(5)));
      return row + 1;
    }
    // The page's content starts lower than the others': as much space above it.
    if (page.rows.front() - top > kGridSnap) setRow(row++, toPixels(page.rows.front() - top));
    const double first = page.rows.front();
    for (int r = 0; r < page.rowCount(); ++r)
      setRow(row + r, toPixels(page.rows[r + 1] - first) - toPixels(page.rows[r] - first));
    // The occupancy map grows to cover this page's rows, with one entry per column edge.
    occupied_.resize(static_cast<size_t>(row + page.rowCount()),
                     std::vector<bool>(columnPixels_.size(), false));
    // Cells are written before lines, so a rule line skips columns that a cell already holds;
    // pictures then float over both.
    for (const GridCell& cell : page.cells) writeCell(cell, row);
    for (const GridLine& line : page.lines) writeLine(line, row);
    for (const GridAnchor& anchor : page.anchors) insertImage(page, anchor, row);
    return row + page.rowCount();
  }

  // Claiming is all or nothing: if any cell in the range is taken, nothing is claimed and false is
  // returned.
  bool takeCells(const CellRange& range) {
    for (int r = range.firstRow; r <= range.lastRow; ++r)
      for (int c = range.firstColumn; c <= range.lastColumn; ++c)
        if (occupied_[static_cast<size_t>(r)][static_cast<size_t>(c)]) return false;
    for (int r = range.firstRow; r <= range.lastRow; ++r)
      for (int c = range.firstColumn; c <= range.lastColumn; ++c)
        occupied_[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
    return true;
  }

  // One library format is made per distinct Style key, on first use, and reused after that. Every
  // format names the document font and a half-point size; run formats for rich strings carry only
  // font settings.
  lxw_format* format(const Style& style) {
    auto found = formats_.find(style.key());
    if (found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (!f) throw EExport(u"Не удалось записать таблицу Excel: нет памяти для формата."_s);
    format_set_font_name(f, kFontName);
    // 10.3 pt doubles to 20.6, rounds to 21 and gives 10.5.
    format_set_font_size(f, std::round(style.sizePt * 2) / 2);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.script == TextRun::Script::Super) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (style.script == TextRun::Script::Sub) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    if (!style.fontOnly) {
      format_set_align(f, style.align);
      // Called twice, once with the horizontal and once with the vertical alignment constant.
      format_set_align(f, style.vertical);
      format_set_text_wrap(f);
      if (style.border) format_set_border(f, LXW_BORDER_THIN);
      if (style.rule) format_set_top(f, LXW_BORDER_THIN);
      if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    }
    formats_.emplace(style.key(), f);
    return f;
  }

  void writeCell(const GridCell& cell, int base) {
    CellRange range = cell.range;
    range.firstRow += base;
    range.lastRow += base;
    // The grid gives no overlapping cells; this guards the library, which
    // would write a broken file for overlapping merges.
    if (!takeCells(range)) return;
    const auto row = static_cast<lxw_row_t>(range.firstRow);
    const auto column = static_cast<lxw_col_t>(range.firstColumn);

    std::vector<TextParagraph> paragraphs;
    for (const PreparedItem* text : cell.texts) {
      std::vector<TextParagraph> own = textParagraphs(*text);
      paragraphs.insert(paragraphs.end(), own.begin(), own.end());
    }
    Style style;
    style.border = cell.frame != nullptr;
    style.vertical = verticalAlign(cell.vertical);
    // The cell's alignment comes from its first paragraph, and its font from the first run of the
    // first paragraph that has any.
    if (!paragraphs.empty()) style.align = horizontalAlign(paragraphs.front().alignment);
    for (const TextParagraph& p : paragraphs)
      if (!p.runs.empty()) {
        style.takeFont(p.runs.front());
        break;
      }
    // A cell is written as a number only when it holds exactly one text item that carries a
    // number; the script is reset because the number is written without runs.
    const PreparedItem* number =
        cell.texts.size() == 1 && cell.texts.front()->number ? cell.texts.front() : nullptr;
    if (number) {
      style.script = TextRun::Script::Normal;
      // "General" is the default format; named, it would become a custom one.
      if (number->numberFormat.compare(u"General"_s, Qt::CaseInsensitive) != 0)
        style.numberFormat = number->numberFormat;
    }
    lxw_format* cellFormat = format(style);

    // A merge is written blank with the cell format first, and the value then goes into its
    // top-left cell.
    if (range.isMerge())
      check(worksheet_merge_range(sheet_, row, column, static_cast<lxw_row_t>(range.lastRow),
                                  static_cast<lxw_col_t>(range.lastColumn), "", cellFormat),
            u"объединение ячеек"_s);
    if (number) {
      check(worksheet_write_number(sheet_, row, column, *number->number, cellFormat), u"число"_s);
      return;
    }
    // The runs of all paragraphs, a line break between paragraphs.
    std::vector<TextRun> runs;
    // A newline closes each earlier paragraph on its last run; paragraphs before the first run add
    // nothing. Adjacent runs of the same style are joined into one.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      if (i > 0) {
        if (runs.empty()) continue;
        runs.back().text += u'\n';
      }
      for (const TextRun& run : paragraphs[i].runs) {
        if (!runs.empty() && runs.back().sameStyle(run))
          runs.back().text += run.text;
        else
          runs.push_back(run);
      }
    }
    // Trailing newlines are removed; a run left empty is dropped and the run before it is checked
    // in turn.
    while (!runs.empty() && runs.back().text.endsWith(u'\n')) {
      runs.back().text.chop(1);
      if (runs.back().text.isEmpty()) runs.pop_back();
    }
    if (runs.empty()) {
      // An empty cell is written only to show its frame; a merge already carries its format.
      if (!range.isMerge() && style.border)
        check(worksheet_write_blank(sheet_, row, column, cellFormat), u"рамка ячейки"_s);
      return;
    }
    // A single run is written as a plain string; the cell format already took that run's font.
    if (runs.size() == 1) {
      check(worksheet_write_string(sheet_, row, column, runs.front().text.toUtf8().constData(),
                                   cellFormat),
            u"текст ячейки"_s);
      return;
    }
    // Rich text: every run names its font, or it would fall back to the
    // workbook's default.
    std::vector<QByteArray> texts;
    std::vector<lxw_rich_string_tuple> tuples;
    texts.reserve(runs.size());
    tuples.reserve(runs.size());
    for (const TextRun& run : runs) {
      Style font;
      font.fontOnly = true;
      font.takeFont(run);
      texts.push_back(run.text.toUtf8());
      tuples.push_back({format(font), const_cast<char*>(texts.back().constData())});
    }
    std::vector<lxw_rich_string_tuple*> list;
    for (lxw_rich_string_tuple& t : tuples) list.push_back(&t);
    // The library reads the tuple list up to a null pointer.
    list.push_back(nullptr);
    check(worksheet_write_rich_string(sheet_, row, column, list.data(), cellFormat),
          u"текст ячейки"_s);
  }

  // A rule line becomes blank cells with a top border, one per column it spans, skipping any cell
  // that is already taken.
  void writeLine(const GridLine& line, int base) {
    Style style;
    style.rule = true;
    for (int c = line.firstColumn; c <= line.lastColumn; ++c) {
      const CellRange one{base + line.row, base + line.row, c, c};
      if (!takeCells(one)) continue;
      check(worksheet_write_blank(sheet_, static_cast<lxw_row_t>(one.firstRow),
                                  static_cast<lxw_col_t>(c), format(style)),
            u"линия"_s);
    }
  }

  void insertImage(const PageGrid& page, const GridAnchor& anchor, int base) {
    const PreparedItem& item = *anchor.item;
    const QImage image = renderItem(item, kImageDpi);
    // The PNG is kept in images_ because the library reads it only when the book is closed.
    QByteArray& png = images_.emplace_back();
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
      throw EExport(u"Не удалось записать таблицу Excel: рисунок не сохранился в PNG."_s);
    // Position and size in sheet pixels, from the cells' rounded edges.
    const double first = page.rows.front();
    // The offset is measured inside the anchor cell. An item 1300 dots from the grid's left, in a
    // column that starts at 81 pixels, sits 104 − 81 = 23 pixels in; negative offsets become 0.
    const int x = toPixels(item.rect.left() - grid_.columns.front()) -
                  columnPixels_[static_cast<size_t>(anchor.column)];
    const int y = toPixels(item.rect.top() - first) -
                  toPixels(page.rows[static_cast<size_t>(anchor.row)] - first);
    // The library sizes an image by its own resolution (the PNG's pHYs).
    const double dpi = image.dotsPerMeterX() * 0.0254;
    const double natural = image.width() * kSheetPixelsPerInch / dpi;
    const double naturalHeight = image.height() * kSheetPixelsPerInch / dpi;
    // An equation is described by its markup and anything else by a generic word; the text is kept
    // in descriptions_ until the book is closed.
    std::string& description = descriptions_.emplace_back(
        (item.kind == PreparedItem::Kind::Equation ? item.markup : u"Рисунок"_s).toStdString());
    lxw_image_options options = {};
    options.x_offset = std::max(0, x);
    options.y_offset = std::max(0, y);
    options.x_scale = item.rect.width() * kSheetPixelsPerInch / kDotsPerInch / natural;
    options.y_scale = item.rect.height() * kSheetPixelsPerInch / kDotsPerInch / naturalHeight;
    options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    options.description = description.data();
    check(worksheet_insert_image_buffer_opt(sheet_, static_cast<lxw_row_t>(base + anchor.row),
                                            static_cast<lxw_col_t>(anchor.column),
                                            reinterpret_cast<const unsigned char*>(png.constData()),
                                            static_cast<size_t>(png.size()), &options),
          item.kind == PreparedItem::Kind::Equation ? u"формула"_s : u"рисунок"_s);
  }

  // Paper size and orientation follow the first page, the sheet is fitted to one page wide with no
  // limit on height, and the footer is added when present. The side margins come from the grid's
  // outer edges, the top from the content's top, and the bottom from the paper's foot to the body
  // limit; negative margins become 0.
  void pageSetup(double top, double bottom) {
    const PreparedPage& first = document_.pages.front();
    const QSizeF size = first.size;
    worksheet_set_paper(sheet_, 9);  // A4
    if (size.width() > size.height()) worksheet_set_landscape(sheet_);
    // The columns fill the width between the margins; whatever Excel's
    // rounding adds is taken by the fit to the width.
    worksheet_fit_to_pages(sheet_, 1, 0);
    const double left = grid_.columns.front();
    const double right = size.width() - grid_.columns.back();
    const double bodyBottom = size.height() - bottom;
    if (const Footer footer = footerOf(); !footer.text.isEmpty()) {
      lxw_header_footer_options options = {};
      options.margin = std::max(0.05, toInches(footer.margin));  // the library wants more than 0
      check(worksheet_set_footer_opt(sheet_, footer.text.toUtf8().constData(), &options),
            u"колонтитул"_s);
    }
    worksheet_set_margins(sheet_, toInches(std::max(0.0, left)), toInches(std::max(0.0, right)),
                          toInches(std::max(0.0, top)), toInches(std::max(0.0, bodyBottom)));
  }

  struct Footer {
    QString text;
    double margin = 0;  // dots from the paper's foot to the footer's
  };

  // The sheet's footer from the first page footer: the page number as Excel's
  // fields, the document code on the right.
  Footer footerOf() const {
    // The first grid page with a footer decides. A text matching this page-number pattern becomes
    // Excel's page and page-count fields; any other nonempty text goes on the right, escaped, and
    // the last such text wins. The size is taken from the last item that has a run, 10 pt
    // otherwise.
    static const QRegularExpression pageNumber(u"^Стр\\.\\s*\\d+\\s*из\\s*\\d+$"_s);
    for (size_t i = 0; i < grid_.pages.size(); ++i) {
      const PageGrid& page = grid_.pages[i];
      if (page.footer.empty()) continue;
      Footer footer;
      double sizePt = 10;
      QString left, right;
      for (const PreparedItem* item : page.footer) {
        const std::vector<TextParagraph> paragraphs = textParagraphs(*item);
        if (!paragraphs.empty() && !paragraphs.front().runs.empty())
          sizePt = paragraphs.front().runs.front().sizePt;
        const QString text = item->plainText.trimmed();
        if (pageNumber.match(text).hasMatch())
          left = u"Стр. &P из &N"_s;
        else if (!text.isEmpty())
          right = footerEscaped(text);
        // The margin is the largest distance from the paper's foot to the bottom of a footer item.
        footer.margin =
            std::max(footer.margin, document_.pages[i].size.height() - item->rect.bottom());
      }
      const QString font =
          u"&\"Times New Roman,Regular\"&"_s + QString::number(std::lround(sizePt));
      if (!left.isEmpty()) footer.text += u"&L"_s + font + left;
      if (!right.isEmpty()) footer.text += u"&R"_s + font + right;
      return footer;
    }
    return {};
  }

  const PreparedDocument& document_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  DocumentGrid grid_;
  // Rounded column edges in sheet pixels, measured from the first edge; image offsets are taken
  // from them.
  std::vector<int> columnPixels_;
  // Sheet rows by column edges, marking the cells already written so that merges and rules never
  // overlap.
  std::vector<std::vector<bool>> occupied_;
  std::map<decltype(Style().key()), lxw_format*> formats_;
  // The library reads these when the book is closed.
  std::deque<QByteArray> images_;
  std::deque<std::string> descriptions_;
};

}  // namespace

// An empty document is refused. The sheet is written to a file in a temporary folder, which
// QTemporaryDir removes on return, and its bytes are read back only after the writer has finished
// and the numeric locale has been restored.
QByteArray writeXlsx(const PreparedDocument& document) {
  if (document.isEmpty()) throw EExport(u"В документе нет ни одной страницы."_s);
  QTemporaryDir scratch;
  if (!scratch.isValid())
    throw EExport(u"Не удалось создать временную папку для таблицы Excel: "_s +
                  scratch.errorString());
  const QString path = scratch.filePath(u"document.xlsx"_s);
  {
    const CNumericLocale numbers;
    // The temporary writer is destroyed at the end of this statement, before the locale guard
    // ends, so any close after a failure also runs in C notation.
    SheetWriter(document, path, scratch.path()).write();
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EExport(u"Не удалось прочитать записанную таблицу Excel: "_s + file.errorString());
  return file.readAll();
}

}  // namespace vx::reports
