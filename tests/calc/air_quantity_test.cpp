/*
 * Checks calcAirQuantity, the step that fills in a working's face quantity Qzp from its factors
 * Qzp1 to Qzp5 and the working's quantity Qp. The step is run on one Doc at a time through a
 * CalcContext, or on whole workings through runCalculation. Two builders give a roadheader drive
 * and a drill-and-blast drive. Tests change single fields and compare the results with worked
 * numbers, or expect an ECalcException carrying an exact text and the row it names. A Russian
 * locale is held for the fixture, which fixes number formatting such as "(0,00; 10000000,00)" in
 * the texts.
 */
#include "calc/calc_steps.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/reference_workings.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A roadheader drive with its methane emission already computed.
Doc roadheaderDrive() {
  Doc d;
  d.SREDSTVAPROVED = u"Комбайн"_s;
  d.sechvsvetu = 12;
  d.dlinatupika = 300;
  d.DOPUSTKONCMETANA = 1;
  d.KONCVSVEZHSTRUEMETAN = 0.1;
  d.KOEFNERAVNOMERGAZ = 1;
  d.KOLLUDEY = 10;
  d.Izp = 1.8;
  d.Ip = 2.7;
  return d;
}

// A drill-and-blast drive of 600 m with a flexible 0.8 m duct of 700 m.
Doc blastingDrive() {
  Doc d;
  d.SREDSTVAPROVED = u"Буровзрывной"_s;
  d.sechvsvetu = 8;
  d.dlinatupika = 600;
  d.DOPUSTKONCMETANA = 1;
  d.KONCVSVEZHSTRUEMETAN = 0.1;
  d.KOEFNERAVNOMERGAZ = 1;
  d.Cmax = 2;
  d.KOLLUDEY = 5;
  d.MASSAVVPOUGLU = 5;
  d.MASSAVVPOPORODE = 10;
  d.VREMAPROVETR = 30;
  d.KOEFOBVODN = 0.6;
  d.TIPTRUB = u"гибкий"_s;
  d.DIAMETRTRUB = 0.8;
  d.DLINATRUB = 700;
  d.COOLING_SCHEME_CODE = 1;
  return d;
}

class AirQuantityTest : public test::CalcFixture {
 protected:
  // Takes the Doc by value and returns the computed copy, so the caller's Doc is unchanged.
  // DieselMinimumCanDecide relies on this to compute the same d twice.
  Doc compute(Doc d) {
    CalcContext ctx(project, protocol, d);
    calcAirQuantity(ctx);
    return d;
  }
  // Fails when nothing is thrown. Otherwise both the message and the row identifier (e.g.
  // "vgParamsDOPUSTKONCMETANA") must match exactly.
  void expectError(Doc d, const QString& text, const QString& row) {
    try {
      compute(d);
      FAIL() << "no error";
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(), text);
      EXPECT_EQ(e.row(), row);
    }
  }
  // Held for each test's lifetime, so every compute and every expected text sees the Russian
  // locale.
  test::LocaleGuard russian{QLocale(QLocale::Russian)};
};

TEST_F(AirQuantityTest, RoadheaderByEveryFactor) {
  const Doc d = compute(roadheaderDrive());
  EXPECT_EQ(d.MINSKVOZD, 0.25);
  EXPECT_DOUBLE_EQ(d.Qzp1, 200);  // 100 · 1.8 / 0.9
  EXPECT_DOUBLE_EQ(d.Qzp2, 180);
  EXPECT_EQ(d.Qzp3, 60);
  EXPECT_EQ(d.Qzp4, 0);
  EXPECT_EQ(d.Qzp5, 0);
  // Qzp is the largest factor, here Qzp1 200 over Qzp2 180 and Qzp3 60. Qp1 follows the same
  // pattern: 100 · 2.7 / 0.9 = 300.
  EXPECT_DOUBLE_EQ(d.Qzp, 200);
  EXPECT_DOUBLE_EQ(d.Qp1, 300);
  EXPECT_DOUBLE_EQ(d.Qp, 300);
}

