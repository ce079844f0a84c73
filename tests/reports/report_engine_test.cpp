// The report engine on small templates of its own: the band chain, the flow
// over sheets, expressions and pictures, and the templates it refuses.
#include "model/doc.h"
#include "reports/doc_report_data.h"
#include "reports/report_layout.h"
#include "reports/report_template.h"
#include "reports/units.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// Wraps the given pages in a Report root, so each test spells out only pages, bands and objects.
ReportTemplate parse(const QString& pages) {
  return parseTemplate((u"<Report title=\"Т\">"_s + pages + u"</Report>"_s).toUtf8(), u"тест"_s);
}

// Joins the given number of lines with <br/>; 15 lines make about a third of a sheet in the flow
// test.
QString text(int lines) {
  QStringList l;
  for (int i = 0; i < lines; ++i) l << u"строка"_s;
  return l.join(u"<br/>"_s);
}

// Prepares through DocReportData over the given Doc, a default one when none is passed, with a
// fixed footer text.
PreparedDocument prepare(const ReportTemplate& t, const Doc& d = Doc()) {
  DocReportData data(d);
  return prepareReport(t, data, FooterText{u"Код документа: X"_s});
}

TEST(ReportEngine, TheChainStopsAtAHiddenBandThatSaysSo) {
  // Hidden lets the chain go on to AfterHidden. Stopper, hidden with printNextIfHidden false, ends
  // the chain, so Never is skipped. Loose, with linked false, does not print, while QData starts
  // the second sheet.
  ReportTemplate t = parse(
      u"<Page name=\"P\"><Band name=\"Data\"><Text name=\"T1\">а</Text></Band>"
      u"<Band name=\"Hidden\" visible=\"false\"><Text name=\"T2\">б</Text></Band>"
      u"<Band name=\"AfterHidden\"><Text name=\"T3\">в</Text></Band>"
      u"<Band name=\"Stopper\" visible=\"false\" printNextIfHidden=\"false\"/>"
      u"<Band name=\"Never\"><Text name=\"T4\">г</Text></Band></Page>"
      u"<Page name=\"Q\"><Band name=\"Loose\" linked=\"false\"><Text name=\"T5\">д</Text></Band>"
      u"<Band name=\"QData\"><Text name=\"T6\">е</Text></Band></Page>"_s);
  const PreparedDocument doc = prepare(t);
  EXPECT_EQ(doc.bands(), (QStringList{u"Data"_s, u"AfterHidden"_s, u"QData"_s}));
  EXPECT_EQ(doc.pages.size(), 2u) << "every page a sheet of its own";
  // Hiding page Q removes its sheet, and making Stopper visible lets the chain reach Never.
  t.setVisible(u"Q"_s, false);
  EXPECT_EQ(prepare(t).pages.size(), 1u);
  t.setVisible(u"Stopper"_s, true);
  EXPECT_TRUE(prepare(t).bands().contains(u"Never"_s));
}

