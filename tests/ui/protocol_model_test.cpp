/*
 * Exercises ProtocolModel, a list model over the lines of a Protocol that is tied to the project.
 * Info lines and error lines appear as they are added and vanish when the protocol is cleared.
 * Each error line names a grid row and a working. Activating an error line makes that working
 * current and asks for the grid row through gridRowRequested.
 */
#include "ui/protocol_model.h"

#include "support/project_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

class ProtocolModelTest : public test::ProjectFixture {
 protected:
  Protocol protocol;
  ProtocolModel model{protocol, project};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ProtocolModelTest, ShowsTheLinesAsTheyComeAndClearsWithTheProtocol) {
  protocol.addInfo(u"Расчет выработки \"А\""_s);
  protocol.addError(u"Не указана длина тупика"_s, u"vgParamsDLINATUPIKA"_s, u"А"_s);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(1).data().toString(), u"Не указана длина тупика"_s);
  // An error line carries an icon in the decoration role.
  EXPECT_FALSE(model.index(1).data(Qt::DecorationRole).isNull());
  protocol.clear();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ProtocolModelTest, AnErrorLineLeadsToItsWorkingAndRow) {
  const RowKey a = addNamed(NewRowKind::Working, u"Штрек А"_s);
  const RowKey b = addNamed(NewRowKind::Working, u"Штрек Б"_s);
  protocol.addInfo(u"Расчет"_s);
  protocol.addError(u"Ошибка"_s, u"vgParamsKd"_s, u"Штрек А"_s);
  // This error names a working that does not exist.
  protocol.addError(u"Ошибка удаленной"_s, u"vgParamsKd"_s, u"Нет такой"_s);
  project.table().setCurrent(b);
  QSignalSpy rows(&model, &ProtocolModel::gridRowRequested);
  struct Case {
    int line;
    RowKey current;
    int requests;
  };
  // An information line and a working that is gone change nothing.
  for (const Case& c : {Case{0, b, 0}, Case{2, b, 0}, Case{1, a, 1}}) {
    model.activate(model.index(c.line));
    EXPECT_EQ(project.table().current(), c.current) << c.line;
    EXPECT_EQ(rows.count(), c.requests) << c.line;
  }
  // The request carries the grid row name given with the error.
  EXPECT_EQ(rows.first().at(0).toString(), u"vgParamsKd"_s);
}

}  // namespace
}  // namespace vx::ui