// Velocity 0.5 needs x_x0 5, thickness 2 and length 75 together. Lowering any one to just below
// its bound (4.99, 1.99, 74.99) gives 0.25.
TEST_F(AirQuantityTest, MinimumVelocityNeedsAllThreeConditions) {
  struct Case {
    double x_x0, thickness, l, velocity;
  };
  const Case cases[] = {
      {5, 2, 75, 0.5}, {4.99, 2, 75, 0.25}, {5, 1.99, 75, 0.25}, {5, 2, 74.99, 0.25}};
  for (const Case& c : cases) {
    Doc d = roadheaderDrive();
    d.x_x0 = c.x_x0;
    d.MoshnPoGornMasse = c.thickness;
    d.dlinatupika = c.l;
    EXPECT_EQ(compute(d).MINSKVOZD, c.velocity) << c.x_x0 << " " << c.thickness << " " << c.l;
  }
}

TEST_F(AirQuantityTest, BlastingUsesAt500MetresOfDuctAndKeepsTheEnteredLength) {
  const Doc d = compute(blastingDrive());
  EXPECT_EQ(d.ktd, 1.0);
  EXPECT_EQ(d.Vbb, 900);
  EXPECT_EQ(d.Ssr, 8);
  EXPECT_DOUBLE_EQ(d.Qzp2, 120);
  EXPECT_DOUBLE_EQ(d.Kuttr, 1.22) << "a 500 m duct at 120 m³/min";
  EXPECT_DOUBLE_EQ(d.Qzp3, 134.79);
  EXPECT_EQ(d.Qzp4, 30);
  EXPECT_EQ(d.DLINATRUB, 700);
  // Qzp takes Qzp3 134.79, the largest of 120, 134.79 and 30, even though the duct coefficient
  // came from a 500 m duct while 700 m stays entered.
  EXPECT_DOUBLE_EQ(d.Qzp, 134.79);
}

// A 1.2 m flexible duct makes the step throw, yet the entered 700 m must still be in the record
// afterwards.
TEST_F(AirQuantityTest, EnteredDuctLengthSurvivesAFailingDuct) {
  Doc d = blastingDrive();
  d.DIAMETRTRUB = 1.2;  // no leakage coefficient for this flexible duct
  CalcContext ctx(project, protocol, d);
  EXPECT_THROW(calcAirQuantity(ctx), ECalcException);
  EXPECT_EQ(d.DLINATRUB, 700);
}

// An entered diesel quantity (CALC_DISEL 0) of 150 is below Qzp1 200 and changes nothing. 500
// lifts Qzp and, since Qp1 is only 300, Qp as well.
TEST_F(AirQuantityTest, DieselMinimumCanDecide) {
  Doc d = roadheaderDrive();
  d.USE_DISEL = 1;
  d.CALC_DISEL = 0;
  d.RashodDisel = 150;
  EXPECT_DOUBLE_EQ(compute(d).Qzp, 200);
  d.RashodDisel = 500;
  EXPECT_DOUBLE_EQ(compute(d).Qzp, 500);
  EXPECT_DOUBLE_EQ(compute(d).Qp, 500) << "Qp is never below Qzp";
}

