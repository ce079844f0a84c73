// RTF read back by a small reader of its own (groups, control words, text):
// Cyrillic through Unicode escapes, table rows with their merges and
// widths, paper and orientation, the footer's fields, pictures, page breaks,
// and the example project's document.
#include "reports/rtf_writer.h"

#include "reports/document_fixture.h"
#include "reports/hand_document.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

using test::mm;
using test::PageBuilder;

int twipsOf(double mmValue) {
  return static_cast<int>(std::lround(mmValue / 25.4 * 1440));
}

// The parts of an RTF file the tests look at, read in one pass.
struct Rtf {
  struct Cell {
    int right = 0;     // \cellx
    QByteArray merge;  // "clvmgf", "clvmrg" or empty
    QString text;
  };
  struct Row {
    int height = 0;  // \trrh
    std::vector<Cell> cells;
  };
  std::map<QByteArray, int> words;       // how often each control word occurs
  std::map<QByteArray, int> firstValue;  // the parameter it first had
  QString body;                          // text outside the destinations, \par as '\n'
  QString footer;                        // text of the footer, field instructions too
  QString title;
  std::vector<Row> rows;
  std::vector<QByteArray> pictures;  // the PNG bytes
  std::vector<int> pictureWidths;    // \picwgoal
  bool asciiOnly = true;

  explicit Rtf(const QByteArray& rtf) {
    struct Group {
      QByteArray destination;
    };
    std::vector<Group> stack{{}};
    Row row;
    std::vector<Cell> definitions;
    QByteArray pendingMerge;
    QString cellText;
    int skip = 0;  // fallback characters still to drop after \uN
    std::vector<char16_t> units;
    const auto destination = [&] { return stack.back().destination; };
    const auto add = [&](const QString& s) {
      const QByteArray d = destination();
      if (d.isEmpty()) {
        body += s;
        cellText += s;
      } else if (d == "footer" || d == "fldinst" || d == "fldrslt") {
        footer += s;
      } else if (d == "title") {
        title += s;
      } else if (d == "pict") {
        pictures.back() += s.toLatin1();  // hex, decoded at the end
      }
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
      const char c = rtf[i];
      if (static_cast<unsigned char>(c) >= 0x80) asciiOnly = false;
      if (c == '{') {
        stack.push_back(stack.back());
        continue;
      }
      if (c == '}') {
        if (stack.size() > 1) stack.pop_back();
        continue;
      }
      if (c == '\r' || c == '\n') continue;
      if (c != '\\') {
        if (skip > 0) {
          --skip;
          continue;
        }
        add(QString(QLatin1Char(c)));
        continue;
      }
      // A control word, or a control symbol.
      const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
      if (!std::isalpha(static_cast<unsigned char>(next))) {
        ++i;
        if (next == '*')
          stack.back().destination = "*";
        else if (next == '\\' || next == '{' || next == '}')
          add(QString(QLatin1Char(next)));
        continue;
      }
      qsizetype j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const QByteArray word = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
        ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      const bool hasValue = k > j;
      const int value = hasValue ? rtf.mid(j, k - j).toInt() : 0;
      if (k < rtf.size() && rtf[k] == ' ') ++k;  // the delimiter
      i = k - 1;
      if (words[word]++ == 0) firstValue[word] = value;
      if (word == "u") {
        add(QString(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value))));
        skip = 1;
      } else if (word == "par" || word == "line") {
        add(u"\n"_s);
      } else if (word == "tab") {
        add(u"\t"_s);
      } else if (word == "fonttbl" || word == "info" || word == "footer" || word == "pict" ||
                 word == "fldinst" || word == "fldrslt" || word == "title") {
        stack.back().destination = word;
        if (word == "pict") pictures.emplace_back();
      } else if (word == "picwgoal") {
        pictureWidths.push_back(value);
      } else if (word == "trowd") {
        definitions.clear();
        cellText.clear();
      } else if (word == "trrh") {
        row.height = value;
      } else if (word == "clvmgf" || word == "clvmrg") {
        pendingMerge = word;
      } else if (word == "cellx") {
        definitions.push_back({value, pendingMerge, {}});
        pendingMerge.clear();
      } else if (word == "cell") {
        Cell cell;
        cell.text = cellText.trimmed();
        row.cells.push_back(cell);
        cellText.clear();
      } else if (word == "row") {
        for (size_t n = 0; n < row.cells.size() && n < definitions.size(); ++n) {
          row.cells[n].right = definitions[n].right;
          row.cells[n].merge = definitions[n].merge;
        }
        rows.push_back(row);
        row = Row();
        cellText.clear();
      }
    }
    for (QByteArray& p : pictures) p = QByteArray::fromHex(p);
  }
  int count(const char* word) const {
    const auto it = words.find(word);
    return it == words.end() ? 0 : it->second;
  }
  int value(const char* word) const {
    const auto it = firstValue.find(word);
    return it == firstValue.end() ? -1 : it->second;
  }
};

