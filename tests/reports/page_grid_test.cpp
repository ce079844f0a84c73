// The grid the spreadsheet and RTF writers read pages through: merged
// frames, snapped edges, texts in their cells, pictures at their offsets,
// one column set for all pages, and the runs of styled text.
#include "reports/page_grid.h"

#include "reports/hand_document.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

using test::mm;
using test::PageBuilder;

// The cell whose texts read so.
const GridCell* cellWith(const PageGrid& grid, const QString& text) {
  for (const GridCell& cell : grid.cells)
    for (const PreparedItem* t : cell.texts)
      if (t->plainText == text) return &cell;
  return nullptr;
}

// A header of two levels over three columns: "Выработка" down two rows, "Расход"
// over two columns with "Q" and "q" under it; then a data row.
PreparedPage twoLevelHeader() {
  return PageBuilder(true)
      .cell(mm(20, 30, 60, 16), u"Выработка"_s)
      .cell(mm(80, 30, 80, 8), u"Расход"_s, Qt::AlignHCenter)
      .cell(mm(80, 38, 40, 8), u"Q"_s)
      .cell(mm(120, 38, 40, 8), u"q"_s)
      .cell(mm(20, 46, 60, 8), u"Штрек 1"_s)
      .cell(mm(80, 46, 40, 8), u"1,5"_s)
      .cell(mm(120, 46, 40, 8), u"2"_s)
      .footer(1, 1, u"Код документа: 7"_s)
      .page();
}

TEST(PageGrid, FramesSpanningRowsOrColumnsBecomeMergedRanges) {
  const PreparedPage page = twoLevelHeader();
  const PageGrid grid = pageGrid(page);
  ASSERT_EQ(grid.columnCount(), 3);
  ASSERT_EQ(grid.rowCount(), 3);
  struct Expected {
    QString text;
    CellRange range;
  };
  const Expected expected[] = {
      {u"Выработка"_s, {0, 1, 0, 0}}, {u"Расход"_s, {0, 0, 1, 2}},  {u"Q"_s, {1, 1, 1, 1}},
      {u"q"_s, {1, 1, 2, 2}},         {u"Штрек 1"_s, {2, 2, 0, 0}}, {u"2"_s, {2, 2, 2, 2}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text.toStdString());
    const GridCell* cell = cellWith(grid, e.text);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->frame, nullptr) << "a framed text is its frame's cell";
    EXPECT_EQ(cell->range.firstRow, e.range.firstRow);
    EXPECT_EQ(cell->range.lastRow, e.range.lastRow);
    EXPECT_EQ(cell->range.firstColumn, e.range.firstColumn);
    EXPECT_EQ(cell->range.lastColumn, e.range.lastColumn);
    EXPECT_EQ(cell->texts.size(), 1u);
  }
  EXPECT_EQ(grid.cells.size(), 7u);
  for (size_t i = 0; i < grid.cells.size(); ++i)
    for (size_t j = i + 1; j < grid.cells.size(); ++j)
      EXPECT_FALSE(grid.cells[i].range.overlaps(grid.cells[j].range)) << i << " " << j;
  EXPECT_EQ(grid.footer.size(), 2u) << "the footer stays off the grid";
  EXPECT_EQ(cellWith(grid, u"Стр. 1 из 1"_s), nullptr);
}

TEST(PageGrid, EdgesCloserThanASnapAreOneLine) {
  struct Case {
    double shiftMm;  // of the second table row's right edge
    int columns;
  };
  for (const Case c : {Case{0.0, 2}, Case{0.1, 2}, Case{0.25, 2}, Case{0.5, 3}, Case{2.0, 3}}) {
    SCOPED_TRACE(c.shiftMm);
    const PreparedPage page = PageBuilder()
                                  .cell(mm(20, 20, 50, 10), u"а"_s)
                                  .cell(mm(70, 20, 50, 10), u"б"_s)
                                  .cell(mm(20, 30, 50, 10), u"в"_s)
                                  .cell(mm(70, 30, 50 + c.shiftMm, 10), u"г"_s)
                                  .page();
    const PageGrid grid = pageGrid(page);
    EXPECT_EQ(grid.columnCount(), c.columns);
    EXPECT_EQ(grid.rowCount(), 2);
    // Either way the last frames end on the last line.
    EXPECT_EQ(cellWith(grid, u"г"_s)->range.lastColumn, grid.columnCount() - 1);
    EXPECT_EQ(cellWith(grid, u"б"_s)->range.lastColumn, 1) << "the first row keeps its edge";
  }
}

