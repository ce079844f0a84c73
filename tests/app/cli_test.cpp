// The command-line program as a user or a script runs it.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

CliRun cli(const QStringList& args) {
  QProcess process;
  process.start(QString::fromUtf8(VX_CLI), args);
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

QString sampleDatabase() {
  return QString::fromUtf8(VX_EXAMPLES "/../DB");
}

QString example(const char* name) {
  return QString::fromUtf8(VX_EXAMPLES) + u'/' + QString::fromUtf8(name);
}

TEST(Cli, HelpAndWrongArguments) {
  const CliRun help = cli({u"--help"_s});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(u"ventorix-cli calc"_s));
  EXPECT_EQ(cli({}).exitCode, 2);
  EXPECT_EQ(cli({u"frobnicate"_s}).exitCode, 2);
  EXPECT_EQ(cli({u"calc"_s}).exitCode, 2);
  EXPECT_EQ(cli({u"calc"_s, example("uchastok5.vnx"), u"--db"_s, u"/no/such/folder"_s}).exitCode,
            2);
}

TEST(Cli, UnreadableProjectIsExitTwoWithTheReason) {
  const CliRun missing = cli({u"calc"_s, u"/no/such/project.vnx"_s});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.err.contains(u"/no/such/project.vnx"_s));
  EXPECT_TRUE(missing.out.isEmpty());
}

TEST(Cli, ComputesTheExampleProject) {
  const CliRun run = cli({u"calc"_s, example("uchastok5.vnx"), u"--db"_s, sampleDatabase()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n');
  EXPECT_EQ(lines.value(0), u"Проверка параметров (Квершлаг 3 гор. -420 м)..."_s);
  EXPECT_EQ(lines.value(1), u"Расчет (Квершлаг 3 гор. -420 м)..."_s);
  EXPECT_TRUE(lines.contains(
      u"Выработка\tВМП\tУгол\tQzp\tQp\tQv\thv\tQvr\tHvr\tQzpr\tQpr\tп.7.14\tп.7.16\tCH4\tCO2"_s));
  EXPECT_TRUE(run.out.contains(u"Конвейерный штрек 512\tДемо-10\t35\t388.80\t391.11"_s))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(u"Расчет проведен успешно"_s));
}

TEST(Cli, ErrorsGiveExitOneAndTheRowsStillReachTheOutputFile) {
  QTemporaryDir dir;
  const QString out = dir.filePath(u"out.vnx"_s);
  const CliRun run =
      cli({u"calc"_s, example("oshibki.vnx"), u"--db"_s, sampleDatabase(), u"--out"_s, out});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.out.contains(u"Не заполнено \"Тип трубопровода\"\t[Штрек с ошибками: TIPTRUB]"_s));
  EXPECT_TRUE(run.out.contains(u"Расчет проведен с ошибками"_s));
  ASSERT_TRUE(QFile::exists(out));
  EXPECT_EQ(cli({u"calc"_s, out}).exitCode, 1) << "the written project opens again";
}

TEST(Cli, JsonHoldsTheProtocolAndTheResults) {
  const CliRun run =
      cli({u"calc"_s, example("oshibki.vnx"), u"--db"_s, sampleDatabase(), u"--json"_s});
  EXPECT_EQ(run.exitCode, 1);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
  const QJsonObject root = doc.object();
  EXPECT_FALSE(root.value(u"success"_s).toBool());
  EXPECT_EQ(root.value(u"errors"_s).toInt(), 3);
  const QJsonArray protocol = root.value(u"protocol"_s).toArray();
  ASSERT_GE(protocol.size(), 4);
  const QJsonObject firstError = protocol.at(3).toObject();
  EXPECT_EQ(firstError.value(u"working"_s).toString(), u"Штрек с ошибками"_s);
  EXPECT_EQ(firstError.value(u"field"_s).toString(), u"TIPTRUB"_s);
  const QJsonArray results = root.value(u"results"_s).toArray();
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results.at(0).toObject().value(u"Qzp"_s).toDouble(), 388.8);
  EXPECT_EQ(results.at(0).toObject().value(u"fan"_s).toString(), u"Демо-10"_s);
}

}  // namespace
