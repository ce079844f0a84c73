/*
 * Computes the working's CO2 emission quantities Ipug, Izpug, Ippolnug and Iparug, or zeroes them
 * when CO2 is not calculated. Which of three methods runs depends on the record's method and coal
 * type texts. Natural emission of hard and brown coal uses a power law of length over driving
 * speed. Other coal uses a per-length rate. The actual method scales an analogue working's
 * measured emission by length ratios.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "model/errors.h"
#include "model/formula.h"

#include <cmath>

namespace vx {
namespace {

// p(x) = x^0.75; a negative argument is a failure of the calculation.
double p(double x) {
  return fin(std::pow(x, 0.75));
}

void naturalHardCoal(Doc& d) {
  const double v = d.SKOROSTPROVED;
  const double Tst = d.PRODOLZHOSTANOV;
  const double L = d.DLINAVIRAB;
  const double Lvmp = d.DlinaVirabOtMestaUst;

  d.Tsv = d.Tpr;
  d.Ktm = round4(std::exp(0.025 * (d.TEMPPOROD - 0.25)));
  d.Ksos = round4(6.47 / (d.KONSTF1 + 1) + 0.54);
  const double K = fin(0.0058 * d.KONSTU25 * d.Ktm * d.Ksos * d.Mv * v);
  d.Ipug = round2(K * (p(d.Tsv) - p(Tst)));
  // Izpug is computed only when 20/v exceeds Tst, otherwise 0 is stored; e.g. v=5 gives 20/v=4, so
  // with Tst=6 Izpug is 0.
  d.Izpug = fin(20 / v) > Tst ? round2(K * (p(20 / v) - p(Tst))) : 0;
  d.Ippolnug = round2(K * (p(L / v) - p(Tst)));
  d.Iparug = round2(K * (p(L / v) - p(Lvmp / v)));
}

void naturalAnthracite(Doc& d) {
  const double l = d.dlinatupika;
  const double L = d.DLINAVIRAB;
  const double Lvmp = d.DlinaVirabOtMestaUst;
  const double Mv = d.Mv;

  d.lgro = round4(0.026 * d.OBVIHODLETUCHIH - 1.4);
  d.Iudug = round4((9 * d.lgro - 0.7) * 0.00001);
  // Any GORIZONT other than this exact text gets the lower factor 1.17.
  d.Kvod = d.GORIZONT == u"откаточный" ? 1.45 : 1.17;
  d.Ipug = round2(2 * l * Mv * d.Iudug * d.Kvod);
  d.Izpug = round2(40 * Mv * d.Iudug * d.Kvod);
  d.Ippolnug = round2(2 * L * Mv * d.Iudug * d.Kvod);
  d.Iparug = round2((L - Lvmp) * 2 * Mv * d.Iudug * d.Kvod);
}

void actualEmission(Doc& d) {
  const double l = d.dlinatupika;
  const double L = d.DLINAVIRAB;
  const double Lvmp = d.DlinaVirabOtMestaUst;
  const double If = d.Ipugf;
  const double Lp = d.Lpsr;

  // Lp divides in every branch below, so a zero or negative length stops the working before any
  // result is written.
  if (Lp <= 0) throw ECalcException(texts::kAnalogueLengthZero.toString(), gridRow(u"Lpsr"));
  if (d.POOL == u"Подмосковный") {
    d.Ipug = round2(0.25 * If * (l / Lp + 3));
    d.Izpug = round2(0.25 * If * (20 / Lp + 3));
    d.Ippolnug = round2(0.25 * If * (L / Lp + 3));
    // The +3 terms cancel in the difference, leaving 0.25·If·(L−Lvmp)/Lp.
    d.Iparug = round2(0.25 * If * (L / Lp - Lvmp / Lp));
  } else {
    d.Ipug = round2(p(l / Lp) * If);
    d.Izpug = round2(p(20 / Lp) * If);
    d.Ippolnug = round2(p(L / Lp) * If);
    d.Iparug = round2((p(L / Lp) - p(Lvmp / Lp)) * If);
  }
}

}  // namespace

void calcCO2(CalcContext& ctx) {
  Doc& d = ctx.doc;
  // Any value other than 1 switches CO2 off and clears the four results, so no earlier values
  // remain in the record.
  if (d.CALC_CO2 != 1) {
    d.Ipug = 0;
    d.Izpug = 0;
    d.Ippolnug = 0;
    d.Iparug = 0;
    return;
  }
  if (d.PRIZNAKRASHCO2 == u"по природной углекислотообильности") {
    if (d.TIPUGLA == u"каменный, бурый")
      naturalHardCoal(d);
    else
      naturalAnthracite(d);
  } else {
    actualEmission(d);
  }
}

}  // namespace vx
