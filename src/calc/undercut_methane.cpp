/*
 * Computes the methane inflow of a dead-end working and writes every intermediate into the record.
 * It works through the natural and residual content, the inflow from the exposed walls for the
 * whole dead end and for its 20 m face zone, the broken coal and the neighbouring worked-out area,
 * and ends with the totals. Donbass basins and all others use separate formulas. An ECalcException
 * stops the working and names the grid row to correct.
 */
#include "calc/calc_texts.h"
#include "calc/methane.h"
#include "model/errors.h"
#include "model/formula.h"
#include "model/number_format.h"
#include "model/project_texts.h"
#include "model/range_check.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// kпр: the natural methane content falls with the time since the wall was
// exposed (days); each limit includes its value.
double contentReduction(double Tobnazh) {
  // The limits are scanned in ascending order and the first one not below Tobnazh wins: 7 days
  // gives 0.67, and anything past 480 gives 0.32.
  static constexpr std::pair<double, double> kRows[] = {
      {1, 1.0},  {5, 0.76},   {10, 0.67},  {20, 0.6},   {30, 0.56},
      {60, 0.5}, {120, 0.44}, {240, 0.39}, {360, 0.37}, {480, 0.35}};
  for (const auto& [upTo, k] : kRows)
    if (Tobnazh <= upTo) return k;
  return 0.32;
}

// kост of the worked-out area in Donbass by the months since it was worked out.
double donbassWorkedOutFactor(double T1) {
  // Same scan as contentReduction: T1 = 1.2 falls under the 1.5 limit and gives 0.51, and anything
  // beyond 6 gives 0.16.
  static constexpr std::pair<double, double> kRows[] = {{0.5, 0.71}, {1, 0.59},  {1.5, 0.51},
                                                        {2, 0.45},   {2.5, 0.4}, {3, 0.36},
                                                        {4, 0.29},   {5, 0.25},  {6, 0.21}};
  for (const auto& [upTo, k] : kRows)
    if (T1 <= upTo) return k;
  return 0.16;
}

double rounded5(double x) {
  return roundTo(fin(x), 5);
}

}  // namespace

double drainageBeltWidth(double Tnov, double V) {
  // Rows are Tnov bands up to 50, 100, 150 and above. Columns are V bands up to 8, 12, 18, 26, 35
  // and above, and each band includes its upper limit.
  static constexpr double kWidths[4][6] = {{5.5, 7.5, 10, 12.5, 10, 7.5},
                                           {7, 10, 12.5, 16, 12.5, 10},
                                           {7.5, 10.5, 13.5, 17.5, 13.5, 10.5},
                                           {8, 11, 14, 18, 14, 11}};
  const int row = Tnov <= 50 ? 0 : Tnov <= 100 ? 1 : Tnov <= 150 ? 2 : 3;
  const int column = V <= 8 ? 0 : V <= 12 ? 1 : V <= 18 ? 2 : V <= 26 ? 3 : V <= 35 ? 4 : 5;
  // For example, Tnov = 120 and V = 20 pick row 2, column 3, a width of 17.5.
  return kWidths[row][column];
}

