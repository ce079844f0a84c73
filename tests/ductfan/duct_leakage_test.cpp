/*
 * Checks the duct leakage and fan duty calculations on a Doc record. calcDuctLeakage fills the
 * leakage coefficients and resistances from the duct's kind and sizes, and calcFanDuty, called
 * after it, derives the fan's quantities and pressure from those. Four reference ducts, one per
 * kind, come from helper functions and are compared with hand-worked figures. Further tests cover
 * per-kind details, refusals thrown as ECalcException naming the offending grid row, range
 * problems reported to a RecordingSink while the calculation goes on, the inverse search
 * findFaceAir and the diameter check refuseDuctDiameter.
 */
#include "ductfan/duct_leakage.h"

#include "support/locale_guard.h"
#include "support/recording_sink.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Reference ducts worked out by hand from the regulation's formulas and
// tables (every rounding checked to be away from a half).
Doc rigidDuct() {  // R1
  // Only the rigid kind sets SPOSOBUPLOTN and SOSTTRUB; the refusal cases clear each of them in
  // turn.
  Doc d;
  d.TIPTRUB = u"жесткий"_s;
  d.SPOSOBUPLOTN = u"Резиновыми прокладками"_s;
  d.SOSTTRUB = u"новые"_s;
  d.DIAMETRTRUB = 0.5;
  d.DLINATRUB = 300;
  d.DLINAZVENA = 4;
  d.Rm = 0.5;
  d.Qzp = 200;
  d.Qp = 205;
  d.DLINATRUB_OT_UST = 100;
  d.COOLING_SCHEME_CODE = 1;
  return d;
}

// 0.8 m over 150 m at Qzp 75 sits mid-bracket in table 7.19, where the table tests give 1.0325.
Doc flexibleDuct() {  // R2
  Doc d;
  d.TIPTRUB = u"гибкий"_s;
  d.DIAMETRTRUB = 0.8;
  d.DLINATRUB = 150;
  d.CHISLOPOVORTRUB90 = 1;
  d.CHISLOPOVORTRUB45 = 2;
  d.Qzp = 75;
  d.Qp = 70;
  d.DLINATRUB_OT_UST = 50;
  d.COOLING_SCHEME_CODE = 1;
  return d;
}

// Sets the Qud_pr, Hmax_vent, Hud_pr and ud_rtr inputs this kind works from; a zero Hud_pr is
// refused as a division by zero.
Doc newFlexibleDuct() {  // R3, two ducts (scheme 5)
  Doc d;
  d.TIPTRUB = u"новый гибкий"_s;
  d.DIAMETRTRUB = 0.6;
  d.DLINATRUB = 400;
  d.DLINAZVENA = 20;
  d.Qud_pr = 0.05;
  d.Hmax_vent = 300;
  d.Hud_pr = 100;
  d.ud_rtr = 0.08;
  d.Qzp = 160;
  d.Qp = 160;
  d.DLINATRUB_OT_UST = 400;
  d.COOLING_SCHEME_CODE = 5;
  return d;
}

// The BEZ_RUK fields describe a separate section, which gets its own coefficient Kuttr1 next to
// Kuttr2.
Doc combinedDuct() {  // R4
  Doc d;
  d.TIPTRUB = u"комбинированный"_s;
  d.DIAMETRTRUB = 0.8;
  d.DLINATRUB = 800;
  d.DIAMETRTRUB_BEZ_RUK = 0.6;
  d.DLINATRUB_BEZ_RUK = 100;
  d.CHISLOPOVORTRUB90_BEZ_RUK = 1;
  d.CHISLOPOVORTRUB45 = 1;
  d.Qzp = 300;
  d.Qp = 300;
  d.DLINATRUB_OT_UST = 800;
  d.COOLING_SCHEME_CODE = 2;
  return d;
}

// One row of expected outputs per reference duct; make builds a fresh Doc each time, so the cases
// share no state.
struct Expected {
  Doc (*make)();
  double Kprov, Kuttr, Rtr, Kuttrp, Qv1, Qv2, Qv, hv;
};

