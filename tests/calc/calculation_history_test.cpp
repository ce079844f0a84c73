/*
 * Checks that a calculation run and a fan choice each become exactly one undoable step in
 * ProjectHistory for the example project. Undo must give back the XML bytes from before the
 * change, clear the Calculated and Modified flags and keep the current working. Redo must give
 * back the changed bytes and flags. The fixture opens uchastok5.vnx through ProjectSession and
 * selects a cross-cut. Every state comparison goes through writeProjectXml, and settle() lets
 * queued events run before state is read.
 */
#include "calc/calculation_run.h"
#include "ductfan/fan_editing.h"
#include "ductfan/fan_files.h"
#include "model/project_history.h"
#include "model/project_session.h"
#include "model/project_xml.h"
#include "support/calc_fixture.h"

#include <QCoreApplication>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// The example project, opened as the program opens it, with its history.
class CalculationHistoryTest : public test::CalcFixture {
 protected:
  // Also called again for each loop case, so every case reopens the file and starts from an empty
  // history.
  void SetUp() override {
    ASSERT_TRUE(session.openProject(QStringLiteral(VX_EXAMPLES "/uchastok5.vnx")));
    crossCut = project.table().findByName(u"Квершлаг 3 гор. -420 м"_s);
    ASSERT_NE(crossCut, 0u);
    project.table().setCurrent(crossCut);
  }
  void settle() { QCoreApplication::processEvents(); }
  QByteArray bytes() { return writeProjectXml(project); }
  // The run as the window makes it: one step.
  bool calculate() {
    // The run happens while this named Step is held, which is how it shows up as one history entry
    // named "расчет проекта".
    const ProjectHistory::Step step(history, step_names::kCalculation.toString());
    prompts.answers = {Answer::No};
    return runCalculation(project, protocol, doc, prompts, {}, CalcPipeline{}, settings).success;
  }

  // Members are built in declaration order, so history exists before the session that opens the
  // project.
  ProjectHistory history{project};
  ProjectSession session{project, prompts, {}, &doc};
  RowKey crossCut = 0;
};

TEST_F(CalculationHistoryTest, ARunAndAFanChoiceAreStepsThatUndoAndRedoExactly) {
  struct Case {
    const char* what;
    std::function<void()> change;
    QString name;
    bool calculated;  // after the change
  };
  const Case cases[] = {
      {"a calculation", [this] { ASSERT_TRUE(calculate()); }, u"расчет проекта"_s, true},
      {"a fan chosen",
       [this] {
         const CoolerStore fan = loadFanFile(QStringLiteral(VX_SAMPLE_DB "/Демо-8.cl2"));
         // Chooses the fan file's entry 0 with a default chart. Posting turns it into a step named
         // after the field, and the project is then not calculated.
         writeFanChoice(project, makeFanChoice(fan, 0, FanChart{}));
         project.table().post();
       },
       u"изменение «Вентилятор»"_s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reopening the example here gives each case the same starting bytes and a fresh stack.
    SetUp();
    ASSERT_EQ(history.stack().count(), 0) << "opening starts the history";
    const QByteArray before = bytes();
    c.change();
    settle();
    const QByteArray after = bytes();
    ASSERT_NE(after, before);
    EXPECT_EQ(project.isCalculated(), c.calculated);
    EXPECT_EQ(history.stack().count(), 1);
    EXPECT_EQ(history.undoText(), c.name);
    EXPECT_TRUE(project.isModified());

    // Undo must restore the exact bytes, both flags and the working that was current before the
    // change.
    history.undo();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(project.isCalculated());
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(project.table().current(), crossCut) << "the working the user was on";

    history.redo();
    EXPECT_EQ(bytes(), after);
    EXPECT_EQ(project.isCalculated(), c.calculated);
    EXPECT_TRUE(project.isModified());
  }
}

// Undoing the edit that followed a run gives back the computed state, the
// Calculated mark included; the run before it is a step of its own.
TEST_F(CalculationHistoryTest, AnEditAfterARunUndoesToTheCalculatedState) {
  ASSERT_TRUE(calculate());
  settle();
  const QByteArray computed = bytes();
  const QByteArray picture =
      project.table().storedValue(crossCut, Field::COOLCHARPIC).toByteArray();
  ASSERT_FALSE(picture.isEmpty());
  project.table().setCurrent(crossCut);
  project.table().edit();
  // Clearing the stored chart picture of the computed cross-cut drops the Calculated mark.
  project.table().setValue(Field::COOLCHARPIC, QVariant());
  project.table().post();
  settle();
  EXPECT_FALSE(project.isCalculated());
  // Undo brings back the picture, the mark and the computed bytes. The run's own step is then next
  // on the stack, which undoText confirms.
  history.undo();
  EXPECT_TRUE(project.isCalculated());
  EXPECT_EQ(project.table().storedValue(crossCut, Field::COOLCHARPIC).toByteArray(), picture);
  EXPECT_EQ(bytes(), computed);
  EXPECT_EQ(history.undoText(), u"расчет проекта"_s);
}

}  // namespace
}  // namespace vx
