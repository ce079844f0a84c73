// The formula pass of the project document: which equations it fills, with
// which values in which text, and how it fails.
#include "reports/project_formulas.h"
#include "reports/project_document.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// Loads the project template once and keeps it for the whole run. Tests copy it before filling, so
// the stored one stays unfilled for comparison.
const ReportTemplate& stored() {
  static const ReportTemplate t = loadProjectTemplate();
  return t;
}

// Content of the named object, or an empty string when the template lacks that object.
QString equation(const ReportTemplate& r, const QString& name) {
  return r.findObject(name) ? r.findObject(name)->content : QString();
}

// The second line of a broken formula, or the formula: where the values stand.
QString values(const ReportTemplate& r, const QString& name) {
  // A formula broken over two lines contains \\, and everything after the first break is returned.
  const QString e = equation(r, name);
  return e.contains(u"\\\\"_s) ? e.section(u"\\\\"_s, 1) : e;
}

// A coal drive by roadheader in Kuzbass with thickness 2, section 9 and beta 0.95. OLE5 below
// expects sqrt(9)/2 = 1.5 from these values.
Doc coal() {
  Doc d;
  d.SPOSOBPROVED = u"По углю"_s;
  d.SREDSTVAPROVED = u"Комбайн"_s;
  d.POOL = u"Кузнецкий"_s;
  d.MOSHNPLASTA = 2;
  d.sechvsvetu = 9;
  d.beta = 0.95;
  return d;
}

TEST(FormulaValues, TextsAsTheDocumentWritesThem) {
  const std::pair<FormulaValue, QString> cases[] = {
      {1.0 / 3, u"0.333333333333333"_s},
      {12.0, u"12"_s},
      {12, u"12"_s},
      {-0.5, u"-0.5"_s},
      {1e-7, u"1E-7"_s},
      {0.1 + 0.2, u"0.3"_s},
      {u"+"_s, u"+"_s},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formulaValueText(value), text);
}

TEST(FormulaService, OneSubstitutionAtATimeWithItsCodes) {
  FormulaService service;
  QString e = u"v1 + v1 = v2"_s;
  // transform replaces every occurrence of each registered placeholder and returns 0. It returns
  // kSubstitutionFailed when nothing is registered or when a registered placeholder is missing
  // from the equation.
  EXPECT_EQ(service.addVarSub(u"v1"_s, u"3"_s), 0);
  EXPECT_EQ(service.transform(e), 0);
  EXPECT_EQ(e, u"3 + 3 = v2"_s) << "every occurrence";
  EXPECT_EQ(service.reset(), 0);
  EXPECT_EQ(service.transform(e), kSubstitutionFailed) << "nothing registered";
  service.addVarSub(u"v9"_s, u"1"_s);
  EXPECT_EQ(service.transform(e), kSubstitutionFailed) << "a placeholder the equation lacks";
  // Codes map to fixed messages, and an unmapped code gets the unknown-error text.
  EXPECT_EQ(EMathType(-7).message(), u"MathType Error -7. Not equation on clipboard."_s);
  EXPECT_EQ(EMathType(-42).message(), u"MathType Error -42. Unexpected error."_s);
  EXPECT_EQ(EMathType(-9999).message(), u"MathType Error -9999. Unknown error."_s);

  // setFormulaValue throws code -11 for a name the template lacks and -7 for an object that is
  // text rather than an equation.
  ReportTemplate r = stored();
  try {
    setFormulaValue(r, service, u"OLE999"_s, u"v1"_s, 1.0);
    ADD_FAILURE();
  } catch (const EMathType& e) {
    EXPECT_EQ(e.code(), -11);
  }
  try {
    setFormulaValue(r, service, u"Memo13"_s, u"v1"_s, 1.0);
    ADD_FAILURE();
  } catch (const EMathType& e) {
    EXPECT_EQ(e.code(), -7) << "a text object is no equation";
  }
}

