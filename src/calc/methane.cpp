/*
 * Computes a working's methane emission by the drive's method. calcMethane first fills the drive
 * coefficients with calcDriftParams and then chooses the undercut, coal or rock calculation from
 * the text of SPOSOBPROVED. calcCoalMethane combines those coefficients with the methane content
 * difference into a shared base rate, from which the wall, paired-working, face-zone and
 * whole-working emissions follow, each rounded as it is made. For a cross-cut, each seam it
 * crosses is computed on a copy of the record with the seam's own inputs, and the copies' wall
 * emissions are summed into Ipovper; the seam rows get the copies' results only when
 * ctx.storeSeamResults is set.
 */
#include "calc/methane.h"

#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "calc/param_checks.h"
#include "calc/table_3_2.h"
#include "model/errors.h"
#include "model/formula.h"
#include "model/project_texts.h"

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// SREDSTVAPROVED is compared with this text: a roadheader drive gets Tu and the combine-output
// form of Ioup, any other drive gets Kv and the blasting forms.
constexpr QStringView kRoadheader = u"Комбайн";

// β by the tenth of c = Round₁(√S / mп), for c below 1.
double betaByTenth(long tenth) {
  // Only tenths 2 to 9 are listed; the caller gives β = 1 for c of 1 or more, so the default
  // covers 0 and 1.
  switch (tenth) {
    case 9:
      return 0.95;
    case 8:
      return 0.91;
    case 7:
      return 0.85;
    case 6:
      return 0.76;
    case 5:
      return 0.65;
    case 4:
      return 0.54;
    case 3:
      return 0.43;
    case 2:
      return 0.34;
    default:
      return 0.26;  // 0.1 or 0
  }
}

// a3 of a basin outside Donbass by the volatile yield V, before rounding.
double a3ByVolatileYield(double V) {
  // Piecewise linear, with the pieces joining at 12, 18, 26 and 35. Example: V = 20 gives 0.28 +
  // 0.01875·2 = 0.3175, which the caller rounds to 0.32.
  if (V < 8) return 0.14;
  if (V < 12) return 0.14 + 0.01 * (V - 8);
  if (V < 18) return 0.18 + (V - 12) / 60;
  if (V < 26) return 0.28 + 0.01875 * (V - 18);
  if (V < 35) return 0.43 - (V - 26) / 180;
  if (V < 42) return 0.38 - 0.08 * (V - 35) / 7;
  return 0.28;
}

// f(x) = 11·(1 − 0.91·e^(−0.022·x)), the Donbass time function.
double donbassTime(double x) {
  return fin(11 * (1 - 0.91 * std::exp(-0.022 * x)));
}

double checkedSqrt(double x) {
  return fin(std::sqrt(x));
}

// Overwrites the seam's inputs in a copy of the working's record.
void takeSeamInputs(Doc& copy, const SeamTable& seams, SeamKey seam) {
  // Each bed field's name must also name a field of the record, since the lookup result is
  // dereferenced.
  static constexpr BedField kInputs[] = {
      BedField::MOSHNPLASTA,
      BedField::VIHODLETUCHIH,
      BedField::VLAZHNOSTUGLA,
      BedField::ZOLNOSTUGLA,
      BedField::METANONOSNOST_G,
      BedField::OSTMETANONOSNOST_G,
      BedField::METANONOSNOST,
      BedField::OSTMETANONOSNOST,
      BedField::RASHODVOZDUHA,
      BedField::KONCENTRACIAMETANA,
      BedField::KONCENTRACIAMETANAPEREDVENT,
      BedField::GLUBINA_DO_METANA,
      BedField::RAZNOST_GLUBIN_RAZRAB,
      BedField::Xr,
      BedField::Mvpr,
      BedField::UGOLPADENIA,
      BedField::Lu,
      BedField::USE_Xg,
      BedField::USE_Xog,
  };
  for (BedField f : kInputs)
    copy.setValue(*fieldByName(bedFieldInfo(f).name), seams.value(seam, f));
}

void storeSeamResults(SeamTable& seams, SeamKey seam, const Doc& copy) {
  // These are the only values written back to the seam row; the copy's other results stay in the
  // copy.
  static constexpr BedField kResults[] = {BedField::beta, BedField::a3,   BedField::Tpr,
                                          BedField::kT,   BedField::Ipov, BedField::x_x0};
  for (BedField f : kResults)
    seams.setValue(seam, f, copy.value(*fieldByName(bedFieldInfo(f).name)));
}

}  // namespace

bool isDonbass(const QString& pool) {
  return pool == u"Донецкий" || pool == u"Львовско-Волынский";
}

