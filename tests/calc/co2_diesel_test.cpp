/*
 * Feeds hand-built Doc values straight into calcCO2 and calcDiesel. Each test checks the
 * quantities written back into the same Doc, or the thrown exception's message and row. calcCO2
 * needs a CalcContext over the fixture's project and protocol, which CO2Test wraps in compute().
 * calcDiesel takes the Doc alone, so its tests use no fixture. co2Working and dieselWorking give
 * the starting inputs, and each test changes only a field or two.
 */
#include "calc/calc_steps.h"
#include "model/errors.h"
#include "support/calc_fixture.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A working of 600 m outside a group, driven at 10 m/day for 60 days.
Doc co2Working() {
  Doc d;
  d.CALC_CO2 = 1;
  d.SKOROSTPROVED = 10;
  d.Tpr = 60;
  d.dlinatupika = 600;
  d.DLINAVIRAB = 600;
  d.Mv = 2;
  return d;
}

class CO2Test : public test::CalcFixture {
 protected:
  // Takes the Doc by value, lets calcCO2 fill it through the context and returns the filled copy.
  // The caller's Doc is untouched unless the result is assigned back.
  Doc compute(Doc d) {
    CalcContext ctx(project, protocol, d);
    calcCO2(ctx);
    return d;
  }
};

// With CALC_CO2 off, all four emission results are zeroed, even though each held 5 before.
TEST_F(CO2Test, OffMeansNoEmission) {
  Doc d = co2Working();
  d.CALC_CO2 = 0;
  d.Ipug = d.Izpug = d.Ippolnug = d.Iparug = 5;
  d = compute(d);
  EXPECT_EQ(d.Ipug, 0);
  EXPECT_EQ(d.Izpug, 0);
  EXPECT_EQ(d.Ippolnug, 0);
  EXPECT_EQ(d.Iparug, 0);
}

// The first compute gives the reference values. The same, already computed Doc is then reused with
// only the stoppage length changed.
TEST_F(CO2Test, NaturalContentOfHardCoal) {
  Doc d = co2Working();
  d.PRIZNAKRASHCO2 = u"по природной углекислотообильности"_s;
  d.TIPUGLA = u"каменный, бурый"_s;
  d.TEMPPOROD = 25;
  d.KONSTF1 = 0;
  d.KONSTU25 = 1.2;
  d = compute(d);
  EXPECT_EQ(d.Tsv, 60);
  EXPECT_DOUBLE_EQ(d.Ktm, 1.8566);
  EXPECT_DOUBLE_EQ(d.Ksos, 7.01);
  EXPECT_DOUBLE_EQ(d.Ipug, 39.06);
  EXPECT_DOUBLE_EQ(d.Izpug, 3.05);
  EXPECT_DOUBLE_EQ(d.Ippolnug, 39.06);
  EXPECT_DOUBLE_EQ(d.Iparug, 39.06);

  d.PRODOLZHOSTANOV = 2;  // 20 / v = 2 is not above the stoppage
  d = compute(d);
  EXPECT_EQ(d.Izpug, 0);
  d.PRODOLZHOSTANOV = 70;  // longer than the driving time: negative
  d = compute(d);
  EXPECT_LT(d.Ipug, 0);
}

// Anthracite works from the volatile yield. Going from 100 to 200 and choosing a horizon changes
// Iudug and Kvod, and the ventilation horizon gives a different Kvod again.
TEST_F(CO2Test, NaturalContentOfAnthracite) {
  Doc d = co2Working();
  d.PRIZNAKRASHCO2 = u"по природной углекислотообильности"_s;
  d.TIPUGLA = u"антрацитовый"_s;
  d.OBVIHODLETUCHIH = 100;
  d = compute(d);
  EXPECT_DOUBLE_EQ(d.lgro, 1.2);
  EXPECT_DOUBLE_EQ(d.Iudug, 0.0001);

  d.OBVIHODLETUCHIH = 200;
  d.GORIZONT = u"откаточный"_s;
  d = compute(d);
  EXPECT_DOUBLE_EQ(d.Iudug, 0.0003);
  EXPECT_EQ(d.Kvod, 1.45);
  EXPECT_DOUBLE_EQ(d.Ipug, 1.04);
  EXPECT_DOUBLE_EQ(d.Izpug, 0.03);
  EXPECT_EQ(d.Ippolnug, d.Ipug) << "outside a group the working is its dead end";
  d.GORIZONT = u"вентиляционный"_s;
  EXPECT_EQ(compute(d).Kvod, 1.17);
}