void calcUndercutMethane(CalcContext& ctx) {
  Doc& d = ctx.doc;
  const bool donbass = isDonbass(d.POOL);
  const double kd = d.Kd;
  const double mp = d.MOSHNPLASTA;
  const double v = d.SKOROSTPROVED;
  const double lst = d.Lst;
  const double inf = std::numeric_limits<double>::infinity();

  // 1–3. The methane content of the massif beside the old wall.
  d.Kpr = contentReduction(d.Tobnazh);
  calcMethaneContent(d);
  const double X = d.METANONOSNOST;
  const double Xo = d.OSTMETANONOSNOST;
  d.x_x0 = round2(X - Xo);
  // A residual content above the natural one gives zero here instead of a negative difference.
  if (d.x_x0 < 0) d.x_x0 = 0;
  // For any other driving method, Xos keeps the value the record already holds.
  if (d.SPOSOBPROVED == texts::kUndercutOneLayer)
    d.Xos = round2(0.2 * X * lst * d.Kpr);
  else if (d.SPOSOBPROVED == texts::kUndercutSecondLayer)
    d.Xos = round2(0.42 * std::sqrt(d.Mn) * (std::exp(-0.003 * d.Tn) + 1) *
                   (1 - 0.02 * d.METANONOSNOST_G) * 0.2 * X * lst * d.Kpr);

  // 4, 5. The drainage belt; β of Karaganda.
  const double w = drainageBeltWidth(d.Tnov, d.VIHODLETUCHIH);
  if (d.POOL == u"Карагандинский") d.beta = 1.0;

  // 6, 7. The exposed walls, whole dead end and 20 m face zone.
  double Kost = 0;
  if (donbass) {
    // In Donbass, a3 depends on how Lst compares with the belt width. Shorter gives 0.1 and
    // exactly equal gives 0.5; longer stops the working on the Lst row.
    if (lst < w)
      d.a3 = 0.1;
    else if (lst == w)
      d.a3 = 0.5;
    else
      throw ECalcException(
          texts::kUndercutA3Undefined.toString().arg(formatFixed(lst, 2), formatFixed(w, 2)),
          gridRow(u"Lst"));
    Kost = donbassWorkedOutFactor(d.T1);
    d.kT = round2(11 * (1 - 0.91 * std::exp(-0.022 * d.Tpr)));
    d.kT20 = round2(11 * (1 - 0.91 * std::exp(-0.44 / v)));
    d.Ipov = round2((1 - kd) * 0.0021 * mp * v * d.a3 * (X - Xo) * d.kT);
    d.Ist20 = round2((1 - kd) * 0.0021 * mp * v * d.a3 * (X - Xo) * d.kT20);
  } else {
    // Outside Donbass, Kost decays exponentially: T1 = 10 gives exp(−0.5), rounded to 0.61.
    Kost = round2(std::exp(-0.05 * d.T1));
    d.kT = round2(std::cbrt(fin(d.Tpr)));
    d.kT20 = round2(std::cbrt(fin(20 / v)));
    d.Ipov = round2((1 - kd) * 0.0044 * mp * d.beta * v * d.a3 * (d.Xos - 0.6 * Xo) * d.kT);
    d.Ist20 = round2((1 - kd) * 0.0044 * mp * d.beta * v * d.a3 * (d.Xos - 0.6 * Xo) * d.kT20);
  }
  d.Kost = Kost;

  // 8–10. The broken coal on the conveyor outside the face zone.
  checkInRange(ctx, false, false, u"Vk", d.Vk, 0, inf);
  // Only the part of the dead end beyond the first 20 m counts: 620 at Vk = 2 gives 600 / 120 = 5.
  d.Ttr = round2((d.dlinatupika - 20) / (60 * d.Vk));
  // Only the Karaganda and Kuznetsk basins scale by (1 + Ttr)^0.25; Ttr = 5 gives about 1.57.
  d.Kv = (d.POOL == u"Карагандинский" || d.POOL == u"Кузнецкий") ? round2(std::pow(1 + d.Ttr, 0.25))
                                                                 : 1.0;

  // 11, 12. The broken coal: computed for roadheader drives only.
  if (d.SREDSTVAPROVED != u"Комбайн")
    throw ECalcException(texts::kUndercutBlastingUndefined.toString(), gridRow(u"SPOSOBPROVED"));
  // This is reached only for the Комбайн drive, because any other drive has already stopped the
  // working on the SPOSOBPROVED row.
  if (donbass)
    d.Ioup = round2((1 - kd) * (X - Xo) * d.proizvodkomb * d.kTU);
  else
    d.Ioup = round2((1 - kd) * (d.Xos - 0.6 * Xo) * d.proizvodkomb * d.kTU * d.Kv);

  // 13. The worked-out area of the neighbouring extraction panel.
  const QString& scheme = d.PRISECH_SCHEME_CODE;
  // Schemes 1а and 2а take no inflow from the neighbouring area, so Ivp and Kat keep their earlier
  // values.
  if (scheme == u"1а" || scheme == u"2а") {
    d.Ivt = 0;
  } else {
    if (donbass) {
      d.Kat = 1.1;
    } else {
      if (scheme == u"1г") {
        d.delta_h = 0;
      } else {
        // The three lengths are checked first because they divide the depression drops below.
        checkInRange(ctx, false, false, u"l1", d.l1, 0, inf);
        checkInRange(ctx, false, false, u"l2", d.l2, 0, inf);
        checkInRange(ctx, false, false, u"l3", d.l3, 0, inf);
        const double hv = d.depr_v;
        d.delta_h =
            round2((hv - d.depr_1) / d.l1 + (hv - d.depr_2) / d.l2 + (hv - d.depr_3) / d.l3);
        if (d.VID_PEREPADA == u"с компрессией") d.delta_h = -d.delta_h;
      }
      // Kat is kept to five places, unlike the two-place intermediates: delta_h + delta_P = 100
      // gives 0.74.
      d.Kat = rounded5((d.delta_h + d.delta_P) * 0.0074);
    }
    d.Ivp = round4((1 - kd) * 0.0007 * d.Auch * (d.Qsp + d.Qpor + (X - Xo) * d.Kep));
    d.Ivt = round4(d.Ivp * Kost * d.Kat);
  }

  // 14. The totals, not rounded.
  d.Ip = fin(d.Ipov + d.Ioup + d.Ivt);
  d.Izp = fin(d.Ist20 + d.Ioup + d.Ivt);
  // Dividing by (1 − kd) removes the degassing factor that every part was multiplied by.
  d.Ip_bez_degaz = fin(d.Ip / (1 - kd));
  d.Izp_bez_degaz = fin(d.Izp / (1 - kd));
  d.Ippoln = d.Ip;
  d.Ippoln_bez_degaz = d.Ip_bez_degaz;
}

}  // namespace vx
