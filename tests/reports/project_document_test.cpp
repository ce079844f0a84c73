// The project document of a working: which pages and bands print for it,
// the values in its formulas, and how it reads once written as a PDF.
#include "reports/project_document.h"

#include "model/number_format.h"
#include "reports/document_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using test::DocumentFixture;

// Saves every page of the document as PNG beside the tests, for review.
void keepPages(const reports::PreparedDocument& doc, const QString& name) {
  // Files are named by the given name and the page number counting from 1, so a rerun writes over
  // the same files.
  for (size_t i = 0; i < doc.pages.size(); ++i)
    reports::renderPage(doc.pages[i], 110)
        .save(QStringLiteral(VX_ARTEFACTS "/") + name + u"_"_s + QString::number(i + 1) +
              u".png"_s);
}

// Runs over every example working the fixture knows. focus selects the working before prepare
// builds its document, and each document must have at least two pages.
TEST_F(DocumentFixture, EveryExampleWorkingHasItsDocument) {
  for (const QString& name : namesOfWorkings()) {
    SCOPED_TRACE(name.toStdString());
    focus(name);
    const reports::PreparedDocument doc = prepare();
    ASSERT_GE(doc.pages.size(), 2u);
    // Spaces in the working's name become underscores in the PNG file names.
    keepPages(doc, QString(name).replace(u' ', u'_'));
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

using test::DocumentFixture;

// True when the band appears on any prepared page as listed by bands(); a band the working's data
// hides is absent.
bool printed(const reports::PreparedDocument& doc, const QString& band) {
  return doc.bands().contains(band);
}

// Object names of one page in the order of its items, with duplicates kept.
QStringList objectsOf(const reports::PreparedPage& page) {
  QStringList names;
  for (const reports::PreparedItem& item : page.items) names << item.objectName;
  return names;
}

// The markup an equation printed with, found by its object's name.
QString printedEquation(const reports::PreparedDocument& doc, const QString& object) {
  // Returns the first match in page order. An empty string means no equation of that name printed,
  // so callers' contains checks on it fail.
  for (const reports::PreparedPage& page : doc.pages)
    for (const reports::PreparedItem& item : page.items)
      if (item.kind == reports::PreparedItem::Kind::Equation && item.objectName == object)
        return item.markup;
  return QString();
}

// One row of the structure table: a label for the trace, the working to focus, field edits to post
// before preparing, and the bands that must and must not print.
struct StructureCase {
  const char* what;
  QString working;
  std::vector<std::pair<Field, QVariant>> change;
  QStringList printedBands;
  QStringList hiddenBands;
};

// The third and fourth cases differ only in Tpr, 180 against 180.5, and switch between DonBasChild
// and Kt180Child. The band choice therefore turns on a Tpr above 180. Only the listed bands are
// checked; any others may print or not.
TEST_F(DocumentFixture, PagesAndBandsPrintAsTheWorkingCallsForThem) {
  const StructureCase cases[] = {
      {"coal, roadheader, Kuzbass, natural content",
       u"Конвейерный штрек 512"_s,
       {},
       {u"Page1Data"_s, u"Page3Data"_s, u"Child26"_s, u"UgolData"_s, u"UgolIpov"_s, u"Child1"_s,
        u"OtherBasChild"_s, u"TprUgol"_s, u"NatureMetanKwaChild"_s, u"Child7"_s, u"Child5"_s},
       {u"Page2Data"_s, u"KvershlagIpov"_s, u"Child2"_s, u"Child4"_s, u"Child22"_s, u"Child50"_s,
        u"Child35"_s, u"Child38"_s, u"PorodaData"_s, u"PrisechkaData"_s, u"CrossedBed"_s}},
      {"blasting: no roadheader's cycle time",
       u"Квершлаг 3 гор. -420 м"_s,
       {},
       {u"KvershlagIpov"_s, u"TprKvershlag"_s, u"Child2"_s, u"Child4"_s, u"Child22"_s, u"Child50"_s,
        u"DonBasOstanovChild"_s},
       {u"UgolIpov"_s, u"TprUgol"_s, u"Child1"_s, u"Child5"_s, u"Child7"_s, u"Child26"_s,
        u"CrossedBed"_s}},
      {"Donbass, Tpr 180 and stoppages of 10 days",
       u"Конвейерный штрек 512"_s,
       {{Field::POOL, u"Донецкий"_s}, {Field::Tpr, 180.0}, {Field::PRODOLZHOSTANOV, 10.0}},
       {u"DonBasChild"_s},
       {u"Kt180Child"_s, u"OtherBasChild"_s, u"DonBasOstanovChild"_s}},
      {"Tpr 180.5 in any basin",
       u"Конвейерный штрек 512"_s,
       {{Field::POOL, u"Донецкий"_s}, {Field::Tpr, 180.5}},
       {u"Kt180Child"_s},
       {u"DonBasChild"_s, u"OtherBasChild"_s}},
      {"measured content, Donbass",
       u"Штрек 7 вентиляционный"_s,
       {},
       {u"FaktMetanDonBasChild"_s, u"Child35"_s, u"Child38"_s},
       {u"FaktMetanOtherBasChild"_s, u"NatureMetanChild"_s, u"NatureMetanKwaChild"_s}},
      {"a paired working that does not supply the air",
       u"Штрек 7 конвейерный"_s,
       {},
       {u"Child35"_s},
       {u"Child38"_s}},
      {"the scheme page",
       u"Конвейерный штрек 512"_s,
       {{Field::PRINT_SCHEME, 1}},
       {u"Page2Data"_s},
       {}},
      {"undercut, second layer, Kuzbass",
       u"Присечной штрек 14"_s,
       {},
       {u"PrisechkaData"_s, u"ChildPrisechIpovOtherBas"_s, u"ChildPrisechIoupOtherBas"_s,
        u"ChildPrisechBetaOtherBas"_s, u"Child17"_s, u"ChildPrisechKvKuzBas"_s,
        u"ChildPrisechIvt"_s, u"ChildPrisechKostOtherBas"_s, u"Child20"_s, u"Child18"_s,
        u"ChildPrisechIst20OtherBas"_s, u"Child10"_s},
       {u"UgolData"_s, u"ChildPrisechIpovDonBas"_s, u"Child16"_s, u"Child21"_s,
        u"ChildPrisechScheme1a2a"_s, u"ChildPrisechIst20DonBas"_s}},
      {"undercut, Karaganda, scheme 1г",
       u"Присечной штрек 14"_s,
       {{Field::POOL, u"Карагандинский"_s},
        {Field::SPOSOBPROVED,
         u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s},
        {Field::PRISECH_SCHEME_CODE, u"1г"_s}},
       {u"ChildPrisechBetaKarBas"_s, u"ChildPrisechKvKuzBas"_s, u"Child16"_s, u"Child21"_s},
       {u"ChildPrisechBetaOtherBas"_s, u"Child17"_s, u"Child20"_s}},
      {"undercut, Donbass, scheme 1а",
       u"Присечной штрек 15"_s,
       {{Field::PRISECH_SCHEME_CODE, u"1а"_s}},
       {u"ChildPrisechIpovDonBas"_s, u"ChildPrisechIoupDonBas"_s, u"ChildPrisechKtDonBas"_s,
        u"ChildPrisechScheme1a2a"_s, u"ChildPrisechKvOtherBas"_s, u"ChildPrisechIst20DonBas"_s,
        u"Child10"_s},
       {u"ChildPrisechIvt"_s, u"ChildPrisechIvp"_s, u"ChildPrisechKostDonBas"_s, u"Child16"_s,
        u"Child17"_s, u"ChildPrisechBetaOtherBas"_s}},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.what);
    focus(c.working);
    // All of a case's field changes are made inside one edit/post pair, so they are posted
    // together before the document is prepared.
    if (!c.change.empty()) {
      project.table().edit();
      for (const auto& [field, value] : c.change) project.table().setValue(field, value);
      project.table().post();
    }
    const reports::PreparedDocument doc = prepare();
    for (const QString& band : c.printedBands)
      EXPECT_TRUE(printed(doc, band)) << band.toStdString();
    for (const QString& band : c.hiddenBands)
      EXPECT_FALSE(printed(doc, band)) << band.toStdString();
  }
}

TEST_F(DocumentFixture, ARockDriveEndsOnTheSheetOfItsNoteAndHeadersCanBeLeftOut) {
  focus(u"Порожняковый штрек"_s);
  // With PRINT_HEADER at 0, the title page keeps Memo3 but drops Memo1, Memo2 and Memo4. The rock
  // band PorodaData follows the note on the second sheet instead of starting its own, which gives
  // exactly two pages.
  change({{Field::PRINT_HEADER, 0}});
  const reports::PreparedDocument doc = prepare();
  ASSERT_EQ(doc.pages.size(), 2u) << "title page and note; the rock page continues the note";
  EXPECT_EQ(doc.pages[1].bands, (QStringList{u"Page3Data"_s, u"Child26"_s, u"Child27"_s,
                                             u"Child25"_s, u"PorodaData"_s}));
  const QStringList title = objectsOf(doc.pages[0]);
  EXPECT_TRUE(title.contains(u"Memo3"_s));
  for (const QString& memo : {u"Memo1"_s, u"Memo2"_s, u"Memo4"_s})
    EXPECT_FALSE(title.contains(memo)) << memo.toStdString();
  // The footer of the last sheet numbers it 2 of 2 and carries the project's GUID as the document
  // code.
  EXPECT_TRUE(doc.pageText(1).contains(u"Стр. 2 из 2"_s));
  EXPECT_TRUE(doc.pageText(1).contains(u"Код документа: "_s + project.text(Field::GUID)));
}

TEST_F(DocumentFixture, SeamBandsOfACrossCutAreFreshEveryTime) {
  focus(u"Квершлаг 3 гор. -420 м"_s);
  // A third seam, named to come first.
  const SeamKey seam = project.seams().append(project.integer(Field::ID));
  project.seams().setValue(seam, BedField::BED_NAME, u"k1"_s);
  project.seams().setValue(seam, BedField::Ipov, 0.31);
  // Preparing twice checks that seam bands are rebuilt each time rather than added to the clones
  // of the previous run: both runs must show exactly three seam bands.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    const reports::PreparedDocument doc = prepare();
    QStringList seamTexts, firstEquations;
    for (const reports::PreparedPage& page : doc.pages)
      for (const reports::PreparedItem& item : page.items) {
        // The seam name is the text between the first pair of double quotes.
        if (item.plainText.startsWith(u"Метановыделение с обнаженной поверхности пласта \""_s))
          seamTexts << item.plainText.section(u'"', 1, 1);
        // left(12) keeps the prefix through the equals sign, as I_{пов}(1) =, so the seam
        // numbering 1 to 3 is what gets compared.
        if (item.markup.startsWith(u"I_{пов}("_s)) firstEquations << item.markup.left(12);
      }
    EXPECT_EQ(seamTexts, (QStringList{u"k1"_s, u"k5"_s, u"k6"_s})) << "one band a seam, by name";
    EXPECT_EQ(firstEquations,
              (QStringList{u"I_{пов}(1) ="_s, u"I_{пов}(2) ="_s, u"I_{пов}(3) ="_s}));
    // The upper limit of the sum in OLEKvershlagIpov must equal the seam count, 3.
    EXPECT_TRUE(printedEquation(doc, u"OLEKvershlagIpov"_s).contains(u"^{3}I_{пов}(i)"_s))
        << "the number of seams as the sum's limit";
  }
}

