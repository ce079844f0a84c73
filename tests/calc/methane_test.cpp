/*
 * Tests the methane-emission calculation of workings in two ways: as full runs over a project
 * table, and as single step functions applied to a bare Doc. The MethaneTest fixture adds a row,
 * lets a reference-input helper fill it, runs the calculation and compares the stored fields with
 * expected values within 1e-9. The free-standing tests call the drift-parameter, time-factor,
 * residual-content and methane-content steps directly. They probe table breakpoints, band edges
 * and the errors each step raises. Several cases check what must stay unchanged: another working's
 * seam, a rock drive's coefficients, and an emission whose driving-way text does not match
 * exactly.
 */
#include "calc/methane.h"

#include "calc/table_3_2.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/reference_workings.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Each test starts from the CalcFixture project, so a test's rows exist only after computeWorking
// and hold results only after runAll.
class MethaneTest : public test::CalcFixture {
 protected:
  // Adds a working, enters its inputs and runs the whole calculation.
  template <typename Enter>
  RowKey computeWorking(Enter enter, NewRowKind kind = NewRowKind::Working) {
    // The new row becomes current, and the enter callback writes its inputs between edit and post
    // so they are stored as one edit; no calculation happens here.
    const RowKey key = addNamed(kind, u"Выработка"_s);
    project.table().edit();
    enter(project.table());
    project.table().post();
    return key;
  }
  // A No answer is queued for the run's prompt so the run never waits on input; the pipeline is
  // the one quantitiesOnly() builds.
  CalcRunResult runAll() {
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, {}, quantitiesOnly(), settings);
  }
  double stored(RowKey key, Field f) const {
    return project.table().storedValue(key, f).toDouble();
  }

  struct Expect {
    Field field;
    double value;
  };
  // On a mismatch, the field's name is printed so the failing quantity can be told apart in a long
  // list.
  void expectStored(RowKey key, std::initializer_list<Expect> expected) {
    for (const Expect& e : expected)
      EXPECT_NEAR(stored(key, e.field), e.value, 1e-9)
          << fieldName(e.field).toString().toStdString();
  }
};

TEST_F(MethaneTest, KuzbassRoadheaderDriveInCoal) {
  const RowKey key = computeWorking(test::enterKuzbassRoadheaderDrive);
  // On failure the protocol is dumped, because a failed run would otherwise only show false.
  ASSERT_TRUE(runAll().success) << protocolTexts().join(u'\n').toStdString();
  expectStored(key, {{Field::beta, 0.95},
                     {Field::a3, 0.41},
                     {Field::Tpr, 60},
                     {Field::Tu, 11.57},
                     {Field::KOEFGAZOOTDACHIA2, 0.115},
                     {Field::KOEFGAZOOTDACHIB2, 0.25},
                     {Field::n1, 2},
                     {Field::kTU, 0.2121},
                     {Field::METANONOSNOST, 16},
                     {Field::OSTMETANONOSNOST, 2},
                     {Field::OSTMETANONOSNOST_G, 2.5},
                     {Field::Kwa, 0.8},
                     {Field::x_x0, 14},
                     {Field::kT, 7.75},
                     {Field::Ipov, 9.47},
                     {Field::Ipovper, 0},
                     {Field::kTvirab, 7.75},
                     {Field::kTvmp, 0},
                     {Field::Ipar, 0},
                     {Field::Ioup, 4.16},
                     {Field::kT20, 1.19},
                     {Field::Ist20, 1.45},
                     {Field::Izp, 5.61},
                     {Field::Ip, 13.63},
                     {Field::Izp_bez_degaz, 5.61},
                     {Field::Ip_bez_degaz, 13.63},
                     {Field::Ippoln, 13.63},
                     {Field::Ippoln_bez_degaz, 13.63},
                     {Field::DLINAVIRAB, 600}});
}