// The roadheader drive (Qzp1 200, Qp1 300) with diesel vehicles whose
// traction is computed: sila_tyagi = 15 · 17 = 255, kpd_trans =
// Round₂(0.77 · 0.7 · 0.85) = 0.46, at 1 km/h Nmax = Round₂(255 / (0.46 ·
// 0.85 · 3.6)) = 181.16, k_snizh_vihlopa = Round₂(4 / 6) = 0.67.
TEST_F(AirQuantityTest, DieselMinimumTakesPartInTheFaceQuantity) {
  struct Case {
    const char* what;
    int use, calc;
    double vehicles, power, exhaust;
    double RashodDisel, RashodDiselMin, Qzp;
  };
  const Case cases[] = {
      // Nsum = 2 · min(181.16, 200) = 362.32; RashodDisel = Round₂(√0.8 ·
      // 200 · 0.01 · 0.8 · 362.32 · 1.36 · 0.67) = 472.47; the minimum
      // Round₂(5 · 2 · 200 · 1.36) = 2720 counts the nominal power of every
      // vehicle, not Nsum (which would give 2463.78).
      {"the minimum decides", 1, 1, 2, 200, 0.01, 472.47, 2720, 2720},
      // Nsum = 40, RashodDisel = 52.16; the minimum 5 · 40 · 1.36 = 272.
      {"one small vehicle", 1, 1, 1, 40, 0.01, 52.16, 272, 272},
      // Ten times the exhaust: RashodDisel = 4724.66 is above the minimum.
      {"the exhaust decides", 1, 1, 2, 200, 0.1, 4724.66, 2720, 4724.66},
      // An entered RashodDisel of 150; a minimum left in the record is no
      // requirement.
      {"entered", 1, 0, 2, 200, 0.01, 150, 0, 200},
      {"no vehicles", 0, 1, 2, 200, 0.01, 0, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d = roadheaderDrive();
    d.USE_DISEL = c.use;
    d.CALC_DISEL = c.calc;
    d.sila_tyagi_calc = 1;
    d.massa_disel = 10;
    d.massa_gruza = 5;
    d.sopr_dvizh = 10;
    d.uklon = 5;
    d.dob_sopr_dvizh = 2;
    d.v_disel = 1;
    d.kpd_nasos = 0.77;
    d.kpd_gidrodvig = 0.7;
    d.kpd_reduktor = 0.85;
    d.kpd_vihlop = 0.85;
    d.kolvo_disel = c.vehicles;
    d.nomin_power = c.power;
    d.n_cyl = 6;
    d.n_otkl_cyl = 2;
    d.k_odn_rab = 0.8;
    d.CNO2 = 0.05;
    d.aNO2 = 0.00025;
    d.q_vihlop = c.exhaust;
    d.KOEFOBVODN = 0.8;
    // Planted values show what each case recomputes. The computed cases overwrite both. The
    // entered case keeps 150 and reads the minimum as 0, and the case without vehicles gives 0 for
    // both.
    d.RashodDisel = 150;
    d.RashodDiselMin = 9999;
    d = compute(d);
    EXPECT_DOUBLE_EQ(d.RashodDisel, c.RashodDisel);
    EXPECT_DOUBLE_EQ(d.RashodDiselMin, c.RashodDiselMin);
    EXPECT_DOUBLE_EQ(d.Qzp1, 200) << "the methane quantity is what it was";
    EXPECT_DOUBLE_EQ(d.Qzp, c.Qzp);
    // Qp is max(Qp1, Qzp): 300 unless the diesel quantity goes higher, as with 2720 or 4724.66.
    EXPECT_DOUBLE_EQ(d.Qp, std::max(300.0, c.Qzp)) << "Qp1 300, and never below Qzp";
  }
}

// The same through the run and the row: the reference working A (Qzp1
// 623.33, Qp 1514.44) with one vehicle of 100 kW. Nsum = min(181.16, 100)
// = 100, RashodDisel = Round₂(√0.8 · 200 · 0.01 · 0.8 · 100 · 1.36 · 0.67)
// = 130.4, RashodDiselMin = 5 · 100 · 1.36 = 680 decides Qzp.
TEST_F(AirQuantityTest, DieselMinimumDecidesTheWorkingsQuantity) {
  const RowKey key = addNamed(NewRowKind::Working, u"А"_s);
  ProjectTable& t = project.table();
  t.edit();
  test::enterKuzbassRoadheaderDrive(t);
  const std::pair<Field, QVariant> diesel[] = {
      {Field::USE_DISEL, 1},       {Field::CALC_DISEL, 1},
      {Field::sila_tyagi_calc, 1}, {Field::massa_disel, 10.0},
      {Field::massa_gruza, 5.0},   {Field::sopr_dvizh, 10.0},
      {Field::uklon, 5.0},         {Field::dob_sopr_dvizh, 2.0},
      {Field::v_disel, 1.0},       {Field::kpd_nasos, 0.77},
      {Field::kpd_gidrodvig, 0.7}, {Field::kpd_reduktor, 0.85},
      {Field::kpd_vihlop, 0.85},   {Field::kolvo_disel, 1.0},
      {Field::nomin_power, 100.0}, {Field::n_cyl, 6.0},
      {Field::n_otkl_cyl, 2.0},    {Field::k_odn_rab, 0.8},
      {Field::CNO2, 0.05},         {Field::aNO2, 0.00025},
      {Field::q_vihlop, 0.01},     {Field::RashodDiselMin, 9999.0},
  };
  for (const auto& [field, value] : diesel) t.setValue(field, value);
  t.post();
  // A single No is queued for the prompts the run may raise.
  prompts.answers = {Answer::No};
  // quantitiesOnly() limits the run to the quantity steps. On failure, the protocol texts are
  // printed with the assertion.
  ASSERT_TRUE(
      runCalculation(project, protocol, doc, prompts, {}, quantitiesOnly(), settings).success)
      << protocolTexts().join(u'\n').toStdString();
  auto stored = [&](Field f) { return t.storedValue(key, f).toDouble(); };
  EXPECT_DOUBLE_EQ(stored(Field::RashodDisel), 130.4);
  EXPECT_DOUBLE_EQ(stored(Field::RashodDiselMin), 680);
  EXPECT_DOUBLE_EQ(stored(Field::Qzp1), 623.33);
  EXPECT_DOUBLE_EQ(stored(Field::Qzp), 680);
  EXPECT_DOUBLE_EQ(stored(Field::Qp), 1514.44);
}

// With CO2 off, a fresh-air CO2 of 0 is accepted and Qzp5 stays 0. Once it is on, 0 is refused.
// With 0.03 fresh and 0.53 allowed, Qzp5 = 100 · 1 / 0.5 = 200 and Qp2 = 100 · 3 / 0.5 = 600,
// which then decides Qp. An allowed value equal to the fresh one is refused as a division by zero.
TEST_F(AirQuantityTest, CO2QuantitiesOnlyWhenSwitchedOn) {
  Doc d = roadheaderDrive();
  d.KONCVSVEZHSTRUECO2 = 0;  // would be refused if CO2 were on
  d.Izpug = 1;
  EXPECT_EQ(compute(d).Qzp5, 0);
  d.CALC_CO2 = 1;
  expectError(d, u"Концентрация СО2 в свежей струе должна быть в интервале от 0.03% до 100%!"_s,
              u"vgParamsKONCVSVEZHSTRUECO2"_s);
  d.KONCVSVEZHSTRUECO2 = 0.03;
  d.DOPUSTKONCCO2 = 0.53;
  d.Ipug = 3;
  const Doc done = compute(d);
  EXPECT_DOUBLE_EQ(done.Qzp5, 200);
  EXPECT_DOUBLE_EQ(done.Qp2, 600);
  EXPECT_DOUBLE_EQ(done.Qp, 600);
  d.DOPUSTKONCCO2 = 0.03;
  expectError(
      d, u"Деление на ноль! Допустимая концентрация CO2 и концентрация в свежей струе совпадают!"_s,
      u"vgParamsDOPUSTKONCCO2"_s);
}

// Fresh-air methane of 0.04 is refused but 0.05 is accepted, so the bound itself passes. A fan on
// the surface accepts even 0.
TEST_F(AirQuantityTest, RefusalsWithTheirTexts) {
  Doc lean = roadheaderDrive();
  lean.KONCVSVEZHSTRUEMETAN = 0.04;
  expectError(lean, u"Концентрация метана в свежей струе должна быть более 0.05!"_s,
              u"vgParamsKONCVSVEZHSTRUEMETAN"_s);
  lean.KONCVSVEZHSTRUEMETAN = 0.05;
  EXPECT_NO_THROW(compute(lean));
  lean.KONCVSVEZHSTRUEMETAN = 0;
  lean.VMP_ON_SURFACE = 1;
  EXPECT_NO_THROW(compute(lean)) << "a fan on the surface takes clean air";

  // An allowed methane of 0.1 equals the drive's fresh-air 0.1, which would make the denominator 1
  // − 1 zero.
  Doc same = roadheaderDrive();
  same.DOPUSTKONCMETANA = 0.1;
  expectError(
      same,
      u"Деление на ноль! Допустимая концентрация метана и концентрация в свежей струе совпадают!"_s,
      u"vgParamsDOPUSTKONCMETANA"_s);

  Doc blast = blastingDrive();
  // In the blasting drive, Cmax equal to the fresh-air 0.1 is refused, and the error names the
  // fresh-air row rather than Cmax.
  blast.Cmax = 0.1;
  expectError(blast,
              u"Деление на ноль! Проверьте параметр: \"Концентрация метана в свеж. струе\""_s,
              u"vgParamsKONCVSVEZHSTRUEMETAN"_s);
  blast = blastingDrive();
  // A zero drive length leaves the three section lengths summing to 0, which the step refuses
  // before dividing.
  blast.dlinatupika = 0;
  expectError(
      blast,
      u"Деление на ноль! Проверьте сумму следующих параметров: \"Длина тупика (от сбойки)\", "
      u"\"Длина уч.2, м\", \"Длина уч.3, м\""_s,
      u"vgParamsDLINATUPIKA"_s);
  blast = blastingDrive();
  // A ventilation time of 0 lies outside the open range quoted in the text.
  blast.VREMAPROVETR = 0;
  expectError(
      blast,
      u"Неверное значение параметра \"Время проветривания, мин\". Значения должны лежать в пределах (0,00; 10000000,00)"_s,
      u"vgParamsVREMAPROVETR"_s);
  blast = blastingDrive();
  blast.DOPUSTKONCMETANA = 0.1;  // C = C0 is caught only by the mouth quantity
  // Here the failure surfaces as ENonFiniteValue, not as an ECalcException with a row.
  EXPECT_THROW(compute(blast), ENonFiniteValue);
}

// Two workings run together. A is a roadheader drive, and Б is a cross-cut whose crossed seams are
// keyed by its ID. For Б, Qzp is max(94.62, 210, 197.74, 60) = 210, and Qp = max(Qp1 111.11, Qzp
// 210) = 210.
TEST_F(AirQuantityTest, WholeWorkingsThroughTheRun) {
  const RowKey coal = addNamed(NewRowKind::Working, u"А"_s);
  project.table().edit();
  test::enterKuzbassRoadheaderDrive(project.table());
  project.table().post();
  const RowKey cut = addNamed(NewRowKind::Working, u"Б"_s);
  project.table().edit();
  test::enterDonbassCrossCut(project.table());
  project.table().post();
  test::enterCrossedSeams(project, project.table().storedValue(cut, Field::ID).toInt());
  prompts.answers = {Answer::No};
  ASSERT_TRUE(
      runCalculation(project, protocol, doc, prompts, {}, quantitiesOnly(), settings).success)
      << protocolTexts().join(u'\n').toStdString();

  auto stored = [&](RowKey key, Field f) { return project.table().storedValue(key, f).toDouble(); };
  EXPECT_DOUBLE_EQ(stored(coal, Field::Qzp1), 623.33);
  EXPECT_DOUBLE_EQ(stored(coal, Field::Qzp2), 194.4);
  EXPECT_DOUBLE_EQ(stored(coal, Field::Qzp), 623.33);
  EXPECT_DOUBLE_EQ(stored(coal, Field::Qp), 1514.44);
  EXPECT_GT(stored(coal, Field::hv), 0);

  EXPECT_DOUBLE_EQ(stored(cut, Field::Qzp1), 94.62);
  EXPECT_DOUBLE_EQ(stored(cut, Field::Qzp2), 210);
  EXPECT_DOUBLE_EQ(stored(cut, Field::Qzp3), 197.74);
  EXPECT_EQ(stored(cut, Field::Qzp4), 60);
  EXPECT_DOUBLE_EQ(stored(cut, Field::Qzp), 210);
  EXPECT_DOUBLE_EQ(stored(cut, Field::Qp1), 111.11);
  EXPECT_DOUBLE_EQ(stored(cut, Field::Qp), 210);
  EXPECT_EQ(stored(cut, Field::DLINATRUB), 600) << "the entered duct length";
}

}  // namespace
}  // namespace vx
