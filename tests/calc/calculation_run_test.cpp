/*
 * Drives runCalculation end to end through CalcFixture. It swaps the pipeline's phases
 * (checkParams, calcWorking, calcGroups) and the run hooks for lambdas that count calls, write
 * into the shared Doc or throw. Each test then reads what the run left behind: the protocol lines
 * (an entry with a link is an error, one without is an information line), the values stored in the
 * table, the prompts and wait panel recorded by the fixture, and the project's calculated and
 * bulk-update flags. goToErrorLine is checked against a failed run's protocol, and a
 * FanFolderCache passed through the hooks is checked across repeated runs.
 */
#include "calc/calculation_run.h"

#include "calc/calc_texts.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/reference_workings.h"

#include <limits>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class CalculationRunTest : public test::CalcFixture {
 protected:
  // A working that passes the checks and computes, with a fan chosen.
  RowKey addWorking(const QString& name, NewRowKind kind = NewRowKind::Working) {
    const RowKey key = addNamed(kind, name);
    project.table().edit();
    test::enterKuzbassRoadheaderDrive(project.table());
    project.table().post();
    return key;
  }

  // Uses the fixture's project, protocol, doc, prompts and settings. The three hooks only bump
  // counters, so tests can assert how often summaries were prepared or cleared and whether a
  // document was prepared.
  CalcRunResult run(const CalcPipeline& pipeline = quantitiesOnly()) {
    CalcRunHooks hooks;
    hooks.prepareSummaries = [this] { ++summariesPrepared; };
    hooks.clearSummaries = [this] { ++summariesCleared; };
    hooks.prepareProjectDocument = [this] { ++documentsPrepared; };
    return runCalculation(project, protocol, doc, prompts, hooks, pipeline, settings);
  }

  // An entry carrying a link is an error line; information lines have none. A second linked entry
  // fails the test with a message, and finding none fails it as well.
  const ProtocolEntry& onlyError() const {
    const ProtocolEntry* found = nullptr;
    for (const ProtocolEntry& e : protocol.entries())
      if (e.link) {
        EXPECT_EQ(found, nullptr) << "more than one error line";
        found = &e;
      }
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // Reads what was posted to the table for `key`, as a double.
  double stored(RowKey key, Field f) const {
    return project.table().storedValue(key, f).toDouble();
  }

  // Bumped only by the hooks set in run(). gtest builds a new fixture for each test, so they start
  // at zero per test, but they are not reset by project.reset().
  int summariesPrepared = 0;
  int summariesCleared = 0;
  int documentsPrepared = 0;
};

// With no rows the run fails with one error whose link names no row. It clears the summaries once
// and ends with an error message rather than a question.
TEST_F(CalculationRunTest, EmptyProjectIsAnError) {
  const CalcRunResult result = run();
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorCount, 1);
  EXPECT_EQ(onlyError().text, u"Проект не содержит ни одной выработки."_s);
  EXPECT_TRUE(onlyError().link->row.isEmpty());
  EXPECT_FALSE(project.isCalculated());
  EXPECT_EQ(summariesCleared, 1);
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.back().kind, MessageKind::Error);
  EXPECT_EQ(prompts.shown.back().text, u"Расчет проведен с ошибками"_s);
}

// A project holding only a group is a success, with no protocol lines at all. The group phase and
// summary preparation each run once. Because the current row is a group, the closing message is
// plain information, not a question.
TEST_F(CalculationRunTest, GroupsOnlyProjectSucceedsAndRunsTheGroupPhase) {
  addNamed(NewRowKind::Group, u"Группа"_s);
  int groupPhases = 0;
  CalcPipeline pipeline;
  pipeline.calcGroups = [&](CalcContext&) { ++groupPhases; };
  const CalcRunResult result = run(pipeline);
  EXPECT_TRUE(result.success);
  EXPECT_EQ(groupPhases, 1);
  EXPECT_TRUE(protocol.entries().empty());
  EXPECT_TRUE(project.isCalculated());
  EXPECT_EQ(summariesPrepared, 1);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_FALSE(prompts.shown[0].question) << "a group is current: no document to offer";
  EXPECT_EQ(prompts.shown[0].kind, MessageKind::Information);
  EXPECT_EQ(prompts.shown[0].text, u"Расчет проведен успешно"_s);
}

TEST_F(CalculationRunTest, SuccessOffersTheDocumentOfTheCurrentWorking) {
  // The run is repeated with a Yes and then a No answer. documentsPrepared is not reset between
  // the passes, so its final count of 1 shows the document is prepared only on Yes.
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    project.reset();
    addWorking(u"Штрек"_s);
    prompts.answers = {answer};
    EXPECT_TRUE(run().success);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(prompts.shown.back().question);
    EXPECT_EQ(prompts.shown.back().kind, MessageKind::Information);
    EXPECT_EQ(prompts.shown.back().text,
              u"Расчет проведен успешно. Подготовить проект текущей выработки?"_s);
  }
  EXPECT_EQ(documentsPrepared, 1) << "only on Yes";
}

