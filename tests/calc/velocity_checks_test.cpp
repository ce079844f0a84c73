#include "calc/calc_steps.h"
#include "calc/calculation_run.h"
#include "ductfan/duct_leakage.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/recording_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A 0.5 m flexible duct of 500 m whose fan stands at the mouth: the duct up
// to the mouth has no length and leaks nothing, so the mouth receives the
// fan's whole delivery Qvr, while the face receives much less.
void enterDuct(Doc& d, double delivery) {
  d.TIPTRUB = u"гибкий"_s;
  d.DIAMETRTRUB = 0.5;
  d.DLINATRUB = 500;
  d.DLINATRUB_OT_UST = 500;
  d.COOLING_SCHEME_CODE = 1;
  d.Qvr = delivery;
}

// The cross-section at which Q m³/min moves at exactly v m/s, the velocity
// computed as Q / S / 60; none when no double gives exactly v.
std::optional<double> sectionFor(double Q, double v) {
  double S = Q / 60 / v;
  for (int i = 0; i < 64; ++i) {
    const double reached = Q / S / 60;
    if (reached == v) return S;
    S = std::nextafter(S, reached > v ? std::numeric_limits<double>::infinity() : 0.0);
  }
  return std::nullopt;
}

enum class At { Face, Mouth };

struct VelocityCase {
  At at;         // where the velocity v is set exactly
  double v;      // m/s
  int diesel;    // USE_DISEL; the vehicles run at 12.6 km/h, 3.5 m/s exactly
  QString text;  // the protocol line; empty when the working passes
  QString row;
};

class VelocityChecksTest : public test::CalcFixture {
 protected:
  // The limits are compared without tolerance, so each case's velocity must
  // be the limit itself, not a neighbour of it: a delivery is chosen whose
  // face air and mouth air (the delivery itself) reach every velocity of the
  // cases exactly.
  void chooseDelivery(std::span<const VelocityCase> cases) {
    for (double candidate = 300; candidate < 340; ++candidate) {
      Doc probe;
      enterDuct(probe, candidate);
      test::RecordingSink sink;
      const double face = findFaceAir(probe, sink, candidate).Qzp;
      ASSERT_TRUE(sink.texts.isEmpty());
      // A face velocity and a mouth velocity are never both within 0.5 m/s
      // of the vehicles in the cases.
      ASSERT_LT(face, 0.75 * candidate);
      if (std::all_of(cases.begin(), cases.end(), [&](const VelocityCase& c) {
            return sectionFor(c.at == At::Face ? face : candidate, c.v).has_value();
          })) {
        delivery = candidate;
        faceAir = face;
        return;
      }
    }
    FAIL() << "no delivery reaches every velocity exactly";
  }

  // One working through the run whose calculation is only the velocity
  // checks, with the cross-section that gives the case's velocity.
  void run(const VelocityCase& c) {
    project.reset();
    key = addNamed(NewRowKind::Working, u"Штрек 7"_s);
    const double S = *sectionFor(c.at == At::Face ? faceAir : delivery, c.v);
    CalcPipeline pipeline;
    pipeline.checkParams = [](CalcContext&) {};
    pipeline.calcWorking = [&](CalcContext& ctx) {
      Doc& d = ctx.doc;
      enterDuct(d, delivery);
      d.sechvsvetu = S;
      d.USE_DISEL = c.diesel;
      d.v_disel = 12.6;
      d.Qzpr = d.Qpr = 0;
      checkVelocities(ctx);
    };
    pipeline.calcGroups = [](CalcContext&) {};
    prompts.answers = {Answer::No};
    runCalculation(project, protocol, doc, prompts, {}, pipeline, settings);
  }
  double stored(Field f) const { return project.table().storedValue(key, f).toDouble(); }

  double delivery = 0;  // Qvr, m³/min
  double faceAir = 0;   // what the face receives of it, m³/min
  RowKey key = 0;
  test::LocaleGuard russian{QLocale(QLocale::Russian)};
};

QString faceLimit(const char16_t* v) {
  return u"Согласно п. 235 ПБ  (стр. 75) максимальная скорость воздуха в призабойном пространстве "
         u"тупиковых выработок ("_s +
         QString::fromUtf16(v) + u") не должна превышать 4 м/с!"_s;
}
QString faceDiesel(const char16_t* v) {
  return u"Разница скоростей потока воздуха в призабойном пространстве ("_s +
         QString::fromUtf16(v) + u" м/сек) и дизелевоза (3,50 м/сек) менее 0.5 м/сек!"_s;
}
QString mouthDiesel(const char16_t* v) {
  return u"Разница скоростей потока воздуха в устье выработки ("_s + QString::fromUtf16(v) +
         u" м/сек) и дизелевоза (3,50 м/сек) менее 0.5 м/сек!"_s;
}

