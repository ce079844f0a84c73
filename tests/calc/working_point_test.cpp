/*
 * Tests the duct and fan side of the calculation. buildDuctCharacteristic samples the duct curve
 * from the working's own face quantity up to a flow limit and stops where the leakage tables end.
 * A fan is picked by name from the sample database and scaled to the cooling scheme. A full run
 * finds the working point where the fan curve meets the duct curve. The DuctCharacteristic and
 * FanSelection tests call the functions on a bare Doc with a RecordingSink, while WorkingPointTest
 * goes through runCalculation on a project row and reads back what was stored. Record flows are
 * m³/min and curve x is the same flow divided by 60; curve y is the pressure divided by 0.980665.
 */
#include "ductfan/working_point.h"
#include "calc/calc_steps.h"
#include "ductfan/duct_leakage.h"
#include "ductfan/fan_database.h"
#include "model/doc_row.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/recording_sink.h"
#include "support/reference_workings.h"

#include <QRegularExpression>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A flexible duct of 0.8 m and 300 m at a face quantity.
Doc flexibleDuct(double Qzp) {
  Doc d;
  d.TIPTRUB = u"гибкий"_s;
  d.DIAMETRTRUB = 0.8;
  d.DLINATRUB = 300;
  d.COOLING_SCHEME_CODE = 1;
  // Qzp is the face quantity the duct must carry, and the sampling is built around it.
  d.Qzp = Qzp;
  return d;
}

TEST(DuctCharacteristic, SamplesEverySixtyWithTheWorkingsOwnQuantity) {
  struct Case {
    double Qzp;
    int points;
  };
  // 1, 61, …, 3541: sixty samples; a quantity between two steps adds one.
  for (const Case c : {Case{150, 61}, {121, 60}, {3700, 60}, {121.004, 60}}) {
    SCOPED_TRACE(c.Qzp);
    Doc d = flexibleDuct(c.Qzp);
    test::RecordingSink sink;
    CubeSpline duct;
    buildDuctCharacteristic(d, sink, duct, 3600);
    EXPECT_EQ(duct.count(), c.points);
    EXPECT_TRUE(duct.built()) << "never two equal flows";
    // The sampled curve is also written into PIPE_CHAR as XML.
    EXPECT_EQ(d.PIPE_CHAR, duct.saveToXml());
    EXPECT_EQ(d.Qzp, c.Qzp) << "the record keeps its own quantity";
  }
  // The curve passes through the working's own required point.
  Doc d = flexibleDuct(150);
  test::RecordingSink sink;
  calcDuctLeakage(d, sink);
  calcFanDuty(d, sink, false);
  CubeSpline duct;
  buildDuctCharacteristic(d, sink, duct, 3600);
  // After leakage and fan duty give Qv and hv, the curve at Qv/60 equals hv/0.980665 within 1e-9,
  // because the sample taken at Qzp is the working's own point.
  EXPECT_NEAR(duct.value(d.Qv / 60), d.hv / 0.980665, 1e-9);
}