// Every equation that prints has all its placeholders filled; the values are
// the working's, as the calculation left them.
TEST_F(DocumentFixture, PrintedEquationsCarryTheWorkingsValues) {
  // Matches v followed by digits unless a letter or backslash comes before it, so v12 is found but
  // the v inside a word or a command is not.
  const QRegularExpression placeholder(u"(?<![A-Za-z\\\\])v[0-9]+"_s);
  // Every equation of every example working must have all its placeholders replaced.
  for (const QString& name : namesOfWorkings()) {
    SCOPED_TRACE(name.toStdString());
    focus(name);
    const reports::PreparedDocument doc = prepare();
    for (const reports::PreparedPage& page : doc.pages)
      for (const reports::PreparedItem& item : page.items) {
        if (item.kind != reports::PreparedItem::Kind::Equation) continue;
        EXPECT_FALSE(placeholder.match(item.markup).hasMatch())
            << item.objectName.toStdString() << ": " << item.markup.toStdString();
      }
  }
  focus(u"Квершлаг 3 гор. -420 м"_s);
  const reports::PreparedDocument doc = prepare();
  // Iп adds the crossed seams: the printed sum comes out.
  const Doc& d = record;
  const QString iwalls = formatShortest(d.Ipov + d.Ipovper);
  EXPECT_TRUE(
      printedEquation(doc, u"OLE1"_s)
          .contains(iwalls + u" + "_s + formatShortest(d.Ioup) + u" = "_s + formatShortest(d.Ip)))
      << printedEquation(doc, u"OLE1"_s).toStdString();
  // The printed sum is also checked numerically, to within 1e-9.
  EXPECT_NEAR(d.Ipov + d.Ipovper + d.Ioup, d.Ip, 1e-9);
  // OLEKvershlagIpov must end with the crossed seams' share added and the walls' total as its
  // result.
  EXPECT_TRUE(printedEquation(doc, u"OLEKvershlagIpov"_s)
                  .contains(u"+ "_s + formatShortest(d.Ipovper) + u" = "_s + iwalls));
}