// The hook records the state at the moment it is called. At that point the project must already be
// out of bulk update, and the current row must be `first`, the row current before the run, not the
// last working walked (Б).
TEST_F(CalculationRunTest, TheDocumentIsPreparedWithTheViewsAttachedOnTheRememberedWorking) {
  const RowKey first = addWorking(u"А"_s);
  addWorking(u"Б"_s);
  project.table().setCurrent(first);
  bool attached = false;
  RowKey current = 0;
  CalcRunHooks hooks;
  hooks.prepareProjectDocument = [&] {
    attached = !project.inBulkUpdate();
    current = project.table().current();
  };
  prompts.answers = {Answer::Yes};
  ASSERT_TRUE(
      runCalculation(project, protocol, doc, prompts, hooks, quantitiesOnly(), settings).success);
  EXPECT_TRUE(attached) << "the tree and the grid see the table again";
  EXPECT_EQ(current, first);
}

// Б is added before А, yet А is calculated first, so the walk follows the table's order rather
// than the order of adding. The group В never reaches calcWorking. Each working adds a check line
// and a calculation line.
TEST_F(CalculationRunTest, WalksTheWorkingsInTableOrderWithInformationLines) {
  addWorking(u"Б"_s);
  addNamed(NewRowKind::Group, u"В"_s);
  addWorking(u"А"_s);
  QStringList seen;
  CalcPipeline pipeline;
  pipeline.calcWorking = [&](CalcContext& ctx) { seen << ctx.doc.shtrek; };
  run(pipeline);
  EXPECT_EQ(seen, (QStringList{u"А"_s, u"Б"_s}));
  EXPECT_EQ(protocolTexts(), (QStringList{u"Проверка параметров (А)..."_s, u"Расчет (А)..."_s,
                                          u"Проверка параметров (Б)..."_s, u"Расчет (Б)..."_s}));
  EXPECT_EQ(protocol.errorCount(), 0) << "information lines are not errors";
}

// The pipeline is empty, so the missing fan is found by the run itself. The error is linked both
// to the fan row and to the working by its name.
TEST_F(CalculationRunTest, WorkingWithoutAFanPointsToTheFanRow) {
  addWorking(u"Без вентилятора"_s);
  project.table().edit();
  project.table().setValue(Field::Fan, QString());
  project.table().post();
  const CalcRunResult result = run(CalcPipeline{});
  EXPECT_FALSE(result.success);
  const ProtocolEntry& error = onlyError();
  EXPECT_EQ(error.text, u"Не выбран ВМП."_s);
  EXPECT_EQ(error.link->row, u"vgParamsFAN"_s);
  EXPECT_EQ(error.link->workingName, u"Без вентилятора"_s);
}

// Each case throws a different exception from calcWorking. ECalcException keeps its own text and
// row, even an empty row. ENoVMPInDB gets a fixed text on the fan row. Any other exception,
// ENonFiniteValue included, becomes the generic error on the fan row.
TEST_F(CalculationRunTest, ErrorsAreListedByTheirKind) {
  struct Case {
    std::function<void()> raise;
    QString text;
    QString row;
  };
  // Held in a variable so the division is done at run time and yields infinity, whose text goes
  // into the exception.
  const double zero = 0.0;
  const Case cases[] = {
      {[] { throw ECalcException(u"Сообщение"_s, u"vgParamsQzp"_s); }, u"Сообщение"_s,
       u"vgParamsQzp"_s},
      {[] { throw ECalcException(u"Без строки"_s, QString(), QString()); }, u"Без строки"_s,
       QString()},
      {[] { throw ENoVMPInDB(u"ВМП-X"_s); }, u"Указанный ВМП отсутствует в локальной БД."_s,
       u"vgParamsFAN"_s},
      {[] { throw std::runtime_error("boom"); }, u"Неизвестная ошибка расчета."_s,
       u"vgParamsFAN"_s},
      {[zero] { throw ENonFiniteValue(QString::number(1.0 / zero)); },
       u"Неизвестная ошибка расчета."_s, u"vgParamsFAN"_s},
  };
  addWorking(u"Штрек"_s);
  // onlyError() expects exactly one linked line per run. That holds only if each case's protocol
  // does not still carry the previous case's error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    CalcPipeline pipeline;
    pipeline.calcWorking = [&](CalcContext&) { c.raise(); };
    run(pipeline);
    EXPECT_EQ(onlyError().text, c.text);
    EXPECT_EQ(onlyError().link->row, c.row);
    EXPECT_EQ(onlyError().link->workingName, u"Штрек"_s);
  }
}