TEST_F(MethaneTest, DonbassCrossCutWithTwoSeams) {
  const RowKey key = computeWorking(test::enterDonbassCrossCut);
  const int id = project.table().storedValue(key, Field::ID).toInt();
  // Two seams are attached to this working's ID; the extra seam below is keyed to id + 100 so that
  // it belongs to no working in the project.
  test::enterCrossedSeams(project, id);
  // A seam of another working is not counted.
  const SeamKey foreign = project.seams().append(id + 100);
  project.seams().setValue(foreign, BedField::MOSHNPLASTA, 5.0);

  ASSERT_TRUE(runAll().success) << protocolTexts().join(u'\n').toStdString();
  expectStored(key, {{Field::beta, 1},
                     {Field::a3, 5.2},
                     {Field::Tpr, 4.49},
                     {Field::Kv, 0.7},
                     {Field::KOEFGAZOOTDACHIA2, 0.051},
                     {Field::KOEFGAZOOTDACHIB2, 0.7},
                     {Field::n1, 1},
                     {Field::kTU, 0},
                     {Field::OSTMETANONOSNOST_G, 2.75},
                     {Field::METANONOSNOST_G, 21.18},
                     {Field::OSTMETANONOSNOST, 2.34},
                     {Field::x_x0, 15.66},
                     {Field::kT, 0.68},
                     {Field::Ipov, 0.07},
                     {Field::Ipovper, 0.16},
                     {Field::kTvirab, 6.4},
                     {Field::kTvmp, 0},
                     {Field::Ioup, 0.77},
                     {Field::kT20, 0.35},
                     {Field::Ist20, 0.04},
                     {Field::Izp, 2.35},
                     {Field::Ip, 1.00},
                     {Field::Izp_bez_degaz, 3.36},
                     {Field::Ip_bez_degaz, 1.43},
                     {Field::Ippoln, 1.00}});

  // rowsOf returns only this working's seams, so the count of 2 also shows the foreign row was not
  // picked up.
  const std::vector<SeamKey> seams = project.seams().rowsOf(id);
  ASSERT_EQ(seams.size(), 2u);
  struct SeamExpect {
    QString name;
    double Tpr, kT, x_x0, Ipov;
  };
  // The expected rows are in name order; each seam gets its own Tpr, kT, x_x0 and Ipov, while beta
  // and a3 come from the working.
  const SeamExpect expected[] = {{u"k5"_s, 4.24, 1.02, 15.66, 0.08},
                                 {u"k6"_s, 5.05, 0.86, 12.02, 0.08}};
  for (size_t i = 0; i < seams.size(); ++i) {
    const Bed bed = project.seams().load(seams[i]);
    SCOPED_TRACE(bed.BED_NAME.toStdString());
    EXPECT_EQ(bed.BED_NAME, expected[i].name) << "seams in name order";
    EXPECT_NEAR(bed.Tpr, expected[i].Tpr, 1e-9);
    EXPECT_NEAR(bed.kT, expected[i].kT, 1e-9);
    EXPECT_NEAR(bed.x_x0, expected[i].x_x0, 1e-9);
    EXPECT_NEAR(bed.Ipov, expected[i].Ipov, 1e-9);
    EXPECT_EQ(bed.beta, 1.0);
    EXPECT_EQ(bed.a3, 5.2);
  }
  // An empty QVariant shows the calculation never wrote to the other working's seam.
  EXPECT_EQ(project.seams().value(foreign, BedField::Ipov), QVariant()) << "untouched";
}

TEST_F(MethaneTest, CrossCutWithoutSeamsHasNoCrossedSeamEmission) {
  const RowKey key = computeWorking(test::enterDonbassCrossCut);
  ASSERT_TRUE(runAll().success);
  EXPECT_EQ(stored(key, Field::Ipovper), 0.0);
  // With no seams, the sum has only two terms: 0.07 + 0.77 = 0.84.
  EXPECT_NEAR(stored(key, Field::Ip), 0.84, 1e-9);  // Ipov 0.07 + Ioup 0.77
}