TEST_F(DocumentFixture, ThePdfReadsAsTheDocument) {
  focus(u"Квершлаг 3 гор. -420 м"_s);
  const reports::PreparedDocument doc = prepare();
  // The PDF goes into a temporary directory that is removed when dir leaves scope. It is read back
  // with the pdftotext and pdftoppm command-line tools, which QProcess looks up on the PATH.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"kvershlag.pdf"_s);
  {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reports::writePdf(doc));
  }
  QProcess text;
  // -layout keeps the page layout and - sends the text to standard output; the wait lasts at most
  // 30 s.
  text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  // Four pages are expected, with the first and last footers checked, plus the working's name,
  // both section headings, the GUID code and a seam name.
  for (const QString& expected :
       {u"Квершлаг 3 гор. -420 м"_s, u"1. ПОЯСНИТЕЛЬНАЯ ЗАПИСКА"_s, u"2. РАСЧЕТ ГАЗОВЫДЕЛЕНИЯ"_s,
        u"Стр. 1 из 4"_s, u"Стр. 4 из 4"_s, QString(u"Код документа: "_s + record.GUID),
        u"пласта \"k5\""_s, u"Средства проведения"_s})
    EXPECT_TRUE(words.contains(expected)) << expected.toStdString();
  // The pages as an engineer sees them, kept for review.
  QProcess pages;
  // pdftoppm writes one PNG per page at 90 dpi under the given prefix; a nonzero exit code fails
  // the test.
  pages.start(u"pdftoppm"_s,
              {u"-r"_s, u"90"_s, u"-png"_s, pdf, QStringLiteral(VX_ARTEFACTS "/pdf_kvershlag")});
  ASSERT_TRUE(pages.waitForFinished(60000));
  EXPECT_EQ(pages.exitCode(), 0);
}

