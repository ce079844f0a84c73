/*
 * Turns the placed items of prepared pages into grids of rows and columns. Column lines come from
 * the left and right edges of frames and of texts outside frames, pooled over all pages by
 * documentGrid so that every page shares them. Row lines come per page from items outside frames.
 * pageGrid places frames as cells first, puts each text into its frame's cell or a cell of its
 * own, and pins equations, pictures and rules to a row and column. Cells, anchors and lines point
 * into the page's items, so the page must outlive its grid and its item vector must stay
 * unchanged.
 */
#include "reports/page_grid.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

using Kind = PreparedItem::Kind;

// The index of the edge nearest to the position.
int nearestEdge(const std::vector<double>& edges, double at) {
  // lower_bound gives the first edge at or past the position, and the edge before it is the other
  // candidate; a tie goes to the earlier one. With edges {0, 10, 20} and 14, the gaps are 4 and 6,
  // so the result is index 1. An empty list also gives 0.
  const auto it = std::lower_bound(edges.begin(), edges.end(), at);
  if (it == edges.begin()) return 0;
  if (it == edges.end()) return static_cast<int>(edges.size()) - 1;
  const auto before = std::prev(it);
  return static_cast<int>((at - *before <= *it - at ? before : it) - edges.begin());
}

// A position within kGridSnap short of a line already counts as past it, so with edges {0, 10, 20}
// a position just under 10 falls in span 1. Positions before 0 clamp to span 0, and those past 20
// clamp to span 1, the last.
int spanAt(const std::vector<double>& edges, double at) {
  if (edges.size() < 2) return -1;
  const auto it = std::upper_bound(edges.begin(), edges.end(), at + kGridSnap);
  const int index = static_cast<int>(it - edges.begin()) - 1;
  return std::clamp(index, 0, static_cast<int>(edges.size()) - 2);
}

// The smallest frame that holds the middle of the rect, if any.
const PreparedItem* frameAround(const std::vector<const PreparedItem*>& frames,
                                const QRectF& rect) {
  // The frame is grown by kGridSnap each way, so a text touching its border still counts as
  // inside. The smallest frame wins, which picks a cell's frame over a box drawn around it; on a
  // tie, the first in page order stays.
  const PreparedItem* best = nullptr;
  for (const PreparedItem* frame : frames) {
    if (!frame->rect.adjusted(-kGridSnap, -kGridSnap, kGridSnap, kGridSnap).contains(rect.center()))
      continue;
    const auto area = [](const QRectF& r) { return r.width() * r.height(); };
    if (!best || area(frame->rect) < area(best->rect)) best = frame;
  }
  return best;
}

std::vector<const PreparedItem*> framesOf(const PreparedPage& page) {
  std::vector<const PreparedItem*> frames;
  for (const PreparedItem& item : page.items)
    if (item.kind == Kind::Frame) frames.push_back(&item);
  return frames;
}

// Where texts sit in a frame: level with its middle, at its foot or at its head.
Qt::Alignment verticalPlace(const GridCell& cell) {
  if (!cell.frame || cell.texts.empty()) return Qt::AlignTop;
  QRectF ink;
  for (const PreparedItem* text : cell.texts) ink |= text->rect;
  // Gaps between the texts' joint box and the frame's top and bottom. If they differ by at most
  // half a millimetre, the texts count as centred; otherwise they sit on the side with the smaller
  // gap.
  const double above = ink.top() - cell.frame->rect.top();
  const double below = cell.frame->rect.bottom() - ink.bottom();
  if (std::abs(above - below) <= mmToDots(0.5)) return Qt::AlignVCenter;
  return above < below ? Qt::AlignTop : Qt::AlignBottom;
}

}  // namespace

bool CellRange::overlaps(const CellRange& other) const {
  return firstRow <= other.lastRow && other.firstRow <= lastRow &&
         firstColumn <= other.lastColumn && other.firstColumn <= lastColumn;
}

int PageGrid::rowAt(double y) const {
  return spanAt(rows, y);
}
int PageGrid::columnAt(double x) const {
  return spanAt(columns, x);
}

CellRange PageGrid::rangeOf(const QRectF& rect) const {
  CellRange range;
  range.firstRow = std::min(nearestEdge(rows, rect.top()), std::max(0, rowCount() - 1));
  range.lastRow = std::max(range.firstRow, nearestEdge(rows, rect.bottom()) - 1);
  range.firstColumn = std::min(nearestEdge(columns, rect.left()), std::max(0, columnCount() - 1));
  range.lastColumn = std::max(range.firstColumn, nearestEdge(columns, rect.right()) - 1);
  return range;
}

bool isPageFooter(const PreparedItem& item) {
  return item.objectName == u"PageFooter"_s;
}