TEST_F(MethaneTest, DonbassAnalogueDriveInAGroup) {
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  (void)group;
  // The paired kind is added after the group row, so the working falls inside it; this case checks
  // Ipar and kTvmp, which stay 0 in the single drives above.
  const RowKey key = computeWorking(test::enterDonbassAnalogueDrive, NewRowKind::PairedWorking);
  ASSERT_TRUE(runAll().success) << protocolTexts().join(u'\n').toStdString();
  expectStored(key, {{Field::Tpr, 62.5},
                     {Field::Tu, 6.3},
                     {Field::KOEFGAZOOTDACHIA2, 0.115},
                     {Field::KOEFGAZOOTDACHIB2, 0.25},
                     {Field::kTU, 0.1822},
                     {Field::Tprf, 60},
                     {Field::ANALOGKt, 8.33},
                     {Field::Ipovf, 2},
                     {Field::KOEFUVELICHGAZONOS, 0.72},
                     {Field::x_x0, 9.22},
                     {Field::kT, 8.47},
                     {Field::Ipov, 2.34},
                     {Field::kTvirab, 10.16},
                     {Field::kTvmp, 6.61},
                     {Field::Ipar, 0.98},
                     {Field::Ioup, 3.36},
                     {Field::kT20, 1.33},
                     {Field::Ist20, 0.37},
                     {Field::Izp, 3.73},
                     {Field::Ip, 5.70},
                     {Field::Ippoln, 6.17},
                     {Field::Ippoln_bez_degaz, 6.17},
                     {Field::DLINAVIRAB, 900}});
}

// The coal drive is run once so that nonzero emissions exist, then it is recalculated as a rock
// drive to show the emissions are zeroed and not merely left in place.
TEST_F(MethaneTest, RockDriveEmitsNothingButKeepsItsCoefficients) {
  const RowKey key = computeWorking(test::enterKuzbassRoadheaderDrive);
  ASSERT_TRUE(runAll().success);
  ASSERT_GT(stored(key, Field::Ip), 0);
  project.table().setCurrent(key);
  project.table().edit();
  project.table().setValue(Field::SPOSOBPROVED, u"По породе"_s);
  project.table().post();
  ASSERT_TRUE(runAll().success);
  for (Field f :
       {Field::Ioup, Field::Ipov, Field::Ip, Field::Izp, Field::Ip_bez_degaz, Field::Izp_bez_degaz,
        Field::Ippoln, Field::Ippoln_bez_degaz, Field::Ipar, Field::x_x0})
    EXPECT_EQ(stored(key, f), 0.0) << fieldName(f).toString().toStdString();
  // beta and Tpr keep their coal values, so the drift coefficients are still computed for rock.
  EXPECT_EQ(stored(key, Field::beta), 0.95);
  EXPECT_EQ(stored(key, Field::Tpr), 60.0);
}

// calcMethane is called directly on a Doc that never touches the table, so any change to Ip could
// only come from the step itself.
TEST_F(MethaneTest, OtherWayOfDrivingKeepsThePreviousEmission) {
  Doc d;
  d.MOSHNPLASTA = 2;
  d.SKOROSTPROVED = 5;
  d.sechvsvetu = 10;
  d.SPOSOBPROVED = u"по углю"_s;  // not the exact text
  d.Ip = 7.5;
  CalcContext ctx{project, protocol, d};
  calcMethane(ctx);
  EXPECT_EQ(d.Ip, 7.5);
}

struct BetaCase {
  double mp, S, beta;
};

TEST(DriftParams, BetaByTheTableAtItsBreakpoints) {
  const BetaCase cases[] = {
      {4, 16, 1.0},      {4, 12.96, 0.95}, {4, 10.24, 0.91}, {4, 7.84, 0.85}, {4, 5.76, 0.76},
      {4, 4, 0.65},      {4, 2.56, 0.54},  {4, 1.44, 0.43},  {4, 0.64, 0.34}, {4, 0.16, 0.26},
      {4, 0.0001, 0.26}, {3.5, 1, 1.0},    {3.51, 1, 0.43},
  };
  for (const BetaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mp " << c.mp << ", S " << c.S);
    Doc d;
    d.MOSHNPLASTA = c.mp;
    d.sechvsvetu = c.S;
    d.SKOROSTPROVED = 5;
    calcDriftParams(d);
    EXPECT_EQ(d.beta, c.beta);
  }
}

