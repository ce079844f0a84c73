/*
 * Substitutes a working's values into the equation objects of the project template.
 * fillProjectFormulas picks the coal or cross-cut page or the undercut page from the way of
 * driving, and each page function feeds its equations through one Pass. Each substitution goes
 * through setFormulaValue: find the named object, check that it is an equation, then register and
 * apply one placeholder value. For a cross-cut, the seam band is cloned once per crossed seam, and
 * each copy is filled from its own seam. Any failing substitution throws EMathType and ends the
 * pass, except the one guarded OLE5 value.
 */
#include "reports/project_formulas.h"

#include "model/formula.h"
#include "model/project_texts.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// x ÷ 60 (2 d): a quantity per minute as per second.
double perSecond(double x) {
  // Rounded to two decimals after the division; for example, 3.6 per minute gives 0.06.
  return round2(x / 60);
}

using Values = std::vector<std::pair<int, FormulaValue>>;

// The values of the factor the formulas of the exposed walls share,
// 4·10⁻⁴(1 − kд)·mп·β·vп·a3·(x − xо)^n1: v10 kд, v1 mп, v2 β, v3 vп, v4 a3,
// v5 (x − xо), and n1 as the placeholder given; then the formula's own.
Values wallFactor(const Doc& d, int n1Placeholder,
                  std::initializer_list<std::pair<int, FormulaValue>> own) {
  // With n1Placeholder 11, fill later reorders these to v11, v10, v1 … v5, followed by the
  // caller's own values.
  Values values{{n1Placeholder, d.n1}, {10, d.Kd}, {1, d.MOSHNPLASTA}, {2, d.beta},
                {3, d.SKOROSTPROVED},  {4, d.a3},  {5, d.x_x0}};
  values.insert(values.end(), own.begin(), own.end());
  return values;
}

// Runs every substitution of one pass through a single FormulaService; the referenced report must
// outlive the Pass.
class Pass {
 public:
  explicit Pass(ReportTemplate& report) : report_(report) {}

  // The values of one equation in the order they are listed, the two-digit
  // placeholders first: a search for v1 also finds the start of v10 … v15.
  void fill(const QString& object, Values values) {
    // stable_partition keeps the listed order within each group. For example, {13, 10, 1, 12, 11}
    // is processed as 13, 10, 12, 11, 1.
    std::stable_partition(values.begin(), values.end(),
                          [](const auto& v) { return v.first >= 10; });
    for (const auto& [number, value] : values) fillOne(object, number, value);
  }

  void fillOne(const QString& object, int number, const FormulaValue& value) {
    // The placeholder text is "v" followed by the number, so 12 becomes "v12".
    setFormulaValue(report_, service_, object, u"v"_s + QString::number(number), value);
  }

 private:
  ReportTemplate& report_;
  FormulaService service_;
};

// The sign text of a placeholder: "+" when the value is below zero, "-"
// otherwise (the equation subtracts its absolute value).
QString signFor(double depression) {
  // For example, a depression of -12 gives "+", and the caller prints its absolute value 12 next
  // to the sign.
  return depression < 0 ? u"+"_s : u"-"_s;
}

// Fills one cloned seam band: the memo gets the seam's name, and the three equations get mostly
// seam values mixed with the working's own Kd, n1, drive speed and section. Objects with any other
// tag are left untouched.
void fillSeamBand(Pass& pass, Band& band, const Doc& d, const Bed& seam, int position) {
  for (Object& o : band.objects) {
    if (o.tag == u"Memo1") {
      // The name is HTML-escaped before it replaces the placeholder, so its characters cannot
      // break the memo's markup.
      o.content.replace(u"v1"_s, seam.BED_NAME.toHtmlEscaped());
    } else if (o.tag == u"OLE1") {
      // v11 is the seam's 1-based number in the band sequence.
      pass.fill(o.name, {{12, d.n1},
                         {11, position},
                         {10, d.Kd},
                         {1, seam.MOSHNPLASTA},
                         {2, seam.beta},
                         {3, d.SKOROSTPROVED},
                         {4, seam.a3},
                         {5, seam.x_x0},
                         {6, seam.kT},
                         {8, seam.Ipov},
                         {9, perSecond(seam.Ipov)}});
    } else if (o.tag == u"OLE2") {
      pass.fill(o.name, {{1, seam.Tpr}, {2, seam.Lu}, {3, d.SKOROSTPROVED}, {4, seam.kT}});
    } else if (o.tag == u"OLE3") {
      pass.fill(o.name, {{1, seam.Mvpr},
                         {2, d.sechvsvetu},
                         {3, seam.UGOLPADENIA},
                         {4, d.SKOROSTPROVED},
                         {5, seam.Tpr}});
    }
  }
}

