// Workbooks read back from their zip: merged ranges, numeric cells with
// their formats, page breaks, the footer, pictures where they stood, the
// sizes of the page, and the example project's document.
#include "reports/xlsx_writer.h"

#include "reports/document_fixture.h"
#include "reports/export_formats.h"
#include "reports/hand_document.h"
#include "support/locale_guard.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

using test::mm;
using test::PageBuilder;

constexpr double kEmuPerDot = 914400.0 / kDotsPerInch;
constexpr double kEmuPerPixel = 9525;

// Every element of the name, with its attributes and its own text.
struct Element {
  QXmlStreamAttributes attributes;
  QString text;
  QString attribute(const QString& name) const { return attributes.value(name).toString(); }
};

std::vector<Element> elements(const QByteArray& xml, const QString& name) {
  std::vector<Element> found;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != name) continue;
    Element e{reader.attributes(), {}};
    e.text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    found.push_back(e);
  }
  return found;
}

// The parts of a written workbook the tests read, the file kept beside the
// tests.
struct Workbook {
  QString path;
  QStringList members;
  QByteArray sheet, styles, strings, drawing;

  explicit Workbook(const QByteArray& bytes, const QString& name)
      : path(QStringLiteral(VX_ARTEFACTS "/") + name + u".xlsx"_s) {
    EXPECT_TRUE(test::saveBytes(path, bytes));
    members = test::zipMembers(path);
    sheet = test::unzipMember(path, u"xl/worksheets/sheet1.xml"_s);
    styles = test::unzipMember(path, u"xl/styles.xml"_s);
    strings = test::unzipMember(path, u"xl/sharedStrings.xml"_s);
    drawing = test::unzipMember(path, u"xl/drawings/drawing1.xml"_s);
  }

  QStringList sharedStrings() const {
    QStringList all;
    for (const Element& e : elements(strings, u"si"_s)) all << e.text;
    return all;
  }

  // The cell's attributes and value by its reference ("B5").
  std::map<QString, Element> cells() const {
    std::map<QString, Element> all;
    for (Element& e : elements(sheet, u"c"_s)) all[e.attribute(u"r"_s)] = e;
    return all;
  }

  // The number format of a cell style, built-in ones by their codes.
  QString numberFormat(int style) const {
    const std::map<int, QString> builtIn = {
        {0, u"General"_s}, {1, u"0"_s}, {2, u"0.00"_s}, {3, u"#,##0"_s}, {4, u"#,##0.00"_s}};
    std::map<int, QString> custom;
    for (const Element& e : elements(styles, u"numFmt"_s))
      custom[e.attribute(u"numFmtId"_s).toInt()] = e.attribute(u"formatCode"_s);
    // The cell formats are the xf elements after cellStyleXfs' one.
    QXmlStreamReader reader(styles);
    bool inCellXfs = false;
    int index = 0;
    while (!reader.atEnd()) {
      reader.readNext();
      if (reader.isStartElement() && reader.name() == u"cellXfs"_s) inCellXfs = true;
      if (inCellXfs && reader.isStartElement() && reader.name() == u"xf"_s && index++ == style) {
        const int id = reader.attributes().value(u"numFmtId"_s).toInt();
        return builtIn.count(id) ? builtIn.at(id) : custom[id];
      }
    }
    return {};
  }

  // A1-style reference of the zero-based row and column.
  static QString ref(int row, int column) {
    return QString(QChar(u'A' + column)) + QString::number(row + 1);
  }
};

