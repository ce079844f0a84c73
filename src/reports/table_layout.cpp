/*
 * Lays out a template table once at a fixed width, then gives the page flow its pieces on demand.
 * The constructor measures everything up front: column edges from the template's proportional
 * widths, a one- or two-level header, each data row with its notes, and an optional totals row.
 * Each cell is either a text document laid out at its column's inner width or a picture box. The
 * page flow asks blockEnd for the lines that must stay together and height whether they fit, then
 * calls emitHeader and emit to write frames, texts and pictures at a given top. Cells of merged
 * columns are stored in every row of a group but drawn only once, from the group's first line,
 * over the whole block placed together.
 */
#include "reports/table_layout.h"

#include "model/number_format.h"
#include "model/rounding.h"
#include "reports/report_layout.h"
#include "reports/report_text.h"
#include "reports/units.h"

#include <QTextDocument>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// The padding on each side of every cell is subtracted from the text width and added twice to the
// cell height.
constexpr double kPadXMm = 0.8;
constexpr double kPadYMm = 0.8;

}  // namespace

// A measured cell holds either laid-out text, with its source html and the number it stands for if
// any, or a picture scaled into pictureSize.
struct TableLayout::CellText {
  std::shared_ptr<QTextDocument> doc;
  QString html;
  std::optional<double> number;
  QString numberFormat;
  PictureSource picture;
  QSizeF pictureSize;
  double height = 0;  // with the padding
};

// group holds the index of the group's first line, so every line of a group shares it and height
// and emit can find the lead line whose merged cells are drawn.
struct TableLayout::Line {
  bool totals = false;
  int group = -1;  // the group's first line; -1: a row on its own
  std::vector<CellText> cells;
  std::vector<CellText> notes;
  // rowHeight is the tallest cell, leaving out merged columns inside a merged group; notesHeight
  // is the sum of the notes' heights.
  double rowHeight = 0;
  double notesHeight = 0;
};

TableLayout::~TableLayout() = default;

int TableLayout::lineCount() const {
  return static_cast<int>(lines_.size());
}

TableLayout::CellText TableLayout::layCell(const QString& html, double width, Align align,
                                           bool bold) const {
  QFont font = font_;
  // A copy is made so that bold applies only to this cell and font_ stays as it is.
  font.setBold(bold);
  CellText cell;
  cell.html = html;
  // The inner width is kept at least 1 dot so a very narrow column still lays out. For example, a
  // 10 mm column of 472.4 dots leaves 472.4 − 75.6 = 396.9 dots for text, which may break
  // anywhere.
  const double inner = std::max(1.0, width - 2 * mmToDots(kPadXMm));
  cell.doc = layoutText(hyphenate(html, font, inner), font, align, inner, Wrap::Anywhere);
  cell.height = cell.doc->size().height() + 2 * mmToDots(kPadYMm);
  return cell;
}

