// A client process talking to the real program over a private session bus
// (dbus-run-session), which starts the program from its activation file.
#include "model/file_io.h"
#include "model/project_xml.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kService = u"org.norvelo.Ventorix"_s;
const QString kPath = u"/VentorixApp"_s;
const QString kInterface = u"org.norvelo.Ventorix.IVentorixApp"_s;
const QString kProperties = u"org.freedesktop.DBus.Properties"_s;

// One client: its own connection to the bus, gone when it is closed.
class Client {
 public:
  explicit Client(const QString& name)
      : name_(name), bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {}
  ~Client() { close(); }
  // The connection ends when no handle of it is left.
  void close() {
    if (!open_) return;
    open_ = false;
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name_);
  }

  QDBusMessage call(const QString& member, const QList<QVariant>& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, member);
    m.setArguments(args);
    return bus_.call(m, QDBus::Block, 60000);
  }
  QDBusMessage set(const QString& property, const QVariant& value) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kProperties, u"Set"_s);
    m.setArguments({kInterface, property, QVariant::fromValue(QDBusVariant(value))});
    return bus_.call(m, QDBus::Block, 60000);
  }
  QVariant get(const QString& property) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kProperties, u"Get"_s);
    m.setArguments({kInterface, property});
    const QDBusMessage reply = bus_.call(m, QDBus::Block, 60000);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  QDBusConnection& bus() { return bus_; }

 private:
  QString name_;
  QDBusConnection bus_;
  bool open_ = true;
};

QString errorOf(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
}

// Whether the program holds its name, asked of the bus until it says
// `expected` or the time is up.
bool serviceBecomes(bool expected, int ms) {
  QDeadlineTimer deadline(ms);
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  while (!deadline.hasExpired()) {
    if (bus->isServiceRegistered(kService).value() == expected) return true;
    QTest::qWait(50);
  }
  return bus->isServiceRegistered(kService).value() == expected;
}

void killProgram() {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  const QDBusReply<uint> pid = bus->servicePid(kService);
  if (pid.isValid() && pid.value() > 0) ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
  serviceBecomes(false, 10000);
}

TEST(AutomationBus, TheUsualSequenceThenTheProgramEndsWithItsClient) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
  QTemporaryDir dir;
  const QString file = dir.filePath(u"автоматизация.vnx"_s);
  {
    Client client(u"usual"_s);
    // The bus starts the program for the first call.
    EXPECT_EQ(errorOf(client.call(u"AddRoad"_s)), QString());
    EXPECT_EQ(errorOf(client.call(u"AddRoad"_s)), QString());
    EXPECT_EQ(errorOf(client.set(u"Length"_s, 25.0)), QString());
    EXPECT_EQ(errorOf(client.set(u"TurnsCount90"_s, 3)), QString());
    EXPECT_EQ(client.get(u"TurnsCount90"_s).toInt(), 3);

    // Hostile writes are refused and change nothing.
    const struct {
      const char* what;
      QString property;
      QVariant value;
    } hostile[] = {
        {"text for a number", u"Clearence"_s, u"двенадцать"_s},
        {"not a number", u"Clearence"_s, std::numeric_limits<double>::quiet_NaN()},
        {"infinity", u"Length"_s, std::numeric_limits<double>::infinity()},
        {"a real for an integer", u"TurnsCount45"_s, 2.5},
        {"no such property", u"Width"_s, 1.0},
    };
    for (const auto& h : hostile)
      EXPECT_FALSE(errorOf(client.set(h.property, h.value)).isEmpty()) << h.what;
    EXPECT_EQ(client.get(u"Length"_s).toDouble(), 25.0);
    EXPECT_EQ(client.get(u"Clearence"_s).toDouble(), 0.0);
    EXPECT_FALSE(errorOf(client.call(u"Save"_s, {dir.path()})).isEmpty()) << "a directory";
    EXPECT_FALSE(errorOf(client.call(u"Save"_s, {42})).isEmpty()) << "a number for a name";

    EXPECT_EQ(errorOf(client.call(u"Save"_s, {file})), QString());
    const vx::ProjectFileContent saved =
        vx::readProjectXml(vx::readFileLimited(file, vx::kMaxProjectFileBytes));
    ASSERT_EQ(saved.coolers.size(), 2u);
    EXPECT_EQ(saved.coolers[0].shtrek, u"Новая выработка 1"_s);
    EXPECT_EQ(saved.coolers[1].shtrek, u"Новая выработка 2"_s);
    EXPECT_EQ(saved.coolers[1].dlinatupika, 25.0);
    EXPECT_EQ(saved.coolers[1].CHISLOPOVORTRUB90, 3);

    // The introspection carries the original identifiers.
    const QDBusMessage introspection = client.bus().call(QDBusMessage::createMethodCall(
        kService, kPath, u"org.freedesktop.DBus.Introspectable"_s, u"Introspect"_s));
    const QString xml = introspection.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(u"{0A869E20-9D14-486E-B49E-6E974AA2DE16}"_s)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"Сечение в свету"_s));
    EXPECT_TRUE(serviceBecomes(true, 1000));
  }
  // Its only client gone without detaching it, the program ends.
  EXPECT_TRUE(serviceBecomes(false, 20000)) << "the program did not end with its client";
}

TEST(AutomationBus, WritingWithoutAWorkingFails) {
  Client client(u"empty"_s);
  EXPECT_EQ(errorOf(client.set(u"Length"_s, 25.0)),
            u"Операция невозможна: в проекте нет текущей выработки."_s);
  EXPECT_EQ(client.get(u"Length"_s).toDouble(), 0.0);
  client.close();
  EXPECT_TRUE(serviceBecomes(false, 20000));
}

TEST(AutomationBus, ADetachedProgramStaysForItsUser) {
  {
    Client client(u"detaching"_s);
    EXPECT_EQ(errorOf(client.call(u"AddRoad"_s)), QString());
    EXPECT_EQ(errorOf(client.call(u"Detach"_s)), QString());
    EXPECT_EQ(errorOf(client.call(u"Show"_s)), QString());
  }
  // A negative can only be watched for a while: the program would have ended
  // well within this time in the test above.
  EXPECT_FALSE(serviceBecomes(false, 2000)) << "a detached program ended with its client";
  killProgram();
}

// A program the user started serves its open project and never ends because
// a client went.
TEST(AutomationBus, AProgramTheUserStartedOutlivesItsClients) {
  QProcess program;
  program.start(QStringLiteral(VX_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted());
  ASSERT_TRUE(serviceBecomes(true, 30000)) << "the program did not take its name";
  {
    Client client(u"visitor"_s);
    EXPECT_EQ(errorOf(client.call(u"AddRoad"_s)), QString());
    EXPECT_EQ(errorOf(client.set(u"Clearence"_s, 14.5)), QString());
    EXPECT_EQ(client.get(u"Clearence"_s).toDouble(), 14.5);
  }
  EXPECT_FALSE(program.waitForFinished(2000)) << "the user's program ended with a client";
  program.kill();
  program.waitForFinished();
}

}  // namespace