void calcMethane(CalcContext& ctx) {
  Doc& d = ctx.doc;
  calcDriftParams(d);
  // The undercut marker is matched by containment and tested first. Any method other than the
  // listed ones leaves the emission fields as they were.
  if (d.SPOSOBPROVED.contains(texts::kUndercutMarker))
    calcUndercutMethane(ctx);
  else if (d.SPOSOBPROVED == texts::kDrivingInCoal || d.SPOSOBPROVED == texts::kCrossCut)
    calcCoalMethane(ctx, d, /*mainWorking=*/true);
  else if (d.SPOSOBPROVED == texts::kDrivingInRock)
    clearMethane(d);
}

void calcDriftParams(Doc& d) {
  const double mp = d.MOSHNPLASTA;
  const double S = d.sechvsvetu;
  const double v = d.SKOROSTPROVED;
  const double V = d.VIHODLETUCHIH;

  // The thickness is checked before it divides √S below.
  requireInRange(false, false, u"MOSHNPLASTA", mp, 0, kMaxValue);
  // Example: S = 9 and mp = 2 give c = 1.5, so β = 1; S = 4 and mp = 4 give c = 0.5, and since mp
  // exceeds 3.5, β = 0.65.
  const double c = round1(std::sqrt(S) / mp);
  // Rounding rather than truncating keeps a c such as 0.7, held as 0.6999…, at tenth 7.
  const long cTenths = std::lround(c * 10);  // c is a multiple of 0.1
  d.beta = (cTenths >= 10 || mp <= 3.5) ? 1.0 : betaByTenth(cTenths);

  d.a3 = round2(isDonbass(d.POOL) ? 5.2 : a3ByVolatileYield(V));

  requireInRange(false, false, u"SKOROSTPROVED", v, 0, kMaxValue);
  if (d.SPOSOBPROVED == texts::kCrossCut) {
    // Degrees to radians. A zero sine would divide Tpr by zero, so it is reported against the
    // dip-angle row.
    const double alpha = d.UGOLPADENIA * 2 * std::numbers::pi / 360;
    if (std::abs(std::sin(alpha)) < 1e-10)
      throw ECalcException(texts::kZeroDipAngle.toString(), gridRow(u"UGOLPADENIA"));
    // Example: 30°, S = 16, Mvpr = 2 and v = 4 give (√13.86 + 2)/(0.5·4) + 2 ≈ 2.86 + 2 = 4.86
    // days.
    d.Tpr = round2((checkedSqrt(std::cos(alpha) * S) + d.Mvpr) / (std::sin(alpha) * v) + 8 / v);
  } else {
    // Days to drive the dead end: 400 m at 4 m/day gives 100.
    d.Tpr = round2(d.dlinatupika / v);
  }

  if (d.SREDSTVAPROVED == kRoadheader) {
    requireInRange(false, false, u"PROIZVODKOMB", d.proizvodkomb, 0, kMaxValue);
    requireInRange(true, false, u"PODVIGKOMBAYNA", d.PODVIGKOMBAYNA, 1, kMaxValue);
    d.Tu = round2(d.sechpouglu * d.PODVIGKOMBAYNA * d.PLOTNOZTUGLA / d.proizvodkomb);
  } else {
    // Example: v = 3.2 gives ceil 4, so Kv = 0.7; v = 0.5 gives 0.4.
    d.Kv = v >= 6 ? 1.0 : std::ceil(v) * 0.1 + 0.3;
  }

  // These defaults stand for any basin not named below.
  double a2 = 0.115;
  double b2 = 0.25;
  double n1 = 2;
  const QString& pool = d.POOL;
  if (isDonbass(pool)) {
    n1 = 1;
    // Tu is computed above only for a roadheader; for any other drive the record's existing Tu is
    // used here.
    if (d.Tu > 6) {
      a2 = 0.115;
    } else {
      a2 = 0.051;
      b2 = 0.7;
    }
    // The tenfold reduction for an undercut drive applies in Donbass only.
    if (d.SPOSOBPROVED.contains(texts::kUndercutMarker)) a2 = a2 * 0.1;
  } else if (pool == u"Кузнецкий") {
    a2 = (V < 16 || V >= 36) ? 0.075 : 0.115;
  } else if (pool == u"Карагандинский (К18-К10)") {
    a2 = 0.075;
  } else if (pool == u"Карагандинский (К7-К1, долинская свита)") {
    a2 = 0.044;
  } else if (pool == u"Воркутинский (Мощный, Тройной, Четвертый, Пятый)") {
    a2 = 0.115;
  } else if (pool == u"Воркутинский (Тройной после подработки)") {
    a2 = 0.033;
  }
  d.KOEFGAZOOTDACHIA2 = a2;
  d.KOEFGAZOOTDACHIB2 = b2;
  d.n1 = n1;

  // Example: a2 = 0.115, b2 = 0.25 and Tu = 16 give 0.115·2 = 0.23.
  d.kTU = round4(a2 * std::pow(d.Tu, b2));

  // A working in a group keeps its own DLINAVIRAB.
  if (d.PARENT_ID == 0) d.DLINAVIRAB = d.dlinatupika;
}

