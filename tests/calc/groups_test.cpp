#include "calc/calc_steps.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Rows with the results of a calculation, entered as a file would give them.
class GroupsTest : public test::CalcFixture {
 protected:
  struct Working {
    QString name;
    int parent;
    double Qvr;
    int supplier = 0;
    int scheme = 1;
    double kr = 1;
  };
  int group(const QString& name) {
    LoadingScope loading(project);
    ProjectTable& t = project.table();
    t.append();
    const int id = project.takeNextId();
    t.setValue(Field::ID, id);
    t.setValue(Field::IS_GROUP, 1);
    t.setValue(Field::shtrek, name);
    t.post();
    return id;
  }
  RowKey working(const Working& w) {
    LoadingScope loading(project);
    ProjectTable& t = project.table();
    t.append();
    t.setValue(Field::ID, project.takeNextId());
    t.setValue(Field::PARENT_ID, w.parent);
    t.setValue(Field::shtrek, w.name);
    t.setValue(Field::Qvr, w.Qvr);
    t.setValue(Field::VOZDUHOPODACHA, w.supplier);
    t.setValue(Field::COOLING_SCHEME_CODE, w.scheme);
    t.setValue(Field::KOEFREGUL, w.kr);
    t.setValue(Field::DOPUSTKONCMETANA, 1.0);
    t.setValue(Field::KONCVSVEZHSTRUEMETAN, 0.1);
    t.setValue(Field::Qzpr, 200.0);
    t.setValue(Field::Qpr, 220.0);
    t.setValue(Field::Izp, 0.5);
    t.setValue(Field::Ip, 0.8);
    t.setValue(Field::Ippoln, 1.0);
    t.setValue(Field::Ipar, 0.3);
    t.setValue(Field::Nper, 2);
    t.post();
    return t.current();
  }
  void runGroups() {
    CalcContext ctx = context();
    calcGroups(ctx);
  }
  double num(RowKey key, Field f) const { return project.table().storedValue(key, f).toDouble(); }
  QString text(RowKey key, Field f) const { return project.table().storedValue(key, f).toString(); }

  test::LocaleGuard russian{QLocale(QLocale::Russian)};
};

TEST_F(GroupsTest, AirAtTheFansOfAGroup) {
  const int g = group(u"Группа"_s);
  const RowKey big = working({u"Б"_s, g, 300, 1});
  const RowKey small = working({u"А"_s, g, 200});
  runGroups();
  for (RowKey key : {big, small}) {
    EXPECT_DOUBLE_EQ(num(key, Field::RASHODVMESTEUST), 629);  // 1.43 · 300 + 200
    EXPECT_EQ(text(key, Field::Qvr_list), u"300;200"_s) << "the largest delivery first";
    EXPECT_EQ(num(key, Field::SHTREKS_IN_GROUP), 2);
    EXPECT_EQ(num(key, Field::Nper), 2);
    EXPECT_DOUBLE_EQ(num(key, Field::Qupar), 660.45);  // (1 + 0.025 · 2) · 629
    EXPECT_DOUBLE_EQ(num(key, Field::Ippar), 2);
    EXPECT_DOUBLE_EQ(num(key, Field::Ipar), 0.3) << "the air-supplying working's";
  }
  EXPECT_DOUBLE_EQ(num(small, Field::Iparsh), 0.1);  // 200 / 629 · 0.3
  // The key is the padded group name and the working's name, but the column
  // keeps 255 characters: within a group the table's second key, the name,
  // orders the workings.
  EXPECT_EQ(text(small, Field::SHTREK_GROUP), u"Группа"_s.leftJustified(255, u' '));
  EXPECT_EQ(num(small, Field::VALID714), 1);
  EXPECT_EQ(num(small, Field::VALIDKONCMETAN), 1);
  EXPECT_DOUBLE_EQ(num(small, Field::VALUE716METAN), 222.22);  // 2 · 100 / 0.9
  EXPECT_EQ(num(small, Field::VALID716), 1);
}