TEST(XlsxWriter, ASummaryKeepsItsTableNumbersAndPageSetup) {
  test::LocaleGuard russian{QLocale(QLocale::Russian, QLocale::Russia)};
  const PreparedDocument doc = test::summaryLikeDocument();
  const Workbook book(writeXlsx(doc), u"xlsx_summary"_s);
  ASSERT_FALSE(book.sheet.isEmpty()) << "unzip could not read the workbook";

  // Page 2 starts at the break; its row follows page 1's rows.
  const std::vector<Element> breaks = elements(book.sheet, u"brk"_s);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].attribute(u"man"_s), u"1"_s);
  const int page2 = breaks[0].attribute(u"id"_s).toInt();  // zero-based first row of page 2
  // Title, the gap under it, two header rows, the data row.
  EXPECT_EQ(page2, 5);

  QStringList merges;
  for (const Element& e : elements(book.sheet, u"mergeCell"_s)) merges << e.attribute(u"ref"_s);
  merges.sort();
  QStringList expected = {u"A1:D1"_s, u"A3:A4"_s, u"B3:C3"_s, u"D3:D4"_s,
                          // page 2: the note, a gap row, the row
                          Workbook::ref(page2, 0) + u':' + Workbook::ref(page2, 3),
                          Workbook::ref(page2 + 2, 0) + u':' + Workbook::ref(page2 + 2, 3)};
  expected.sort();
  EXPECT_EQ(merges, expected);

  // Numbers are numeric cells in C-locale notation with their formats.
  const std::map<QString, Element> cells = book.cells();
  struct Number {
    QString ref;
    QString value;
    QString format;
  };
  for (const Number& n :
       {Number{u"B5"_s, u"1.5"_s, u"0.00"_s}, Number{u"C5"_s, u"0.1234"_s, u"0.000"_s}}) {
    SCOPED_TRACE(n.ref.toStdString());
    ASSERT_TRUE(cells.count(n.ref));
    const Element& c = cells.at(n.ref);
    EXPECT_TRUE(c.attribute(u"t"_s).isEmpty()) << "not a string";
    EXPECT_EQ(c.text, n.value);
    EXPECT_EQ(book.numberFormat(c.attribute(u"s"_s).toInt()), n.format);
  }
  EXPECT_EQ(cells.at(u"A5"_s).attribute(u"t"_s), u"s"_s);

  // Texts, Cyrillic and superscript runs kept; the footer is not in a cell.
  const QStringList strings = book.sharedStrings();
  EXPECT_TRUE(strings.contains(u"Сводка по выработкам"_s));
  EXPECT_TRUE(strings.contains(u"Расход, м3/мин"_s));
  EXPECT_FALSE(strings.join(u'|').contains(u"Стр."_s));
  bool superscript = false;
  QXmlStreamReader rich(book.strings);
  while (!rich.atEnd())
    if (rich.readNext() == QXmlStreamReader::StartElement && rich.name() == u"vertAlign"_s)
      superscript |= rich.attributes().value(u"val"_s) == u"superscript"_s;
  EXPECT_TRUE(superscript);

  // The footer: page fields, the code with its "&" doubled.
  const std::vector<Element> footer = elements(book.sheet, u"oddFooter"_s);
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_TRUE(footer[0].text.contains(u"&LСтр. &P из &N"_s) ||
              footer[0].text.contains(u"&10Стр. &P из &N"_s))
      << footer[0].text.toStdString();
  EXPECT_TRUE(footer[0].text.contains(u"&RКод документа: A&&B"_s) ||
              footer[0].text.contains(u"&10Код документа: A&&B"_s))
      << footer[0].text.toStdString();

  // A4 landscape, fitted to the width, the page's margins.
  const std::vector<Element> setup = elements(book.sheet, u"pageSetup"_s);
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(setup[0].attribute(u"paperSize"_s), u"9"_s);
  EXPECT_EQ(setup[0].attribute(u"orientation"_s), u"landscape"_s);
  EXPECT_EQ(setup[0].attribute(u"fitToHeight"_s), u"0"_s);
  const std::vector<Element> margins = elements(book.sheet, u"pageMargins"_s);
  ASSERT_EQ(margins.size(), 1u);
  EXPECT_NEAR(margins[0].attribute(u"left"_s).toDouble(), 20 / 25.4, 0.01);
  EXPECT_NEAR(margins[0].attribute(u"right"_s).toDouble(), 20 / 25.4, 0.01);
  EXPECT_NEAR(margins[0].attribute(u"top"_s).toDouble(), 15 / 25.4, 0.01);

  // Column widths (characters of the default font's 7-pixel digits, padding
  // included) add up to the page's width between the margins.
  double pixels = 0;
  std::vector<double> widths;
  for (const Element& e : elements(book.sheet, u"col"_s)) {
    const double w = std::floor((256 * e.attribute(u"width"_s).toDouble() + 18) / 256 * 7);
    const int span = e.attribute(u"max"_s).toInt() - e.attribute(u"min"_s).toInt() + 1;
    for (int i = 0; i < span; ++i) widths.push_back(w);
    pixels += w * span;
  }
  ASSERT_EQ(widths.size(), 4u);
  EXPECT_NEAR(widths[0], 60 / 25.4 * 96, 1.0);
  EXPECT_NEAR(pixels, 257 / 25.4 * 96, 2.0);
  // Row heights of page 1 add up to its height: from the title to the table's foot.
  double points = 0;
  for (const Element& e : elements(book.sheet, u"row"_s))
    if (e.attribute(u"r"_s).toInt() <= page2) points += e.attribute(u"ht"_s).toDouble();
  EXPECT_NEAR(points, (70 - 15) / 25.4 * 72, 1.0);

  // The picture: its cell, its offset in it and its size as on the page.
  EXPECT_TRUE(book.members.filter(QRegularExpression(u"^xl/media/image\\d+\\.png$"_s)).size() == 1);
  QXmlStreamReader drawing(book.drawing);
  std::map<QString, double> from;
  QString inside;
  double cx = 0, cy = 0;
  while (!drawing.atEnd()) {
    drawing.readNext();
    if (drawing.isStartElement() && drawing.name() == u"from"_s) inside = u"from"_s;
    if (drawing.isEndElement() && drawing.name() == u"from"_s) inside.clear();
    if (drawing.isStartElement() && inside == u"from"_s && drawing.name() != u"from"_s)
      from[drawing.name().toString()] = drawing.readElementText().toDouble();
    if (drawing.isStartElement() && drawing.name() == u"ext"_s &&
        drawing.attributes().hasAttribute(u"cx"_s)) {
      cx = drawing.attributes().value(u"cx"_s).toDouble();
      cy = drawing.attributes().value(u"cy"_s).toDouble();
    }
  }
  EXPECT_EQ(from[u"col"_s], 3);
  EXPECT_EQ(from[u"row"_s], 4);
  EXPECT_NEAR(from[u"colOff"_s], 10 / 25.4 * 96 * kEmuPerPixel, 1.5 * kEmuPerPixel);
  EXPECT_NEAR(from[u"rowOff"_s], 2 / 25.4 * 96 * kEmuPerPixel, 1.5 * kEmuPerPixel);
  EXPECT_NEAR(cx, mm(0, 0, 30, 0).width() * kEmuPerDot, 1.5 * kEmuPerPixel);
  EXPECT_NEAR(cy, mm(0, 0, 0, 20).height() * kEmuPerDot, 1.5 * kEmuPerPixel);

  const QByteArray core = test::unzipMember(book.path, u"docProps/core.xml"_s);
  EXPECT_TRUE(QString::fromUtf8(core).contains(u"Сводка {1} \\ м³ &amp; вентиляторы"_s));
  test::renderWithOffice(book.path, QStringLiteral(VX_ARTEFACTS "/office"));
}

