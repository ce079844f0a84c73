#pragma once

#include "reports/prepared_document.h"
#include "reports/units.h"

#include <QPointF>
#include <QString>
#include <Qt>

#include <vector>

// Prepared pages read as grids of rows and columns: the spreadsheet and the
// RTF writers rebuild a page from cells of this grid, so both see the same
// tables, merges and positions.
namespace vx::reports {

// Edges closer than this are one grid line: what the eye takes for one.
inline constexpr double kGridSnap = mmToDots(0.3);

// Rows and columns of a grid, first and last included.
struct CellRange {
  int firstRow = 0;
  int lastRow = 0;
  int firstColumn = 0;
  int lastColumn = 0;

  bool isMerge() const { return lastRow > firstRow || lastColumn > firstColumn; }
  bool overlaps(const CellRange& other) const;
};

// A cell that holds something: a frame with the texts inside it, or texts
// without a frame (a paragraph, a caption).
struct GridCell {
  CellRange range;
  const PreparedItem* frame = nullptr;     // none: unframed texts
  std::vector<const PreparedItem*> texts;  // in page order
  // Where the texts sit in the frame's height.
  Qt::Alignment vertical = Qt::AlignTop;
};

// An equation or a picture: drawn over the grid from an offset into a cell.
struct GridAnchor {
  const PreparedItem* item = nullptr;
  int row = 0;
  int column = 0;
  QPointF offset;                       // dots from the cell's top-left corner
  const PreparedItem* frame = nullptr;  // the frame it sits in, if any
};

// A rule across columns, on the top edge of a row.
struct GridLine {
  const PreparedItem* item = nullptr;
  int row = 0;
  int firstColumn = 0;
  int lastColumn = 0;
};

struct PageGrid {
  std::vector<double> columns;  // the lines between columns, in dots, left to right
  std::vector<double> rows;     // the lines between rows, top to bottom
  std::vector<GridCell> cells;  // in page order; no two overlap
  std::vector<GridAnchor> anchors;
  std::vector<GridLine> lines;
  std::vector<const PreparedItem*> footer;  // the page footer's texts, off the grid

  int rowCount() const { return rows.empty() ? 0 : static_cast<int>(rows.size()) - 1; }
  int columnCount() const { return columns.empty() ? 0 : static_cast<int>(columns.size()) - 1; }
  // The row or column that holds the position (the first or last one beyond
  // the grid); -1 for a grid without any.
  int rowAt(double y) const;
  int columnAt(double x) const;
  CellRange rangeOf(const QRectF& rect) const;
};

// A whole document: all its pages on one set of columns, so that they stack
// into one sheet.
struct DocumentGrid {
  std::vector<double> columns;
  std::vector<PageGrid> pages;
};

bool isPageFooter(const PreparedItem& item);

// Sorted, with the edges closer than kGridSnap to the first of their run
// made one.
std::vector<double> snapEdges(std::vector<double> edges);

// The column edges of a page: of its frames and of its texts outside frames.
std::vector<double> columnEdges(const PreparedPage& page);

PageGrid pageGrid(const PreparedPage& page, const std::vector<double>& columns);
inline PageGrid pageGrid(const PreparedPage& page) {
  return pageGrid(page, snapEdges(columnEdges(page)));
}
DocumentGrid documentGrid(const PreparedDocument& document);

// Where the pages' content lies, for formats that set margins and let the
// content flow again: the box around everything but the footers over all
// pages, how low a body may reach (just above the footer, or as far from
// the foot as the content starts from the head), and the footer's foot.
struct ContentBox {
  QRectF content;
  double bodyLimit = 0;
  double footerBottom = 0;  // 0: no footer
};
ContentBox contentBox(const PreparedDocument& document);

// A text item's paragraphs as runs of one style: what a cell or paragraph of
// another format shows.
struct TextRun {
  enum class Script { Normal, Super, Sub };
  QString text;  // line breaks as '\n'
  double sizePt = 0;
  bool bold = false;
  bool italic = false;
  Script script = Script::Normal;

  bool sameStyle(const TextRun& other) const {
    return sizePt == other.sizePt && bold == other.bold && italic == other.italic &&
           script == other.script;
  }
};

struct TextParagraph {
  Qt::Alignment alignment = Qt::AlignLeft;  // AlignLeft, AlignHCenter, AlignRight or AlignJustify
  double lineHeight = 0;                    // dots, as laid out on the page
  std::vector<TextRun> runs;
};

std::vector<TextParagraph> textParagraphs(const PreparedItem& text);

}  // namespace vx::reports