// Page Ugol: a working in coal or a cross-cut.
void fillCoalPage(Pass& pass, ReportTemplate& report, const Doc& d, const std::vector<Bed>& seams) {
  // These four flags choose which equations are filled; equations of the branches not taken keep
  // their placeholders.
  const bool crossCut = d.SPOSOBPROVED == texts::kCrossCut;
  const bool combine = d.SREDSTVAPROVED == u"Комбайн";
  const bool donbas = d.POOL == u"Донецкий" || d.POOL == u"Львовско-Волынский";
  const bool measured = d.PRRASCHFAKTGAZ == texts::kActualContent;
  // The exposed walls with the crossed seams, as Iп adds them up.
  const double Iwalls = fin(d.Ipov + d.Ipovper);

  // Iwalls goes into v1 here and into v8 and v9 of the cross-cut wall equation.
  pass.fill(u"OLE1"_s, {{1, Iwalls}, {2, d.Ioup}, {3, d.Ip}, {4, perSecond(d.Ip)}});
  if (!crossCut) {
    // Every listed n1 placeholder is a two-digit number, so fill substitutes it before v1.
    pass.fill(u"OLEIpov"_s, wallFactor(d, 11, {{6, d.kT}, {8, d.Ipov}, {9, perSecond(d.Ipov)}}));
  } else {
    // The cross-cut variant uses v13 for n1 because v11 and v12 already carry the seams' part of
    // the inflow and the seam count.
    pass.fill(u"OLEKvershlagIpov"_s, wallFactor(d, 13,
                                                {{12, static_cast<int>(seams.size())},
                                                 {11, d.Ipovper},
                                                 {6, d.kT},
                                                 {8, Iwalls},
                                                 {9, perSecond(Iwalls)}}));
    // One band per crossed seam, each after the one before.
    QString after = u"CrossedBed"_s;
    int position = 0;
    for (const Bed& seam : seams) {
      // Every copy is cloned from the template's CrossedBed and placed after the previous copy.
      // Seams A, B give CrossedBed, then A's band, then B's band.
      Band& band = report.cloneBandAfter(u"CrossedBed"_s, after);
      after = band.name;
      fillSeamBand(pass, band, d, seam, ++position);
    }
  }
  // A roadheader fills OLE3; any other means of driving fills the blasting equations OLE14 and
  // OLE59 instead.
  if (combine) {
    pass.fill(u"OLE3"_s, {{1, d.x_x0},
                          {2, d.proizvodkomb},
                          {3, d.kTU},
                          {4, d.Ioup},
                          {5, perSecond(d.Ioup)},
                          {6, d.Kd}});
  } else {
    pass.fill(u"OLE14"_s, {{1, d.x_x0},
                           {2, d.sechpouglu},
                           {3, d.PLOTNOZTUGLA},
                           {4, d.PODVIGZAVZRIV},
                           {5, d.Ioup},
                           {6, perSecond(d.Ioup)},
                           {7, d.Kd}});
    pass.fill(u"OLE59"_s, {{1, d.Kd},
                           {2, d.KOEFGAZOOTDACHIA2},
                           {3, d.sechpouglu},
                           {4, d.PODVIGZAVZRIV},
                           {5, d.x_x0},
                           {6, d.Kv},
                           {7, d.Izp},
                           {8, perSecond(d.Izp)}});
  }
  // v1 and v2 are filled here, then v5 and v6 one at a time, so that only v5 is inside the try.
  pass.fill(u"OLE5"_s, {{1, d.sechvsvetu}, {2, d.MOSHNPLASTA}});
  // The only guarded value: without a seam thickness (or with a negative
  // section) the placeholder stays in the equation.
  try {
    // Rounded to one decimal; for example, a section of 16 with a seam thickness of 1.6 gives 4 /
    // 1.6 = 2.5.
    pass.fillOne(u"OLE5"_s, 5, round1(std::sqrt(d.sechvsvetu) / d.MOSHNPLASTA));
  } catch (const std::exception&) {
  }
  pass.fillOne(u"OLE5"_s, 6, d.beta);
  // All four kт equations are filled whatever the basin or the stoppage length.
  pass.fill(u"OLEKtOtherBas"_s, {{1, d.Tpr}, {2, d.kT}});
  pass.fill(u"OLEKtOtherBasOstanov"_s, {{1, d.Tpr}, {2, d.PRODOLZHOSTANOV}, {3, d.kT}});
  pass.fill(u"OLEKtDonBas"_s, {{1, d.Tpr}, {2, d.kT}});
  pass.fill(u"OLEKtDonBasOstanov"_s, {{1, d.Tpr}, {2, d.PRODOLZHOSTANOV}, {3, d.kT}});
  // A non-cross-cut fills OLE4 from the dead-end length; a cross-cut fills OLE63 from the seam's
  // own Mvpr and dip angle.
  if (!crossCut) {
    pass.fill(u"OLE4"_s, {{1, d.dlinatupika}, {2, d.SKOROSTPROVED}, {3, d.Tpr}});
  } else {
    pass.fill(
        u"OLE63"_s,
        {{1, d.Mvpr}, {2, d.sechvsvetu}, {3, d.UGOLPADENIA}, {4, d.SKOROSTPROVED}, {5, d.Tpr}});
  }
  // Measured content fills the Donbas or the other-basin equation; when the content is not
  // measured, neither is filled.
  if (measured && donbas) {
    pass.fill(u"OLEFaktDonBas"_s, {{10, d.KONCENTRACIAMETANAPEREDVENT},
                                   {11, d.Ipovf},
                                   {12, d.KOEFUVELICHGAZONOS},
                                   {1, d.Ipovf},
                                   {3, d.MOSHNPLASTA},
                                   {5, d.ANALOGSKOROSTPROV},
                                   {6, d.ANALOGKt},
                                   {7, d.x_x0},
                                   {8, d.RASHODVOZDUHA},
                                   {9, d.KONCENTRACIAMETANA}});
  } else if (measured) {
    pass.fill(u"OLEFaktOtherBas"_s, {{10, d.KONCENTRACIAMETANAPEREDVENT},
                                     {11, d.Ipovf},
                                     {12, d.KOEFUVELICHGAZONOS},
                                     {1, d.Ipovf},
                                     {2, d.a3},
                                     {3, d.MOSHNPLASTA},
                                     {4, d.beta},
                                     {5, d.ANALOGSKOROSTPROV},
                                     {6, d.ANALOGKt},
                                     {7, d.x_x0},
                                     {8, d.RASHODVOZDUHA},
                                     {9, d.KONCENTRACIAMETANA}});
  }
  pass.fill(u"OLE6"_s, {{1, d.sechpouglu},
                        {2, d.PODVIGKOMBAYNA},
                        {3, d.PLOTNOZTUGLA},
                        {4, d.proizvodkomb},
                        {5, d.Tu}});
  pass.fill(u"OLE10"_s, {{1, d.KOEFGAZOOTDACHIA2}, {2, d.Tu}, {3, d.kTU}});
  if (combine) {
    // OLE11 and OLEIst20 are filled for a roadheader only.
    pass.fill(u"OLE11"_s, {{1, d.Ist20}, {2, d.Ioup}, {3, d.Izp}, {4, perSecond(d.Izp)}});
    pass.fill(u"OLEIst20"_s,
              wallFactor(d, 11, {{6, d.kT20}, {8, d.Ist20}, {9, perSecond(d.Ist20)}}));
  }
  // OLEIpar and OLEIppoln are filled for every coal or cross-cut working, using the shared wall
  // factor.
  pass.fill(u"OLEIpar"_s,
            wallFactor(d, 11, {{6, d.kTvirab}, {7, d.kTvmp}, {8, d.Ipar}, {9, perSecond(d.Ipar)}}));
  pass.fill(
      u"OLEIppoln"_s,
      wallFactor(d, 11, {{6, d.kTvirab}, {7, d.Ioup}, {8, d.Ippoln}, {9, perSecond(d.Ippoln)}}));
}