TEST(PageGrid, PagesOfADocumentShareTheirColumns) {
  PreparedDocument doc;
  doc.pages.push_back(
      PageBuilder().cell(mm(20, 20, 40, 10), u"а"_s).cell(mm(60, 20, 130, 10), u"б"_s).page());
  doc.pages.push_back(
      PageBuilder().cell(mm(20, 20, 100, 10), u"в"_s).cell(mm(120, 20, 70, 10), u"г"_s).page());
  const DocumentGrid grid = documentGrid(doc);
  ASSERT_EQ(grid.columns.size(), 4u) << "20, 60, 120, 190 mm, none twice";
  ASSERT_EQ(grid.pages.size(), 2u);
  for (const PageGrid& page : grid.pages) EXPECT_EQ(page.columns, grid.columns);
  // "б" spans the columns 60-120 and 120-190; "в" spans 20-60 and 60-120.
  EXPECT_EQ(cellWith(grid.pages[0], u"б"_s)->range.firstColumn, 1);
  EXPECT_EQ(cellWith(grid.pages[0], u"б"_s)->range.lastColumn, 2);
  EXPECT_EQ(cellWith(grid.pages[1], u"в"_s)->range.firstColumn, 0);
  EXPECT_EQ(cellWith(grid.pages[1], u"в"_s)->range.lastColumn, 1);
}

TEST(PageGrid, LooseTextsTakeCellsAndPicturesAnchorWithOffsets) {
  const PreparedPage page = PageBuilder()
                                .text(mm(20, 20, 170, 10), u"Заголовок"_s, Qt::AlignHCenter)
                                // Two texts over one place share a cell.
                                .text(mm(20, 40, 170, 6), u"слева"_s)
                                .text(mm(20, 40, 170, 6), u"справа"_s, Qt::AlignRight)
                                .picture(mm(50, 60, 40, 30))
                                .cell(mm(20, 100, 170, 40), u"подпись"_s)
                                .picture(mm(30, 110, 20, 15))
                                .page();
  const PageGrid grid = pageGrid(page);
  const GridCell* both = cellWith(grid, u"слева"_s);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both, cellWith(grid, u"справа"_s));
  EXPECT_EQ(both->texts.size(), 2u);
  EXPECT_EQ(both->frame, nullptr);
  EXPECT_EQ(cellWith(grid, u"Заголовок"_s)->range.firstColumn, 0);

  ASSERT_EQ(grid.anchors.size(), 2u);
  for (const GridAnchor& anchor : grid.anchors) {
    SCOPED_TRACE(anchor.item->rect.left());
    // The anchor cell and the offset put the picture back where it was.
    EXPECT_NEAR(grid.columns[anchor.column] + anchor.offset.x(), anchor.item->rect.left(), 0.5);
    EXPECT_NEAR(grid.rows[anchor.row] + anchor.offset.y(), anchor.item->rect.top(), 0.5);
    EXPECT_GE(anchor.offset.x(), 0);
    EXPECT_GE(anchor.offset.y(), 0);
    EXPECT_LT(grid.rows[anchor.row], anchor.item->rect.bottom());
  }
  EXPECT_EQ(grid.anchors[0].frame, nullptr);
  EXPECT_NE(grid.anchors[1].frame, nullptr) << "the second picture is in a frame";
  // The loose picture has rows of its own: its top and bottom are row lines.
  const auto isLine = [&](double y) {
    return std::any_of(grid.rows.begin(), grid.rows.end(),
                       [&](double r) { return std::abs(r - y) < kGridSnap; });
  };
  EXPECT_TRUE(isLine(mm(0, 60, 0, 0).top()));
  EXPECT_TRUE(isLine(mm(0, 90, 0, 0).top()));
  EXPECT_FALSE(isLine(mm(0, 110, 0, 0).top())) << "a picture in a frame draws no row line";
}