TEST(ReportEngine, BandsFlowOverSheetsAndKeepTogetherWhereTheyFit) {
  // Each band about a third of a sheet: the third does not fit after two and
  // starts the next sheet whole; a band longer than a sheet is split.
  const QString third = text(15);
  // B3 holds two thirds of a sheet, so after B1 and B2 it moves whole to sheet 2. Page R continues
  // on that sheet, and Long, with keepTogether false, is split over sheets 2 and 3.
  ReportTemplate t = parse(
      u"<Page name=\"P\">"
      u"<Band name=\"B1\"><Text name=\"T1\">"_s +
      third + u"</Text></Band><Band name=\"B2\"><Text name=\"T2\">"_s + third +
      u"</Text></Band><Band name=\"B3\"><Text name=\"T3\">"_s + third +
      u"</Text><Text name=\"T4\">"_s + third +
      u"</Text></Band></Page><Page name=\"R\" continues=\"true\">"
      u"<Band name=\"Long\" keepTogether=\"false\"><Text name=\"L1\">"_s +
      third + u"</Text><Text name=\"L2\">"_s + third + u"</Text><Text name=\"L3\">"_s + third +
      u"</Text></Band></Page>"_s);
  const PreparedDocument doc = prepare(t);
  ASSERT_GE(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].bands, (QStringList{u"B1"_s, u"B2"_s}));
  EXPECT_EQ(doc.pages[1].bands.front(), u"B3"_s) << "kept whole";
  EXPECT_EQ(doc.pages[1].bands.back(), u"Long"_s) << "continues on the sheet, split";
  EXPECT_EQ(doc.pages[2].bands, (QStringList{u"Long"_s}));
  // No item may reach into the 10 mm bottom margin.
  for (const PreparedPage& page : doc.pages)
    for (const PreparedItem& item : page.items)
      EXPECT_LE(item.rect.bottom(), page.size.height() - mmToDots(10)) << "within the margin";
  const int total = static_cast<int>(doc.pages.size());
  // Each sheet's footer numbers it against the total sheet count.
  for (int i = 0; i < total; ++i)
    EXPECT_TRUE(doc.pageText(i).contains(u"Стр. %1 из %2"_s.arg(i + 1).arg(total)));
}

TEST(ReportEngine, ExpressionsFormatsAndPictures) {
  Doc d;
  d.shtrek = u"Штрек <1> & 2"_s;
  d.MOSHNPLASTA = 1.2;
  d.Kd = 1.0 / 3;
  d.DATAVIRABOTKI = 45000;  // 15.03.2023
  d.COOLING_SCHEME_CODE = 6;
  d.uchastok = 5;
  // The Russian locale drives formatting: [MOSHNPLASTA:0.00] gives 1,20, plain doubles keep 15
  // digits with a comma, and the date prints as day.month.year. The field name KD matches Kd,
  // field text is HTML-escaped while template markup stays, and [$side] reads a variable.
  DocReportData data(d, QLocale(QLocale::Russian));
  data.variables.insert(u"side"_s, u"левая"_s);
  EXPECT_EQ(expandExpressions(u"<b>[shtrek]</b>: [MOSHNPLASTA:0.00] м, [KD], [DATAVIRABOTKI], "
                              u"№ [uchastok], [$side]"_s,
                              data),
            u"<b>Штрек &lt;1&gt; &amp; 2</b>: 1,20 м, 0,333333333333333, 15.03.2023, № 5, левая"_s);
  // An unknown field or an unknown variable throws ETemplate.
  EXPECT_THROW(expandExpressions(u"[NoSuchField]"_s, data), ETemplate);
  EXPECT_THROW(expandExpressions(u"[$nothing]"_s, data), ETemplate);

  const ReportTemplate t = parse(
      u"<Page name=\"P\"><Band name=\"B\"><Picture name=\"S\" "
      u"source=\"scheme:COOLING_SCHEME_CODE\" "
      u"width=\"80\" height=\"40\" align=\"center\"/><Picture name=\"F\" "
      u"source=\"field:SHTREKPIC\" "
      u"height=\"40\"/></Band></Page>"_s);
  // Each picture stays within its millimetre box, with one dot allowed for rounding. Code 6 yields
  // an SVG scheme, while SHTREKPIC yields no image for this Doc.
  const PreparedDocument doc = prepare(t, d);
  int svgs = 0, images = 0;
  for (const PreparedItem& item : doc.pages[0].items) {
    if (item.kind != PreparedItem::Kind::Picture) continue;
    svgs += !item.svg.isEmpty();
    images += !item.image.isNull();
    EXPECT_LE(item.rect.width(), mmToDots(80) + 1);
    EXPECT_LE(item.rect.height(), mmToDots(40) + 1);
  }
  EXPECT_EQ(svgs, 1) << "the scheme of code 6";
  EXPECT_EQ(images, 0) << "the working has no scheme picture";
}