// Each edge is compared with the last edge kept, not with its neighbour, so a run cannot creep.
// With a snap of s, edges 0, 0.6s and 1.2s keep 0 and 1.2s.
std::vector<double> snapEdges(std::vector<double> edges) {
  std::sort(edges.begin(), edges.end());
  std::vector<double> snapped;
  for (double edge : edges)
    if (snapped.empty() || edge - snapped.back() >= kGridSnap) snapped.push_back(edge);
  return snapped;
}

// Returned unsorted and unsnapped, so that documentGrid can pool every page's edges before
// snapping once.
std::vector<double> columnEdges(const PreparedPage& page) {
  const std::vector<const PreparedItem*> frames = framesOf(page);
  std::vector<double> edges;
  for (const PreparedItem& item : page.items) {
    if (isPageFooter(item)) continue;
    const bool framed = item.kind == Kind::Frame;
    const bool looseText = item.kind == Kind::Text && !frameAround(frames, item.rect);
    if (framed || looseText) {
      edges.push_back(item.rect.left());
      edges.push_back(item.rect.right());
    }
  }
  return edges;
}

PageGrid pageGrid(const PreparedPage& page, const std::vector<double>& columns) {
  PageGrid grid;
  grid.columns = columns;
  const std::vector<const PreparedItem*> frames = framesOf(page);

  // Rows: the edges of everything that is not inside a frame.
  std::vector<double> rowEdges;
  for (const PreparedItem& item : page.items) {
    if (isPageFooter(item)) continue;
    // A frame's contents add no row lines, so they never split its rows. A line adds only its top,
    // the edge it lies on.
    if (item.kind != Kind::Frame && frameAround(frames, item.rect)) continue;
    rowEdges.push_back(item.rect.top());
    if (item.kind != Kind::Line) rowEdges.push_back(item.rect.bottom());
  }
  grid.rows = snapEdges(std::move(rowEdges));
  // A page whose edges all snapped into one line still gets one row, kGridSnap high.
  if (grid.rowCount() == 0 && !grid.rows.empty()) grid.rows.push_back(grid.rows.back() + kGridSnap);

  // Frames first, so that the texts find their cells; a frame over another's
  // cells (a box around a table) keeps no cell of its own.
  std::vector<const PreparedItem*> placedFrames;
  // A frame whose range overlaps a cell already placed gets no cell, so of two overlapping frames
  // only the earlier in page order keeps one.
  for (const PreparedItem* frame : frames) {
    GridCell cell;
    cell.frame = frame;
    cell.range = grid.rangeOf(frame->rect);
    const bool free = std::none_of(grid.cells.begin(), grid.cells.end(),
                                   [&](const GridCell& c) { return c.range.overlaps(cell.range); });
    if (!free) continue;
    grid.cells.push_back(cell);
    placedFrames.push_back(frame);
  }
  // The returned pointer is used before grid.cells grows again.
  const auto cellOf = [&](const PreparedItem* frame) -> GridCell* {
    if (!frame) return nullptr;
    for (GridCell& c : grid.cells)
      if (c.frame == frame) return &c;
    return nullptr;
  };

  for (const PreparedItem& item : page.items) {
    if (isPageFooter(item)) {
      if (item.kind == Kind::Text) grid.footer.push_back(&item);
      continue;
    }
    // Only placed frames are searched, so a text inside a dropped frame goes through the range
    // search below.
    const PreparedItem* frame = frameAround(placedFrames, item.rect);
    switch (item.kind) {
      case Kind::Frame:
        break;
      case Kind::Text: {
        if (GridCell* cell = cellOf(frame)) {
          cell->texts.push_back(&item);
          break;
        }
        // Texts laid over one place share its cell.
        const CellRange range = grid.rangeOf(item.rect);
        // An unframed text joins the first cell its range overlaps; otherwise it opens a new cell.
        const auto shared =
            std::find_if(grid.cells.begin(), grid.cells.end(),
                         [&](const GridCell& c) { return c.range.overlaps(range); });
        if (shared != grid.cells.end()) {
          shared->texts.push_back(&item);
        } else {
          GridCell cell;
          cell.range = range;
          cell.texts.push_back(&item);
          grid.cells.push_back(cell);
        }
        break;
      }
      case Kind::Equation:
      case Kind::Picture: {
        GridAnchor anchor;
        anchor.item = &item;
        anchor.frame = frame;
        // Clamps the -1 returned by a grid without rows or columns to 0. The offset is measured
        // from the cell's left and top lines and is never negative; without any line, the item's
        // own corner is used, giving a zero offset.
        anchor.row = std::max(0, grid.rowAt(item.rect.top()));
        anchor.column = std::max(0, grid.columnAt(item.rect.left()));
        const double x = grid.columns.empty() ? item.rect.left() : grid.columns[anchor.column];
        const double y = grid.rows.empty() ? item.rect.top() : grid.rows[anchor.row];
        anchor.offset =
            QPointF(std::max(0.0, item.rect.left() - x), std::max(0.0, item.rect.top() - y));
        grid.anchors.push_back(anchor);
        break;
      }
      case Kind::Line: {
        GridLine line;
        line.item = &item;
        // The row whose top line is nearest the rule, capped to an existing row.
        line.row =
            std::min(nearestEdge(grid.rows, item.rect.top()), std::max(0, grid.rowCount() - 1));
        const CellRange range = grid.rangeOf(item.rect);
        line.firstColumn = range.firstColumn;
        line.lastColumn = range.lastColumn;
        grid.lines.push_back(line);
        break;
      }
    }
  }
  for (GridCell& cell : grid.cells) cell.vertical = verticalPlace(cell);
  return grid;
}