TEST(XlsxWriter, OverlappingThingsNeverMakeOverlappingMerges) {
  // A box around a table, and two texts over one place: the library would
  // write a file Excel refuses if either gave a second merge over the cells.
  const PreparedPage page = PageBuilder()
                                .frame(mm(18, 18, 174, 34))
                                .cell(mm(20, 20, 85, 15), u"а"_s)
                                .cell(mm(105, 20, 85, 15), u"б"_s)
                                .cell(mm(20, 35, 170, 15), u"в"_s)
                                .text(mm(20, 60, 170, 10), u"слева"_s)
                                .text(mm(20, 60, 170, 10), u"справа"_s, Qt::AlignRight)
                                .page();
  PreparedDocument doc;
  doc.pages = {page};
  const Workbook book(writeXlsx(doc), u"xlsx_overlaps"_s);
  std::vector<QRect> ranges;
  static const QRegularExpression ref(u"^([A-Z]+)(\\d+):([A-Z]+)(\\d+)$"_s);
  for (const Element& e : elements(book.sheet, u"mergeCell"_s)) {
    const auto m = ref.match(e.attribute(u"ref"_s));
    ASSERT_TRUE(m.hasMatch());
    ranges.push_back(QRect(QPoint(m.captured(1)[0].unicode(), m.captured(2).toInt()),
                           QPoint(m.captured(3)[0].unicode(), m.captured(4).toInt())));
  }
  EXPECT_GE(ranges.size(), 2u);
  for (size_t i = 0; i < ranges.size(); ++i)
    for (size_t j = i + 1; j < ranges.size(); ++j)
      EXPECT_FALSE(ranges[i].intersects(ranges[j])) << i << " " << j;
  const QString strings = book.sharedStrings().join(u'|');
  for (const QString& word : {u"а"_s, u"б"_s, u"в"_s, u"слева"_s, u"справа"_s})
    EXPECT_TRUE(strings.contains(word)) << word.toStdString();
}

