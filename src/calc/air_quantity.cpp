/*
 * Works out the air quantities of a dead-end working and writes them into Doc. calcDiesel runs
 * first. Next come the face quantities Qzp1–Qzp4 by driving method: combine, or drilling and
 * blasting, which also runs calcDuctLeakage. Qzp5 and Qp2 follow from CO2 when CALC_CO2 is 1.
 * Last, Qzp is set to the largest face criterion and Qp to the largest of Qp1, Qp2 and Qzp. A bad
 * input stops the step with ECalcException tied to the grid row of the offending field.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "ductfan/duct_leakage.h"
#include "model/errors.h"
#include "model/formula.h"
#include "model/grid_rows.h"
#include "model/range_check.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Throws with the field's grid row, so the error points at that input.
[[noreturn]] void fail(const QString& text, QStringView field) {
  throw ECalcException(text, gridRow(field));
}

QString caption(QStringView field) {
  return findGridRow(field)->caption.toString();
}

// Restores the entered duct length when the blasting quantity's leakage
// step is left, also by an error: the partial results are written back.
class DuctLengthRestore {
 public:
  // Saves DLINATRUB on construction and writes it back on destruction, so the length is also
  // restored when calcDuctLeakage throws.
  explicit DuctLengthRestore(Doc& d) : d_(d), length_(d.DLINATRUB) {}
  ~DuctLengthRestore() { d_.DLINATRUB = length_; }
  DuctLengthRestore(const DuctLengthRestore&) = delete;
  DuctLengthRestore& operator=(const DuctLengthRestore&) = delete;

 private:
  Doc& d_;
  double length_;
};

}  // namespace

void calcAirQuantity(CalcContext& ctx) {
  Doc& d = ctx.doc;
  const double S = d.sechvsvetu;
  const double C = d.DOPUSTKONCMETANA;
  const double C0 = d.KONCVSVEZHSTRUEMETAN;
  const double Kn = d.KOEFNERAVNOMERGAZ;
  const double l = d.dlinatupika;

  calcDiesel(d);

  // Gives 0.5 only when all three conditions hold: x_x0 = 5, MoshnPoGornMasse = 2 and l = 75 give
  // 0.5, while l = 74 gives 0.25.
  d.MINSKVOZD = (d.x_x0 >= 5 && d.MoshnPoGornMasse >= 2 && l >= 75) ? 0.5 : 0.25;

  if (d.VMP_ON_SURFACE == 0 && C0 < 0.05)
    fail(texts::kIntakeMethaneTooLow.toString(), u"KONCVSVEZHSTRUEMETAN");

  // Any other method writes none of Qzp1–Qzp4, so the maximum below uses the values Doc already
  // holds.
  if (d.SREDSTVAPROVED == u"Комбайн") {
    if (C - C0 == 0) fail(texts::kMethaneLimitEqualsIntake.toString(), u"DOPUSTKONCMETANA");
    d.Qzp1 = round2(100 * d.Izp / (C - C0));
    d.Qzp2 = round2(60 * d.MINSKVOZD * S);
    d.Qzp3 = 6 * d.KOLLUDEY;
    d.Qzp4 = 0;
  } else if (d.SREDSTVAPROVED == u"Буровзрывной") {
    const double t = d.VREMAPROVETR;
    d.ktd = S <= 10 ? 1.0 : 0.8;
    requireInRange(false, false, u"SECHVSVETU", S, 0, kMaxValue);
    if (d.Cmax - C0 == 0)
      fail(texts::kCheckParameter + caption(u"KONCVSVEZHSTRUEMETAN") + u'"',
           u"KONCVSVEZHSTRUEMETAN");
    d.Qzp1 = round2(1200 * d.KOEFGAZOOTDACHIA2 * d.Izp / d.ktd / (d.Cmax - C0));
    d.Qzp2 = round2(60 * d.MINSKVOZD * S);
    d.Vbb = round2(100 * d.MASSAVVPOUGLU + 40 * d.MASSAVVPOPORODE);
    const double lengths = l + d.DLINAUCH2 + d.DLINAUCH3;
    if (lengths == 0)
      fail(texts::kCheckSum + caption(u"DLINATUPIKA") + texts::kCheckSumRest, u"DLINATUPIKA");
    // Length-weighted mean section: l = 100, S = 10, DLINAUCH2 = 50 with section 8 and DLINAUCH3 =
    // 0 give (1000 + 400) / 150 = 9.33.
    d.Ssr = round2((l * S + d.DLINAUCH2 * d.SECHENIEUCH2 + d.DLINAUCH3 * d.SECHENIEUCH3) / lengths);
    requireInRange(false, false, u"VREMAPROVETR", t, 0, kMaxValue);

    // The gases of blasting: the leakage of a duct as long as the dead end,
    // at most 500 m, at the quantity by the minimum velocity.
    const double lb = l < 500 ? l : 500;
    {
      DuctLengthRestore restore(d);
      d.DLINATRUB = lb;
      // calcDuctLeakage works at Qzp2; Qzp is overwritten by the maximum below.
      d.Qzp = d.Qzp2;
      calcDuctLeakage(d, ctx);
    }
    d.Qzp3 = round2((2.25 / t) * std::cbrt(d.Ssr * d.Ssr * d.Vbb * lb * lb * d.KOEFOBVODN /
                                           (d.Kuttr * d.Kuttr)));
    d.Qzp4 = 6 * d.KOLLUDEY;
  }

  if (d.CALC_CO2 == 1) {
    const double Cco2 = d.DOPUSTKONCCO2;
    const double C0co2 = d.KONCVSVEZHSTRUECO2;
    if (C0co2 < 0.029999999 || C0co2 > 100.000000001)
      fail(texts::kIntakeCO2OutOfRange.toString(), u"KONCVSVEZHSTRUECO2");
    if (Cco2 - C0co2 == 0) fail(texts::kCO2LimitEqualsIntake.toString(), u"DOPUSTKONCCO2");
    d.Qzp5 = round2(100 * d.Izpug / (Cco2 - C0co2));
    d.Qp2 = round2(100 * d.Ipug * Kn / (Cco2 - C0co2));
  } else {
    d.Qzp5 = 0;
    d.Qp2 = 0;
  }

  d.Qzp = std::max({d.Qzp4, d.Qzp5, d.Qzp3, d.Qzp2, d.Qzp1, d.RashodDisel, d.RashodDiselMin});
  d.Qp1 = round2(100 * d.Ip * Kn / (C - C0));
  d.Qp = std::max({d.Qp1, d.Qp2, d.Qzp});
}

}  // namespace vx
