/*
 * Computes the diesel vehicles' air quantities RashodDisel and RashodDiselMin from engine,
 * transmission and load data. It throws ECalcException pointing at the grid row of the field at
 * fault when a divisor is zero or a share is out of range.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "model/errors.h"
#include "model/formula.h"

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

[[noreturn]] void fail(QStringView text, QStringView field) {
  throw ECalcException(text.toString(), gridRow(field));
}

}  // namespace

void calcDiesel(Doc& d) {
  if (d.USE_DISEL == 0) {
    d.RashodDisel = 0;
    d.RashodDiselMin = 0;
    return;
  }
  // With diesel in use but not calculated, RashodDisel keeps its entered value and only the
  // minimum is cleared.
  if (d.CALC_DISEL == 0) {
    d.RashodDiselMin = 0;
    return;
  }
  if (d.aNO2 == 0) fail(texts::kNO2LimitZero, u"aNO2");
  if (d.n_cyl == 0) fail(texts::kCylindersZero, u"n_cyl");
  if (d.kpd_nasos == 0) fail(texts::kPumpEfficiencyZero, u"kpd_nasos");
  if (d.kpd_gidrodvig == 0) fail(texts::kMotorEfficiencyZero, u"kpd_gidrodvig");
  if (d.kpd_reduktor == 0) fail(texts::kGearEfficiencyZero, u"kpd_reduktor");
  if (d.kpd_vihlop == 0) fail(texts::kExhaustEfficiencyZero, u"kpd_vihlop");
  // The bound 0.070001 lets an entered 0.07 pass despite floating-point error.
  if (d.CNO2 < 0 || d.CNO2 > 0.070001) fail(texts::kNO2OutOfRange, u"CNO2");

  // Only when sila_tyagi_calc is 1 is the traction force derived; otherwise the entered value is
  // used.
  if (d.sila_tyagi_calc == 1)
    d.sila_tyagi =
        round2((d.massa_disel + d.massa_gruza) * (d.sopr_dvizh + d.uklon + d.dob_sopr_dvizh));
  d.kpd_trans = round2(d.kpd_nasos * d.kpd_gidrodvig * d.kpd_reduktor);
  d.Nmax = round2(d.sila_tyagi * d.v_disel / (d.kpd_trans * d.kpd_vihlop * 3.6));
  d.Nsum = round2(d.kolvo_disel * std::min(d.Nmax, d.nomin_power));
  // E.g. 6 cylinders with 2 switched off: (6−2)/6 rounds to 0.67.
  d.k_snizh_vihlopa = round2((d.n_cyl - d.n_otkl_cyl) / d.n_cyl);
  // Checked after the earlier results are written, so a bad share leaves them in the record.
  if (d.k_odn_rab < 0 || d.k_odn_rab > 1) fail(texts::kSimultaneityOutOfRange, u"k_odn_rab");
  d.RashodDisel = round2(std::sqrt(d.KOEFOBVODN) * (d.CNO2 / d.aNO2) * d.q_vihlop * d.k_odn_rab *
                         d.Nsum * 1.36 * d.k_snizh_vihlopa);
  d.RashodDiselMin = round2(5 * d.kolvo_disel * d.nomin_power * 1.36);
}

}  // namespace vx