// Rows stay per page; only the columns are shared.
DocumentGrid documentGrid(const PreparedDocument& document) {
  DocumentGrid grid;
  std::vector<double> edges;
  for (const PreparedPage& page : document.pages) {
    const std::vector<double> own = columnEdges(page);
    edges.insert(edges.end(), own.begin(), own.end());
  }
  grid.columns = snapEdges(std::move(edges));
  for (const PreparedPage& page : document.pages)
    grid.pages.push_back(pageGrid(page, grid.columns));
  return grid;
}

ContentBox contentBox(const PreparedDocument& document) {
  ContentBox box;
  // footerTop keeps the highest footer top on any page, with 0 meaning none seen yet.
  double footerTop = 0;
  for (const PreparedPage& page : document.pages)
    for (const PreparedItem& item : page.items) {
      if (!isPageFooter(item)) {
        box.content |= item.rect;
        continue;
      }
      footerTop = footerTop > 0 ? std::min(footerTop, item.rect.top()) : item.rect.top();
      box.footerBottom = std::max(box.footerBottom, item.rect.bottom());
    }
  // Without a footer, the body may reach as far above the paper's foot as the content starts below
  // its head: paper 1000 dots high with content from 80 gives 920. The first page's height is used
  // for all pages.
  const double paper = document.pages.empty() ? 0 : document.pages.front().size.height();
  // A word processor's lines may come out a little taller than ours: the
  // body may use the space down to the footer.
  const double limit = footerTop > 0 ? footerTop - mmToDots(1) : paper - box.content.top();
  box.bodyLimit = std::max(box.content.bottom(), limit);
  return box;
}

std::vector<TextParagraph> textParagraphs(const PreparedItem& item) {
  std::vector<TextParagraph> paragraphs;
  const QTextDocument* doc = item.text.get();
  // Without a laid-out document, the plain text becomes one left-aligned 12 pt paragraph, or
  // nothing when it is empty.
  if (!doc) {
    if (!item.plainText.isEmpty()) paragraphs.push_back({Qt::AlignLeft, 0, {{item.plainText, 12}}});
    return paragraphs;
  }
  // Supplies the size and style for runs that set none. A size in pixels is turned into points at
  // kDotsPerInch.
  const QFont base = doc->defaultFont();
  const double basePt =
      base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 72.0 / kDotsPerInch;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    TextParagraph paragraph;
    const Qt::Alignment align = block.blockFormat().alignment();
    paragraph.alignment = align & Qt::AlignJustify   ? Qt::AlignJustify
                          : align & Qt::AlignHCenter ? Qt::AlignHCenter
                          : align & Qt::AlignRight   ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    // The average height of the block's laid-out lines; a block without layout keeps 0.
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
      paragraph.lineHeight = layout->boundingRect().height() / layout->lineCount();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      TextRun run;
      run.text = fragment.text();
      // Soft line breaks become '\n' and embedded-object marks are dropped. A fragment left empty
      // adds no run.
      run.text.replace(QChar::LineSeparator, u'\n');
      run.text.remove(QChar::ObjectReplacementCharacter);
      if (run.text.isEmpty()) continue;
      run.sizePt = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                   : format.hasProperty(QTextFormat::FontPixelSize)
                       ? format.intProperty(QTextFormat::FontPixelSize) * 72.0 / kDotsPerInch
                       : basePt;
      run.bold = format.hasProperty(QTextFormat::FontWeight)
                     ? format.fontWeight() >= QFont::DemiBold
                     : base.bold();
      run.italic =
          format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
      switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
          run.script = TextRun::Script::Super;
          break;
        case QTextCharFormat::AlignSubScript:
          run.script = TextRun::Script::Sub;
          break;
        default:
          break;
      }
      // Fragments split on any format difference, including ones a run does not keep, so
      // neighbours of the same style merge into one run.
      if (!paragraph.runs.empty() && paragraph.runs.back().sameStyle(run))
        paragraph.runs.back().text += run.text;
      else
        paragraph.runs.push_back(std::move(run));
    }
    paragraphs.push_back(std::move(paragraph));
  }
  // A text ends with no empty paragraph: nothing shows it.
  while (!paragraphs.empty() && paragraphs.back().runs.empty() && paragraphs.size() > 1)
    paragraphs.pop_back();
  // One paragraph always remains, so a text of only empty paragraphs yields one with no runs.
  return paragraphs;
}

}  // namespace vx::reports