TEST(ReportEngine, ATextOnTheLineOfAnEquation) {
  // sameLine puts T to the right of E, starting above E's bottom. The next object, U, starts below
  // both, with one dot allowed.
  const ReportTemplate t = parse(
      u"<Page name=\"P\"><Band name=\"B\"><Equation name=\"E\" align=\"left\">\\Delta P</Equation>"
      u"<Text name=\"T\" sameLine=\"true\">= 5 даПа — перепад давления</Text>"
      u"<Text name=\"U\">ниже</Text></Band></Page>"_s);
  const PreparedDocument doc = prepare(t);
  QRectF equation, same, below;
  for (const PreparedItem& item : doc.pages[0].items) {
    if (item.objectName == u"E") equation = item.rect;
    if (item.objectName == u"T") same = item.rect;
    if (item.objectName == u"U") below = item.rect;
  }
  EXPECT_GT(same.left(), equation.right()) << "to the right of it";
  EXPECT_LT(same.top(), equation.bottom()) << "on its line";
  EXPECT_GE(below.top(), std::max(equation.bottom(), same.bottom()) - 1) << "the next below both";
}

TEST(ReportEngine, TemplatesThatCannotBeRead) {
  // Each markup breaks one rule: a band named like its page, an unknown object kind, an unknown
  // align value, markup inside a text, three margins, or a non-boolean visible. A root other than
  // Report also fails.
  const QString cases[] = {
      u"<Page name=\"P\"><Band name=\"P\"/></Page>"_s,                           // a name twice
      u"<Page name=\"P\"><Band name=\"B\"><Chart name=\"C\"/></Band></Page>"_s,  // no such object
      u"<Page name=\"P\"><Band name=\"B\"><Text name=\"T\" align=\"up\">а</Text></Band></Page>"_s,
      u"<Page name=\"P\"><Band name=\"B\"><Text name=\"T\"><u>а</u></Text></Band></Page>"_s,
      u"<Page name=\"P\" margins=\"1 2 3\"/>"_s,
      u"<Page name=\"P\"><Band name=\"B\" visible=\"yes\"/></Page>"_s,
  };
  for (const QString& c : cases) EXPECT_THROW(parse(c), ETemplate) << c.toStdString();
  EXPECT_THROW(parseTemplate("<Other/>", u"тест"_s), ETemplate);
}

TEST(ReportEngine, AClonedBandFollowsItsPlaceWithNamesOfItsOwn) {
  ReportTemplate t = parse(
      u"<Page name=\"P\"><Band name=\"A\"/><Band name=\"Seam\" visible=\"false\">"
      u"<Text name=\"Memo1\" tag=\"Memo1\">v1</Text><Equation name=\"OLE1\" tag=\"OLE1\">x = v1"
      u"</Equation></Band><Band name=\"Z\"/></Page>"_s);
  // cloneBandAfter inserts a visible copy of the template band after the named band and gives its
  // objects new names. Tags and the unfilled content come from the template.
  Band& first = t.cloneBandAfter(u"Seam"_s, u"Seam"_s);
  const QString firstName = first.name;
  // Cloning after the first clone puts the second one after it, so the clones follow in order
  // before Z.
  Band& second = t.cloneBandAfter(u"Seam"_s, firstName);
  EXPECT_TRUE(second.visible);
  QStringList order;
  for (const Band& b : t.page(u"P"_s).bands) order << b.name;
  EXPECT_EQ(order, (QStringList{u"A"_s, u"Seam"_s, firstName, second.name, u"Z"_s}));
  QStringList names;
  for (const Band& b : t.page(u"P"_s).bands)
    for (const Object& o : b.objects) names << o.name;
  names.removeDuplicates();
  // Two objects in each of the three Seam bands give 6 distinct names.
  EXPECT_EQ(names.size(), 6) << "every object its own name";
  EXPECT_EQ(second.objects[1].tag, u"OLE1"_s) << "tags are kept";
  EXPECT_EQ(second.objects[1].content, u"x = v1"_s) << "from the template band, unfilled";
}

}  // namespace
}  // namespace vx::reports