TEST(RtfWriter, CyrillicAndSpecialCharactersSurviveAsEscapes) {
  PreparedDocument doc;
  doc.title = u"Проект «Ёлка» {1}"_s;
  const QString words = u"Съешь же ещё этих мягких булок: м³/с, № 5, {а} \\ б, 𝑥"_s;
  doc.pages = {PageBuilder().text(mm(20, 20, 170, 10), words.toHtmlEscaped()).page()};
  const QByteArray bytes = writeRtf(doc);
  const Rtf rtf(bytes);
  EXPECT_TRUE(rtf.asciiOnly) << "everything else is escaped";
  EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
  EXPECT_TRUE(bytes.contains("\\fcharset204"));
  EXPECT_TRUE(bytes.contains("Times New Roman;"));
  EXPECT_TRUE(rtf.body.contains(words)) << rtf.body.toStdString();
  EXPECT_EQ(rtf.title, doc.title);
  // A negative escape for the units above 32767 (the surrogates of 𝑥).
  EXPECT_TRUE(bytes.contains("\\u-10187?")) << "U+D835 as a signed 16-bit number";
}

TEST(RtfWriter, TablesKeepTheirMergesWidthsAndHeights) {
  const PreparedDocument doc = test::summaryLikeDocument();
  const QByteArray bytes = writeRtf(doc);
  const QString path = QStringLiteral(VX_ARTEFACTS "/rtf_summary.rtf");
  ASSERT_TRUE(test::saveBytes(path, bytes));
  const Rtf rtf(bytes);
  ASSERT_EQ(rtf.rows.size(), 4u);  // and page 2's row
  // Cell right edges from the left margin (20 mm), merges down and across;
  // every edge a cell padding (the text's 1.2 mm inset) to the right, where
  // word processors draw the border that far to its left.
  const int pad = twipsOf(1.2);
  EXPECT_NEAR(rtf.value("trleft"), pad, 1);
  struct ExpectedCell {
    double rightMm;
    QByteArray merge;
    QString text;
  };
  const std::vector<std::vector<ExpectedCell>> expected = {
      {{60, "clvmgf", u"Выработка"_s}, {140, "", u"Расход, м3/мин"_s}, {257, "clvmgf", u"Схема"_s}},
      {{60, "clvmrg", u""_s}, {100, "", u"Q"_s}, {140, "", u"q"_s}, {257, "clvmrg", u""_s}},
      {{60, "", u"Штрек 1"_s}, {100, "", u"1,50"_s}, {140, "", u"0,123"_s}, {257, "", u""_s}},
  };
  const double heightsMm[] = {8, 8, 24};
  for (size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE(r);
    const Rtf::Row& row = rtf.rows[r];
    EXPECT_NEAR(row.height, twipsOf(heightsMm[r]), 2);
    ASSERT_EQ(row.cells.size(), expected[r].size());
    for (size_t c = 0; c < row.cells.size(); ++c) {
      EXPECT_NEAR(row.cells[c].right, twipsOf(expected[r][c].rightMm) + pad, 2) << c;
      EXPECT_EQ(row.cells[c].merge, expected[r][c].merge) << c;
      EXPECT_EQ(row.cells[c].text, expected[r][c].text) << c;
    }
  }
  EXPECT_EQ(rtf.count("page"), 1) << "one break between two pages";
  EXPECT_TRUE(rtf.body.contains(u"Примечание: {скобки} и \\ обратная черта"_s));
  EXPECT_GE(rtf.count("super"), 1);

  // Landscape A4 and the margins of the pages.
  EXPECT_EQ(rtf.count("landscape"), 1);
  EXPECT_EQ(rtf.count("lndscpsxn"), 1);
  EXPECT_EQ(rtf.value("paperw"), twipsOf(297));
  EXPECT_EQ(rtf.value("paperh"), twipsOf(210));
  EXPECT_EQ(rtf.value("margl"), twipsOf(20));
  EXPECT_EQ(rtf.value("margt"), twipsOf(15));

  // The footer: page number and count as fields, the code.
  EXPECT_TRUE(rtf.footer.contains(u"PAGE"_s));
  EXPECT_TRUE(rtf.footer.contains(u"NUMPAGES"_s));
  EXPECT_TRUE(rtf.footer.contains(u"Код документа: A&B"_s));
  EXPECT_FALSE(rtf.body.contains(u"Стр."_s)) << "the footer items are not in the body";

  // The picture as PNG at its size on the page.
  ASSERT_EQ(rtf.pictures.size(), 1u);
  EXPECT_TRUE(rtf.pictures[0].startsWith("\x89PNG"));
  EXPECT_TRUE(QImage::fromData(rtf.pictures[0], "PNG").pixelColor(5, 5) == QColor(Qt::darkGreen));
  EXPECT_NEAR(rtf.pictureWidths[0], twipsOf(30), 2);
  EXPECT_EQ(rtf.count("pngblip"), 1);

  const QString pdf = QStringLiteral(VX_ARTEFACTS "/pdf_summary.pdf");
  ASSERT_TRUE(test::saveBytes(pdf, writePdf(doc)));
  test::renderFirstPage(pdf, QStringLiteral(VX_ARTEFACTS "/pdf_summary"));
  test::renderWithOffice(path, QStringLiteral(VX_ARTEFACTS "/office"));
}