// Page Prisechka: an undercut drive. Where the calculation uses the natural
// methane content x (Donbass), the equations print x, not xос.
void fillUndercutPage(Pass& pass, const Doc& d) {
  // The VID_PEREPADA text selects "-" for one exact value and "+" for any other, including an
  // empty text.
  const QString sign = d.VID_PEREPADA == u"с компрессией" ? u"-"_s : u"+"_s;
  pass.fill(u"OLE52"_s, {{1, d.Ipov}, {2, d.Ioup}, {3, d.Ivt}, {4, d.Ip}, {5, perSecond(d.Ip)}});
  pass.fill(u"OLEPrisechIpovOtherBas"_s, {{10, perSecond(d.Ipov)},
                                          {11, d.Kd},
                                          {1, d.MOSHNPLASTA},
                                          {2, d.beta},
                                          {3, d.SKOROSTPROVED},
                                          {4, d.a3},
                                          {5, d.Xos},
                                          {6, d.OSTMETANONOSNOST},
                                          {7, d.dlinatupika},
                                          {8, d.SKOROSTPROVED},
                                          {9, d.Ipov}});
  // Unlike the other-basin variant, v2 and v8 are not filled here.
  pass.fill(u"OLEPrisechIpovDonBas"_s, {{10, perSecond(d.Ipov)},
                                        {11, d.Kd},
                                        {1, d.MOSHNPLASTA},
                                        {3, d.SKOROSTPROVED},
                                        {4, d.a3},
                                        {5, d.METANONOSNOST},
                                        {6, d.OSTMETANONOSNOST},
                                        {7, d.kT},
                                        {9, d.Ipov}});
  pass.fill(u"OLE54"_s, {{1, d.METANONOSNOST},
                         {2, d.OSTMETANONOSNOST},
                         {3, d.proizvodkomb},
                         {4, d.kTU},
                         {6, d.Ioup},
                         {7, perSecond(d.Ioup)},
                         {8, d.Kd}});
  pass.fill(u"OLE7"_s, {{1, d.Xos},
                        {2, d.OSTMETANONOSNOST},
                        {3, d.proizvodkomb},
                        {4, d.kTU},
                        {5, d.Kv},
                        {6, d.Ioup},
                        {7, perSecond(d.Ioup)},
                        {8, d.Kd}});
  pass.fill(u"OLE55"_s, {{1, d.Ivp}, {2, d.Kost}, {3, d.Kat}, {4, d.Ivt}, {5, perSecond(d.Ivt)}});
  // Not guarded: without a seam thickness the pass ends with its error.
  pass.fill(u"OLE60"_s, {{1, d.sechvsvetu},
                         {2, d.MOSHNPLASTA},
                         {3, round2(std::sqrt(d.sechvsvetu))},
                         {4, d.MOSHNPLASTA},
                         {5, round1(std::sqrt(d.sechvsvetu) / d.MOSHNPLASTA)},
                         {6, d.beta}});
  pass.fill(u"OLEPrisechKtOtherBas"_s,
            {{1, d.dlinatupika}, {2, d.SKOROSTPROVED}, {3, d.Tpr}, {4, d.kT}});
  pass.fill(u"OLEPrisechKtDonBas"_s, {{1, d.Tpr}, {2, d.kT}});
  pass.fill(u"OLE61"_s, {{1, d.METANONOSNOST}, {2, d.Lst}, {3, d.Kpr}, {4, d.Xos}});
  pass.fill(u"OLE68"_s, {{1, d.Mn},
                         {2, d.Tn},
                         {3, d.METANONOSNOST_G},
                         {4, d.METANONOSNOST},
                         {5, d.Xos},
                         {6, d.Lst},
                         {7, d.Kpr}});
  pass.fill(u"OLE62"_s, {{1, d.sechpouglu},
                         {2, d.PODVIGKOMBAYNA},
                         {3, d.PLOTNOZTUGLA},
                         {4, d.proizvodkomb},
                         {5, d.Tu}});
  pass.fill(u"OLEPrisechKtu"_s,
            {{1, d.KOEFGAZOOTDACHIA2}, {2, d.Tu}, {3, d.kTU}, {4, d.KOEFGAZOOTDACHIB2}});
  pass.fill(u"OLE65"_s, {{1, d.Ttr}, {2, d.Kv}});
  // v2 is the fixed number 20, not a record field; OLEPrisechIst20OtherBas does the same for v7.
  pass.fill(u"OLE66"_s, {{1, d.dlinatupika}, {2, 20}, {3, d.Vk}, {4, d.Ttr}});
  pass.fill(u"OLE67"_s, {{1, d.Auch},
                         {2, d.Qsp},
                         {3, d.Qpor},
                         {4, d.Kep},
                         {5, d.METANONOSNOST},
                         {6, d.OSTMETANONOSNOST},
                         {7, d.Ivp},
                         {8, d.Kd},
                         {9, perSecond(d.Ivp)}});
  pass.fill(u"OLE69"_s, {{1, d.T1}, {2, d.Kost}});
  pass.fill(u"OLE70"_s, {{1, d.delta_h}, {2, d.delta_P}, {3, d.Kat}});
  // The sign v13 goes with v2, v14 with v5 and v15 with v8; each of those prints the absolute
  // value of its depression.
  pass.fill(u"OLE72"_s, {{10, d.delta_h},
                         {11, sign},
                         {12, sign},
                         {13, signFor(d.depr_1)},
                         {14, signFor(d.depr_2)},
                         {15, signFor(d.depr_3)},
                         {1, d.depr_v},
                         {2, std::abs(d.depr_1)},
                         {3, d.l1},
                         {4, d.depr_v},
                         {5, std::abs(d.depr_2)},
                         {6, d.l2},
                         {7, d.depr_v},
                         {8, std::abs(d.depr_3)},
                         {9, d.l3}});
  pass.fill(u"OLE74"_s, {{1, d.Ist20}, {2, d.Ioup}, {3, d.Ivt}, {4, d.Izp}, {5, perSecond(d.Izp)}});
  pass.fill(u"OLEPrisechIst20OtherBas"_s, {{10, perSecond(d.Ist20)},
                                           {11, d.Kd},
                                           {1, d.MOSHNPLASTA},
                                           {2, d.beta},
                                           {3, d.SKOROSTPROVED},
                                           {4, d.a3},
                                           {5, d.Xos},
                                           {6, d.OSTMETANONOSNOST},
                                           {7, 20},
                                           {8, d.SKOROSTPROVED},
                                           {9, d.Ist20}});
  pass.fill(u"OLEPrisechIst20DonBas"_s, {{10, perSecond(d.Ist20)},
                                         {11, d.Kd},
                                         {1, d.MOSHNPLASTA},
                                         {2, d.kT20},
                                         {3, d.SKOROSTPROVED},
                                         {4, d.a3},
                                         {5, d.METANONOSNOST},
                                         {6, d.OSTMETANONOSNOST},
                                         {9, d.Ist20}});
}

}  // namespace