// A 0.5 m flexible duct of 60 m, whose leakage has a closed form:
// Kuttr = Round₄(1 + 1.78e-6 · (0.5 · 60)² · q / 60) = Round₄(1 + 2.67e-5 · q)
// and the fan delivers Qv = Round₂(q · Kuttr).
TEST(DuctCharacteristic, SamplesGoOnFromTheWorkingsOwnQuantity) {
  struct Case {
    double Qzp;
    std::vector<double> firstDeliveries;  // Qv of the first samples, by hand
  };
  const Case cases[] = {
      // q = 1, 61, 121, 150, 210, 270: Kuttr 1, 1.0016, 1.0032, 1.004,
      // 1.0056, 1.0072. Without the restart the fifth sample would be
      // q = 181, Qv 181.87.
      {150, {1.00, 61.10, 121.39, 150.60, 211.18, 271.94}},
      // q = 1, 30, 90: Kuttr 1, 1.0008, 1.0024.
      {30, {1.00, 30.02, 90.22}},
      // On a step: nothing inserted; 181: Kuttr 1.0048.
      {121, {1.00, 61.10, 121.39, 181.87}},
      // Just below the limit: …, 3541, then 3590 last.
      {3590, {1.00, 61.10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Qzp);
    // Below Qzp on the steps 1, 61, 121, …; from Qzp on every 60 up to the
    // limit.
    std::vector<double> q;
    // Expected flows: the 60-steps strictly below Qzp, then Qzp and every 60 above it while under
    // 3600. For 150 that is 1, 61, 121, 150, 210, …, 3570, sixty-one points.
    for (double s = 1; s < c.Qzp; s += 60) q.push_back(s);
    for (double s = c.Qzp; s < 3600; s += 60) q.push_back(s);

    Doc d = flexibleDuct(c.Qzp);
    d.DIAMETRTRUB = 0.5;
    d.DLINATRUB = 60;
    test::RecordingSink sink;
    CubeSpline duct;
    buildDuctCharacteristic(d, sink, duct, 3600);
    ASSERT_EQ(duct.count(), static_cast<int>(q.size()));
    // For q = 61: Kuttr = Round₄(1 + 2.67e-5 · 61) = 1.0016 and Qv = Round₂(61 · 1.0016) = 61.10,
    // stored as x = 61.10 / 60.
    for (size_t i = 0; i < c.firstDeliveries.size(); ++i)
      EXPECT_NEAR(duct.getX(static_cast<int>(i)), c.firstDeliveries[i] / 60, 1e-12) << i;
    // The rest within the two roundings: 0.00005 · q of Kuttr, 0.005 of Qv.
    for (size_t i = 0; i < q.size(); ++i)
      EXPECT_NEAR(duct.getX(static_cast<int>(i)) * 60, q[i] * (1 + 2.67e-5 * q[i]),
                  0.00005 * q[i] + 0.005)
          << "sample " << i << " at q = " << q[i];
  }
}

TEST(DuctCharacteristic, LeakageFailureHasItsOwnText) {
  Doc d = flexibleDuct(150);
  // A 1.2 m diameter makes the leakage step fail. The characteristic reports that failure with its
  // own text and links it to the TIPTRUB row.
  d.DIAMETRTRUB = 1.2;
  test::RecordingSink sink;
  CubeSpline duct;
  try {
    buildDuctCharacteristic(d, sink, duct, 3600);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(),
              u"Возникла ошибка при построении сплайна характеристики трубопровода."_s);
    EXPECT_EQ(e.row(), u"vgParamsTIPTRUB"_s);
  }
}

// A combined duct of 0.6 m whose sleeve section of 1545 m leaves the
// regulation's table of sleeves far below 3600 m³/min.
Doc longSleeve(double Qzp) {
  Doc d;
  d.TIPTRUB = u"комбинированный"_s;
  d.DIAMETRTRUB = 0.6;
  d.DLINATRUB = 1837;
  d.DIAMETRTRUB_BEZ_RUK = 1.0;
  d.DLINATRUB_BEZ_RUK = 292;
  d.COOLING_SCHEME_CODE = 6;
  d.Qzp = Qzp;
  return d;
}

TEST(DuctCharacteristic, EndsWhereTheTablesEndOnceItHoldsTheWorkingsOwnPoint) {
  Doc d = longSleeve(248.89);
  test::RecordingSink sink;
  calcDuctLeakage(d, sink);
  calcFanDuty(d, sink, false);
  CubeSpline duct;
  // Qzp 248.89 is still covered by the tables. The build therefore succeeds with fewer than twenty
  // points, ending at the last covered sample instead of failing.
  ASSERT_NO_THROW(buildDuctCharacteristic(d, sink, duct, 3600));
  EXPECT_TRUE(duct.built());
  EXPECT_LT(duct.count(), 20) << "far fewer than the sixty samples up to 3600";
  EXPECT_NEAR(duct.value(d.Qv / 60), d.hv / 0.980665, 1e-9) << "through the own point";
  // The next step beyond the last sample is beyond the tables.
  const double lastFlow = duct.getX(duct.count() - 1) * 60;
  Doc beyond = longSleeve(0);
  bool refused = false;
  // Stepping every 60 from 1, each covered delivery must lie at or below the last sample, so no
  // covered flow was left out. The loop must end with a refusal before 3600.
  for (double q = 1; q < 3600 && !refused; q += 60) {
    beyond.Qzp = q;
    try {
      calcDuctLeakage(beyond, sink);
      calcFanDuty(beyond, sink, false);
      EXPECT_LE(beyond.Qv, lastFlow + 1e-9) << "a covered flow was left out at q = " << q;
    } catch (const EDuctTableError&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);

  // A working whose own quantity the tables do not cover still fails.
  Doc uncovered = longSleeve(1500);
  CubeSpline none;
  // A quantity of 1500 is not covered, so the build does not stop early; it fails with the spline
  // text.
  try {
    buildDuctCharacteristic(uncovered, sink, none, 3600);
    ADD_FAILURE();
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(),
              u"Возникла ошибка при построении сплайна характеристики трубопровода."_s);
  }
}