TEST_F(GroupsTest, SingleWorkingsAndTwinFans) {
  const RowKey single = working({u"Один"_s, 0, 500, 0, 6});
  const int g = group(u"Группа"_s);
  const RowKey alone = working({u"В группе"_s, g, 400, 1, 1, 1.1});
  runGroups();
  EXPECT_EQ(text(single, Field::Qvr_list), u"250;250"_s);
  EXPECT_DOUBLE_EQ(num(single, Field::RASHODVMESTEUST), 607.5);  // 1.215 · 500
  EXPECT_EQ(text(single, Field::SHTREK_GROUP), u"Один"_s);
  EXPECT_DOUBLE_EQ(num(single, Field::Qupar), 607.5);
  EXPECT_EQ(num(single, Field::VALID716), 1);
  EXPECT_DOUBLE_EQ(num(alone, Field::RASHODVMESTEUST), 629.2);  // 1.43 · 1.1 · 400
}

TEST_F(GroupsTest, EqualLargestDeliveriesAndDecimals) {
  const int g = group(u"Г"_s);
  working({u"А"_s, g, 250.25, 1});
  working({u"Б"_s, g, 250.25});
  runGroups();
  const RowKey first = project.table().findByName(u"А"_s);
  EXPECT_EQ(text(first, Field::Qvr_list), u"250,25;250,25"_s) << "the user's separator";
  EXPECT_DOUBLE_EQ(num(first, Field::RASHODVMESTEUST), 608.11);  // 1.43 · 250.25 + 250.25
}

