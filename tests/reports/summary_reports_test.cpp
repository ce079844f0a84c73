/*
 * Tests of the summary reports: each test builds workings in a ProjectFixture project, prepares
 * the input or results summary from its template, and reads the prepared pages back as frames.
 * framesOf pairs each frame of a table object with the text or picture drawn inside it. column
 * then keeps the frames lying under a header frame with the same left edge and width, so tests can
 * compare texts, numbers, formats and rectangles column by column. SummaryRunTest opens the
 * example project and runs the calculation with hooks that fill or clear a Summaries object, then
 * checks that object and the workbook exported from it.
 */
#include "reports/summary_reports.h"

#include "model/number_format.h"
#include "model/project_session.h"
#include "reports/export_formats.h"
#include "reports/scheme_pictures.h"
#include "reports/units.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"

#include "reports/hand_document.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using reports::PreparedDocument;
using reports::PreparedItem;
using reports::PreparedPage;

// A frame of a table as a reader sees it: where it is and what it shows.
struct FramedCell {
  // Index into doc.pages, not a page number.
  int sheet = 0;
  QRectF rect;
  QString text;
  // Taken from the last text item in the frame; empty when that item carries no single number.
  std::optional<double> number;
  QString numberFormat;
  // SVG bytes of a picture in the frame, empty when there is none.
  QByteArray svg;
};