TEST(FanSelection, ByNameInAnyCaseScaledToTheScheme) {
  // VX_SAMPLE_DB is a macro holding the path of the sample fan database.
  FanDatabase db(QStringLiteral(VX_SAMPLE_DB));
  db.reload({});
  // The name lookup ignores case: "демо-6" finds the fan and returns the database's spelling
  // "Демо-6".
  const CoolerStore plain = selectCoolerForCalculation(db, u"демо-6"_s, 1);
  EXPECT_EQ(plain.Name, u"Демо-6"_s);
  const CoolerStore twin = selectCoolerForCalculation(db, u"Демо-6"_s, 4);
  const CubeSpline& a = plain.NormalCharacter.Angles[0].Spline;
  const CubeSpline& b = twin.NormalCharacter.Angles[0].Spline;
  // Scheme 4 doubles the flow and pressure at the point checked and doubles MaxQ, and the spline
  // comes back built. Scheme 5 leaves the flow unchanged, and scheme 2 leaves the pressure
  // unchanged.
  EXPECT_EQ(b.getX(2), 2 * a.getX(2));
  EXPECT_EQ(b.getY(2), 2 * a.getY(2));
  EXPECT_TRUE(b.built());
  EXPECT_EQ(twin.NormalCharacter.MaxQ, 2 * plain.NormalCharacter.MaxQ);
  const CoolerStore five = selectCoolerForCalculation(db, u"Демо-6"_s, 5);
  EXPECT_EQ(five.NormalCharacter.Angles[0].Spline.getX(2), a.getX(2))
      << "scheme 5 halves the duct instead";
  const CoolerStore two = selectCoolerForCalculation(db, u"Демо-6"_s, 2);
  EXPECT_EQ(two.NormalCharacter.Angles[0].Spline.getY(2), a.getY(2));
  try {
    selectCoolerForCalculation(db, u"Нет такого"_s, 1);
    FAIL();
  } catch (const ENoVMPInDB& e) {
    EXPECT_EQ(e.message(), u"Указанного ВМП нет в локальной БД!"_s);
  }
  // An empty name throws the same ENoVMPInDB as an unknown one.
  EXPECT_THROW(selectCoolerForCalculation(db, QString(), 1), ENoVMPInDB);
}

class WorkingPointTest : public test::CalcFixture {
 protected:
  // Enters the fitting drive with the given fan and angle in one edit/post. The fan name is stored
  // as typed, in whatever case it was given.
  RowKey addFitting(const QString& fan = u"Демо-8"_s, int angle = 2) {
    const RowKey key = addNamed(NewRowKind::Working, u"Штрек"_s);
    project.table().edit();
    test::enterFittingDrive(project.table(), fan, angle);
    project.table().post();
    return key;
  }
  CalcRunResult run() {
    // Prompts are answered with No, and the empty CalcPipeline argument runs the default steps.
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, {}, {}, settings);
  }
  double stored(RowKey key, Field f) const {
    return project.table().storedValue(key, f).toDouble();
  }
};

TEST_F(WorkingPointTest, FanDeliversWhereItsCurveMeetsTheDuct) {
  const RowKey key = addFitting(u"ДЕМО-8"_s);
  ASSERT_TRUE(run().success) << protocolTexts().join(u'\n').toStdString();
  project.table().setCurrent(key);
  Doc d;
  rowToDoc(project, d);
  // The uppercase "ДЕМО-8" entered for the working comes back in the database's spelling.
  EXPECT_EQ(d.Fan, u"Демо-8"_s) << "the database's spelling";
  CoolerStore fan;
  fan.loadFromXml(d.CoolerStore);
  ASSERT_EQ(fan.Name, u"Демо-8"_s);
  // ActiveCoolerAngle selects the curve the fan ran at. Both stored splines are built after
  // loading, before value() is used on them.
  CubeSpline& curve = fan.NormalCharacter.Angles[d.ActiveCoolerAngle].Spline;
  curve.build();
  CubeSpline duct;
  duct.loadFromXml(d.PIPE_CHAR);
  duct.build();
  // Qvr and Hvr, converted to the curves' units, form the working point; both curves pass within
  // 0.5 of H at Q.
  const double Q = d.Qvr / 60, H = d.Hvr / 0.980665;
  EXPECT_GT(d.Qvr, d.Qv) << "this fan gives more than the duct needs";
  EXPECT_NEAR(curve.value(Q), H, 0.5);
  EXPECT_NEAR(duct.value(Q), H, 0.5);
  EXPECT_FALSE(d.COOLCHARPIC.isEmpty());
  EXPECT_EQ(d.COOLCHARPIC.toImage().size(), QSize(560, 297));
  // The air that reaches the face and the mouth: less than the fan gives.
  EXPECT_GT(d.Qzpr, d.Qzp);
  EXPECT_LT(d.Qzpr, d.Qvr);
  EXPECT_GT(d.Qpr, d.Qzpr);
  EXPECT_GT(d.Kuttrz, 1);
}