TableLayout::TableLayout(const Table& table, const ReportData& data, const QFont& font, double left,
                         double width, const QString& objectName)
    : table_(table), font_(font), name_(objectName) {
  const auto& columns = table.columns;
  // Columns share the width in proportion to their template widths. Columns of 30 and 10 mm over
  // 4000 dots get 3000 and 1000 dots, giving edges at left, left+3000 and left+4000.
  const double total = std::accumulate(columns.begin(), columns.end(), 0.0,
                                       [](double s, const Column& c) { return s + c.widthMm; });
  x_.push_back(left);
  for (const Column& c : columns) x_.push_back(x_.back() + width * c.widthMm / total);
  const auto columnWidth = [&](size_t c) { return x_[c + 1] - x_[c]; };

  // The header: column groups above their columns, the other titles over
  // both levels.
  QFont headerFont = font_;
  if (table.headerPt > 0) headerFont.setPixelSize(qRound(ptToDots(table.headerPt)));
  // layCell reads font_, so the header font is swapped in for the header cells and swapped back
  // once they are measured.
  std::swap(font_, headerFont);
  const bool twoLevels = std::any_of(columns.begin(), columns.end(),
                                     [](const Column& c) { return !c.group.isEmpty(); });
  for (size_t c = 0; c < columns.size(); ++c) {
    titles_.push_back(
        layCell(columns[c].title.toHtmlEscaped(), columnWidth(c), Align::Center, false));
    // end is the first column after the run that shares this column's group; a group title is laid
    // out only once, over the whole run, at the run's first column.
    size_t end = c + 1;
    while (end < columns.size() && columns[end].group == columns[c].group) ++end;
    if (!columns[c].group.isEmpty() && (c == 0 || columns[c - 1].group != columns[c].group)) {
      groupTitles_.push_back(
          layCell(columns[c].group.toHtmlEscaped(), x_[end] - x_[c], Align::Center, false));
      headerTop_ = std::max(headerTop_, groupTitles_.back().height);
    } else {
      // Every other column gets an empty entry, so groupTitles_ stays indexed like the columns;
      // emitHeader tests its doc to find the ones that hold a title.
      groupTitles_.emplace_back();
    }
  }
  // The grouped columns, or all columns when there are no groups, set the lower header level's
  // height from their titles.
  for (size_t c = 0; c < columns.size(); ++c)
    if (!twoLevels || !columns[c].group.isEmpty())
      headerBottom_ = std::max(headerBottom_, titles_[c].height);
  // An ungrouped title in a two-level header spans both levels, so only its height beyond the top
  // level raises the bottom. A 900-dot title under a 400-dot top level asks for 500.
  for (size_t c = 0; c < columns.size(); ++c)
    if (twoLevels && columns[c].group.isEmpty())
      headerBottom_ = std::max(headerBottom_, titles_[c].height - headerTop_);
  std::swap(font_, headerFont);

  // The rows, each with its notes, and the groups they form.
  const bool anyMerged =
      std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.merged; });
  const TableRows* rows = data.rows(table.source);
  // A template naming a row source the data does not provide throws ETemplate.
  if (!rows) throw ETemplate(u"Неизвестный источник строк таблицы: "_s + table.source);
  std::vector<double> sums(columns.size(), 0.0);
  for (int r = 0; r < rows->count(); ++r) {
    const ReportData& row = rows->row(r);
    Line line;
    const qint64 key = rows->groupKey(r);
    // A row joins the previous row's group only when both have the same nonzero key, so only
    // adjacent rows form a group. The group is identified by the index of its first line.
    if (table.grouped && key != 0) {
      const bool continues = r > 0 && rows->groupKey(r - 1) == key;
      line.group = continues ? lines_.back().group : static_cast<int>(lines_.size());
    }
    // Merged handling applies only to rows inside a group, and only when some column merges.
    const bool inMergedGroup = anyMerged && line.group >= 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      const Column& column = columns[c];
      CellText cell;
      if (!column.picture.isEmpty()) {
        cell.picture = row.picture(column.picture);
        const QSizeF box(columnWidth(c) - 2 * mmToDots(kPadXMm), mmToDots(column.pictureMm));
        if (!cell.picture.isEmpty())
          cell.pictureSize = naturalSize(cell.picture).scaled(box, Qt::KeepAspectRatio);
        // A picture cell's height is the column's picture height plus padding, whether or not a
        // picture was found; the picture itself is scaled into that box and keeps its aspect
        // ratio.
        cell.height = box.height() + 2 * mmToDots(kPadYMm);
      } else {
        cell = layCell(expandExpressions(column.markup, row), columnWidth(c), column.align, false);
        // attachNumber runs on a throwaway item to learn whether the markup yields a number and in
        // which format; the number travels with the cell to the exported item.
        PreparedItem probe;
        attachNumber(probe, column.markup, row);
        cell.number = probe.number;
        cell.numberFormat = probe.numberFormat;
      }
      // A summed column adds the row's value of the sum field, and a missing value counts as 0.
      if (!column.sum.isEmpty()) sums[c] += row.number(column.sum, QString()).value_or(0.0);
      // A merged cell inside a merged group does not stretch its own row; height() settles its
      // height for the whole block.
      if (!(column.merged && inMergedGroup)) line.rowHeight = std::max(line.rowHeight, cell.height);
      line.cells.push_back(std::move(cell));
    }
    // Below a row of a group the merged cells go on: its notes use the
    // columns before them.
    size_t noteEnd = 0;  // the first run of columns that are not merged
    while (noteEnd < columns.size() && columns[noteEnd].merged) ++noteEnd;
    const size_t noteBegin = noteEnd;
    while (noteEnd < columns.size() && !columns[noteEnd].merged) ++noteEnd;
    // Inside a merged group a note spans only the first run of unmerged columns. With columns
    // merged, plain, plain, merged, that run is columns 1 to 2. Elsewhere a note spans the whole
    // table.
    const double noteWidth = inMergedGroup ? x_[noteEnd] - x_[noteBegin] : x_.back() - x_[0];
    for (const Note& note : table.notes) {
      const double value = row.number(note.field, QString()).value_or(0.0);
      // A note shows when the value differs from note.value if unequal is set, and when it equals
      // it otherwise; a missing value reads as 0. With value 2, note value 0 and unequal set, the
      // note shows.
      if ((value != note.value) != note.unequal) continue;
      line.notes.push_back(
          layCell(expandExpressions(note.markup, row), noteWidth, Align::Left, false));
      line.notesHeight += line.notes.back().height;
    }
    lines_.push_back(std::move(line));
  }

  // A totals row is added only when the template gives it a label.
  if (!table.totalsLabel.isEmpty()) {
    Line totals;
    totals.totals = true;
    const int span = table.totalsSpan;
    // The label covers the first totalsSpan columns as cell 0; column c then goes to cell c − span
    // + 1, which is how emit reads the cells back.
    totals.cells.push_back(layCell(table.totalsLabel, x_[span] - x_[0], Align::Left, true));
    for (size_t c = static_cast<size_t>(span); c < columns.size(); ++c) {
      CellText cell;
      // A column without a sum keeps an empty cell, which is drawn as a bare frame.
      if (!columns[c].sum.isEmpty()) {
        // Sums of stored values carry the noise of binary fractions.
        const double sum = roundTo(sums[c], 6);
        cell = layCell(formatShortest(sum, QLocale()).toHtmlEscaped(), columnWidth(c),
                       columns[c].align, true);
        cell.number = sum;
        // The General format marks the total as a plain number for the exported item.
        cell.numberFormat = u"General"_s;
      }
      totals.cells.push_back(std::move(cell));
    }
    for (const CellText& cell : totals.cells)
      totals.rowHeight = std::max(totals.rowHeight, cell.height);
    lines_.push_back(std::move(totals));
  }
}

