/*
 * Tests the calculation's parameter rules: the rule table itself, the protocol line and grid row
 * each broken rule produces, the order in which a new working's empty values are listed, and the
 * in-calculation range checks that either record an error or throw one. Each fixture test enters a
 * working that passes every rule, changes one field through its own edit/setValue/post, then
 * clears the protocol and runs checkParams on a fresh context. Messages print numbers with the
 * locale's decimal separator, so the fixture holds a Russian locale unless a test overrides it.
 */
#include "calc/param_checks.h"

#include "model/errors.h"
#include "model/grid_rows.h"
#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/reference_workings.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class ParamChecksTest : public test::CalcFixture {
 protected:
  // A working that passes every rule.
  void addValidWorking() {
    addNamed(NewRowKind::Working, u"Штрек"_s);
    project.table().edit();
    test::enterKuzbassRoadheaderDrive(project.table());
    project.table().post();
  }
  // Each change gets its own edit and post, so checkParams later reads the posted value; a default
  // QVariant leaves the field empty.
  void set(Field field, const QVariant& value) {
    project.table().edit();
    project.table().setValue(field, value);
    project.table().post();
  }
  // The protocol is cleared first, so errorTexts() holds only this pass's lines; the context is
  // taken after the edits so it sees the posted values.
  QStringList check() {
    protocol.clear();
    CalcContext ctx = context();
    checkParams(ctx);
    return errorTexts();
  }

  // Bounds print with this locale's separator, so 0.95 appears as 0,95 in the expected texts.
  test::LocaleGuard russian{QLocale(QLocale::Russian, QLocale::Russia)};
};

TEST(CheckRules, NameFieldsAndGridRows) {
  // There are 46 rules, and each must name a known field. Exactly three have no grid row; the
  // cases below show that such a rule reports the generic check-failure text with an empty row.
  EXPECT_EQ(checkRules().size(), 46u);
  QStringList withoutRow;
  for (const CheckRule& rule : checkRules()) {
    EXPECT_TRUE(fieldByName(rule.field).has_value()) << rule.field.toString().toStdString();
    if (!findGridRow(rule.field)) withoutRow << rule.field.toString();
  }
  EXPECT_EQ(withoutRow, (QStringList{u"Cmax"_s, u"lztr"_s, u"STEPENOPASNPOMETANU"_s}));
}

TEST_F(ParamChecksTest, ValidWorkingPasses) {
  addValidWorking();
  EXPECT_EQ(check(), QStringList());
}

TEST_F(ParamChecksTest, BoundsAndTheirTexts) {
  struct Case {
    Field field;
    QVariant value;
    QString error;  // empty: passes
    QString row;
  };
  // A square bracket marks an inclusive bound: Kd 0.95 passes and 0.96 fails [0,00, 0,95]. An
  // empty dlinatupika fails the open lower bound of (0,00, INF). An empty or blank TIPTRUB is
  // reported as not filled. Cmax passes at 50, but Cmax 101 and lztr -1 get the generic text with
  // no row, because those fields have no grid row.
  const Case cases[] = {
      {Field::Kd, 0.95, {}, {}},
      {Field::Kd, 0.96,
       u"Неверное значение параметра \"Коэффициент дегазации\". Значения должны лежать в пределах [0,00, 0,95]"_s,
       u"vgParamsKd"_s},
      {Field::KONCENTRACIAMETANA, 100.0, {}, {}},
      {Field::KONCENTRACIAMETANA, -0.01,
       u"Неверное значение параметра \"Концентрация метана\". Значения должны лежать в пределах [0,00, 100,00]"_s,
       u"vgParamsKONCENTRACIAMETANA"_s},
      {Field::dlinatupika, QVariant(),
       u"Неверное значение параметра \"Длина тупика (от сбойки)\". Значения должны лежать в пределах (0,00, INF)"_s,
       u"vgParamsDLINATUPIKA"_s},
      {Field::KOLLUDEY, -1,
       u"Неверное значение параметра \"Количество людей\". Значения должны лежать в пределах [0,00, INF)"_s,
       u"vgParamsKOLLUDEY"_s},
      {Field::TIPTRUB, QVariant(), u"Не заполнено \"Тип трубопровода\""_s, u"vgParamsTIPTRUB"_s},
      {Field::TIPTRUB, u""_s, u"Не заполнено \"Тип трубопровода\""_s, u"vgParamsTIPTRUB"_s},
      {Field::Cmax, 50.0, {}, {}},
      {Field::Cmax, 101.0,
       u"Ошибка проверки параметра \"Cmax\". Параметр не найден среди строк исходных данных или его значение не является числом."_s,
       QString()},
      {Field::lztr, -1.0,
       u"Ошибка проверки параметра \"lztr\". Параметр не найден среди строк исходных данных или его значение не является числом."_s,
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fieldName(c.field).toString().toStdString() + " = " +
                 c.value.toString().toStdString());
    // The reset gives every case a fresh valid working, so exactly one field is broken.
    project.reset();
    addValidWorking();
    set(c.field, c.value);
    const QStringList errors = check();
    if (c.error.isEmpty()) {
      EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
      continue;
    }
    // Asserting the size first means errors[0] is never read from an empty list. The last protocol
    // entry is this error, and its link names the grid row to jump to.
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_EQ(errors[0], c.error);
    EXPECT_EQ(protocol.entries().back().link->row, c.row);
  }
}