// The frames a table object left on the sheets, each with the text or
// picture inside it, in the order they were drawn.
std::vector<FramedCell> framesOf(const PreparedDocument& doc, const QString& table) {
  std::vector<FramedCell> cells;
  for (size_t s = 0; s < doc.pages.size(); ++s) {
    const PreparedPage& page = doc.pages[s];
    for (const PreparedItem& frame : page.items) {
      // Only frames of the named table object start a cell; other kinds and other tables are
      // skipped.
      if (frame.kind != PreparedItem::Kind::Frame || frame.objectName != table) continue;
      FramedCell cell{static_cast<int>(s), frame.rect, {}, {}, {}, {}};
      for (const PreparedItem& item : page.items) {
        // An item belongs to the frame when it is of the same table and its centre lies inside the
        // frame. If several texts qualify, the last drawn one overwrites the earlier ones.
        if (item.objectName != table || !frame.rect.contains(item.rect.center())) continue;
        if (item.kind == PreparedItem::Kind::Text) {
          cell.text = item.plainText;
          cell.number = item.number;
          cell.numberFormat = item.numberFormat;
        }
        if (item.kind == PreparedItem::Kind::Picture) cell.svg = item.svg;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

// The cells below the header frame titled `title` (the occurrence-th so
// titled on a sheet), top to bottom, sheet by sheet.
std::vector<FramedCell> column(const PreparedDocument& doc, const QString& table,
                               const QString& title, int occurrence = 0) {
  const std::vector<FramedCell> frames = framesOf(doc, table);
  // Header frames are found by exact text match and kept per sheet, in drawing order, so
  // occurrence picks among same-titled headers on one sheet.
  std::map<int, std::vector<QRectF>> headers;  // by sheet
  for (const FramedCell& f : frames)
    if (f.text == title) headers[f.sheet].push_back(f.rect);
  EXPECT_FALSE(headers.empty()) << title.toStdString();
  std::vector<FramedCell> cells;
  for (const FramedCell& f : frames) {
    const auto found = headers.find(f.sheet);
    // Sheets with no such header, or with fewer than occurrence + 1 of them, add no cells.
    if (found == headers.end() || static_cast<int>(found->second.size()) <= occurrence) continue;
    const QRectF header = found->second[static_cast<size_t>(occurrence)];
    // The same left edge and width within 1 dot, and a top at or below the header's bottom less 1
    // dot. With a header at left 100, width 50 and bottom 200, a frame at left 100.4, width 50 and
    // top 199.5 is kept. The header itself fails the top test unless it is under a dot tall.
    if (qAbs(f.rect.left() - header.left()) < 1 && qAbs(f.rect.width() - header.width()) < 1 &&
        f.rect.top() >= header.bottom() - 1)
      cells.push_back(f);
  }
  // Stable, so frames at the same top on one sheet keep their drawing order.
  std::stable_sort(cells.begin(), cells.end(), [](const FramedCell& a, const FramedCell& b) {
    return a.sheet != b.sheet ? a.sheet < b.sheet : a.rect.top() < b.rect.top();
  });
  return cells;
}

// Picture cells give empty strings, so list sizes still match the cells.
QStringList texts(const std::vector<FramedCell>& cells) {
  QStringList out;
  for (const FramedCell& c : cells) out << c.text;
  return out;
}

// Sheets of the document that began with the template page.
std::vector<int> sheetsOf(const PreparedDocument& doc, const QString& page) {
  // Compares each sheet's pageName with the template page name; a template page that spills onto
  // several sheets yields them all.
  std::vector<int> sheets;
  for (size_t i = 0; i < doc.pages.size(); ++i)
    if (doc.pages[i].pageName == page) sheets.push_back(static_cast<int>(i));
  return sheets;
}

class SummaryReportsTest : public test::ProjectFixture {
 protected:
  // A working as a calculation leaves it: its checks passed, its values set.
  RowKey working(const QString& name, std::initializer_list<std::pair<Field, QVariant>> values = {},
                 RowKey group = 0) {
    // The group is made current before the paired working is added.
    if (group) project.table().setCurrent(group);
    const RowKey key = addNamed(group ? NewRowKind::PairedWorking : NewRowKind::Working, name);
    project.table().setCurrent(key);
    project.table().edit();
    const QString groupName = group ? nameOf(group) : QString();
    // The sort key the run gives: a group's name padded, then the working's.
    project.table().setValue(Field::SHTREK_GROUP,
                             group ? groupName.leftJustified(255, u' ') + name : name);
    // All four checks pass by default, so no warning lines appear unless a test overrides them.
    for (Field f : {Field::VALID714, Field::VALID716, Field::VALIDKONCMETAN, Field::VALIDKONCCO2})
      project.table().setValue(f, 1);
    project.table().setValue(Field::SREDSTVAPROVED, u"Комбайн"_s);
    project.table().setValue(Field::SPOSOBPROVED, u"Комбайновый"_s);
    project.table().setValue(Field::COOLING_SCHEME_CODE, 1);
    // Applied after the defaults, so the caller's pairs win.
    for (const auto& [field, value] : values) project.table().setValue(field, value);
    project.table().post();
    return key;
  }
  RowKey group(const QString& name) {
    const RowKey key = addNamed(NewRowKind::Group, name);
    project.table().edit();
    // The group's key is a prefix of each member's key, so it sorts just before them.
    project.table().setValue(Field::SHTREK_GROUP, name.leftJustified(255, u' '));
    project.table().post();
    return key;
  }
  // Loads the template and prepares it from the project as it is now, so a call after an edit sees
  // that edit.
  PreparedDocument input() {
    return reports::prepareSummary(reports::loadSummaryTemplate(reports::SummaryKind::Input),
                                   project);
  }
  PreparedDocument results() {
    return reports::prepareSummary(reports::loadSummaryTemplate(reports::SummaryKind::Results),
                                   project);
  }
};

TEST_F(SummaryReportsTest, WorkingsInTheProjectsOrderWithoutGroupRows) {
  // Added out of order; the expected list shows the summary ordered by SHTREK_GROUP, with the
  // grouped "Штрек 1" and "Штрек 2" ahead of "Штрек А" (Г sorts before Ш).
  working(u"Штрек Б"_s);
  const RowKey g = group(u"Группа"_s);
  working(u"Штрек 2"_s, {}, g);
  working(u"Штрек 1"_s, {}, g);
  working(u"Штрек А"_s);
  const PreparedDocument doc = input();
  EXPECT_EQ(texts(column(doc, u"InputTable1"_s, u"Наименование выработки"_s)),
            (QStringList{u"Штрек 1"_s, u"Штрек 2"_s, u"Штрек А"_s, u"Штрек Б"_s}));
  // Numbering runs over the workings only; the group row takes no number.
  EXPECT_EQ(texts(column(doc, u"InputTable1"_s, u"№"_s)),
            (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
  // Three sheets, landscape, one per page of the template.
  ASSERT_EQ(doc.pages.size(), 3u);
  // Width greater than height on every sheet.
  for (const PreparedPage& page : doc.pages) EXPECT_GT(page.size.width(), page.size.height());
}

TEST_F(SummaryReportsTest, SingleWorkingsShowNoPairedCells) {
  working(u"Штрек 1"_s, {{Field::SPOSOBPROVED, u"Буровзрывной"_s}});
  working(u"Штрек 2"_s);
  // The method column shows each row's own SPOSOBPROVED.
  EXPECT_EQ(texts(column(input(), u"InputTable2"_s, u"Способ проведения"_s)),
            (QStringList{u"Буровзрывной"_s, u"Комбайновый"_s}));
  const PreparedDocument doc = results();
  for (const QString& title : {u"в устье спаренной выработки по выделению метана"_s,
                               u"в устье спаренной выработки по выделению углекислого газа"_s,
                               u"в устье спаренных выработок"_s})
    EXPECT_EQ(texts(column(doc, u"ResultsTable2"_s, title)), (QStringList{u"-"_s, u"-"_s}))
        << title.toStdString();
}

TEST_F(SummaryReportsTest, AGroupOfThreeHasOneCellPerGroupInTheMergedColumns) {
  // The C locale makes the expected numbers use a decimal point.
  test::LocaleGuard c(QLocale::c());
  working(u"А одиночная"_s, {{Field::RASHODVMESTEUST, 600.0}});
  const RowKey g = group(u"Группа"_s);
  for (const QString& name : {u"Б 1"_s, u"Б 2"_s, u"Б 3"_s})
    working(name,
            {{Field::RASHODVMESTEUST, 1200.0},
             {Field::VALUE716METAN, 100.0},
             {Field::VALUE716CO2, 50.0},
             {Field::Qupar, 1300.0}},
            g);

  const PreparedDocument in = input();
  const std::vector<FramedCell> rows = column(in, u"InputTable2"_s, u"№"_s);
  const std::vector<FramedCell> method = column(in, u"InputTable2"_s, u"Способ проведения"_s);
  // One single working plus the group's three.
  ASSERT_EQ(rows.size(), 4u);
  // One cell for the single working and one merged cell for the whole group.
  ASSERT_EQ(method.size(), 2u);
  EXPECT_EQ(method[0].text, u"Комбайновый"_s);
  EXPECT_EQ(method[1].text, u"Спаренные"_s);
  // The group's cell reaches from its first row's top to its last row's bottom.
  EXPECT_NEAR(method[1].rect.top(), rows[1].rect.top(), 1);
  EXPECT_NEAR(method[1].rect.bottom(), rows[3].rect.bottom(), 1);

  const PreparedDocument out = results();
  // Per-minute flows shown per second: 600 / 60 = 10.00 for the single working and 1200 / 60 =
  // 20.00 once for the group.
  EXPECT_EQ(texts(column(out, u"ResultsTable1"_s, u"Расход воздуха в месте установки ВМП, м³/с"_s)),
            (QStringList{u"10.00"_s, u"20.00"_s}));
  // 100 / 60 = 1.67 for methane, and below 50 / 60 = 0.83 for carbon dioxide and 1300 / 60 = 21.67
  // for Qupar. The single working shows "-" in each.
  EXPECT_EQ(
      texts(column(out, u"ResultsTable2"_s, u"в устье спаренной выработки по выделению метана"_s)),
      (QStringList{u"-"_s, u"1.67"_s}));
  EXPECT_EQ(texts(column(out, u"ResultsTable2"_s,
                         u"в устье спаренной выработки по выделению углекислого газа"_s)),
            (QStringList{u"-"_s, u"0.83"_s}));
  EXPECT_EQ(texts(column(out, u"ResultsTable2"_s, u"в устье спаренных выработок"_s)),
            (QStringList{u"-"_s, u"21.67"_s}));
  // Not merged there: one cell per row.
  EXPECT_EQ(column(out, u"ResultsTable2"_s, u"Расход воздуха в месте установки ВМП"_s).size(), 4u);
}

TEST_F(SummaryReportsTest, WarningLinesFollowTheirRowInOrder) {
  struct Case {
    int v714, v716, methane, co2;
    QStringList lines;
  };
  const QString l714 = u"Для вентилятора не выполняется условие 7.14!"_s;
  const QString l716 = u"Для вентилятора не выполняется условие 7.16!"_s;
  const QString lCH4 =
      u"Концентрация метана в призабойном пространстве/устье тупика превышает допустимую!"_s;
  const QString lCO2 =
      u"Концентрация углекислого газа в призабойном пространстве/устье тупика превышает допустимую!"_s;
  const std::vector<Case> cases = {
      {1, 1, 1, 1, {}},           {0, 1, 0, 1, {l714, lCH4}},
      {1, 0, 1, 0, {l716, lCO2}}, {0, 0, 0, 0, {l714, l716, lCH4, lCO2}},
      {2, 1, 1, 1, {l714}},  // anything but 1 fails
  };
  for (const Case& c : cases) {
    // Each case starts from an empty project.
    project.reset();
    working(u"Штрек"_s, {{Field::VALID714, c.v714},
                         {Field::VALID716, c.v716},
                         {Field::VALIDKONCMETAN, c.methane},
                         {Field::VALIDKONCCO2, c.co2}});
    working(u"Штрек 2"_s);
    // Frames come in drawing order, which is what makes "between" meaningful.
    const std::vector<FramedCell> frames = framesOf(results(), u"ResultsTable1"_s);
    // The frames after the first row's name and before the second row's.
    QStringList between;
    bool inside = false;
    for (const FramedCell& f : frames) {
      // The span opens at the first working's name frame and closes at the frame showing "2". Only
      // frames wider than 150 mm, the warning lines, are collected.
      if (f.text == u"Штрек"_s) inside = true;
      if (f.text == u"2"_s) inside = false;  // the next row's number
      if (inside && f.rect.width() > reports::mmToDots(150)) between << f.text;
    }
    // The lines appear in a fixed order: 7.14, 7.16, methane, then carbon dioxide, each only when
    // its check fails.
    EXPECT_EQ(between, c.lines) << c.v714 << c.v716 << c.methane << c.co2;
  }
}

// In a group the cell of the flow at the fan goes on past a row's warning:
// the warning takes the columns before it.
TEST_F(SummaryReportsTest, AWarningInAGroupLeavesTheMergedCellWhole) {
  const RowKey g = group(u"Группа"_s);
  working(u"Б 1"_s, {{Field::VALID714, 0}}, g);
  working(u"Б 2"_s, {}, g);
  const PreparedDocument doc = results();
  const QString title = u"Расход воздуха в месте установки ВМП, м³/с"_s;
  const std::vector<FramedCell> merged = column(doc, u"ResultsTable1"_s, title);
  const std::vector<FramedCell> numbers = column(doc, u"ResultsTable1"_s, u"№"_s);
  // One merged cell for the group's two workings.
  ASSERT_EQ(merged.size(), 1u);
  ASSERT_EQ(numbers.size(), 2u);
  const std::vector<FramedCell> frames = framesOf(doc, u"ResultsTable1"_s);
  const auto warning = std::find_if(frames.begin(), frames.end(), [](const FramedCell& f) {
    return f.text == u"Для вентилятора не выполняется условие 7.14!"_s;
  });
  ASSERT_NE(warning, frames.end());
  // Between the two rows, from the table's left edge to the merged column.
  EXPECT_NEAR(warning->rect.top(), numbers[0].rect.bottom(), 1);
  EXPECT_NEAR(warning->rect.bottom(), numbers[1].rect.top(), 1);
  EXPECT_NEAR(warning->rect.left(), numbers[0].rect.left(), 1);
  EXPECT_NEAR(warning->rect.right(), merged[0].rect.left(), 1);
  // The merged cell still runs from the first row's top to the second row's bottom, across the
  // warning.
  EXPECT_NEAR(merged[0].rect.top(), numbers[0].rect.top(), 1);
  EXPECT_NEAR(merged[0].rect.bottom(), numbers[1].rect.bottom(), 1);
}

TEST_F(SummaryReportsTest, TotalsSumEveryColumnButTheGasContent) {
  // The Russian locale makes the expected texts use a decimal comma.
  test::LocaleGuard ru(QLocale(QLocale::Russian, QLocale::Russia));
  working(u"Штрек 1"_s, {{Field::METANONOSNOST, 10.0},
                         {Field::Izp_bez_degaz, 0.5},
                         {Field::Ip_bez_degaz, 1.25},
                         {Field::Ippoln_bez_degaz, 2.1},
                         {Field::Izp, 0.4},
                         {Field::Ip, 1.0},
                         {Field::Ippoln, 1.7},
                         {Field::Izpug, 0.1},
                         {Field::Ipug, 0.2},
                         {Field::Ippolnug, 0.3}});
  working(u"Штрек 2"_s, {{Field::METANONOSNOST, 12.0},
                         {Field::Izp_bez_degaz, 0.25},
                         {Field::Ip_bez_degaz, 0.5},
                         {Field::Ippoln_bez_degaz, 1.2},
                         {Field::Izp, 0.2},
                         {Field::Ip, 0.4},
                         {Field::Ippoln, 1.0},
                         {Field::Izpug, 0.2},
                         {Field::Ipug, 0.1},
                         {Field::Ippolnug, 0.4}});
  const std::vector<FramedCell> frames = framesOf(results(), u"ResultsTable3"_s);
  const auto label = std::find_if(frames.begin(), frames.end(),
                                  [](const FramedCell& f) { return f.text == u"Итого:"_s; });
  ASSERT_NE(label, frames.end());
  std::vector<FramedCell> totals;
  // The totals row is the set of frames on the label's sheet whose top is within 1 dot of the
  // label's top.
  for (const FramedCell& f : frames)
    if (f.sheet == label->sheet && qAbs(f.rect.top() - label->rect.top()) < 1) totals.push_back(f);
  // Sorted by left edge, so the texts read as the columns do.
  std::sort(totals.begin(), totals.end(),
            [](const FramedCell& a, const FramedCell& b) { return a.rect.left() < b.rect.left(); });
  // The label spans №, the name and X; then the sums, Gд = 2.1 − 1.7 + 1.2 − 1.0.
  EXPECT_EQ(texts(totals),
            (QStringList{u"Итого:"_s, u"0,75"_s, u"1,75"_s, u"3,3"_s, u"0,6"_s, u"1,4"_s, u"2,7"_s,
                         u"0,6"_s, u"0,3"_s, u"0,3"_s, u"0,7"_s}));
  ASSERT_EQ(totals.size(), 11u);
  // The cells keep numeric values besides their texts; index 7 is the Gд total.
  EXPECT_DOUBLE_EQ(*totals[3].number, 3.3);
  EXPECT_DOUBLE_EQ(*totals[7].number, 0.6);
  // The rows' own Gд.
  EXPECT_EQ(
      texts(column(results(), u"ResultsTable3"_s, u"Кол-во каптируемого метана Gд, м³/мин"_s)),
      (QStringList{u"0,4"_s, u"0,2"_s, u"0,6"_s}));
}

TEST_F(SummaryReportsTest, NumbersKeepTheirValueAndFormatForSpreadsheets) {
  // The displayed text uses a comma while numberFormat stays in spreadsheet notation.
  test::LocaleGuard ru(QLocale(QLocale::Russian, QLocale::Russia));
  working(u"Штрек"_s, {{Field::Qzp, 100.0}, {Field::DLINAVIRAB, 1250.5}});
  const std::vector<FramedCell> qzp =
      column(results(), u"ResultsTable1"_s, u"Расход воздуха в приз. простр., м³/с"_s);
  ASSERT_EQ(qzp.size(), 1u);
  EXPECT_EQ(qzp[0].text, u"1,67"_s);
  // Qzp of 100 is shown rounded as 1,67, but its number keeps the unrounded 100 / 60 and the
  // format "0.00".
  EXPECT_DOUBLE_EQ(*qzp[0].number, 100.0 / 60);
  EXPECT_EQ(qzp[0].numberFormat, u"0.00"_s);
  const std::vector<FramedCell> length = column(input(), u"InputTable1"_s, u"Длина выработки, м"_s);
  ASSERT_EQ(length.size(), 1u);
  EXPECT_EQ(length[0].text, u"1250,5"_s);
  // The length shows its own digits with the "General" format.
  EXPECT_EQ(length[0].numberFormat, u"General"_s);
  // Text with two numbers stays text.
  const std::vector<FramedCell> izp =
      column(results(), u"ResultsTable1"_s, u"Метановыд. в приз. пр-во, м³/мин (без дегаз)"_s);
  ASSERT_EQ(izp.size(), 1u);
  // This cell's number stays unset, so a spreadsheet receives text.
  EXPECT_FALSE(izp[0].number.has_value());
}

TEST_F(SummaryReportsTest, ColumnsThatAreNotFieldsAsTheyStand) {
  // The C locale makes the expected numbers use a decimal point.
  test::LocaleGuard c(QLocale::c());
  working(u"1 комбайн"_s, {{Field::PODVIGKOMBAYNA, 0.8},
                           {Field::PODVIGZAVZRIV, 2.0},
                           {Field::RashodDisel, 120.0},
                           {Field::RashodDiselMin, 180.0},
                           {Field::TIPTRUB, u"жесткий"_s},
                           {Field::Rtr, 5.0},
                           {Field::Rtrh, 7.0}});
  working(u"2 взрыв"_s, {{Field::SREDSTVAPROVED, u"БВР"_s},
                         {Field::PODVIGKOMBAYNA, 0.8},
                         {Field::PODVIGZAVZRIV, 2.0},
                         {Field::RashodDisel, 240.0},
                         {Field::RashodDiselMin, 180.0},
                         {Field::TIPTRUB, u"гибкий"_s},
                         {Field::Rtr, 5.0},
                         {Field::Rtrh, 7.0}});
  const PreparedDocument in = input();
  // The column shows only the first letter of SREDSTVAPROVED: "Комбайн" (the default) gives "К",
  // "БВР" gives "Б".
  EXPECT_EQ(texts(column(in, u"InputTable1"_s, u"Средства проведения"_s)),
            (QStringList{u"К"_s, u"Б"_s}));
  // The combine row shows PODVIGKOMBAYNA (0.8) and the "БВР" row shows PODVIGZAVZRIV (2).
  EXPECT_EQ(texts(column(in, u"InputTable2"_s, u"Подвигание забоя за цикл, м"_s)),
            (QStringList{u"0.8"_s, u"2"_s}));
  // The legacy column has no field: empty cells.
  EXPECT_EQ(texts(column(in, u"InputTable3"_s, u"Количество заперемыченных сбоек"_s)),
            (QStringList{QString(), QString()}));
  const PreparedDocument out = results();
  // Max(120, 180) / 60 = 3.00 and max(240, 180) / 60 = 4.00: the larger of the two diesel flows,
  // per second.
  EXPECT_EQ(texts(column(out, u"ResultsTable2"_s, u"по выхлопным газам дизелевоза в забое"_s)),
            (QStringList{u"3.00"_s, u"4.00"_s}));
  // The rigid pipe row shows Rtrh (7) and the flexible one shows Rtr (5).
  EXPECT_EQ(
      texts(column(out, u"ResultsTable2"_s, u"Аэродинамическое сопротивление трубопровода, кµ"_s)),
      (QStringList{u"7"_s, u"5"_s}));
}

TEST_F(SummaryReportsTest, ASchemeCodeWithoutPictureKeepsThePreviousOne) {
  // Code 0 before any valid code gives scheme 1.
  working(u"1"_s, {{Field::COOLING_SCHEME_CODE, 0}});  // before any: the first scheme
  working(u"2"_s, {{Field::COOLING_SCHEME_CODE, 3}});
  working(u"3"_s, {{Field::COOLING_SCHEME_CODE, 99}});  // keeps 3
  working(u"4"_s, {{Field::COOLING_SCHEME_CODE, 8}});
  const std::vector<FramedCell> pictures =
      column(results(), u"ResultsTable1"_s, u"Схема соединения"_s);
  ASSERT_EQ(pictures.size(), 4u);
  // The expected codes per row: 0 gives 1, 3 stays 3, 99 repeats the previous 3, and 8 stays 8.
  const std::vector<int> expected = {1, 3, 3, 8};
  for (size_t i = 0; i < pictures.size(); ++i)
    EXPECT_EQ(pictures[i].svg, reports::connectionSchemeSvg(expected[i])) << i;
}

TEST_F(SummaryReportsTest, ALongTableRepeatsItsHeaderAndKeepsGroupsOnOneSheet) {
  // The two-digit padding makes the name order match the numeric order.
  for (int i = 0; i < 30; ++i)
    working(u"Выработка "_s + QString::number(i).rightJustified(2, u'0'));
  // The group's key starts with "Выработка 17 ", so its four workings sort between "Выработка 17"
  // and "Выработка 18".
  const RowKey g = group(u"Выработка 17 группа"_s);
  for (const QString& name : {u"а"_s, u"б"_s, u"в"_s, u"г"_s}) working(name, {}, g);
  const PreparedDocument doc = results();
  const std::vector<int> sheets = sheetsOf(doc, u"ResultsPage1"_s);
  ASSERT_GE(sheets.size(), 2u);
  const std::vector<FramedCell> frames = framesOf(doc, u"ResultsTable1"_s);
  for (int sheet : sheets)
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [&](const FramedCell& f) {
                              return f.sheet == sheet && f.text == u"Наименование выработки"_s;
                            }),
              1)
        << sheet;
  std::map<QString, int> sheetOf;
  for (const FramedCell& f : column(doc, u"ResultsTable1"_s, u"Наименование выработки"_s))
    sheetOf[f.text] = f.sheet;
  // Keyed by name: 30 single workings plus the group's 4.
  EXPECT_EQ(sheetOf.size(), 34u);
  // The group's first and last workings share a sheet.
  EXPECT_EQ(sheetOf[u"а"_s], sheetOf[u"г"_s]);
  // Nothing runs off a sheet.
  for (const FramedCell& f : frames)
    EXPECT_LE(f.rect.bottom(), doc.pages[static_cast<size_t>(f.sheet)].size.height());
}

// The example project through the program's run: the summaries are
// prepared when it succeeds and cleared when it fails.
class SummaryRunTest : public test::CalcFixture {
 protected:
  void SetUp() override {
    // The session only lives during SetUp; the opened project stays in the fixture's project and
    // doc.
    ProjectSession session(project, prompts, {}, &doc);
    ASSERT_TRUE(session.openProject(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
  }
  CalcRunResult run() {
    CalcRunHooks hooks;
    // The run calls these hooks, so summaries shows what the run left behind.
    hooks.prepareSummaries = [this] { summaries.prepare(project); };
    hooks.clearSummaries = [this] { summaries.clear(); };
    // One "No" answer is queued for a prompt the run may raise.
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, hooks, CalcPipeline{}, settings);
  }
  reports::Summaries summaries;
};

TEST_F(SummaryRunTest, PreparedAfterASuccessfulRunAndClearedAfterAFailedOne) {
  ASSERT_TRUE(run().success);
  ASSERT_FALSE(summaries.input().isEmpty());
  ASSERT_FALSE(summaries.results().isEmpty());
  const std::vector<FramedCell> names =
      column(summaries.results(), u"ResultsTable1"_s, u"Наименование выработки"_s);
  // The example has seven workings in the name column; the group gets no row.
  EXPECT_EQ(names.size(), 7u);  // the workings, not the group
  // One page of each kind for the example, and an artefact to look at.
  for (const reports::SummaryKind kind :
       {reports::SummaryKind::Input, reports::SummaryKind::Results}) {
    const PreparedDocument& doc = summaries.document(kind);
    for (size_t i = 0; i < doc.pages.size(); ++i)
      reports::renderPage(doc.pages[i], 110)
          .save(QStringLiteral(VX_ARTEFACTS "/summary_") +
                (kind == reports::SummaryKind::Input ? u"input_"_s : u"results_"_s) +
                QString::number(i + 1) + u".png"_s);
  }

  const RowKey key = project.table().findByName(u"Порожняковый штрек"_s);
  ASSERT_NE(key, 0u);
  project.table().setCurrent(key);
  project.table().edit();
  // A negative cross-section makes the next run fail.
  project.table().setValue(Field::sechvsvetu, -5.0);
  project.table().post();
  // The protocol is cleared so the second run starts without the first one's entries.
  protocol.clear();
  EXPECT_FALSE(run().success);
  // The failed run's clear hook has emptied both summaries.
  EXPECT_TRUE(summaries.input().isEmpty());
  EXPECT_TRUE(summaries.results().isEmpty());
}

// The example's summaries as a workbook, read back: the group's cell stays
// one merged cell over its two workings, numbers are numbers.
TEST_F(SummaryRunTest, TheWorkbookKeepsTheGroupsCellsAndTheNumbers) {
  // Under the Russian locale, numbers in the sheet must still be written with a point.
  test::LocaleGuard ru(QLocale(QLocale::Russian, QLocale::Russia));
  ASSERT_TRUE(run().success);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"input.xlsx"_s);
  reports::exportDocumentToFile(summaries.input(), reports::ExportKind::Excel, path);
  const QString strings = QString::fromUtf8(test::unzipMember(path, u"xl/sharedStrings.xml"_s));
  const QString sheet = QString::fromUtf8(test::unzipMember(path, u"xl/worksheets/sheet1.xml"_s));
  ASSERT_FALSE(sheet.isEmpty()) << "unzip could not read the workbook";

  // The shared string "Спаренные", then the cells that show it.
  const QStringList items = strings.split(u"<si>"_s).mid(1);
  const auto paired = std::find_if(items.begin(), items.end(), [](const QString& item) {
    return item.contains(u">Спаренные<"_s);
  });
  ASSERT_NE(paired, items.end());
  const QString index = QString::number(paired - items.begin());
  // Captures the column letters and row of each shared-string cell whose value is that index.
  const QRegularExpression cell(u"<c r=\"([A-Z]+)([0-9]+)\"[^>]*t=\"s\"[^>]*><v>"_s + index +
                                u"</v>"_s);
  int shown = 0;
  auto cells = cell.globalMatch(sheet);
  while (cells.hasNext()) {
    const auto match = cells.next();
    ++shown;
    // Merged down over the group's two rows (and across the columns the
    // other pages' columns divide it into).
    const QString from = match.captured(1) + match.captured(2);
    // The merge must start at that cell; the captured group is the row where it ends.
    const QRegularExpression merge(u"<mergeCell ref=\""_s + from + u":[A-Z]+([0-9]+)\""_s);
    const auto merged = merge.match(sheet);
    ASSERT_TRUE(merged.hasMatch()) << from.toStdString();
    // The merge ends one row below its start, covering the group's two workings.
    EXPECT_EQ(merged.captured(1).toInt(), match.captured(2).toInt() + 1) << from.toStdString();
  }
  EXPECT_EQ(shown, 2) << "pages 2 and 3 of the input data";

  // Numbers are numeric cells in "." notation, not text.
  const QRegularExpression numeric(u"<c r=\"[A-Z]+[0-9]+\"( s=\"[0-9]+\")?><v>[-0-9.E]+</v>"_s);
  EXPECT_GT(sheet.count(numeric), 100);
  // No value written with a decimal comma.
  EXPECT_FALSE(sheet.contains(u"<v>0,"_s));
}

}  // namespace
}  // namespace vx