void calcMethaneContent(Doc& d) {
  const QString group = basinGroup(d.POOL);
  // Setting USE_Xog makes the table value the entered form, so the residual content is derived
  // from it below.
  if (const std::optional<double> Xog = residualContentG(d.POOL, d.VIHODLETUCHIH)) {
    d.USE_Xog = 1;
    d.OSTMETANONOSNOST_G = *Xog;
  }
  // Example: 5 % moisture and 15 % ash give Kwa = 0.8.
  d.Kwa = fin((100 - d.VLAZHNOSTUGLA - d.ZOLNOSTUGLA) * 0.01);
  // The form flagged as entered is converted into the other one; Xg = 20 with Kwa = 0.8 gives 16.
  if (d.USE_Xg == 1)
    d.METANONOSNOST = round2(d.Kwa * d.METANONOSNOST_G);
  else
    d.METANONOSNOST_G = round2(d.METANONOSNOST / d.Kwa);
  if (d.USE_Xog == 1)
    d.OSTMETANONOSNOST = round2(d.Kwa * d.OSTMETANONOSNOST_G);
  else
    d.OSTMETANONOSNOST_G = round2(d.OSTMETANONOSNOST / d.Kwa);
}

double timeFactor(const QString& pool, double Tst, double T) {
  const bool donbass = isDonbass(pool);
  // A stoppage of up to 10 days uses the time alone, with 13.4 for more than 180 days. A longer
  // one uses the growth from Tst to T + Tst: outside Donbass, Tst = 20 and T = 16 give √36 − √20 ≈
  // 1.53.
  if (Tst <= 10) {
    if (T > 180) return 13.4;
    return donbass ? round2(donbassTime(T)) : round2(checkedSqrt(T));
  }
  return donbass ? round2(donbassTime(T + Tst) - donbassTime(Tst))
                 : round2(checkedSqrt(T + Tst) - checkedSqrt(Tst));
}