TEST(XlsxWriter, FailuresAreReportedInRussian) {
  PreparedDocument empty;
  EXPECT_THROW(writeXlsx(empty), EExport);
  // Excel holds at most 32767 characters in a cell; the library refuses more.
  PreparedDocument giant;
  giant.pages = {PageBuilder().text(mm(20, 20, 170, 10), QString(40000, u'ж')).page()};
  try {
    writeXlsx(giant);
    ADD_FAILURE() << "a cell too long for Excel was written";
  } catch (const EExport& e) {
    EXPECT_TRUE(e.message().contains(u"Excel"_s)) << e.what();
    EXPECT_TRUE(e.message().contains(u"Не удалось"_s)) << e.what();
  }
}

using test::DocumentFixture;

TEST_F(DocumentFixture, TheProjectDocumentAsAWorkbook) {
  focus(u"Конвейерный штрек 512"_s);  // many equations and a scheme
  const PreparedDocument doc = prepare();
  ASSERT_GE(doc.pages.size(), 3u);
  const Workbook book(exportDocument(doc, ExportKind::Excel), u"xlsx_project"_s);
  int images = 0;
  for (const PreparedPage& page : doc.pages)
    for (const PreparedItem& item : page.items)
      images += item.kind == PreparedItem::Kind::Equation ||
                (item.kind == PreparedItem::Kind::Picture &&
                 (!item.svg.isEmpty() || !item.image.isNull()));
  EXPECT_EQ(book.drawing.count("<xdr:pic>"), images);
  EXPECT_EQ(elements(book.sheet, u"brk"_s).size(), doc.pages.size() - 1);
  EXPECT_EQ(elements(book.sheet, u"pageSetup"_s).at(0).attribute(u"orientation"_s), u"portrait"_s);
  const QString strings = book.sharedStrings().join(u'|');
  EXPECT_FALSE(strings.contains(u"Стр. 1 из"_s));
  // Every paragraph and cell text is there (the first words of each), every
  // number as a number.
  int numbers = 0;
  for (const PreparedPage& page : doc.pages)
    for (const PreparedItem& item : page.items) {
      if (item.kind != PreparedItem::Kind::Text || item.objectName == u"PageFooter"_s) continue;
      if (item.number) {
        ++numbers;
      } else if (!item.plainText.trimmed().isEmpty()) {
        const QString head = item.plainText.simplified().left(12);
        EXPECT_TRUE(strings.simplified().contains(head)) << head.toStdString();
      }
    }
  int numericCells = 0;
  for (const auto& [ref, cell] : book.cells())
    numericCells += cell.attribute(u"t"_s).isEmpty() && !cell.text.isEmpty();
  EXPECT_EQ(numericCells, numbers);
  test::renderWithOffice(book.path, QStringLiteral(VX_ARTEFACTS "/office"));
}

}  // namespace
}  // namespace vx::reports
