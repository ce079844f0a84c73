#include "calc/fan_suggestions.h"
#include "calc/analysis_texts.h"
#include "model/errors.h"
#include "model/project_xml.h"
#include "support/calc_fixture.h"
#include "support/reference_workings.h"

#include "support/sampled_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using test::sampledCurve;

CoolerStore fanOf(const QString& name, const CubeSpline& curve, int angle = 0) {
  CoolerStore fan;
  fan.Name = name;
  const int i = fan.NormalCharacter.Angles.addAngle(angle);
  fan.NormalCharacter.Angles[i].Spline.assign(&curve);
  fan.NormalCharacter.Angles[i].RotSpeed = 1500;
  return fan;
}

// The duct: H = 10·Q² (mm, m³/s).
CubeSpline duct() {
  return sampledCurve([](double q) { return 10 * q * q; }, 0.25, 12, 0.25);
}

// Where a fan of straight curve H = h0 − k·Q meets the duct:
// 10·Q² + k·Q − h0 = 0, in m³/min.
double crossing(double h0, double k) {
  return (-k + std::sqrt(k * k + 40 * h0)) / 20 * 60;
}

struct Expected {
  QString fan;
  int scheme;
  double Qvr;
  int fans;
  bool stable;
};

void expectList(const std::vector<FanSuggestion>& found, const std::vector<Expected>& expected,
                double Qv) {
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].fan, expected[i].fan);
    EXPECT_EQ(found[i].scheme, expected[i].scheme);
    EXPECT_NEAR(found[i].Qvr, expected[i].Qvr, 0.5);
    EXPECT_EQ(found[i].fans, expected[i].fans);
    EXPECT_EQ(found[i].stable, expected[i].stable);
    EXPECT_NEAR(found[i].margin, (found[i].Qvr - Qv) / Qv * 100, 1e-9);
    EXPECT_GE(found[i].Qvr, Qv);
  }
}

// Fan A: H = 200 − 50·Q up to 4 m³/s; fan B: H = 100 − 50·Q up to 2 m³/s.
// The duct needs 120 m³/min: alone only A gives it (157 against 92);
// two B in parallel give 129, which beats A by the smaller margin.
TEST(FanSuggestions, OnlyTheFansThatMeetTheDutyBestFirst) {
  FanDatabase db{QString()};
  db.add(fanOf(u"A"_s, sampledCurve([](double q) { return 200 - 50 * q; }, 0, 4, 0.5)));
  db.add(fanOf(u"B"_s, sampledCurve([](double q) { return 100 - 50 * q; }, 0, 2, 0.25)));
  const CubeSpline d = duct();
  const double Qv = 120;

  const std::vector<Expected> expected = {
      {u"B"_s, 2, crossing(100, 25), 2, true},  // flows doubled: 100 − 25·Q
      {u"A"_s, 1, crossing(200, 50), 1, true},
      {u"B"_s, 4, crossing(200, 50), 4, true},  // as A, with four fans
      {u"A"_s, 3, crossing(400, 100), 2, true},
      {u"A"_s, 2, crossing(200, 25), 2, true},
      {u"A"_s, 4, crossing(400, 50), 4, true},
  };
  expectList(suggestFans(db, d, Qv, 1), expected, Qv);
  // Alone (scheme 1), B does not do: 92 m³/min.
  EXPECT_LT(crossing(100, 50), Qv);
  // The two-duct schemes scale the fans alike.
  const std::vector<FanSuggestion> twoDucts = suggestFans(db, d, Qv, 6);
  ASSERT_EQ(twoDucts.size(), expected.size());
  EXPECT_EQ(twoDucts[0].scheme, 6);
  EXPECT_EQ(twoDucts[1].scheme, 5);
  // Nothing meets a duty beyond every fan.
  EXPECT_TRUE(suggestFans(db, d, 5000, 1).empty());
}