// OLE1 prints 6 m³/min also as 0.1 m³/s, which is 6 divided by 60 and rounded to two places.
TEST(ProjectFormulas, ValuesGoWhereTheirPlaceholdersAre) {
  ReportTemplate r = stored();
  Doc d = coal();
  d.Ipov = 5.67;
  d.Ioup = 1.0 / 3;
  d.Ip = 6;
  d.Kd = 0.3;
  d.n1 = 2;
  fillProjectFormulas(r, d, {});
  EXPECT_EQ(values(r, u"OLE1"_s),
            u"I_{п} = I_{пов} + I_{о.у.п.} = 5.67 + 0.333333333333333 = "
            u"6\\;м^{3}/мин\\;(0.1\\;м^{3}/с)"_s)
      << "6 ÷ 60 to two decimals";
  // The two-digit placeholders go first: v10 is Kd, not v1 followed by 0.
  EXPECT_TRUE(values(r, u"OLEIpov"_s).startsWith(u" = 4\\cdot10^{-4}\\cdot(1-0.3)\\cdot 2\\cdot"_s))
      << values(r, u"OLEIpov"_s).toStdString();
  // n1 = 2 lands as the exponent.
  EXPECT_TRUE(values(r, u"OLEIpov"_s).contains(u"^{2}"_s)) << "n1";
  // S = 9 and m = 2 from coal() give 3/2 = 1.5.
  EXPECT_EQ(
      values(r, u"OLE5"_s),
      u"\\frac{\\sqrt{S_{с}}}{m_{п}} = \\frac{\\sqrt{9}}{2} = 1.5 \\Rightarrow \\beta = 0.95"_s);
}

// With a zero thickness the OLE5 value is skipped and v5 stays as text. The undercut page's OLE60
// has no such check, so that fill throws Error.
TEST(ProjectFormulas, TheGuardedValueAndTheUnguardedOne) {
  ReportTemplate coalReport = stored();
  Doc d = coal();
  d.MOSHNPLASTA = 0;
  ASSERT_NO_THROW(fillProjectFormulas(coalReport, d, {}));
  EXPECT_TRUE(equation(coalReport, u"OLE5"_s).contains(u"= v5 \\Rightarrow \\beta = 0.95"_s))
      << "v5 stays as text";
  ReportTemplate undercut = stored();
  d.SPOSOBPROVED = u"Вприсечку с разделением на слои (2 слой)"_s;
  EXPECT_THROW(fillProjectFormulas(undercut, d, {}), Error) << "OLE60 is not guarded";
}

// Only the page for the way of driving is filled, and an equation counts as filled when it differs
// from the stored template. Rock driving fills neither set.
TEST(ProjectFormulas, PagesByTheWayOfDriving) {
  const QStringList coalEquations{u"OLE1"_s, u"OLEIpov"_s, u"OLE5"_s};
  const QStringList undercutEquations{u"OLE52"_s, u"OLE61"_s, u"OLE72"_s};
  struct Case {
    QString way;
    bool coalPage, undercutPage;
  };
  const Case cases[] = {
      {u"По углю"_s, true, false},
      {u"По породе"_s, false, false},
      {u"Вприсечку с разделением на слои (2 слой)"_s, false, true},
      {u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way.toStdString());
    ReportTemplate r = stored();
    Doc d = coal();
    d.SPOSOBPROVED = c.way;
    fillProjectFormulas(r, d, {});
    for (const QString& name : coalEquations)
      EXPECT_EQ(equation(r, name) != equation(stored(), name), c.coalPage) << name.toStdString();
    for (const QString& name : undercutEquations)
      EXPECT_EQ(equation(r, name) != equation(stored(), name), c.undercutPage)
          << name.toStdString();
  }
}