void calcCoalMethane(CalcContext& ctx, Doc& d, bool mainWorking) {
  const QString& pool = d.POOL;
  const bool donbass = isDonbass(pool);
  const double v = d.SKOROSTPROVED;
  const double Tst = d.PRODOLZHOSTANOV;
  const double kd = d.Kd;
  const double mp = d.MOSHNPLASTA;

  // 1. The time coefficient.
  if (mainWorking)
    d.kT = timeFactor(pool, Tst, d.Tpr);
  else
    d.kT = round2(checkedSqrt(d.Lu / v + d.Tpr) - checkedSqrt(d.Lu / v));

  // 2, 3. The methane content difference x − xo.
  if (d.PRRASCHFAKTGAZ == texts::kActualContent) {
    requireInRange(false, false, u"ANALOGSKOROSTPROV", d.ANALOGSKOROSTPROV, 0, kMaxValue);
    requireInRange(false, false, u"ANALOGDLINAVIRAB", d.ANALOGDLINAVIRAB, 0, kMaxValue);
    d.Tprf = round2(d.ANALOGDLINAVIRAB / d.ANALOGSKOROSTPROV);
    d.ANALOGKt = donbass ? round2(donbassTime(d.Tprf)) : round2(checkedSqrt(d.Tprf));
    d.Ipovf =
        round2(0.01 * d.RASHODVOZDUHA * (d.KONCENTRACIAMETANA - d.KONCENTRACIAMETANAPEREDVENT));
    const double H0 = d.GLUBINA_DO_METANA;
    const double dH = d.RAZNOST_GLUBIN_RAZRAB;
    // Small depth differences leave the gas-content factor at 1; larger ones scale it by where Xr
    // lies between the residual and natural contents.
    if ((H0 <= 300 && dH <= 20) || (H0 > 300 && dH <= 50))
      d.KOEFUVELICHGAZONOS = 1.0;
    else
      d.KOEFUVELICHGAZONOS =
          round2((d.Xr - d.OSTMETANONOSNOST_G) / (d.METANONOSNOST_G - d.OSTMETANONOSNOST_G));
    const double kgr = d.KOEFUVELICHGAZONOS;
    if (donbass)
      d.x_x0 = round2(480 * d.Ipovf * kgr / (mp * d.ANALOGSKOROSTPROV * d.ANALOGKt));
    else
      d.x_x0 = round2(50 * checkedSqrt(d.Ipovf * kgr /
                                       (d.a3 * mp * d.beta * d.ANALOGSKOROSTPROV * d.ANALOGKt)));
  } else {
    calcMethaneContent(d);
    d.x_x0 = round2(d.METANONOSNOST - d.OSTMETANONOSNOST);
    // A residual content above the natural one is clamped to zero emission.
    if (d.x_x0 < 0) d.x_x0 = 0;
  }

  // Ipov, Ipar, Ist20 and Ippoln all scale this one base rate. n1 makes x − xo linear in Donbass
  // and squared elsewhere.
  const double base = fin(std::pow(d.x_x0, d.n1) * (1 - kd) * 0.0004 * mp * d.beta * v * d.a3);

  // 4. The exposed walls of the dead end.
  d.Ipov = round2(base * d.kT);

  // 5. The seams a cross-cut passes through, each on a copy of the working.
  d.Ipovper = 0;
  // The seam copies run with mainWorking false, so they never recurse into seams themselves.
  if (mainWorking && d.SPOSOBPROVED == texts::kCrossCut) {
    SeamTable& seams = ctx.project.seams();
    for (SeamKey seam : seams.rowsOf(d.ID)) {
      // The copy keeps the working's own values except the seam inputs; calcDriftParams then
      // recomputes β, a3 and the other coefficients for that seam.
      Doc copy = d;
      takeSeamInputs(copy, seams, seam);
      calcDriftParams(copy);
      calcCoalMethane(ctx, copy, /*mainWorking=*/false);
      d.Ipovper = fin(d.Ipovper + copy.Ipov);
      if (ctx.storeSeamResults) storeSeamResults(seams, seam, copy);
    }
  }

  // 6, 7. The paired working from its mouth to the fan.
  d.kTvirab = timeFactor(pool, Tst, round2(d.DLINAVIRAB / v));
  d.kTvmp = timeFactor(pool, Tst, round2(d.DlinaVirabOtMestaUst / v));
  // Only the air-supplying working carries Ipar; calcGroups takes it from the group's supplier.
  d.Ipar = d.VOZDUHOPODACHA == 1 ? round2(base * (d.kTvirab - d.kTvmp)) : 0;

  // 8. The broken coal.
  const bool roadheader = d.SREDSTVAPROVED == kRoadheader;
  if (roadheader)
    d.Ioup = round2((1 - kd) * d.x_x0 * d.proizvodkomb * d.kTU);
  else
    d.Ioup = round2((1 - kd) * 0.009 * d.x_x0 * d.sechpouglu * d.PLOTNOZTUGLA * d.PODVIGZAVZRIV);

  // 9. The walls of the 20 m face zone; the time is √(20/v), rounded.
  d.kT20 = timeFactor(pool, Tst, round2(checkedSqrt(20 / v)));
  d.Ist20 = round2(base * d.kT20);

  // 10, 11. The face zone and the dead end.
  if (roadheader)
    d.Izp = fin(d.Ist20 + d.Ioup);
  else
    d.Izp = round2((1 - kd) * d.KOEFGAZOOTDACHIA2 * d.sechpouglu * d.PODVIGZAVZRIV * d.x_x0 * d.Kv);
  d.Ip = fin(d.Ipov + d.Ioup + d.Ipovper);

  // 12, 13. Without degassing, and the whole working.
  d.Izp_bez_degaz = round2(d.Izp / (1 - kd));
  d.Ip_bez_degaz = round2(d.Ip / (1 - kd));
  // For a grouped working, Ippoln covers its whole length through kTvirab; calcGroups sums these
  // per group.
  if (d.PARENT_ID != 0) {
    d.Ippoln = fin(round2(base * d.kTvirab) + d.Ioup);
    d.Ippoln_bez_degaz = round2(d.Ippoln / (1 - kd));
  } else {
    d.Ippoln = d.Ip;
    d.Ippoln_bez_degaz = d.Ip_bez_degaz;
  }
}

// Ipovper, Ist20 and the time coefficients keep whatever values the record already holds.
void clearMethane(Doc& d) {
  d.Ioup = 0;
  d.Ipov = 0;
  d.Ip = 0;
  d.Izp = 0;
  d.Ip_bez_degaz = 0;
  d.Izp_bez_degaz = 0;
  d.Ippoln = 0;
  d.Ippoln_bez_degaz = 0;
  d.Ipar = 0;
  d.x_x0 = 0;
}

}  // namespace vx