// Fan C rises to 260 mm at 6 m³/s and falls after: H = 260 − 10·(Q − 6)²
// from 3 to 8 m³/s. Alone it meets the duct at 5 m³/s (300 m³/min), left of
// its maximum; two in series meet it at 7.06 m³/s, right of it.
TEST(FanSuggestions, StablePointsBeforeUnstableOnes) {
  FanDatabase db{QString()};
  db.add(fanOf(u"C"_s,
               sampledCurve([](double q) { return 260 - 10 * (q - 6) * (q - 6); }, 3, 8, 0.25)));
  const double Qv = 120;
  const double series = (8 + std::sqrt(64 - 80.0 / 3)) / 2 * 60;
  expectList(suggestFans(db, duct(), Qv, 1),
             {{u"C"_s, 3, series, 2, true}, {u"C"_s, 1, 300, 1, false}}, Qv);
}

TEST(FanSuggestions, SchemesOfAsManyDucts) {
  EXPECT_EQ(schemesLike(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(schemesLike(4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(schemesLike(5), (std::vector<int>{5, 6, 7, 8}));
}

class WorkingSuggestionsTest : public test::CalcFixture {};

TEST_F(WorkingSuggestionsTest, TheDutyOfTheWorkingAsTheRunComputesIt) {
  addNamed(NewRowKind::Working, u"Штрек"_s);
  project.table().edit();
  test::enterFittingDrive(project.table(), u"Демо-8"_s, 2);
  project.table().post();
  const QByteArray before = writeProjectXml(project);

  FanDatabase db(QStringLiteral(VX_SAMPLE_DB));
  db.reload({});
  const FanDuty duty = dutyOfWorking(project, settings);
  const std::vector<FanSuggestion> found = suggestFansForWorking(project, db, settings);
  EXPECT_EQ(writeProjectXml(project), before) << "the project is left as it was";

  prompts.answers = {Answer::No};
  ASSERT_TRUE(runCalculation(project, protocol, doc, prompts, {}, {}, settings).success);
  EXPECT_EQ(duty.Qv, project.table().value(Field::Qv).toDouble());
  EXPECT_EQ(duty.hv, project.table().value(Field::hv).toDouble());
  ASSERT_FALSE(found.empty());
  // The working's own fan and angle are among them, at the run's point.
  const double Qvr = project.table().value(Field::Qvr).toDouble();
  const auto own = std::find_if(found.begin(), found.end(), [&](const FanSuggestion& s) {
    return s.fan == u"Демо-8"_s && s.curve == 2 && s.scheme == 1;
  });
  ASSERT_NE(own, found.end());
  EXPECT_EQ(own->Qvr, Qvr);
}

TEST_F(WorkingSuggestionsTest, TheCrossedSeamsAreLeftAlone) {
  addNamed(NewRowKind::Working, u"Квершлаг"_s);
  project.table().edit();
  test::enterDonbassCrossCut(project.table());
  project.table().post();
  test::enterCrossedSeams(project, project.table().value(Field::ID).toInt());
  const QByteArray before = writeProjectXml(project);
  const FanDuty duty = dutyOfWorking(project, settings);
  EXPECT_GT(duty.Qv, 0);
  EXPECT_EQ(writeProjectXml(project), before);
}

TEST_F(WorkingSuggestionsTest, RefusedWithTheReason) {
  EXPECT_THROW(dutyOfWorking(project, settings), ECalcException) << "no row";
  addNamed(NewRowKind::Group, u"Группа"_s);
  try {
    dutyOfWorking(project, settings);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(), texts::kNoWorkingFocused.toString());
  }
  addNamed(NewRowKind::Working, u"Пустой"_s);
  try {
    dutyOfWorking(project, settings);
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_TRUE(e.message().startsWith(u"Исходные данные выработки \"Пустой\" содержат ошибки: "_s))
        << e.message().toStdString();
    EXPECT_FALSE(e.row().isEmpty()) << "the grid row to correct";
  }
}

}  // namespace
}  // namespace vx