// Equal largest deliveries (after halving for twin fans) with different
// regulating factors: the working first in the table's order takes the
// connection factor, whatever order the rows were entered in.
TEST_F(GroupsTest, FirstOfEqualLargestDeliveriesTakesTheFactorWithItsOwnKr) {
  struct Case {
    const char* what;
    Working entered[3];  // in storage order, the reverse of the table's
    double air;
    QString list;
  };
  const Case cases[] = {
      // А: 600 · 1.215 · 1.1 = 801.9; Б: 200 · 1; В: 300 · 0.9 = 270.
      // (В taking the factor would give 660 + 200 + 386.1 = 1246.1.)
      {"twin fans first",
       {{u"В"_s, 0, 300, 0, 1, 0.9}, {u"Б"_s, 0, 200}, {u"А"_s, 0, 600, 1, 6, 1.1}},
       1271.9,
       u"300;300;200;300"_s},
      // А: 300 · 1.43 · 0.9 = 386.1; Б: 200; В: 600 · 1.1 = 660 (not halved).
      {"single fan first",
       {{u"В"_s, 0, 600, 1, 6, 1.1}, {u"Б"_s, 0, 200}, {u"А"_s, 0, 300, 0, 1, 0.9}},
       1246.1,
       u"300;200;600"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    const int g = group(u"Группа"_s);
    std::vector<RowKey> keys;
    for (Working w : c.entered) {
      w.parent = g;
      keys.push_back(working(w));
    }
    runGroups();
    for (RowKey key : keys) {
      EXPECT_DOUBLE_EQ(num(key, Field::RASHODVMESTEUST), c.air);
      EXPECT_EQ(text(key, Field::Qvr_list), c.list);
    }
  }
}

TEST_F(GroupsTest, SuppliersMustBeExactlyOne) {
  {
    const int g = group(u"Без подачи"_s);
    working({u"А"_s, g, 300});
    try {
      runGroups();
      FAIL();
    } catch (const ECalcException& e) {
      EXPECT_EQ(e.message(),
                u"В группе \"%1\" нет воздухоподающих выработок, что недопустимо."_s.arg(g));
      EXPECT_EQ(e.row(), u"vgParamsVOZDUHOPODACHA"_s);
    }
    EXPECT_DOUBLE_EQ(num(project.table().findByName(u"А"_s), Field::RASHODVMESTEUST), 429)
        << "what was computed before the error stays";
  }
  project.reset();
  const int g = group(u"Две подачи"_s);
  working({u"А"_s, g, 300, 1});
  working({u"Б"_s, g, 300, 1});
  try {
    runGroups();
    FAIL();
  } catch (const ECalcException& e) {
    EXPECT_EQ(
        e.message(),
        u"В группе \"%1\" имеется несколько воздухоподающих выработок, что недопустимо."_s.arg(g));
  }
}

TEST_F(GroupsTest, ChecksFailWhereTheAirIsShort) {
  const int g = group(u"Группа"_s);
  const RowKey key = working({u"А"_s, g, 100, 1});
  {
    LoadingScope loading(project);
    project.table().setCurrent(key);
    project.table().edit();
    project.table().setValue(Field::Ipar, 1.0);    // 143 < 1 · 100 / 0.4 = 250
    project.table().setValue(Field::Ippoln, 2.0);  // 7.16: 222 > Qupar 150.15
    project.table().setValue(Field::Izp, 1.5);     // 200 < (1.5 + 1.43) · 100 / 0.9
    project.table().post();
  }
  runGroups();
  EXPECT_EQ(num(key, Field::VALID714), 0);
  EXPECT_EQ(num(key, Field::VALID716), 0);
  EXPECT_EQ(num(key, Field::VALIDKONCMETAN), 0);
  EXPECT_EQ(num(key, Field::VALIDKONCCO2), 1) << "CO2 off: not checked";
  EXPECT_EQ(num(key, Field::VALUE716CO2), 0);
}

TEST_F(GroupsTest, DivisionByZeroIsAnUnexpectedError) {
  const int g = group(u"Группа"_s);
  const RowKey key = working({u"А"_s, g, 100, 1});
  {
    LoadingScope loading(project);
    project.table().setCurrent(key);
    project.table().edit();
    project.table().setValue(Field::KONCVSVEZHSTRUEMETAN, 0.5);
    project.table().post();
  }
  EXPECT_THROW(runGroups(), ENonFiniteValue);
}

// A group error stops the phase at a working; its protocol line leads to that
// working's air-supply row, not to the row current before the run nor to the
// first working of the group. Pass 1 walks the table's order, pass 3 the
// order the rows were stored in; here the two differ.
TEST_F(GroupsTest, GroupErrorLineLeadsToTheWorkingWhereThePhaseStopped) {
  struct Case {
    const char* what;
    QString group;
    Working entered[3];  // in storage order; a parent of 1 stands for the case's group
    QString text;        // %1: the group's ID
    QString working;
  };
  const Case cases[] = {
      // Pass 3 meets Б first (the single working before it passes).
      {"no supplier",
       u"Без подачи"_s,
       {{u"Одна"_s, 0, 300}, {u"Б"_s, 1, 300}, {u"А"_s, 1, 300}},
       u"В группе \"%1\" нет воздухоподающих выработок, что недопустимо."_s,
       u"Б"_s},
      // Pass 1 meets the second supplier В after А in the table's order.
      {"two suppliers",
       u"Две подачи"_s,
       {{u"В"_s, 1, 300, 1}, {u"Б"_s, 1, 200}, {u"А"_s, 1, 300, 1}},
       u"В группе \"%1\" имеется несколько воздухоподающих выработок, что недопустимо."_s,
       u"В"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    int g = 0;
    for (Working w : c.entered) {
      if (w.parent != 0) {
        if (g == 0) g = group(c.group);
        w.parent = g;
      }
      working(w);
    }
    const RowKey groupRow = project.table().findByName(c.group);
    project.table().setCurrent(project.table().findByName(u"А"_s));

    CalcPipeline pipeline;
    pipeline.checkParams = [](CalcContext&) {};
    pipeline.calcWorking = [](CalcContext&) {};  // the rows hold their results
    prompts.answers = {Answer::No};
    const CalcRunResult result =
        runCalculation(project, protocol, doc, prompts, {}, pipeline, settings);

    EXPECT_FALSE(result.success);
    ASSERT_EQ(errorTexts(), QStringList{c.text.arg(g)});
    const ProtocolEntry& error = protocol.entries().back();
    EXPECT_EQ(error.link->row, u"vgParamsVOZDUHOPODACHA"_s);
    EXPECT_EQ(error.link->workingName, c.working);
    EXPECT_EQ(prompts.shown.back().text, u"Расчет проведен с ошибками"_s);
    EXPECT_EQ(nameOf(project.table().current()), u"А"_s) << "the run returns to its row";

    project.table().setCurrent(groupRow);
    EXPECT_EQ(goToErrorLine(project, error), u"vgParamsVOZDUHOPODACHA"_s);
    EXPECT_EQ(nameOf(project.table().current()), c.working);
  }
}

}  // namespace
}  // namespace vx