TEST(DuctLeakage, ReferenceDuctsOfEveryKind) {
  // The figures match Qv1 = Qzp·Kuttr and Qv2 = Qp·Kuttrp rounded to two places, e.g. 205·1.0385 =
  // 212.8925 → 212.89, with Qv the larger of the two.
  const Expected cases[] = {
      {rigidDuct, 1, 1.0713, 21.84, 1.0385, 214.26, 212.89, 214.26, 317.91},
      {flexibleDuct, 1, 1.0325, 2.9302, 1.02, 77.44, 71.4, 77.44, 4.70},
      {newFlexibleDuct, 0.5, 1.0386, 32, 1.0006, 166.18, 160.1, 166.18, 58.71},
      {combinedDuct, 1, 1.1024, 5.06, 1.015, 330.72, 304.5, 330.72, 137.34},
  };
  for (const Expected& c : cases) {
    Doc d = c.make();
    SCOPED_TRACE(d.TIPTRUB.toStdString());
    test::RecordingSink sink;
    calcDuctLeakage(d, sink);
    // calcFanDuty reads what calcDuctLeakage wrote, so it must run second.
    calcFanDuty(d, sink, true);
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_EQ(d.Kprov, c.Kprov);
    EXPECT_NEAR(d.Kuttr, c.Kuttr, 1e-9);
    EXPECT_NEAR(d.Rtr, c.Rtr, 1e-9);
    EXPECT_NEAR(d.Kuttrp, c.Kuttrp, 1e-9);
    EXPECT_NEAR(d.Qv1, c.Qv1, 1e-9);
    EXPECT_NEAR(d.Qv2, c.Qv2, 1e-9);
    EXPECT_NEAR(d.Qv, c.Qv, 1e-9);
    // In every reference case Qv is Qv1, and Kuttrv then equals the working's own Kuttr.
    EXPECT_EQ(d.Kuttrv, d.Kuttr);
    EXPECT_NEAR(d.hv, c.hv, 1e-9);
  }
}

TEST(DuctLeakage, KindDetails) {
  test::RecordingSink sink;
  Doc rigid = rigidDuct();
  calcDuctLeakage(rigid, sink);
  EXPECT_DOUBLE_EQ(rigid.alpha, 0.00035);
  EXPECT_EQ(rigid.Kudst, 0.0006);
  EXPECT_NEAR(rigid.Rtrh, 26.708, 1e-9);
  // A diameter of 0.55 m stays in the same friction band; used pipes at 0.65 m fall into the next
  // band, with a larger alpha.
  rigid.DIAMETRTRUB = 0.55;  // the band up to 0.6 has the same friction
  calcDuctLeakage(rigid, sink);
  EXPECT_DOUBLE_EQ(rigid.alpha, 0.00035);
  rigid.SOSTTRUB = u"бывшие в употреблении"_s;
  rigid.DIAMETRTRUB = 0.65;
  calcDuctLeakage(rigid, sink);
  EXPECT_DOUBLE_EQ(rigid.alpha, 0.00039);

  Doc fresh = newFlexibleDuct();
  calcDuctLeakage(fresh, sink);
  EXPECT_NEAR(fresh.Qud_priv, 0.0866, 1e-12);
  EXPECT_NEAR(fresh.Qtr, 2.0784, 1e-12);
  EXPECT_NEAR(fresh.Qst, 1.008, 1e-12);

  Doc combined = combinedDuct();
  calcDuctLeakage(combined, sink);
  // With a 100 m section without a sleeve, Kuttr1 is 1.04; setting that length to zero gives 1.0.
  EXPECT_EQ(combined.Kuttr1, 1.04);
  EXPECT_NEAR(combined.Kuttr2, 1.06, 1e-12);
  EXPECT_EQ(combined.ud_rtr, 0.0161);
  EXPECT_EQ(combined.ud_rtrk, 0.0046);
  combined.DLINATRUB_BEZ_RUK = 0;  // the whole length is the sleeve section
  calcDuctLeakage(combined, sink);
  EXPECT_EQ(combined.Kuttr1, 1.0);
  // Narrowing to 0.6 m and lowering Qzp to 100 changes both ud_rtr and ud_rtrk.
  combined.DIAMETRTRUB = 0.6;
  combined.Qzp = 100;
  calcDuctLeakage(combined, sink);
  EXPECT_EQ(combined.ud_rtr, 0.071);
  EXPECT_EQ(combined.ud_rtrk, 0.0194);

  Doc other = flexibleDuct();
  // The kind is matched on its exact text, so a capitalised variant leaves every field, such as
  // Kuttr = 7, untouched and reports nothing.
  other.TIPTRUB = u"Гибкий"_s;  // not the exact text: nothing is computed
  other.Kuttr = 7;
  calcDuctLeakage(other, sink);
  EXPECT_EQ(other.Kuttr, 7);
  EXPECT_TRUE(sink.texts.isEmpty());
}