TEST(PageGrid, TextsInTallFramesKeepTheirPlace) {
  struct Case {
    double textTopMm;
    Qt::Alignment expected;
  };
  // A frame 30 mm tall from 20 mm, the text about 4.5 mm tall.
  for (const Case c :
       {Case{21.2, Qt::AlignTop}, Case{32.7, Qt::AlignVCenter}, Case{44.2, Qt::AlignBottom}}) {
    SCOPED_TRACE(c.textTopMm);
    PageBuilder b;
    b.frame(mm(20, 20, 60, 30)).text(mm(21.2, c.textTopMm, 57.6, 4), u"т"_s);
    const PreparedPage page = b.page();
    const double height = page.items.back().rect.height();
    // Centre the middle case exactly, whatever the font's height.
    PreparedPage adjusted = page;
    if (c.expected == Qt::AlignVCenter)
      adjusted.items.back().rect.moveTop(mm(0, 35, 0, 0).top() - height / 2);
    if (c.expected == Qt::AlignBottom)
      adjusted.items.back().rect.moveBottom(mm(0, 48.8, 0, 0).top());
    const PageGrid grid = pageGrid(adjusted);
    ASSERT_EQ(grid.cells.size(), 1u);
    EXPECT_EQ(grid.cells[0].vertical, c.expected);
  }
}

TEST(TextRuns, StylesOfTheMarkupSurvive) {
  struct Case {
    QString html;
    bool bold;
    std::vector<std::pair<QString, TextRun::Script>> runs;
    std::vector<bool> boldRuns;
    std::vector<bool> italicRuns;
  };
  using S = TextRun::Script;
  const Case cases[] = {
      {u"м<sup>3</sup>/с"_s,
       false,
       {{u"м"_s, S::Normal}, {u"3"_s, S::Super}, {u"/с"_s, S::Normal}},
       {false, false, false},
       {false, false, false}},
      {u"<b>Q</b><sub>в</sub> = <i>5</i>"_s,
       false,
       {{u"Q"_s, S::Normal}, {u"в"_s, S::Sub}, {u" = "_s, S::Normal}, {u"5"_s, S::Normal}},
       {true, false, false, false},
       {false, false, false, true}},
      // A bold cell: its runs are bold without a tag.
      {u"Итого"_s, true, {{u"Итого"_s, S::Normal}}, {true}, {false}},
      // A line break stays in the run.
      {u"а<br/>б"_s, false, {{u"а\nб"_s, S::Normal}}, {false}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html.toStdString());
    const PreparedPage page =
        PageBuilder().text(mm(20, 20, 100, 10), c.html, Qt::AlignRight, 11, c.bold).page();
    const std::vector<TextParagraph> paragraphs = textParagraphs(page.items[0]);
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].alignment, Qt::AlignRight);
    EXPECT_GT(paragraphs[0].lineHeight, ptToDots(11));
    ASSERT_EQ(paragraphs[0].runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const TextRun& run = paragraphs[0].runs[i];
      EXPECT_EQ(run.text, c.runs[i].first);
      EXPECT_EQ(run.script, c.runs[i].second);
      EXPECT_EQ(run.bold, c.boldRuns[i]) << i;
      EXPECT_EQ(run.italic, c.italicRuns[i]) << i;
      EXPECT_NEAR(run.sizePt, 11, 0.05);
    }
  }
}

}  // namespace
}  // namespace vx::reports