TEST_F(VelocityChecksTest, LimitsAreComparedExactlyWhereTheyLie) {
  const QString fan = u"vgParamsFAN"_s;
  const QString vehicle = u"vgParamsv_disel"_s;
  const VelocityCase cases[] = {
      // At most 4 m/s at the face, with 0.00001 of allowance.
      {At::Face, 4.0, 0, {}, {}},
      {At::Face, 4.00001, 0, {}, {}},
      {At::Face, 4.00002, 0, faceLimit(u"4,00"), fan},
      {At::Face, 4.0001, 0, faceLimit(u"4,00"), fan},
      {At::Face, 4.006, 0, faceLimit(u"4,01"), fan},
      // The air at the face must differ from the vehicles by 0.5 m/s, on
      // either side; exactly 0.5 is enough.
      {At::Face, 3.0, 1, {}, {}},
      {At::Face, 4.0, 1, {}, {}},
      {At::Face, 3.01, 1, faceDiesel(u"3,01"), vehicle},
      {At::Face, 3.5, 1, faceDiesel(u"3,50"), vehicle},
      {At::Face, 3.99, 1, faceDiesel(u"3,99"), vehicle},
      // The same at the mouth, where the face air is far from the vehicles.
      {At::Mouth, 3.0, 1, {}, {}},
      {At::Mouth, 4.0, 1, {}, {}},
      {At::Mouth, 3.01, 1, mouthDiesel(u"3,01"), vehicle},
      {At::Mouth, 3.5, 1, mouthDiesel(u"3,50"), vehicle},
      {At::Mouth, 3.99, 1, mouthDiesel(u"3,99"), vehicle},
      // Without vehicles only the 4 m/s limit applies.
      {At::Face, 3.5, 0, {}, {}},
      {At::Mouth, 3.5, 0, {}, {}},
  };
  chooseDelivery(cases);
  if (HasFatalFailure()) return;
  for (const VelocityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.at == At::Face ? "face " : "mouth ") << c.v
                                    << " m/s, USE_DISEL " << c.diesel);
    run(c);
    if (c.text.isEmpty()) {
      EXPECT_EQ(errorTexts(), QStringList()) << "passes";
    } else {
      ASSERT_EQ(errorTexts(), QStringList{c.text});
      const ProtocolEntry& error = protocol.entries().back();
      EXPECT_EQ(error.link->row, c.row);
      EXPECT_EQ(error.link->workingName, u"Штрек 7"_s);
    }
    // What the checks found is written back even when they fail; the mouth
    // is computed only after the face passed.
    EXPECT_EQ(stored(Field::Qzpr), faceAir);
    const bool mouthReached = c.text.isEmpty() || c.at == At::Mouth;
    EXPECT_EQ(stored(Field::Qpr), mouthReached ? delivery : 0.0);
  }
}

// At the mouth a combined duct is the sleeve alone: the sleeveless section
// lies beyond the mouth. The 0.8 m sleeve of 500 − 200 = 300 m leaks
// Kuttr = Round₄(1.02 + (1.01 − 1.02) · (0.8 − 0.6) / (1 − 0.6)) = 1.015 at
// 151–300 m³/min, so a delivery of 304.5 = 300 · 1.015 brings 300 to the
// mouth. With the sleeveless 100 m of 0.5 m kept it would leak about 11 %
// more.
TEST_F(VelocityChecksTest, CombinedDuctAtTheMouthHasNoSleevelessSection) {
  CalcContext ctx = context();
  Doc& d = ctx.doc;
  d.TIPTRUB = u"комбинированный"_s;
  d.DIAMETRTRUB = 0.8;
  d.DLINATRUB = 500;
  d.DIAMETRTRUB_BEZ_RUK = 0.5;
  d.DLINATRUB_BEZ_RUK = 100;
  d.DLINATRUB_OT_UST = 200;
  d.COOLING_SCHEME_CODE = 1;
  d.sechvsvetu = 15;
  d.Qvr = 304.5;
  checkVelocities(ctx);
  EXPECT_DOUBLE_EQ(d.Qpr, 300);
  EXPECT_DOUBLE_EQ(d.Kuttr_do_ust, 1.015);
  // The face is beyond the sleeveless section: Kuttr1 = Round₄(1 + 1.78e-6 ·
  // (0.5 · 100 · Q / 60)²) = 1.0931 near Q = 274.45, where Kuttr1 · Q ≈ 300
  // leaks 1.015 in the sleeve; Round₄(1.0931 · 1.015) = 1.1095 and
  // 304.5 / 1.1095 = 274.45 (within the search's last hundredth).
  EXPECT_NEAR(d.Qzpr, 274.45, 0.011);
  EXPECT_EQ(d.DLINATRUB, 500) << "the record keeps its duct";
  EXPECT_EQ(d.DLINATRUB_BEZ_RUK, 100);
}

}  // namespace
}  // namespace vx