// OLE72's outer sign is + for depression and - for compression. depr_1 is subtracted from depr_v =
// 4 with its sign folded in, so -12.5 prints as 4 + 12.5.
TEST(ProjectFormulas, TheSignsOfTheDepressionDifferences) {
  struct Case {
    QString kind;
    double depr1;
    QString outerSign, h1;
  };
  const Case cases[] = {
      {u"с депрессией"_s, 0, u"+"_s, u"4 - 0"_s},
      {u"с депрессией"_s, -12.5, u"+"_s, u"4 + 12.5"_s},
      {u"с компрессией"_s, 3, u"-"_s, u"4 - 3"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depr1);
    ReportTemplate r = stored();
    Doc d = coal();
    d.SPOSOBPROVED = u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s;
    d.VID_PEREPADA = c.kind;
    d.depr_v = 4;
    d.depr_1 = c.depr1;
    const QString e = equation(r, u"OLE72"_s);
    fillProjectFormulas(r, d, {});
    const QString filled = equation(r, u"OLE72"_s);
    EXPECT_TRUE(filled.startsWith(u"\\Delta h = "_s + c.outerSign + u"(\\frac"_s))
        << filled.toStdString();
    EXPECT_TRUE(values(r, u"OLE72"_s).startsWith(u" = "_s + c.outerSign + u"(\\frac{"_s + c.h1))
        << filled.toStdString();
    EXPECT_NE(filled, e);
  }
}

// Where the regulation's text and the calculation part ways, the document
// prints what the calculation computed.
TEST(ProjectFormulas, TheFormulasAgreeWithTheCalculation) {
  // In a Donbass undercut the methane difference is METANONOSNOST minus OSTMETANONOSNOST, 16-2.59,
  // not the Xos of 3.3.
  ReportTemplate undercut = stored();
  Doc d = coal();
  d.SPOSOBPROVED = u"Вприсечку с разделением на слои (2 слой)"_s;
  d.POOL = u"Донецкий"_s;
  d.METANONOSNOST = 16;
  d.Xos = 3.3;
  d.OSTMETANONOSNOST = 2.59;
  fillProjectFormulas(undercut, d, {});
  EXPECT_TRUE(values(undercut, u"OLEPrisechIpovDonBas"_s).contains(u"(16-2.59)"_s))
      << "x, not xос, in Donbass";
  EXPECT_TRUE(values(undercut, u"OLE54"_s).contains(u"(16-2.59)"_s));
  EXPECT_TRUE(values(undercut, u"OLEPrisechIst20DonBas"_s).contains(u"(16-2.59)"_s));
  EXPECT_TRUE(equation(undercut, u"OLEPrisechIst20DonBas"_s).contains(u"2.1\\cdot10^{-3}"_s))
      << "the constant the calculation uses";
  EXPECT_TRUE(equation(undercut, u"OLE68"_s).contains(u"\\exp(-0.003\\cdot T_{н})"_s));

  // For a cross-cut, Iпов prints with the crossed seams added, 0.07 + 0.16 = 0.23, and OLE1
  // follows with 0.23 + 0.77 = 1. With no seams appended, the sum's upper limit is 0.
  ReportTemplate crossCut = stored();
  Doc k = coal();
  k.SPOSOBPROVED = u"Квершлаг"_s;
  k.Ipov = 0.07;
  k.Ipovper = 0.16;
  k.Ioup = 0.77;
  k.Ip = 1;
  fillProjectFormulas(crossCut, k, {});
  EXPECT_TRUE(equation(crossCut, u"OLE1"_s).contains(u"= 0.23 + 0.77 = 1\\;"_s))
      << "Iпов with the crossed seams";
  EXPECT_TRUE(values(crossCut, u"OLEKvershlagIpov"_s).contains(u"+ 0.16 = 0.23\\;"_s));
  EXPECT_TRUE(equation(crossCut, u"OLEKvershlagIpov"_s).contains(u"\\sum_{i=1}^{0}"_s))
      << "no seams: the sum's limit is 0";
}

}  // namespace
}  // namespace vx::reports