TEST(DuctLeakage, SmallFlexibleDuctsUseTheFormula) {
  test::RecordingSink sink;
  Doc d = flexibleDuct();
  d.DIAMETRTRUB = 0.5;
  calcDuctLeakage(d, sink);
  EXPECT_NEAR(d.Kuttr, 1.0125, 1e-12);  // 1 + 1.78e-6 · (0.5 · 150)² · 75 / 60
  EXPECT_EQ(d.ud_rtr, 0.177);
}

// Each refusal builds a reference duct, applies one change, and expects the exact message and the
// grid row it is tied to.
struct Refusal {
  Doc (*make)();
  void (*change)(Doc&);
  QString text;
  QString row;
};

TEST(DuctLeakage, RefusalsNameTheirRow) {
  const Refusal cases[] = {
      {rigidDuct, [](Doc& d) { d.SPOSOBUPLOTN.clear(); }, u"Не задан способ уплотнения стыков!"_s,
       u"vgParamsSPOSOBUPLOTN"_s},
      {rigidDuct, [](Doc& d) { d.SOSTTRUB.clear(); }, u"Не указано состояние труб!"_s,
       u"vgParamsSOSTTRUB"_s},
      {flexibleDuct, [](Doc& d) { d.DIAMETRTRUB = 1.2; },
       u"Невозможно рассчитать значение коэффициента утечек для указанного трубопровода!"_s,
       u"vgParamsDIAMETRTRUB"_s},
      {flexibleDuct, [](Doc& d) { d.DIAMETRTRUB = 0.4; },
       u"Удельное аэродинамическое сопротивление только для труб диаметром 0.5, 0.6, 0.8, 1.0!"_s,
       u"vgParamsDIAMETRTRUB"_s},
      {flexibleDuct, [](Doc& d) { d.DLINATRUB = 2000; },
       u"Невозможно найти значение коэффициента утечек для указанного трубопровода в таблице 7.19!"_s,
       u"vgParamsDIAMETRTRUB"_s},
      {newFlexibleDuct, [](Doc& d) { d.Hud_pr = 0; },
       u"Деление на ноль! Давление, при котором установлена удельная проницаемость, должно быть > 0!"_s,
       u"vgParamsHud_pr"_s},
      {combinedDuct,
       [](Doc& d) {
         // 2100 m without a sleeve reaches past table 7.19's lengths, so the end-section refusal
         // is tied to the BEZ_RUK diameter row.
         d.DLINATRUB_BEZ_RUK = 2100;
         d.DLINATRUB = 2200;
       },
       u"Не найдено значение коэффициента утечек для конечного участка комбинированного трубопровода в таблице 7.19!"_s,
       u"vgParamsDIAMETRTRUB_BEZ_RUK"_s},
      {combinedDuct, [](Doc& d) { d.DLINATRUB = 3000; },
       u"Не найдено значение коэффициента утечек для участка с рукавом!"_s,
       u"vgParamsDIAMETRTRUB"_s},
      {combinedDuct, [](Doc& d) { d.DIAMETRTRUB = 0.7; },
       u"Удельное аэродинамическое сопротивление только для труб диаметром 0.5, 0.6, 0.8, 1.0!"_s,
       u"vgParamsDIAMETRTRUB"_s},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Doc d = c.make();
    c.change(d);
    test::RecordingSink sink;
    try {
      calcDuctLeakage(d, sink);
      // Reaching this line means the change was accepted, which fails the case.
      FAIL() << "no error";
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(), c.text);
      EXPECT_EQ(e.row(), c.row);
    }
  }
}

TEST(DuctLeakage, RigidDuctRangeChecksReportAndGoOn) {
  // The guard sets the Russian locale for the test, so the reported bounds print with decimal
  // commas.
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  Doc d = rigidDuct();
  d.DIAMETRTRUB = 1.3;
  d.DLINAZVENA = -4;
  test::RecordingSink sink;
  // Unlike the refusals above, these range errors go to the sink with their rows and the
  // calculation carries on.
  calcDuctLeakage(d, sink);
  EXPECT_EQ(
      sink.texts,
      (QStringList{
          u"Неверное значение параметра \"Диаметр трубопровода\". Значения должны лежать в пределах (0,00, 1,20]"_s,
          u"Неверное значение параметра \"Длина звена\". Значения должны лежать в пределах (0,00, INF)"_s,
      }));
  EXPECT_EQ(sink.rows, (QStringList{u"vgParamsDIAMETRTRUB"_s, u"vgParamsDLINAZVENA"_s}));
  EXPECT_DOUBLE_EQ(d.alpha, 0.00023) << "wider than 1.2 m: the widest band";
}