TEST(DriftParams, A3ByBasinAndVolatileYield) {
  // The V values sit on both sides of each band edge. Edges up to 35 keep the lower band's a3 at
  // the edge itself, for example 8 → 0.14 and 11.99 → 0.18, while 42 already takes the next band's
  // 0.28.
  const std::pair<double, double> byV[] = {
      {0, 0.14},     {7.99, 0.14},  {8, 0.14},     {11.99, 0.18}, {12, 0.18},
      {17.99, 0.28}, {18, 0.28},    {25.99, 0.43}, {26, 0.43},    {34.99, 0.38},
      {35, 0.38},    {41.99, 0.30}, {42, 0.28},    {70, 0.28},
  };
  for (const auto& [V, a3] : byV) {
    Doc d;
    d.MOSHNPLASTA = 2;
    d.SKOROSTPROVED = 5;
    d.VIHODLETUCHIH = V;
    d.POOL = u"Кузнецкий"_s;
    calcDriftParams(d);
    EXPECT_DOUBLE_EQ(d.a3, a3) << "V " << V;
    // For this basin a3 is 5.2 whatever the yield, so the same Doc is reused with only POOL
    // changed.
    d.POOL = u"Львовско-Волынский"_s;
    calcDriftParams(d);
    EXPECT_DOUBLE_EQ(d.a3, 5.2);
  }
}

TEST(DriftParams, GasReleaseOfBrokenCoal) {
  struct Case {
    QString pool, way;
    double V, Tu, a2, b2, n1;
  };
  // The Donbass rows put the Tu edge at 6. The layered second-layer way gives a tenth of a2
  // (0.0115). The Kuzbass rows put the V edges at 16 and 36. n1 is 1 for Donbass and 2 for every
  // other basin listed.
  const Case cases[] = {
      {u"Донецкий"_s, u"По углю"_s, 20, 6, 0.051, 0.7, 1},
      {u"Донецкий"_s, u"По углю"_s, 20, 6.01, 0.115, 0.25, 1},
      {u"Донецкий"_s, u"Вприсечку с разделением на слои (2 слой)"_s, 20, 6.01, 0.0115, 0.25, 1},
      {u"Кузнецкий"_s, u"По углю"_s, 15.99, 8, 0.075, 0.25, 2},
      {u"Кузнецкий"_s, u"По углю"_s, 16, 8, 0.115, 0.25, 2},
      {u"Кузнецкий"_s, u"По углю"_s, 35.99, 8, 0.115, 0.25, 2},
      {u"Кузнецкий"_s, u"По углю"_s, 36, 8, 0.075, 0.25, 2},
      {u"Карагандинский (К18-К10)"_s, u"По углю"_s, 20, 8, 0.075, 0.25, 2},
      {u"Карагандинский (К7-К1, долинская свита)"_s, u"По углю"_s, 20, 8, 0.044, 0.25, 2},
      {u"Воркутинский (Мощный, Тройной, Четвертый, Пятый)"_s, u"По углю"_s, 20, 8, 0.115, 0.25, 2},
      {u"Воркутинский (Тройной после подработки)"_s, u"По углю"_s, 20, 8, 0.033, 0.25, 2},
      {u"Другой"_s, u"По углю"_s, 20, 8, 0.115, 0.25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool.toStdString() + " V " + std::to_string(c.V) + " Tu " +
                 std::to_string(c.Tu));
    Doc d;
    d.MOSHNPLASTA = 2;
    d.SKOROSTPROVED = 5;
    d.POOL = c.pool;
    d.SPOSOBPROVED = c.way;
    d.VIHODLETUCHIH = c.V;
    d.SREDSTVAPROVED = u"Буровзрывной"_s;  // Tu stays as stored
    d.Tu = c.Tu;
    calcDriftParams(d);
    EXPECT_DOUBLE_EQ(d.KOEFGAZOOTDACHIA2, c.a2);
    EXPECT_EQ(d.KOEFGAZOOTDACHIB2, c.b2);
    EXPECT_EQ(d.n1, c.n1);
  }
}