// Qp holds 90 before the run. The phase writes Qzp, then an infinite Qp, then throws. The finite
// partial result is stored, but the non-finite one is not, so Qp stays at 90.
TEST_F(CalculationRunTest, FailedWorkingGetsItsPartialResultsButNoNonFiniteValue) {
  const RowKey key = addWorking(u"Штрек"_s);
  project.table().edit();
  project.table().setValue(Field::Qp, 90.0);
  project.table().post();
  CalcPipeline pipeline;
  pipeline.calcWorking = [](CalcContext& ctx) {
    ctx.doc.Qzp = 250.0;
    ctx.doc.Qp = std::numeric_limits<double>::infinity();
    throw ECalcException(u"Ошибка на полпути"_s, u"vgParamsQp"_s);
  };
  run(pipeline);
  EXPECT_EQ(stored(key, Field::Qzp), 250.0) << "computed before the error";
  EXPECT_EQ(stored(key, Field::Qp), 90.0) << "the value before the run, not infinity";
}

// Nothing is thrown, but a NaN among the results still fails the working with the generic error.
// Qzp is stored, while Kuttr is left at 0.0.
TEST_F(CalculationRunTest, NonFiniteResultOfAnOtherwiseGoodWorkingIsAnError) {
  const RowKey key = addWorking(u"Штрек"_s);
  CalcPipeline pipeline;
  pipeline.calcWorking = [](CalcContext& ctx) {
    ctx.doc.Qzp = 250.0;
    ctx.doc.Kuttr = std::numeric_limits<double>::quiet_NaN();
  };
  EXPECT_FALSE(run(pipeline).success);
  EXPECT_EQ(onlyError().text, u"Неизвестная ошибка расчета."_s);
  EXPECT_EQ(stored(key, Field::Qzp), 250.0);
  EXPECT_EQ(stored(key, Field::Kuttr), 0.0);
}

// Both rows start with Qzp 100, and the check phase adds an error only for А. А is therefore never
// calculated: it gets no calculation line and keeps 100. Б is calculated and gets 200.
TEST_F(CalculationRunTest, FailedChecksSkipTheWorkingAndKeepItsResults) {
  const RowKey bad = addWorking(u"А"_s);
  const RowKey good = addWorking(u"Б"_s);
  for (RowKey key : {bad, good}) {
    project.table().setCurrent(key);
    project.table().edit();
    project.table().setValue(Field::Qzp, 100.0);
    project.table().post();
  }
  CalcPipeline pipeline;
  pipeline.checkParams = [](CalcContext& ctx) {
    if (ctx.project.text(Field::shtrek) == u"А"_s)
      ctx.addError(u"Не заполнено"_s, u"vgParamsPOOL"_s);
  };
  pipeline.calcWorking = [](CalcContext& ctx) { ctx.doc.Qzp = 200.0; };
  run(pipeline);
  EXPECT_EQ(stored(bad, Field::Qzp), 100.0);
  EXPECT_EQ(stored(good, Field::Qzp), 200.0);
  EXPECT_FALSE(protocolTexts().contains(u"Расчет (А)..."_s));
  EXPECT_EQ(onlyError().link->workingName, u"А"_s);
}

// First pass: a failing working keeps the group phase from running at all. Second pass: the
// workings pass but the group phase throws a non-calc exception. That exception becomes the
// generic error on the fan row and leaves the project not calculated.
TEST_F(CalculationRunTest, GroupPhaseRunsOnlyWithoutErrorsAndStopsTheRunOnItsOwn) {
  addWorking(u"Штрек"_s);
  int groupPhases = 0;
  CalcPipeline pipeline;
  pipeline.calcWorking = [](CalcContext&) { throw ECalcException(u"x"_s, QString()); };
  pipeline.calcGroups = [&](CalcContext&) { ++groupPhases; };
  run(pipeline);
  EXPECT_EQ(groupPhases, 0);

  pipeline.calcWorking = [](CalcContext&) {};
  pipeline.calcGroups = [](CalcContext&) { throw std::logic_error("group"); };
  const CalcRunResult result = run(pipeline);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(onlyError().text, u"Неизвестная ошибка расчета."_s);
  EXPECT_EQ(onlyError().link->row, u"vgParamsFAN"_s);
  EXPECT_FALSE(project.isCalculated());
}