TEST_F(ParamChecksTest, EmptyHazardOfAWorkingReadFromAFileIsAFailure) {
  addValidWorking();
  {
    // Under LoadingScope the empty hazard counts as a value that could not be read. It therefore
    // gets the generic check-failure text rather than the not-filled text.
    LoadingScope loading(project);
    set(Field::STEPENOPASNPOMETANU, QVariant());
  }
  EXPECT_EQ(check(), QStringList{u"Ошибка проверки параметра \"STEPENOPASNPOMETANU\". Параметр не "
                                 u"найден среди строк исходных данных или его значение не является "
                                 u"числом."_s});
}

TEST_F(ParamChecksTest, NewWorkingListsEveryMissingValueInRuleOrder) {
  addNamed(NewRowKind::Working, u"Новая"_s);
  const QString prefix = u"Неверное значение параметра \""_s;
  const QString open = u"\". Значения должны лежать в пределах (0,00, INF)"_s;
  // A freshly added working has none of the required values. The list follows the rule table's
  // order and mixes range texts for numeric fields with not-filled texts for choices.
  EXPECT_EQ(check(), (QStringList{
                         prefix + u"Длина звена"_s + open,
                         prefix + u"Диаметр трубопровода"_s + open,
                         prefix + u"Длина трубопровода"_s + open,
                         u"Не заполнено \"Тип трубопровода\""_s,
                         u"Не заполнено \"Признак расчета\""_s,
                         u"Не заполнено \"Средства проведения\""_s,
                         u"Не заполнено \"Способ проведения\""_s,
                         prefix + u"Длина тупика (от сбойки)"_s + open,
                         prefix + u"Сечение в свету"_s + open,
                         prefix + u"Сечение по углю"_s + open,
                         prefix + u"Скорость проведения, м/сутки"_s + open,
                     }));
  // Every line links back to the working being checked, not to a row chosen elsewhere.
  for (const ProtocolEntry& e : protocol.entries()) EXPECT_EQ(e.link->workingName, u"Новая"_s);
}

TEST_F(ParamChecksTest, HiddenRowsAreCheckedToo) {
  addValidWorking();  // a roadheader drive, whose grid hides the blasting rows
  set(Field::MASSAVVPOUGLU, -5.0);
  ASSERT_EQ(check().size(), 1);
  EXPECT_EQ(protocol.entries().back().link->row, u"vgParamsMASSAVVPOUGLU"_s);
}

TEST_F(ParamChecksTest, InCalculationChecksRecordOrRaiseWithTheirSeparator) {
  addValidWorking();
  CalcContext ctx = context();
  // checkInRange records its error instead of throwing. With the first flag false and the second
  // true the range is (0, 1.2], so 1.3 adds one line and 1.2, on the closed upper bound, adds
  // none.
  checkInRange(ctx, false, true, u"DIAMETRTRUB", 1.3, 0, 1.2);
  ASSERT_EQ(errorTexts().size(), 1);
  EXPECT_EQ(
      errorTexts()[0],
      u"Неверное значение параметра \"Диаметр трубопровода\". Значения должны лежать в пределах (0,00, 1,20]"_s);
  checkInRange(ctx, false, true, u"DIAMETRTRUB", 1.2, 0, 1.2);
  EXPECT_EQ(errorTexts().size(), 1) << "1.2 lies in (0; 1.2]";

  // requireInRange throws ECalcException carrying the parameter's row. Its text separates the
  // bounds with "; " where checkInRange uses ", ", and kMaxValue prints as 10000000,00.
  try {
    requireInRange(false, false, u"MOSHNPLASTA", 0, 0, kMaxValue);
    FAIL() << "no error raised";
  } catch (const ECalcException& e) {
    EXPECT_EQ(e.message(),
              u"Неверное значение параметра \"Полная мощность пласта по ч.у.п.\". "
              u"Значения должны лежать в пределах (0,00; 10000000,00)"_s);
    EXPECT_EQ(e.row(), u"vgParamsMOSHNPLASTA"_s);
  }
  // A true first flag makes the lower bound inclusive: 1.0 passes against [1, ...), and 0.99
  // throws.
  EXPECT_NO_THROW(requireInRange(true, false, u"PODVIGKOMBAYNA", 1.0, 1, kMaxValue));
  EXPECT_THROW(requireInRange(true, false, u"PODVIGKOMBAYNA", 0.99, 1, kMaxValue), ECalcException);
}

TEST_F(ParamChecksTest, NumbersFollowTheUsersSeparator) {
  // This guard overrides the fixture's Russian one for this test only, so the bounds print as 0.00
  // and 0.95 while the text stays Russian.
  test::LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
  addValidWorking();
  set(Field::Kd, 0.96);
  EXPECT_EQ(check(), QStringList{u"Неверное значение параметра \"Коэффициент дегазации\". Значения "
                                 u"должны лежать в пределах [0.00, 0.95]"_s});
}

}  // namespace
}  // namespace vx