TEST(DriftParams, BlastingRateCoefficientAndTheRoadheadersOwnChecks) {
  // Kv is 1.0 at and above 6, 0.9 at 5.2, and 0.4 at 1.0 and below; the 0.5 case shows the low end
  // is clamped.
  for (const auto& [v, Kv] :
       {std::pair{6.0, 1.0}, {7.5, 1.0}, {5.2, 0.9}, {1.0, 0.4}, {0.5, 0.4}}) {
    Doc d;
    d.MOSHNPLASTA = 2;
    d.SKOROSTPROVED = v;
    d.SREDSTVAPROVED = u"Буровзрывной"_s;
    d.PODVIGKOMBAYNA = 0;  // not checked for drilling and blasting
    calcDriftParams(d);
    EXPECT_DOUBLE_EQ(d.Kv, Kv) << "v " << v;
  }
  // With a roadheader both checks apply: feed below 1 and a zero output each throw, and the valid
  // pair is restored between cases so that only one input fails at a time.
  Doc d;
  d.MOSHNPLASTA = 2;
  d.SKOROSTPROVED = 5;
  d.SREDSTVAPROVED = u"Комбайн"_s;
  d.proizvodkomb = 1;
  d.PODVIGKOMBAYNA = 1;
  EXPECT_NO_THROW(calcDriftParams(d));
  d.PODVIGKOMBAYNA = 0.99;
  EXPECT_THROW(calcDriftParams(d), ECalcException);
  d.PODVIGKOMBAYNA = 1;
  d.proizvodkomb = 0;
  EXPECT_THROW(calcDriftParams(d), ECalcException);
}

TEST(DriftParams, CrossCutNeedsADipAngle) {
  Doc d;
  d.MOSHNPLASTA = 2;
  d.SKOROSTPROVED = 5;
  d.sechvsvetu = 10;
  d.SPOSOBPROVED = u"Квершлаг"_s;
  // A dip of 180 is refused with the same message as 0, so both ends of the angle range count as
  // no dip.
  for (double dip : {0.0, 180.0}) {
    d.UGOLPADENIA = dip;
    try {
      calcDriftParams(d);
      FAIL() << "dip " << dip;
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(), u"Угол падения пласта не может быть равным 0!"_s);
      EXPECT_EQ(e.row(), u"vgParamsUGOLPADENIA"_s);
    }
  }
}

// PARENT_ID is left at its default here, so the working is outside a group and its length becomes
// the dead-end length. Once a parent is set, the entered 900 stays.
TEST(DriftParams, WorkingOutsideAGroupIsAsLongAsItsDeadEnd) {
  Doc d;
  d.MOSHNPLASTA = 2;
  d.SKOROSTPROVED = 5;
  d.dlinatupika = 350;
  d.DLINAVIRAB = 900;
  calcDriftParams(d);
  EXPECT_EQ(d.DLINAVIRAB, 350);
  d.PARENT_ID = 4;
  d.DLINAVIRAB = 900;
  calcDriftParams(d);
  EXPECT_EQ(d.DLINAVIRAB, 900);
}

// The cases pair values just below, at and above each edge: T = 180 against 180.5 and 181, and Tst
// = 10 against 10.01. They also show that at T = 181 the Kuzbass and Donbass factors agree (13.4).
TEST(TimeFactor, EachBranchAtItsBoundaries) {
  struct Case {
    QString pool;
    double Tst, T, kT;
  };
  const Case cases[] = {
      {u"Кузнецкий"_s, 10, 180, 13.42}, {u"Кузнецкий"_s, 10, 180.5, 13.4},
      {u"Кузнецкий"_s, 10, 181, 13.4},  {u"Кузнецкий"_s, 0, 60, 7.75},
      {u"Донецкий"_s, 10, 100, 9.89},   {u"Донецкий"_s, 10, 181, 13.4},
      {u"Кузнецкий"_s, 10.01, 5, 0.71}, {u"Донецкий"_s, 10.01, 5, 0.84},
      {u"Донецкий"_s, 15, 4.49, 0.68},  {u"Кузнецкий"_s, 10.01, 500, 19.42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool.toStdString() + " " + std::to_string(c.Tst) + " " + std::to_string(c.T));
    EXPECT_DOUBLE_EQ(timeFactor(c.pool, c.Tst, c.T), c.kT);
  }
}