TEST(RtfWriter, PortraitPagesAndAnEquationBesideItsText) {
  PreparedDocument doc;
  PageBuilder page;
  page.text(mm(20, 20, 170, 10), u"Расход воздуха:"_s)
      .equation(mm(20, 30, 0, 0).topLeft(), u"Q = {k S} over {60}"_s);
  const PreparedItem eq = page.page().items.back();
  const double right = eq.rect.right() + mmToDots(1.5);
  page.text(QRectF(right, eq.rect.top(), mmToDots(190) - right, mmToDots(5)),
            u"— расход, м<sup>3</sup>/мин"_s);
  doc.pages = {page.page()};
  const QByteArray bytes = writeRtf(doc);
  test::saveBytes(QStringLiteral(VX_ARTEFACTS "/rtf_equation.rtf"), bytes);
  const Rtf rtf(bytes);
  EXPECT_EQ(rtf.count("landscape"), 0);
  EXPECT_EQ(rtf.value("paperw"), twipsOf(210));
  EXPECT_EQ(rtf.value("paperh"), twipsOf(297));
  EXPECT_EQ(rtf.count("page"), 0);
  // The equation and its text side by side: one row of two cells, no borders.
  ASSERT_EQ(rtf.rows.size(), 1u);
  ASSERT_EQ(rtf.rows[0].cells.size(), 2u);
  EXPECT_EQ(rtf.rows[0].cells[1].text, u"— расход, м3/мин"_s);
  EXPECT_EQ(rtf.count("clbrdrt"), 0);
  ASSERT_EQ(rtf.pictures.size(), 1u);
  EXPECT_NEAR(rtf.pictureWidths[0], std::lround(eq.rect.width() * 1440 / kDotsPerInch), 1);
}

using test::DocumentFixture;

TEST_F(DocumentFixture, TheProjectDocumentAsRtf) {
  focus(u"Конвейерный штрек 512"_s);  // many equations and a scheme
  const PreparedDocument doc = prepare();
  ASSERT_GE(doc.pages.size(), 3u);
  const QByteArray bytes = writeRtf(doc);
  const QString path = QStringLiteral(VX_ARTEFACTS "/rtf_project.rtf");
  ASSERT_TRUE(test::saveBytes(path, bytes));
  const Rtf rtf(bytes);
  EXPECT_TRUE(rtf.asciiOnly);
  EXPECT_EQ(rtf.count("page"), static_cast<int>(doc.pages.size()) - 1);
  int images = 0;
  for (const PreparedPage& page : doc.pages)
    for (const PreparedItem& item : page.items) {
      images += item.kind == PreparedItem::Kind::Equation ||
                (item.kind == PreparedItem::Kind::Picture &&
                 (!item.svg.isEmpty() || !item.image.isNull()));
      if (item.kind == PreparedItem::Kind::Text && item.objectName != u"PageFooter"_s &&
          !item.plainText.trimmed().isEmpty()) {
        const QString head = item.plainText.simplified().left(12);
        EXPECT_TRUE(rtf.body.simplified().contains(head)) << head.toStdString();
      }
    }
  EXPECT_EQ(static_cast<int>(rtf.pictures.size()), images);
  EXPECT_EQ(rtf.count("row"), static_cast<int>(rtf.rows.size()));
  // The page as the program prints it, and as a word processor shows the RTF.
  const QString pdf = QStringLiteral(VX_ARTEFACTS "/pdf_project.pdf");
  ASSERT_TRUE(test::saveBytes(pdf, writePdf(doc)));
  test::renderFirstPage(pdf, QStringLiteral(VX_ARTEFACTS "/pdf_project"));
  test::renderWithOffice(path, QStringLiteral(VX_ARTEFACTS "/office"));
}

}  // namespace
}  // namespace vx::reports
