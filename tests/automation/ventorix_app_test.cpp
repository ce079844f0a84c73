/*
 * Tests VentorixApp's automation members directly, without a bus. The fixture builds the app over
 * the project fixture's project and commands, a ProjectSession, silent prompts and a fake Host.
 * Each test drives adds, property writes or saves. It then checks the saved file through
 * readProjectXml, the exact Error text of each refused call, and that refused calls leave values,
 * rows and the file untouched. The Host's `running` flag makes the program look busy, and busy
 * calls are refused with kBusy.
 */
#include "automation/ventorix_app.h"

#include "model/errors.h"
#include "model/file_io.h"
#include "model/project_xml.h"
#include "support/project_fixture.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace vx::automation {
namespace {

// Fake host: window calls only flip flags the tests read back, and busy() reports `running`, which
// a test sets by hand.
class Host : public AutomationHost {
 public:
  void showWindow() override { shown = true; }
  void hideWindow() override { shown = false; }
  void detach() override { detached = true; }
  bool busy() const override { return running; }
  bool shown = false, detached = false, running = false;
};

class VentorixAppTest : public test::ProjectFixture {
 protected:
  // Runs one member and returns the message of the vx Error it throws, or an empty string when it
  // completes. Any other exception type is not caught here.
  QString failureOf(const std::function<void()>& member) {
    try {
      member();
    } catch (const Error& e) {
      return e.message();
    }
    return {};
  }

  QTemporaryDir dir;
  Host host;
  SilentPrompts silent;
  // Members are built in declaration order, so session and app are constructed only after the
  // fixture's project, prompts and commands and the silent prompts and host above them exist.
  ProjectSession session{project, prompts};
  VentorixApp app{project, session, commands, silent, host};
};

TEST_F(VentorixAppTest, TheUsualSequenceGivesAFileOfTwoWorkings) {
  EXPECT_EQ(app.length(), 0.0) << "an empty project reads 0";
  app.addRoad();
  app.addRoad();
  app.setLength(25);
  app.setTurnsCount90(3);
  EXPECT_EQ(app.turnsCount90(), 3) << "read back before any save";
  const QString file = dir.filePath(u"проект.vnx"_s);
  app.save(file);
  // A successful save clears the modified flag.
  EXPECT_FALSE(project.isModified());
  const ProjectFileContent saved = readProjectXml(readFileLimited(file, kMaxProjectFileBytes));
  ASSERT_EQ(saved.coolers.size(), 2u);
  EXPECT_EQ(saved.coolers[0].shtrek, u"Новая выработка 1"_s);
  EXPECT_EQ(saved.coolers[1].shtrek, u"Новая выработка 2"_s);
  EXPECT_EQ(saved.coolers[1].dlinatupika, 25.0);
  // setLength reached only the working added last; the first still reads 0.
  EXPECT_EQ(saved.coolers[0].dlinatupika, 0.0);
}

TEST_F(VentorixAppTest, WritesThatCannotBeTakenChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(failureOf([&] { app.setLength(25); }),
            u"Операция невозможна: в проекте нет текущей выработки."_s);
  app.addRoad();
  app.setClearence(12);
  // post() ends editing of the current working, so the next write is refused with the
  // not-in-edit-mode text; edit() below reopens it.
  project.table().post();
  EXPECT_EQ(failureOf([&] { app.setClearence(14); }),
            u"Операция невозможна: текущая выработка не находится в режиме редактирования."_s);
  project.table().edit();
  EXPECT_FALSE(failureOf([&] { app.setClearence(nan); }).isEmpty());
  EXPECT_FALSE(failureOf([&] { app.setLength(inf); }).isEmpty());
  // The refused NaN and infinity leave the earlier 12 and the untouched length 0 in place.
  EXPECT_EQ(app.clearence(), 12.0);
  EXPECT_EQ(app.length(), 0.0);
  // With the host busy, both adding a working and writing a property are refused with kBusy. The
  // row count stays at the one working added earlier.
  host.running = true;
  EXPECT_EQ(failureOf([&] { app.addRoad(); }), kBusy.toString());
  EXPECT_EQ(failureOf([&] { app.setTurnsCount45(2); }), kBusy.toString());
  EXPECT_EQ(project.table().rowsInOrder().size(), 1u);
}

TEST_F(VentorixAppTest, AFailedSaveSaysWhyAndKeepsTheProjectModified) {
  app.addRoad();
  const QString old = dir.filePath(u"старый.vnx"_s);
  app.save(old);
  const QByteArray oldBytes = readFileLimited(old, kMaxProjectFileBytes);
  app.addRoad();
  ASSERT_TRUE(project.isModified());
  // Two targets that cannot be written: a directory, and a path whose folders do not exist.
  for (const QString& bad : {dir.path(), dir.filePath(u"нет/папки/файл.vnx"_s)}) {
    EXPECT_FALSE(failureOf([&] { app.save(bad); }).isEmpty()) << bad.toStdString();
    EXPECT_TRUE(project.isModified());
  }
  // The earlier file is byte for byte what the first save wrote, and the session still names it.
  EXPECT_EQ(readFileLimited(old, kMaxProjectFileBytes), oldBytes);
  EXPECT_EQ(session.fileName(), old);
}

TEST_F(VentorixAppTest, TheWindowMembersReachTheHost) {
  app.show();
  EXPECT_TRUE(host.shown);
  app.hide();
  EXPECT_FALSE(host.shown);
  app.detach();
  EXPECT_TRUE(host.detached);
}

}  // namespace
}  // namespace vx::automation