// An edit (KOLLUDEY 5) is still open when the run starts. It must end up stored and the current
// row back on `first`. The wait panel's open count must return to zero after showing its text, and
// neither bulk update nor loading may still be on.
TEST_F(CalculationRunTest, RestoresTheCurrentRowAndClosesTheWaitPanel) {
  const RowKey first = addWorking(u"А"_s);
  addWorking(u"Б"_s);
  project.table().setCurrent(first);
  project.table().edit();
  project.table().setValue(Field::KOLLUDEY, 5);  // a pending edit is posted first
  run();
  EXPECT_EQ(project.table().current(), first);
  EXPECT_EQ(project.table().storedValue(first, Field::KOLLUDEY).toInt(), 5);
  EXPECT_EQ(prompts.waitOpen, 0);
  EXPECT_EQ(prompts.waitText, u"Пожалуйста подождите. Идет расчет проекта."_s);
  EXPECT_FALSE(project.inBulkUpdate());
  EXPECT_FALSE(project.isLoading());
}

// An exception from a hook outside the working loop propagates out of runCalculation. Even so, the
// wait panel is closed and bulk update ended on the way out.
TEST_F(CalculationRunTest, ErrorOutsideTheWorkingsStillReattachesTheViews) {
  addWorking(u"Штрек"_s);
  CalcRunHooks hooks;
  hooks.prepareSummaries = [] { throw std::runtime_error("report failed"); };
  EXPECT_THROW(runCalculation(project, protocol, doc, prompts, hooks, quantitiesOnly(), settings),
               std::runtime_error);
  EXPECT_EQ(prompts.waitOpen, 0);
  EXPECT_FALSE(project.inBulkUpdate());
}

// Merely opening an edit on the table drops the calculated mark.
TEST_F(CalculationRunTest, SuccessfulRunMarksTheProjectCalculatedUntilTheNextEdit) {
  addWorking(u"Штрек"_s);
  EXPECT_TRUE(run().success);
  EXPECT_TRUE(project.isCalculated());
  project.table().edit();
  EXPECT_FALSE(project.isCalculated());
}

// After the failed run a different row (the group Другой) is made current. goToErrorLine returns
// the error's row name and moves the current row back to the working the error names. An
// information line gives nullopt. Once the working is renamed, the name no longer matches and the
// error leads nowhere.
TEST_F(CalculationRunTest, ErrorLineLeadsToItsWorkingAndRow) {
  addWorking(u"Без вентилятора"_s);
  project.table().edit();
  project.table().setValue(Field::Fan, QString());
  project.table().post();
  const RowKey other = addNamed(NewRowKind::Group, u"Другой"_s);
  run(CalcPipeline{});
  project.table().setCurrent(other);
  const ProtocolEntry& error = onlyError();
  EXPECT_EQ(goToErrorLine(project, error), u"vgParamsFAN"_s);
  EXPECT_EQ(project.text(Field::shtrek), u"Без вентилятора"_s);

  EXPECT_EQ(goToErrorLine(project, protocol.entries().front()), std::nullopt)
      << "an information line";
  commands.rename(project.table().current(), u"Переименован"_s);
  EXPECT_EQ(goToErrorLine(project, error), std::nullopt) << "no working of that name any more";
}

// With this diameter the same error comes up each time the duct is computed within the working.
// The protocol lists it once, and the run still fails.
TEST_F(CalculationRunTest, ALineRecordedManyTimesInAWorkingIsListedOnce) {
  const RowKey key = addWorking(u"Штрек"_s);
  project.table().setCurrent(key);
  project.table().edit();
  project.table().setValue(Field::TIPTRUB, u"жесткий"_s);
  project.table().setValue(Field::SPOSOBUPLOTN, u"Резиновыми прокладками"_s);
  project.table().setValue(Field::SOSTTRUB, u"новые"_s);
  project.table().setValue(Field::DIAMETRTRUB, 1.3);  // checked each time the duct is computed
  project.table().setValue(Field::DLINAZVENA, 4.0);
  project.table().post();
  EXPECT_FALSE(run().success) << "the working still counts as failed";
  ASSERT_EQ(protocol.errorCount(), 1) << protocolTexts().join(u'\n').toStdString();
  EXPECT_EQ(onlyError().link->row, u"vgParamsDIAMETRTRUB"_s);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Three runs share one cache through the hooks. The fan folder is read on the first run only,
// since it does not change between runs.
TEST_F(CalculationRunTest, TheProgramsFanFolderIsReadAgainOnlyWhenItChanged) {
  addWorking(u"Штрек"_s);
  FanFolderCache cache;
  CalcRunHooks hooks;
  hooks.fanCache = &cache;
  for (int run = 0; run < 3; ++run)
    EXPECT_TRUE(
        runCalculation(project, protocol, doc, prompts, hooks, quantitiesOnly(), settings).success)
        << protocolTexts().join(u'\n').toStdString();
  EXPECT_EQ(cache.reads(), 1);
}

}  // namespace
}  // namespace vx
