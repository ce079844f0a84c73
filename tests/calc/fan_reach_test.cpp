#include "calc/fan_reach.h"
#include "calc/analysis_texts.h"
#include "model/errors.h"
#include "model/project_xml.h"
#include "support/calc_fixture.h"
#include "support/reference_workings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class FanReachTest : public test::CalcFixture {
 protected:
  FanReachTest() { database.reload({}); }

  RowKey addDrive(const QString& fan, int angle) {
    const RowKey key = addNamed(NewRowKind::Working, u"Штрек"_s);
    project.table().edit();
    test::enterFittingDrive(project.table(), fan, angle);
    project.table().post();
    return key;
  }

  // The working computed by the program's run with the face advanced to a
  // duct of `length`: the air it brings to the face and needs there, or
  // nothing when the run fails.
  std::optional<std::pair<double, double>> runAt(RowKey key, double length) {
    ProjectTable& t = project.table();
    t.setCurrent(key);
    const double delta = length - t.value(Field::DLINATRUB).toDouble();
    t.edit();
    for (Field f : {Field::DLINATRUB, Field::dlinatupika, Field::DLINATRUB_OT_UST})
      t.setValue(f, t.value(f).toDouble() + delta);
    t.post();
    prompts.answers = {Answer::No};
    const bool success = runCalculation(project, protocol, doc, prompts, {}, {}, settings).success;
    t.setCurrent(key);
    const std::pair values{t.value(Field::Qzpr).toDouble(), t.value(Field::Qzp).toDouble()};
    // Back to where it was.
    t.edit();
    for (Field f : {Field::DLINATRUB, Field::dlinatupika, Field::DLINATRUB_OT_UST})
      t.setValue(f, t.value(f).toDouble() - delta);
    t.post();
    if (!success) return std::nullopt;
    return values;
  }

  FanDatabase database{QStringLiteral(VX_SAMPLE_DB)};
};

// The limit falls between two of the coarse lengths; the search narrows it
// to one duct link, and the program's own run agrees on both sides.
TEST_F(FanReachTest, TheLimitIsNarrowedToOneLink) {
  const RowKey key = addDrive(u"Демо-8"_s, 0);
  const QByteArray before = writeProjectXml(project);
  const FanReach reach = computeReach(project, database, settings);
  EXPECT_EQ(writeProjectXml(project), before) << "the project is left as it was";

  EXPECT_EQ(reach.currentLength, 400);
  EXPECT_EQ(reach.step, 20) << "one duct link";
  ASSERT_TRUE(reach.limit);
  ASSERT_TRUE(reach.firstFailure);
  EXPECT_FALSE(reach.firstFailure->tablesEnd);
  EXPECT_GT(*reach.limit, reach.currentLength);
  EXPECT_EQ(std::fmod(*reach.limit - reach.currentLength, reach.step), 0);
  EXPECT_EQ(reach.firstFailure->length, *reach.limit + reach.step);

  // Both sides were computed, and the coarse sweep did not have them both.
  int around = 0;
  for (const ReachSample& s : reach.samples) {
    if (s.length == *reach.limit) {
      EXPECT_TRUE(s.meets);
      ++around;
    }
    if (s.length == *reach.limit + reach.step) {
      EXPECT_FALSE(s.meets);
      ++around;
    }
  }
  EXPECT_EQ(around, 2);
  EXPECT_TRUE(std::is_sorted(
      reach.samples.begin(), reach.samples.end(),
      [](const ReachSample& a, const ReachSample& b) { return a.length < b.length; }));

  const auto atLimit = runAt(key, *reach.limit);
  ASSERT_TRUE(atLimit);
  EXPECT_GE(atLimit->first, atLimit->second) << "the run: enough air at the limit";
  const auto beyond = runAt(key, *reach.limit + reach.step);
  if (beyond) {
    EXPECT_LT(beyond->first, beyond->second) << "the run: too little one link on";
  }

  // At 10 m a day the days follow from the advance.
  ASSERT_TRUE(reach.days());
  EXPECT_DOUBLE_EQ(*reach.days(), (*reach.limit - 400) / 10);
  const QStringList summary = reach.summary();
  ASSERT_GE(summary.size(), 3);
  EXPECT_TRUE(summary[0].startsWith(u"Вентилятор обеспечивает выработку воздухом до длины "_s));
  EXPECT_TRUE(summary[1].startsWith(u"При скорости проведения 10 м/сут"_s));
}

// The coarse samples stride over the links; the last whole link within the
// longest duct is computed all the same.
TEST_F(FanReachTest, TheSweepEndsAtTheLastLink) {
  addDrive(u"Демо-8"_s, 0);
  ProjectTable& t = project.table();
  t.edit();
  for (Field f : {Field::DLINATRUB, Field::dlinatupika, Field::DLINATRUB_OT_UST})
    t.setValue(f, t.value(f).toDouble() + 10);
  t.post();
  const FanReach reach = computeReach(project, database, settings);
  ASSERT_EQ(reach.currentLength, 410);
  const ReachSample& last = reach.samples.back();
  EXPECT_FALSE(last.tablesEnd) << "the tables go on past 2000 m for this duct";
  EXPECT_EQ(last.length, 1990) << "79 links of 20 m, sampled every second link";
}

TEST_F(FanReachTest, AFanThatFailsAlreadyReachesNothing) {
  addDrive(u"Демо-5"_s, 0);
  const FanReach reach = computeReach(project, database, settings);
  EXPECT_FALSE(reach.limit);
  ASSERT_TRUE(reach.firstFailure);
  EXPECT_EQ(reach.firstFailure->length, 400);
  EXPECT_EQ(reach.advance(), 0);
  EXPECT_FALSE(reach.days());
  EXPECT_EQ(reach.summary().value(0),
            u"Вентилятор не обеспечивает выработку воздухом уже при текущей длине трубопровода "
            u"(400 м)."_s);
}

TEST_F(FanReachTest, RefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    QString message;
  };
  const Case cases[] = {
      {"a group", [&] { addNamed(NewRowKind::Group, u"Группа"_s); },
       texts::kNoWorkingFocused.toString()},
      {"no fan chosen",
       [&] {
         addDrive(u"Демо-8"_s, 0);
         project.table().edit();
         project.table().setValue(Field::Fan, QString());
         project.table().post();
       },
       u"Не выбран ВМП."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project.reset();
    c.setUp();
    try {
      computeReach(project, database, settings);
      FAIL();
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

}  // namespace
}  // namespace vx