// The basin changes how Ipug splits: for Кузнецкий Iparug equals Ipug, for Подмосковный it does
// not. A zero Lpsr is refused with its own message and row. A negative DlinaVirabOtMestaUst makes
// a power non-finite, which is raised as ENonFiniteValue.
TEST_F(CO2Test, ActualEmissionOfAnAnalogue) {
  Doc d = co2Working();
  d.PRIZNAKRASHCO2 = u"по фактической углекислотообильности"_s;
  d.Ipugf = 0.8;
  d.Lpsr = 400;
  d.POOL = u"Кузнецкий"_s;
  Doc a = compute(d);
  EXPECT_DOUBLE_EQ(a.Ipug, 1.08);
  EXPECT_DOUBLE_EQ(a.Izpug, 0.08);
  EXPECT_DOUBLE_EQ(a.Iparug, 1.08);
  d.POOL = u"Подмосковный"_s;
  Doc m = compute(d);
  EXPECT_DOUBLE_EQ(m.Ipug, 0.9);
  EXPECT_DOUBLE_EQ(m.Izpug, 0.61);
  EXPECT_DOUBLE_EQ(m.Iparug, 0.3);

  d.Lpsr = 0;
  // try, FAIL and catch are used so the exception's message and row can be inspected, not just its
  // type.
  try {
    compute(d);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(), u"Средняя длина выработки должна быть больше 0."_s);
    EXPECT_EQ(e.row(), u"vgParamsLpsr"_s);
  }
  d.Lpsr = 400;
  d.POOL = u"Кузнецкий"_s;
  d.DlinaVirabOtMestaUst = -10;  // a negative argument of the power
  EXPECT_THROW(compute(d), ENonFiniteValue);
}

// Two diesel vehicles whose traction force is computed.
Doc dieselWorking() {
  Doc d;
  d.USE_DISEL = 1;
  d.CALC_DISEL = 1;
  d.sila_tyagi_calc = 1;
  d.massa_disel = 10;
  d.massa_gruza = 5;
  d.sopr_dvizh = 10;
  d.uklon = 5;
  d.dob_sopr_dvizh = 2;
  d.v_disel = 10;
  d.kpd_nasos = 0.77;
  d.kpd_gidrodvig = 0.7;
  d.kpd_reduktor = 0.85;
  d.kpd_vihlop = 0.85;
  d.kolvo_disel = 2;
  d.nomin_power = 100;
  d.n_cyl = 6;
  d.n_otkl_cyl = 2;
  d.k_odn_rab = 0.8;
  d.CNO2 = 0.05;
  d.aNO2 = 0.00025;
  d.q_vihlop = 0.01;
  d.KOEFOBVODN = 0.8;
  return d;
}

// The numbers are consistent with these derivations. sila_tyagi = (10 + 5) × (10 + 5 + 2) = 255.
// kpd_trans = 0.77 × 0.7 × 0.85 = 0.458, rounded to 0.46. k_snizh_vihlopa = (6 − 2) / 6 = 0.67.
// Nsum = 2 × 100, because Nmax exceeds the nominal power.
TEST(Diesel, ComputedQuantities) {
  Doc d = dieselWorking();
  calcDiesel(d);
  EXPECT_EQ(d.sila_tyagi, 255);
  EXPECT_DOUBLE_EQ(d.kpd_trans, 0.46);
  EXPECT_DOUBLE_EQ(d.Nmax, 1811.59);
  EXPECT_EQ(d.Nsum, 200) << "Nmax above the nominal power is capped by it";
  EXPECT_DOUBLE_EQ(d.k_snizh_vihlopa, 0.67);
  EXPECT_DOUBLE_EQ(d.RashodDisel, 260.8);
  EXPECT_DOUBLE_EQ(d.RashodDiselMin, 1360);
}