TEST(Table3_2, LooksUpInterpolatesAndClamps) {
  struct Case {
    QString pool;
    double V;
    std::optional<double> Xog;
  };
  const Case cases[] = {
      {u"Кузнецкий"_s, 1, 3.5},        {u"Кузнецкий"_s, 60, 2.5},
      {u"Кузнецкий"_s, 10, 3.0},       {u"Донецкий"_s, 2, 12.1},
      {u"Донецкий"_s, 8, 5.3},         {u"Донецкий"_s, 49.99, 1.70},
      {u"Донецкий"_s, 50, 1.7},        {u"Львовско-Волынский"_s, 24, 2.75},
      {u"Экибастузский"_s, 20, 5.75},  {u"Печорский"_s, 5, 7.0},
      {u"Угловский"_s, 30, 1.0},       {u"Карагандинский (К18-К10)"_s, 20, std::nullopt},
      {u"Другой"_s, 20, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool.toStdString() + " V " + std::to_string(c.V));
    // An empty optional means the table has no row for the basin, as with the К18-К10 Karaganda
    // seams and "Другой"; a V outside the table's range takes its end value, for example 60 → 2.5
    // and 50 → 1.7.
    const std::optional<double> Xog = residualContentG(c.pool, c.V);
    ASSERT_EQ(Xog.has_value(), c.Xog.has_value());
    if (Xog) {
      EXPECT_DOUBLE_EQ(*Xog, *c.Xog);
    }
  }
  // basinGroup sends the К7-К1 Karaganda seams to the "Другой" group, which residualContentG
  // leaves without a value.
  EXPECT_EQ(basinGroup(u"Карагандинский (К7-К1, долинская свита)"_s), u"Другой"_s);
}

TEST(MethaneContent, DerivesTheFormThatWasNotEntered) {
  Doc d;
  d.POOL = u"Другой"_s;
  d.VLAZHNOSTUGLA = 5;
  d.ZOLNOSTUGLA = 10;
  d.METANONOSNOST = 18;
  d.OSTMETANONOSNOST_G = 3;
  d.USE_Xog = 1;
  // Only the as-received content and the residual in the G form are entered, so the step derives
  // the other form of each. Kwa is (100 − 5 − 10) / 100 = 0.85, 18 / 0.85 ≈ 21.18 and 3 · 0.85 =
  // 2.55.
  calcMethaneContent(d);
  EXPECT_DOUBLE_EQ(d.Kwa, 0.85);
  EXPECT_DOUBLE_EQ(d.METANONOSNOST_G, 21.18);
  EXPECT_DOUBLE_EQ(d.OSTMETANONOSNOST, 2.55);

  d.VLAZHNOSTUGLA = 60;
  // 60 + 40 leaves Kwa at 0, so dividing by it gives a non-finite result, which the step reports
  // as ENonFiniteValue.
  d.ZOLNOSTUGLA = 40;  // no combustible mass: the conversion fails
  EXPECT_THROW(calcMethaneContent(d), ENonFiniteValue);
}

// An entered G content under the table's residual would make x_x0 negative; the run stores 0 for
// it and for the emission that depends on it.
TEST_F(MethaneTest, NaturalContentDifferenceIsNeverNegative) {
  const RowKey key = computeWorking([](ProjectTable& t) {
    test::enterKuzbassRoadheaderDrive(t);
    t.setValue(Field::METANONOSNOST_G, 1.0);  // below the residual content of the table
  });
  ASSERT_TRUE(runAll().success);
  EXPECT_EQ(stored(key, Field::x_x0), 0.0);
  EXPECT_EQ(stored(key, Field::Ipov), 0.0);
}

// The return-air concentration is set leaner than the intake so that the content difference turns
// negative.
TEST_F(MethaneTest, ActualContentBelowTheIntakeFailsOutsideDonbass) {
  const RowKey key = computeWorking([](ProjectTable& t) {
    test::enterDonbassAnalogueDrive(t);
    t.setValue(Field::KONCENTRACIAMETANA, 0.05);  // return leaner than intake
  });
  ASSERT_TRUE(runAll().success) << "Donbass takes a negative difference";
  EXPECT_LT(stored(key, Field::x_x0), 0);

  project.table().setCurrent(key);
  project.table().edit();
  // The same row is moved to Kuzbass; the run then fails, and the only protocol error is the
  // generic unknown-error text, not a message naming the field.
  project.table().setValue(Field::POOL, u"Кузнецкий"_s);
  project.table().post();
  EXPECT_FALSE(runAll().success);
  EXPECT_EQ(errorTexts(), QStringList{u"Неизвестная ошибка расчета."_s});
}

}  // namespace
}  // namespace vx
