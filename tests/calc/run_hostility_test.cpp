// A run over whatever a project holds ends with its protocol: an error in a
// step, a refused post, a failed allocation or an unreadable fan kept in a
// working is a line of the protocol, never the end of the program.
#include "calc/calc_texts.h"
#include "calc/calculation_run.h"
#include "model/errors.h"
#include "model/project_session.h"

#include "support/calc_fixture.h"
#include "support/locale_guard.h"
#include "support/reference_workings.h"

#include <QFile>
#include <QTemporaryDir>

#include <new>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class RunHostilityTest : public test::CalcFixture {
 protected:
  RowKey addWorking(const QString& name, NewRowKind kind = NewRowKind::Working) {
    const RowKey key = addNamed(kind, name);
    project.table().edit();
    test::enterFittingDrive(project.table(), u"Демо-8"_s, 2);
    project.table().post();
    return key;
  }
  CalcRunResult run(const CalcPipeline& pipeline = {}) {
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, {}, pipeline, settings);
  }
};

TEST_F(RunHostilityTest, FailuresOfEveryKindEndInTheProtocol) {
  struct Case {
    const char* what;
    std::function<void(CalcContext&)> working;
    std::function<void(CalcContext&)> groups;
    QString line;
  };
  const auto noGroups = [](CalcContext&) {};
  const Case cases[] = {
      {"allocation in a working", [](CalcContext&) { throw std::bad_alloc(); }, noGroups,
       u"Неизвестная ошибка расчета."_s},
      {"allocation in the group phase", calcWorkingQuantities,
       [](CalcContext&) { throw std::bad_alloc(); }, u"Неизвестная ошибка расчета."_s},
      // The group phase's post refused (as a repeated name once made it): the
      // edit it leaves must not be posted again by the return to the row.
      {"refused post in the group phase", calcWorkingQuantities,
       [](CalcContext& ctx) {
         ProjectTable& table = ctx.project.table();
         table.setCurrent(table.rowsInOrder().back());
         table.edit();
         table.setValue(Field::shtrek, u"а"_s);
         table.post();
       },
       u"Неизвестная ошибка расчета."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    const RowKey first = addWorking(u"А"_s);
    addWorking(u"Б"_s);
    const RowKey last = project.table().rowsInOrder().back();
    project.table().setCurrent(first);
    CalcPipeline pipeline;
    pipeline.calcWorking = c.working;
    pipeline.calcGroups = c.groups;
    protocol.clear();
    const CalcRunResult result = run(pipeline);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(errorTexts().contains(c.line)) << errorTexts().join(u'\n').toStdString();
    EXPECT_EQ(project.table().state(), EditState::Browse);
    EXPECT_EQ(project.table().current(), first) << "back on the remembered row";
    EXPECT_EQ(nameOf(last), u"Б"_s) << "a refused rename does not land later";
    EXPECT_EQ(project.table().rowCount(), 2);
    EXPECT_FALSE(project.inBulkUpdate());
  }
}

TEST_F(RunHostilityTest, AnUnreadableFanKeptInAWorkingIsNamedWithItsWorking) {
  const RowKey bad = addWorking(u"Штрек 5"_s);
  addWorking(u"Штрек 6"_s);
  project.table().setCurrent(bad);
  project.table().edit();
  project.table().setValue(
      Field::CoolerStore,
      u"<CoolerStore Name=\"Демо-8\"><NormalCharacter MaxQ=\"nan\"/><ReversCharacter/></CoolerStore>"_s);
  project.table().post();
  const CalcRunResult result = run();
  EXPECT_EQ(result.errorCount, 1);
  ASSERT_EQ(errorTexts().size(), 1);
  const QString line = errorTexts().front();
  EXPECT_TRUE(
      line.startsWith(u"Характеристика ВМП выработки \"Штрек 5\", сохраненная в проекте, "
                      u"не читается: CoolerStore: атрибут MaxQ"_s))
      << line.toStdString();
  for (const ProtocolEntry& e : protocol.entries())
    if (e.link) {
      EXPECT_EQ(e.link->workingName, u"Штрек 5"_s);
      EXPECT_EQ(e.link->row, u"vgParamsFAN"_s);
    }
  EXPECT_GT(
      project.table().storedValue(project.table().findByName(u"Штрек 6"_s), Field::Qvr).toDouble(),
      0)
      << "the next working is computed";
}

TEST_F(RunHostilityTest, AFileWithRepeatedNamesInAGroupOpensAndComputes) {
  // A group of two workings with one name in two spellings: the group phase
  // used to post a duplicate and end the program.
  const RowKey group = addNamed(NewRowKind::Group, u"Группа"_s);
  const RowKey a = addWorking(u"Штрек"_s, NewRowKind::PairedWorking);
  project.table().setCurrent(group);
  addWorking(u"Второй"_s, NewRowKind::PairedWorking);
  project.table().setCurrent(a);
  project.table().edit();
  project.table().setValue(Field::VOZDUHOPODACHA, 1);
  project.table().post();
  QTemporaryDir dir;
  ProjectSession session(project, prompts);
  ASSERT_TRUE(session.saveAs(dir.filePath(u"a.vnx"_s)));
  QFile file(dir.filePath(u"a.vnx"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray bytes =
      file.readAll().replace("<shtrek>Второй</shtrek>", "<shtrek>ШТРЕК</shtrek>");
  file.resize(0);
  file.write(bytes);
  file.close();

  ASSERT_TRUE(session.openProject(dir.filePath(u"a.vnx"_s)));
  EXPECT_EQ(namesInOrder().filter(u"(2)"_s).size(), 1)
      << namesInOrder().join(u", "_s).toStdString();
  const CalcRunResult result = run();
  EXPECT_TRUE(result.success) << errorTexts().join(u'\n').toStdString();
  for (RowKey key : project.table().rowsInOrder()) {
    if (intOf(key, Field::IS_GROUP) == 1) continue;
    EXPECT_GT(project.table().storedValue(key, Field::RASHODVMESTEUST).toDouble(), 0)
        << "the group phase ran over " << nameOf(key).toStdString();
  }
}

TEST_F(RunHostilityTest, ErrorLinesOfRenamedWorkingsLeadToEachOfThem) {
  // Two workings of one name in a file, neither with a fan: each line of the
  // protocol must lead to its own working, not both to the first.
  QTemporaryDir dir;
  QFile file(dir.filePath(u"twice.vnx"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "<Project>"
      "<Cooler><ID>1</ID><shtrek>Штрек</shtrek></Cooler>"
      "<Cooler><ID>2</ID><shtrek>ШТРЕК</shtrek></Cooler></Project>");
  file.close();
  ProjectSession session(project, prompts);
  ASSERT_TRUE(session.openProject(file.fileName()));
  run();
  std::set<int> reached;
  for (const ProtocolEntry& e : protocol.entries()) {
    if (!e.link) continue;
    ASSERT_TRUE(goToErrorLine(project, e).has_value()) << e.link->workingName.toStdString();
    EXPECT_EQ(project.text(Field::shtrek), e.link->workingName);
    reached.insert(project.integer(Field::ID));
  }
  EXPECT_EQ(reached, (std::set<int>{1, 2}));
}

// On a Russian system the second run of a session reads the fans the first
// one stored in the workings.
TEST_F(RunHostilityTest, ASecondRunReadsWhatTheFirstStoredUnderARussianLocale) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  const RowKey key = addWorking(u"Штрек"_s);
  ASSERT_TRUE(run().success) << errorTexts().join(u'\n').toStdString();
  const double first = project.table().storedValue(key, Field::Qvr).toDouble();
  EXPECT_TRUE(project.text(Field::CoolerStore).contains(u"."_s));
  ASSERT_TRUE(run().success) << errorTexts().join(u'\n').toStdString();
  EXPECT_EQ(project.table().storedValue(key, Field::Qvr).toDouble(), first);
}

}  // namespace
}  // namespace vx