// A line outside a group is a block on its own; otherwise the block runs up to the first line
// whose group differs, so calling this on a group's first line gives the whole group.
int TableLayout::blockEnd(int line) const {
  const int group = lines_[static_cast<size_t>(line)].group;
  int end = line + 1;
  if (group < 0) return end;
  while (end < lineCount() && lines_[static_cast<size_t>(end)].group == group) ++end;
  return end;
}

bool TableLayout::mergedAcross(int first, int last) const {
  // Merged drawing needs a nonempty range that starts inside a group and a table with at least one
  // merged column.
  if (last <= first || lines_[static_cast<size_t>(first)].group < 0) return false;
  return std::any_of(table_.columns.begin(), table_.columns.end(),
                     [](const Column& c) { return c.merged; });
}

// The lines' own heights are added up; in a merged block the sum then grows to fit the tallest
// merged cell of the group's first line. Rows of 300 and 200 dots with a 700-dot merged cell give
// 700.
double TableLayout::height(int first, int last) const {
  double sum = 0;
  for (int i = first; i < last; ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    sum += line.rowHeight + line.notesHeight;
  }
  if (!mergedAcross(first, last)) return sum;
  // The group's first line holds the content of the merged cells, even when the range starts later
  // in the group.
  const Line& lead = lines_[static_cast<size_t>(lines_[static_cast<size_t>(first)].group)];
  for (size_t c = 0; c < table_.columns.size(); ++c)
    if (table_.columns[c].merged) sum = std::max(sum, lead.cells[c].height);
  return sum;
}