void setFormulaValue(ReportTemplate& report, FormulaService& service, const QString& object,
                     const QString& placeholder, const FormulaValue& value) {
  // The service reports failure as a negative code; any negative result becomes an EMathType
  // carrying that code.
  const auto check = [](int code) {
    if (code < 0) throw EMathType(code);
  };
  // object() is reached only for a name that findObject found.
  if (!report.findObject(object)) throw EMathType(kNoSuchData);
  Object& equation = report.object(object);
  if (equation.kind != ObjectKind::Equation) throw EMathType(kNoEquation);
  // The reset comes first, so each call applies exactly one substitution and none left over from
  // an earlier call.
  check(service.reset());
  check(service.addVarSub(placeholder, formulaValueText(value)));
  check(service.transform(equation.content));
}

void fillProjectFormulas(ReportTemplate& report, const Doc& d, const std::vector<Bed>& seams) {
  const QString& M = d.SPOSOBPROVED;
  Pass pass(report);
  // Coal and cross-cut fill the Ugol page, and any way whose text contains the undercut marker
  // fills the Prisechka page. A way matching neither leaves every equation as stored.
  if (M == texts::kDrivingInCoal || M == texts::kCrossCut) fillCoalPage(pass, report, d, seams);
  if (M.contains(texts::kUndercutMarker)) fillUndercutPage(pass, d);
}

}  // namespace vx::reports