TEST_F(WorkingPointTest, FailuresOfTheFanStep) {
  struct Case {
    QString fan;
    int angle;
    QString text;
  };
  // Inside a run the missing fan gets a different text from ENoVMPInDB's own message, and an angle
  // of 99 ends as the unknown-error line. Both errors link to the FAN row.
  const Case cases[] = {
      {u"Нет такого"_s, 0, u"Указанный ВМП отсутствует в локальной БД."_s},
      {u"Демо-8"_s, 99, u"Неизвестная ошибка расчета."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    project.reset();
    addFitting(c.fan, c.angle);
    EXPECT_FALSE(run().success);
    ASSERT_EQ(errorTexts().size(), 1) << errorTexts().join(u'\n').toStdString();
    EXPECT_EQ(errorTexts()[0], c.text);
    EXPECT_EQ(protocol.entries().back().link->row, u"vgParamsFAN"_s);
  }
}

TEST_F(WorkingPointTest, NoCrossingWhenTheFanIsTooStrongEverywhere) {
  const RowKey key = addFitting(u"Демо-10"_s, 5);
  project.table().setCurrent(key);
  project.table().edit();
  // With a 20 m duct of 1 m diameter, the angle-5 fan curve stays above the duct curve at every
  // flow, so there is no crossing.
  project.table().setValue(Field::DLINATRUB, 20.0);  // a duct that needs almost nothing
  project.table().setValue(Field::DIAMETRTRUB, 1.0);
  project.table().post();
  EXPECT_FALSE(run().success);
  EXPECT_EQ(errorTexts(),
            QStringList{u"Нет точек пересечения характеристик трубопровода и ВМП."_s});
}

TEST_F(WorkingPointTest, FaceVelocityLimit) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  Doc d = flexibleDuct(0);
  // Of 500 m³/min, more than 480 reaches the face; 480 / 2 / 60 = 4 m/s. The check therefore
  // throws with a two-decimal velocity just above 4 and links to FAN.
  d.Qvr = 500;
  d.DLINATRUB = 50;
  d.sechvsvetu = 2;
  CalcContext ctx = context();
  Doc& record = ctx.doc;
  record = d;
  try {
    checkVelocities(ctx);
    FAIL();
  } catch (const ECalcException& e) {
    static const QRegularExpression text(
        u"^Согласно п\\. 235 ПБ  \\(стр\\. 75\\) максимальная скорость воздуха в призабойном "
        u"пространстве "
        u"тупиковых выработок \\(4,\\d\\d\\) не должна превышать 4 м/с!$"_s);
    EXPECT_TRUE(text.match(e.message()).hasMatch()) << e.message().toStdString();
    EXPECT_EQ(e.row(), u"vgParamsFAN"_s);
  }
  EXPECT_GT(record.Qzpr, 480) << "in the record before the check";
  // The mouth is computed only after the face passes, so Qpr keeps 0.
  EXPECT_EQ(record.Qpr, 0) << "the mouth was not reached";
}

TEST_F(WorkingPointTest, DieselSpeedMustDifferFromTheAir) {
  // Find the face air of the duct first, then choose the cross-section for
  // the velocity wanted.
  Doc probe = flexibleDuct(0);
  test::RecordingSink sink;
  // The face air of this duct at 300 m³/min is found first. Each section is then Qzpr / 60 / v,
  // which makes the face velocity the wanted v.
  const double Qzpr = findFaceAir(probe, sink, 300).Qzp;
  struct Case {
    double airSpeed;
    bool fails;
  };
  for (const Case c : {Case{3.6, true}, {3.0, false}}) {
    SCOPED_TRACE(c.airSpeed);
    Doc d = flexibleDuct(0);
    d.Qvr = 300;
    d.USE_DISEL = 1;
    // 14.4 km/h is 4 m/s. Air at 3.6 m/s differs from it by 0.4, under 0.5, and fails; air at 3.0
    // m/s differs by 1.0 and passes.
    d.v_disel = 14.4;  // 4 m/s
    d.sechvsvetu = Qzpr / 60 / c.airSpeed;
    d.DLINATRUB_OT_UST = 300;  // the mouth at the fan: far more air there
    CalcContext ctx = context();
    ctx.doc = d;
    if (c.fails) {
      try {
        checkVelocities(ctx);
        FAIL();
      } catch (const ECalcException& e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Разница скоростей потока воздуха в призабойном пространстве (3"_s))
            << e.message().toStdString();
        EXPECT_EQ(e.row(), u"vgParamsv_disel"_s);
      }
    } else {
      EXPECT_NO_THROW(checkVelocities(ctx));
      // Once the face check passes, the mouth is computed and Qpr is set.
      EXPECT_GT(ctx.doc.Qpr, 0);
    }
  }
}

}  // namespace
}  // namespace vx