// Every cell gets a frame, even an empty one. A picture is centred in the rect at its scaled size;
// text is centred vertically between the side paddings.
void TableLayout::emitCell(PreparedPage& page, const CellText& cell, const QRectF& rect) const {
  page.items.push_back(frameItem(rect, name_));
  if (!cell.picture.isEmpty()) {
    PreparedItem item;
    item.kind = PreparedItem::Kind::Picture;
    item.rect = QRectF(QPointF(rect.center().x() - cell.pictureSize.width() / 2,
                               rect.center().y() - cell.pictureSize.height() / 2),
                       cell.pictureSize);
    item.image = cell.picture.image;
    item.svg = cell.picture.svg;
    item.objectName = name_;
    page.items.push_back(std::move(item));
  } else if (cell.doc && !cell.doc->isEmpty()) {
    const double h = cell.doc->size().height();
    const double padX = mmToDots(kPadXMm);
    PreparedItem item = textItem(
        cell.doc, cell.html,
        QRectF(rect.left() + padX, rect.center().y() - h / 2, rect.width() - 2 * padX, h), name_);
    item.number = cell.number;
    item.numberFormat = cell.numberFormat;
    page.items.push_back(std::move(item));
  }
}

// Ungrouped columns, or every column when no group title has height, get one title over the full
// header height. Grouped columns get the group title once over the run and their own title below
// it.
void TableLayout::emitHeader(PreparedPage& page, double top) const {
  const auto& columns = table_.columns;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].group.isEmpty() || headerTop_ == 0) {
      emitCell(page, titles_[c], QRectF(x_[c], top, x_[c + 1] - x_[c], headerHeight()));
      continue;
    }
    if (groupTitles_[c].doc) {
      size_t end = c + 1;
      while (end < columns.size() && columns[end].group == columns[c].group) ++end;
      emitCell(page, groupTitles_[c], QRectF(x_[c], top, x_[end] - x_[c], headerTop_));
    }
    emitCell(page, titles_[c], QRectF(x_[c], top + headerTop_, x_[c + 1] - x_[c], headerBottom_));
  }
}

void TableLayout::emit(PreparedPage& page, int first, int last, double top) const {
  const auto& columns = table_.columns;
  const bool merged = mergedAcross(first, last);
  double own = 0;
  for (int i = first; i < last; ++i)
    own += lines_[static_cast<size_t>(i)].rowHeight + lines_[static_cast<size_t>(i)].notesHeight;
  // Whatever the merged cells need beyond the lines' own heights goes to the last line. Rows of
  // 300 and 200 dots under a 700-dot merged cell are drawn 300 and 400 dots tall.
  const double extra = height(first, last) - own;
  double y = top;
  for (int i = first; i < last; ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    const double rowHeight = line.rowHeight + (i == last - 1 ? extra : 0);
    // Totals: the label spans the first totalsSpan columns, and each later column takes its cell
    // from position c − span + 1.
    if (line.totals) {
      const auto span = static_cast<size_t>(table_.totalsSpan);
      emitCell(page, line.cells[0], QRectF(x_[0], y, x_[span] - x_[0], rowHeight));
      for (size_t c = span; c < columns.size(); ++c)
        emitCell(page, line.cells[c - span + 1], QRectF(x_[c], y, x_[c + 1] - x_[c], rowHeight));
      y += rowHeight;
      continue;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      // Merged columns are skipped here and drawn once, after the loop, over the block's full
      // height.
      if (merged && columns[c].merged) continue;
      emitCell(page, line.cells[c], QRectF(x_[c], y, x_[c + 1] - x_[c], rowHeight));
    }
    y += rowHeight;
    for (const CellText& note : line.notes) {
      if (!merged) {
        emitCell(page, note, QRectF(x_.front(), y, x_.back() - x_.front(), note.height));
      } else {
        // The note in the first run of columns that are not merged, the
        // other runs closed by empty frames: the merged cells go on.
        size_t c = 0;
        bool written = false;
        while (c < columns.size()) {
          if (columns[c].merged) {
            ++c;
            continue;
          }
          size_t end = c;
          while (end < columns.size() && !columns[end].merged) ++end;
          const QRectF rect(x_[c], y, x_[end] - x_[c], note.height);
          // Only the first unmerged run gets the note's text; the later runs get empty frames, and
          // the merged columns are left free for the tall merged cell.
          emitCell(page, written ? CellText{} : note, rect);
          written = true;
          c = end;
        }
      }
      y += note.height;
    }
  }
  if (!merged) return;
  // The merged cells are drawn last, from the group's first line, from top down to the final y, so
  // they include the notes.
  const Line& lead = lines_[static_cast<size_t>(lines_[static_cast<size_t>(first)].group)];
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c].merged)
      emitCell(page, lead.cells[c], QRectF(x_[c], top, x_[c + 1] - x_[c], y - top));
}

}  // namespace vx::reports