// With USE_DISEL off, both flow results are zeroed. With only CALC_DISEL off, the entered
// RashodDisel is kept but RashodDiselMin is still zeroed.
TEST(Diesel, OffOrEntered) {
  Doc d = dieselWorking();
  d.USE_DISEL = 0;
  d.CALC_DISEL = 1;
  d.RashodDisel = 500;
  calcDiesel(d);
  EXPECT_EQ(d.RashodDisel, 0);
  EXPECT_EQ(d.RashodDiselMin, 0);

  d = dieselWorking();
  d.CALC_DISEL = 0;
  d.RashodDisel = 500;
  d.RashodDiselMin = 9;
  calcDiesel(d);
  EXPECT_EQ(d.RashodDisel, 500);
  EXPECT_EQ(d.RashodDiselMin, 0);
}

// Each case breaks one input of an otherwise valid Doc. The first case breaks both aNO2 and n_cyl,
// and the aNO2 error wins, which fixes the order in which the checks run.
TEST(Diesel, ChecksInTheirOrder) {
  struct Case {
    void (*change)(Doc&);
    QString text;
    QString row;
  };
  const Case cases[] = {
      {[](Doc& d) {
         d.aNO2 = 0;
         d.n_cyl = 0;
       },
       u"Деление на ноль! Предельно допустимая концентрация оксидов азота равна 0!"_s,
       u"vgParamsaNO2"_s},
      {[](Doc& d) { d.n_cyl = 0; }, u"Деление на ноль! Количество цилиндров равно 0!"_s,
       u"vgParamsn_cyl"_s},
      {[](Doc& d) { d.kpd_nasos = 0; }, u"Деление на ноль! КПД гидронасоса равно 0!"_s,
       u"vgParamskpd_nasos"_s},
      {[](Doc& d) { d.kpd_gidrodvig = 0; }, u"Деление на ноль! КПД гидродвигателя равно 0!"_s,
       u"vgParamskpd_gidrodvig"_s},
      {[](Doc& d) { d.kpd_reduktor = 0; }, u"Деление на ноль! КПД осевых редукторов равно 0!"_s,
       u"vgParamskpd_reduktor"_s},
      {[](Doc& d) { d.kpd_vihlop = 0; },
       u"Деление на ноль! КПД системы очистки выхлопных газов равно 0!"_s, u"vgParamskpd_vihlop"_s},
      {[](Doc& d) { d.CNO2 = 0.0701; },
       u"Максимальная концентрация оксидов азота должна быть в пределах от 0 до 0.07!"_s,
       u"vgParamsCNO2"_s},
      {[](Doc& d) { d.CNO2 = -0.01; },
       u"Максимальная концентрация оксидов азота должна быть в пределах от 0 до 0.07!"_s,
       u"vgParamsCNO2"_s},
      {[](Doc& d) { d.k_odn_rab = 1.01; },
       u"Коэф. одновременности работы должен быть в пределах от 0 до 1!"_s, u"vgParamsk_odn_rab"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Doc d = dieselWorking();
    c.change(d);
    try {
      calcDiesel(d);
      FAIL();
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(), c.text);
      EXPECT_EQ(e.row(), c.row);
    }
  }
  // 0.07 is accepted and so is 0.070001, although 0.0701 was refused above. The upper-bound check
  // therefore lets a very small excess pass.
  for (double cno2 : {0.07, 0.070001}) {
    Doc d = dieselWorking();
    d.CNO2 = cno2;
    EXPECT_NO_THROW(calcDiesel(d)) << cno2;
  }
  // k_odn_rab of exactly 1 is inside the range. 1.01 throws, yet k_snizh_vihlopa is already
  // written into d, since it is computed before this check.
  Doc d = dieselWorking();
  d.k_odn_rab = 1;
  EXPECT_NO_THROW(calcDiesel(d));
  d.k_odn_rab = 1.01;
  EXPECT_THROW(calcDiesel(d), ECalcException);
  EXPECT_DOUBLE_EQ(d.k_snizh_vihlopa, 0.67) << "computed before the check";
}

// Three efficiencies of 0.1 multiply to 0.001, which rounds to 0 at two places. Dividing by it
// later gives a non-finite value, raised as ENonFiniteValue rather than as a named check.
TEST(Diesel, EfficiencyRoundedToNothingIsAnUnexpectedError) {
  Doc d = dieselWorking();
  d.kpd_nasos = d.kpd_gidrodvig = d.kpd_reduktor = 0.1;
  EXPECT_THROW(calcDiesel(d), ENonFiniteValue);
}

}  // namespace
}  // namespace vx