TEST(FanDuty, MouthRequirementAboveTheFaceTakesTheInverseLeakage) {
  Doc d = flexibleDuct();
  d.Qp = 100;  // through 100 m of duct to the mouth: 102 m³/min
  test::RecordingSink sink;
  calcDuctLeakage(d, sink);
  calcFanDuty(d, sink, true);
  // Qv1 keeps 77.44, but Qv2 = 102 is now larger, so Qv is 102. The fan's coefficient Kuttrv is
  // found for that delivery, while Kuttr stays.
  EXPECT_EQ(d.Qv1, 77.44);
  EXPECT_EQ(d.Qv2, 102.0);
  EXPECT_EQ(d.Qv, 102.0);
  EXPECT_NEAR(d.Kuttrv, 1.035, 1e-4) << "the 150 m duct delivering 102 m³/min";
  EXPECT_NEAR(d.hv, 8.13, 0.011);
  EXPECT_EQ(d.Kuttr, 1.0325) << "the working's own coefficient stays";
}

TEST(FaceAir, FindsTheFaceQuantityOfADelivery) {
  Doc d = flexibleDuct();
  test::RecordingSink sink;
  // The search inverts Qv1 = Qzp·Kuttr: from a delivery of 77.44 it recovers Qzp ≈ 75 with Kuttr ≈
  // 1.0325.
  const FaceAir found = findFaceAir(d, sink, 77.44);
  EXPECT_NEAR(found.Qzp, 75.0, 0.01);
  EXPECT_NEAR(found.Kuttr, 1.0325, 1e-4);
}

TEST(FaceAir, EndsWhenTheTargetCannotBeReached) {
  Doc d = flexibleDuct();
  test::RecordingSink sink;
  try {
    findFaceAir(d, sink, 0.5);  // below the delivery at 1 m³/min
    FAIL() << "no error";
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(), u"Возникла ошибка при вычислении Qзпр."_s);
    EXPECT_EQ(e.row(), u"vgParamsTIPTRUB"_s);
  }
}

TEST(FaceAir, StaysWithinTheReachOfTheTables) {
  // A 0.6 m sleeve over 1000 m is tabulated only up to 450 m³/min: the
  // search must not fail at its first, too large, face quantity.
  Doc d = combinedDuct();
  d.DIAMETRTRUB = 0.6;
  d.DLINATRUB = 1200;
  d.DLINATRUB_BEZ_RUK = 0;
  d.CHISLOPOVORTRUB45 = 0;
  test::RecordingSink sink;
  const FaceAir found = findFaceAir(d, sink, 300);
  EXPECT_NEAR(found.Kuttr, 1.23, 1e-9);
  EXPECT_NEAR(found.Qzp, 300 / 1.23, 0.01);

  // A target beyond what the tables reach at all fails plainly.
  EXPECT_THROW(findFaceAir(d, sink, 5000), ECalcException);
}

TEST(FanDuty, NegativeDeliveryEndsInsteadOfRecursing) {
  Doc d = flexibleDuct();
  d.Qzp = -10;
  d.Kuttr = 1.01;
  test::RecordingSink sink;
  // With false as the third argument, a negative Qzp makes calcFanDuty throw std::domain_error
  // rather than ECalcException.
  EXPECT_THROW(calcFanDuty(d, sink, false), std::domain_error);
}

TEST(DuctDiameter, GridAcceptsOnlyTheStandardSizesAboveHalfAMetre) {
  // Any diameter up to 0.5, such as 0.3, passes; above that, only the listed sizes pass, and the
  // rest get the message.
  for (double ok : {0.3, 0.5, 0.6, 0.8, 1.0, 1.2, 1.5}) EXPECT_FALSE(refuseDuctDiameter(ok)) << ok;
  for (double bad : {0.55, 0.7, 0.9, 1.1, 2.0})
    EXPECT_EQ(refuseDuctDiameter(bad),
              u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!"_s)
        << bad;
}

}  // namespace
}  // namespace vx