TEST_F(DocumentFixture, PreparationAsksWarnsAndKeepsThePage) {
  focus(u"Квершлаг 3 гор. -420 м"_s);
  // Editing KOLLUDEY marks the results stale, so prepare asks once. Answering No returns false and
  // leaves the document empty.
  change({{Field::KOLLUDEY, 7}});  // the results are no longer current
  prompts.shown.clear();
  prompts.answers = {Answer::No};
  EXPECT_FALSE(document.prepare(project, record, prompts));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text,
            u"Не был проведен расчет либо данные изменены с момента последнего расчета. "
            u"Подготовить проект?"_s);
  EXPECT_TRUE(document.document().isEmpty());
  // Answering Yes prepares the document, shows the wait text and closes it again, with waitOpen
  // back at 0. An empty view then lands on page 1.
  prompts.answers = {Answer::Yes};
  ASSERT_TRUE(document.prepare(project, record, prompts));
  EXPECT_EQ(document.position.page, 1) << "an empty view lands on page 1";
  EXPECT_EQ(prompts.waitText, u"Пожалуйста, подождите. Идет подготовка документа."_s);
  EXPECT_EQ(prompts.waitOpen, 0);
  // A saved position of page 4 at top 120 is clamped to the new document's last page, 2, while the
  // top offset is kept.
  document.position = {4, 120};
  focus(u"Порожняковый штрек"_s);
  prompts.answers = {Answer::Yes};
  ASSERT_TRUE(document.prepare(project, record, prompts));
  EXPECT_EQ(document.position.page, 2) << "page 4 of a 2-page document is its last";
  EXPECT_EQ(document.position.top, 120);

  // A project without workings gets a single warning and false, and the two-page document prepared
  // before is kept.
  Project empty;
  prompts.shown.clear();
  EXPECT_FALSE(document.prepare(empty, record, prompts));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompts.shown[0].text, u"Проект не содержит выработок"_s);
  EXPECT_EQ(document.document().pages.size(), 2u) << "the document stays";
}

}  // namespace
}  // namespace vx
