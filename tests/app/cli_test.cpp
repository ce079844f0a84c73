// The command-line program as a user or a script runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exit status and UTF-8 decoded output and error streams of one run of the program.
struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

// Tests fill it positionally: {{}, u"/dev/full"_s, {}} sets only the output file. Empty fields
// keep the defaults.
struct CliOptions {
  QStringList environment;  // NAME=value, over the test's own
  QString standardOutput;   // a file instead of a pipe
  QString limits;           // a shell's ulimit options
};

// Runs the program named by VX_CLI with args and waits up to a minute. If it does not finish in
// time, the expectation fails and the helper still returns whatever status QProcess then reports.
CliRun cli(const QStringList& args, const CliOptions& options = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Each pair is split at its first '=': "A=b=c" sets A to "b=c". Overrides replace variables of
  // the same name in the test's environment.
  for (const QString& pair : options.environment)
    env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
  process.setProcessEnvironment(env);
  if (!options.standardOutput.isEmpty()) process.setStandardOutputFile(options.standardOutput);
  if (!options.limits.isEmpty()) {
    // The shell applies the ulimit to itself and then execs the program: "$0" is the program path
    // and "$@" the args, so the limit binds only the child and the exit code is the program's own.
    process.start(u"/bin/sh"_s,
                  QStringList{u"-c"_s, u"ulimit "_s + options.limits + u"; exec \"$0\" \"$@\""_s,
                              QString::fromUtf8(VX_CLI)} +
                      args);
  } else {
    process.start(QString::fromUtf8(VX_CLI), args);
  }
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// The DB folder next to the examples folder.
QString sampleDatabase() {
  return QString::fromUtf8(VX_EXAMPLES "/../DB");
}

QString example(const char* name) {
  return QString::fromUtf8(VX_EXAMPLES) + u'/' + QString::fromUtf8(name);
}

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a helper returns only from the helper: a failed open is recorded and the calling
// test keeps running.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Help exits 0. No command, an unknown command, calc without a project and a database folder that
// does not exist all exit 2.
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

// A project that cannot be loaded exits 2, names its path on the error stream and writes nothing
// to standard output.
TEST(Cli, UnreadableProjectIsExitTwoWithTheReason) {
  const CliRun missing = cli({u"calc"_s, u"/no/such/project.vnx"_s});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.err.contains(u"/no/such/project.vnx"_s));
  EXPECT_TRUE(missing.out.isEmpty());
}

// Standard output holds the protocol lines first, then a tab-separated table. The checked row
// begins with the working, its fan, the angle 35 and Qzp and Qp with two decimals.
TEST(Cli, ComputesTheExampleProject) {
  const CliRun run = cli({u"calc"_s, example("uchastok5.vnx"), u"--db"_s, sampleDatabase()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n');
  EXPECT_EQ(lines.value(0), u"Проверка параметров (Квершлаг 3 гор. -420 м)..."_s);
  EXPECT_EQ(lines.value(1), u"Расчет (Квершлаг 3 гор. -420 м)..."_s);
  EXPECT_TRUE(lines.contains(
      u"Выработка\tВМП\tУгол\tQzp\tQp\tQv\thv\tQvr\tHvr\tQzpr\tQpr\tп.7.14\tп.7.16\tCH4\tCO2\t"
      u"Устойчивость"_s));
  EXPECT_TRUE(run.out.contains(u"Конвейерный штрек 512\tДемо-10\t35\t388.80\t391.11"_s))
      << run.out.toStdString();
  // The five trailing "да" are the last five columns of the header: п.7.14, п.7.16, CH4, CO2 and
  // Устойчивость.
  EXPECT_TRUE(run.out.contains(u"\tда\tда\tда\tда\tда\n"_s)) << "every point stable";
  EXPECT_TRUE(run.out.contains(u"Расчет проведен успешно"_s));
}

// Check errors exit 1. Each protocol line pairs the message with "[working: field]", and the rows
// still reach the --out file.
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
  // The written file is run again without --db and also exits 1.
  EXPECT_EQ(cli({u"calc"_s, out}).exitCode, 1) << "the written project opens again";
}

// With --json, standard output is one JSON object holding the protocol, the error count and one
// entry per row.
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
  // The first three protocol entries are the check and calculation lines, so the first error is at
  // index 3.
  const QJsonObject firstError = protocol.at(3).toObject();
  EXPECT_EQ(firstError.value(u"working"_s).toString(), u"Штрек с ошибками"_s);
  EXPECT_EQ(firstError.value(u"field"_s).toString(), u"TIPTRUB"_s);
  const QJsonArray results = root.value(u"results"_s).toArray();
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results.at(0).toObject().value(u"Qzp"_s).toDouble(), 388.8);
  EXPECT_EQ(results.at(0).toObject().value(u"fan"_s).toString(), u"Демо-10"_s);
  EXPECT_TRUE(results.at(0).toObject().value(u"stable"_s).toBool());
  EXPECT_GT(results.at(0).toObject().value(u"QvrToMaximum"_s).toDouble(), 0);
  // The second row has errors and never computes, so its stability is null rather than false.
  EXPECT_TRUE(results.at(1).toObject().value(u"stable"_s).isNull()) << "never computed";
}

// A Russian system writes its own files with "." and reads them again.
TEST(Cli, FilesWrittenUnderARussianLocaleOpenAgain) {
  // The program runs under a Russian locale, whose decimal separator is a comma.
  QTemporaryDir dir;
  const QString a = dir.filePath(u"a.vnx"_s);
  const QString b = dir.filePath(u"b.vnx"_s);
  writeAll(a, "<Project><Cooler><ID>1</ID><shtrek>A</shtrek><Kd>0.95</Kd></Cooler></Project>");
  const CliOptions russian{{u"LANG=ru_RU.UTF-8"_s, u"LC_ALL=ru_RU.UTF-8"_s}, {}, {}};
  const CliRun first = cli({u"calc"_s, a, u"--db"_s, sampleDatabase(), u"--out"_s, b}, russian);
  EXPECT_EQ(first.exitCode, 1) << first.err.toStdString();
  // The written file keeps "0.95" with a dot. The second run then reads that file back without a
  // load error.
  EXPECT_TRUE(readAll(b).contains("<Kd>0.95</Kd>"));
  const CliRun second = cli({u"calc"_s, b, u"--db"_s, sampleDatabase()}, russian);
  EXPECT_EQ(second.exitCode, 1) << second.err.toStdString();
  // The example computes as anywhere else, numbers in the table with ".".
  const CliRun example5 =
      cli({u"calc"_s, example("uchastok5.vnx"), u"--db"_s, sampleDatabase()}, russian);
  EXPECT_EQ(example5.exitCode, 0) << example5.err.toStdString();
  EXPECT_TRUE(example5.out.contains(u"Конвейерный штрек 512\tДемо-10\t35\t388.80\t391.11"_s));
}

// Each refusal exits 2, and the error stream starts with the listed lines in order. mid(0, size)
// compares only those first lines, so more lines may follow.
TEST(Cli, RefusalsSayWhyInRussianWithTheirStatus) {
  QTemporaryDir dir;
  const QString broken = dir.filePath(u"broken.vnx"_s);
  // Qzp is written with a comma. The Cooler stands on the file's second line, which is the line
  // the expected message names.
  writeAll(broken, "<Project>\n<Cooler><ID>1</ID><shtrek>A</shtrek><Qzp>1,5</Qzp></Cooler>\n");
  struct Case {
    const char* what;
    QStringList args;
    QStringList err;  // lines of the error stream, in order
  };
  const Case cases[] = {
      {"a device",
       {u"calc"_s, u"/dev/zero"_s},
       {u"Ошибка загрузки файла"_s,
        u"Не удалось прочитать файл /dev/zero: не является обычным файлом"_s}},
      {"a broken number",
       {u"calc"_s, broken},
       {u"Ошибка загрузки файла"_s,
        broken + u": строка 2, выработка \"A\": неверное число в элементе Qzp: 1,5"_s}},
      {"no file",
       {u"calc"_s, dir.filePath(u"none.vnx"_s)},
       {u"Ошибка загрузки файла"_s, u"Не удалось открыть файл "_s + dir.filePath(u"none.vnx"_s) +
                                        u": файл или папка не существует"_s}},
      {"an empty database folder",
       {u"calc"_s, example("uchastok5.vnx"), u"--db"_s, QString()},
       {u"Не указана папка базы данных вентиляторов."_s}},
      {"an unknown option",
       {u"calc"_s, example("uchastok5.vnx"), u"--bogus"_s},
       {u"Неизвестный параметр: --bogus"_s}},
      {"an output in no folder",
       {u"calc"_s, example("uchastok5.vnx"), u"--db"_s, sampleDatabase(), u"--out"_s,
        dir.filePath(u"нет/out.vnx"_s)},
       {u"Не удалось записать файл "_s + dir.filePath(u"нет/out.vnx"_s) +
        u": файл или папка не существует"_s}},
  };
  // SCOPED_TRACE puts the case's description on any failure inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = cli(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.split(u'\n').mid(0, c.err.size()), c.err) << run.err.toStdString();
  }
}

// Standard output goes to /dev/full, where every write fails for lack of space. The run is then a
// failure with exit 2, not a success with lost results.
TEST(Cli, OutputThatCannotBeWrittenIsAFailure) {
  const CliRun run = cli({u"calc"_s, example("uchastok5.vnx"), u"--db"_s, sampleDatabase()},
                         {{}, u"/dev/full"_s, {}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(u"Не удалось вывести результаты: недостаточно места на диске"_s))
      << run.err.toStdString();
}

#if !defined(__SANITIZE_ADDRESS__)
// Address space limits do not suit the sanitizers' shadow memory.
TEST(Cli, ExhaustedMemoryEndsWithAMessageNotAnAbort) {
  // 50000 rows, each with its own ID and name, give a large project to load under the memory
  // limit.
  QTemporaryDir dir;
  QByteArray rows = "<Project>";
  for (int i = 1; i <= 50000; ++i)
    rows += "<Cooler><ID>" + QByteArray::number(i) + "</ID><shtrek>w" + QByteArray::number(i) +
            "</shtrek></Cooler>";
  writeAll(dir.filePath(u"rows.vnx"_s), rows + "</Project>");
  // "-v 400000" caps the child's virtual memory at 400000 KB through the shell's ulimit.
  const CliRun run = cli({u"calc"_s, dir.filePath(u"rows.vnx"_s), u"--db"_s, sampleDatabase()},
                         {{}, {}, u"-v 400000"_s});
  // Running out of memory may be reported while loading (2) or during the run (3). Either is
  // accepted, as long as the message names the lack of memory.
  EXPECT_TRUE(run.exitCode == 2 || run.exitCode == 3) << run.exitCode;
  EXPECT_TRUE(run.err.contains(u"недостаточно памяти"_s)) << run.err.toStdString();
}
#endif

// Files that the program itself never writes but that users have.
TEST(Cli, MendedAndHostileProjectsComputeOrAreRefused) {
  // Each case writes its own file in the temporary folder.
  QTemporaryDir dir;
  // Two workings of one group with one name in two spellings.
  const QString twice = dir.filePath(u"twice.vnx"_s);
  // The conveyor working is renamed to the other working's name in capitals, so the group holds
  // one name twice.
  writeAll(twice, readAll(example("uchastok5.vnx"))
                      .replace("<shtrek>Штрек 7 конвейерный</shtrek>",
                               "<shtrek>ШТРЕК 7 ВЕНТИЛЯЦИОННЫЙ</shtrek>"));
  const CliRun mended = cli({u"calc"_s, twice, u"--db"_s, sampleDatabase()});
  // The clash does not stop the run: the first output line reports the renaming to "(2)" and the
  // run exits 0.
  EXPECT_EQ(mended.exitCode, 0) << mended.err.toStdString();
  EXPECT_TRUE(mended.out.startsWith(
      u"Название \"ШТРЕК 7 ВЕНТИЛЯЦИОННЫЙ\" в файле повторяется: выработка переименована в "
      u"\"ШТРЕК 7 ВЕНТИЛЯЦИОННЫЙ (2)\".\n"_s))
      << mended.out.toStdString();

  // A long sleeve on a narrow duct: the tables end above the working's own
  // quantity, and the working computes.
  const CliRun sleeve =
      cli({u"calc"_s, QStringLiteral(VX_FIXTURES "/long_sleeve.vnx"), u"--db"_s, sampleDatabase()});
  // Exit 0: the working computes even though the tables end below its quantity.
  EXPECT_EQ(sleeve.exitCode, 0) << sleeve.out.toStdString();

  // Many empty rows: each fails its checks, none takes long.
  QByteArray many = "<Project>" + QByteArray("<Cooler/>").repeated(2000) + "</Project>";
  // 2000 empty Cooler rows: each fails its checks, and the run ends with exit 1.
  writeAll(dir.filePath(u"many.vnx"_s), many);
  const CliRun rows = cli({u"calc"_s, dir.filePath(u"many.vnx"_s), u"--db"_s, sampleDatabase()});
  EXPECT_EQ(rows.exitCode, 1);

  // An embedded characteristic no fan holds is refused, where and why.
  writeAll(dir.filePath(u"nan.vnx"_s),
           "<Project><Cooler><ID>1</ID><shtrek>A</shtrek><PIPE_CHAR><Spline>"
           "<Point X=\"nan\" Y=\"1\"/></Spline></PIPE_CHAR></Cooler></Project>");
  // Run without --db: the embedded point with X="nan" is refused while loading, exit 2, with the
  // working and the attribute named.
  const CliRun nan = cli({u"calc"_s, dir.filePath(u"nan.vnx"_s)});
  EXPECT_EQ(nan.exitCode, 2);
  EXPECT_TRUE(nan.err.contains(u"выработка \"A\": элемент PIPE_CHAR: атрибут X"_s))
      << nan.err.toStdString();
}

// Lu goes from the file into the record, from the record into every row the
// run writes back, and from the rows into the written file.
TEST(Cli, ARunWritesTheRecordsLuIntoEveryWorking) {
  // The run should write the Lu of the last working before the seams into every working and drop
  // the first working's value.
  QTemporaryDir dir;
  QByteArray bytes = readAll(example("uchastok5.vnx"));
  // The last working's Lu and the first's (the seams come after them).
  const qsizetype last = bytes.lastIndexOf("<Lu>0</Lu>", bytes.indexOf("<Bed>"));
  ASSERT_GT(last, 0);
  // 10 is the length of "<Lu>0</Lu>". Replacing it at the later offset leaves the first
  // occurrence's offset unchanged for the next replace.
  bytes.replace(last, 10, "<Lu>4.5</Lu>");
  bytes.replace(bytes.indexOf("<Lu>0</Lu>"), 10, "<Lu>2</Lu>");
  const int workings = 7;
  const QString in = dir.filePath(u"in.vnx"_s);
  const QString out = dir.filePath(u"out.vnx"_s);
  writeAll(in, bytes);
  ASSERT_EQ(cli({u"calc"_s, in, u"--db"_s, sampleDatabase(), u"--out"_s, out}).exitCode, 0);
  const QByteArray written = readAll(out);
  // Seven copies of 4.5 and no 2: every working took the last working's value.
  EXPECT_EQ(written.count("<Lu>4.5</Lu>"), workings) << "every working, none of the seams";
  EXPECT_FALSE(written.contains("<Lu>2</Lu>"));
}

}  // namespace

namespace {

// pdftotext with "-" prints the PDF's text to standard output. -layout keeps each line's words
// together, so whole headings can be matched.
QString pdfText(const QString& pdf) {
  QProcess text;
  text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  EXPECT_TRUE(text.waitForFinished(30000));
  return QString::fromUtf8(text.readAllStandardOutput());
}

// report writes one working's document as a PDF and says so on standard output.
TEST(CliReport, WritesTheDocumentOfOneWorking) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"документ.pdf"_s);
  // The name in other letters finds the working: names are unique as such.
  const CliRun run =
      cli({u"report"_s, example("uchastok5.vnx"), u"--working"_s, u"КОНВЕЙЕРНЫЙ ШТРЕК 512"_s,
           u"--pdf"_s, pdf, u"--db"_s, sampleDatabase()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(
      run.out.contains(u"Проект установки ВМП выработки \"Конвейерный штрек 512\" записан"_s))
      << run.out.toStdString();
  const QString words = pdfText(pdf);
  EXPECT_TRUE(words.contains(u"Конвейерный штрек 512"_s));
  EXPECT_TRUE(words.contains(u"2. РАСЧЕТ ГАЗОВЫДЕЛЕНИЯ"_s));
}

// Each refusal leaves no PDF behind. A missing, group or erroneous working exits 1; a project that
// does not load exits 2.
TEST(CliReport, RefusesWhatHasNoDocument) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"out.pdf"_s);
  struct Case {
    const char* what;
    QString project, working;
    int status;
    QString says;
  };
  const Case cases[] = {
      {"no such working", example("uchastok5.vnx"), u"Нет такой"_s, 1,
       u"В проекте нет выработки \"Нет такой\"."_s},
      {"a group", example("uchastok5.vnx"), u"Спаренные штреки 7"_s, 1, u"группа"_s},
      {"a working with errors", example("oshibki.vnx"), u"Штрек с ошибками"_s, 1,
       u"Документ не подготовлен: в расчете выработки \"Штрек с ошибками\" есть ошибки."_s},
      {"no project", dir.filePath(u"none.vnx"_s), u"A"_s, 2, u"Ошибка загрузки файла"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = cli({u"report"_s, c.project, u"--working"_s, c.working, u"--pdf"_s, pdf,
                            u"--db"_s, sampleDatabase()});
    EXPECT_EQ(run.exitCode, c.status);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing written";
  }
  // report without --working is an argument error, exit 2.
  EXPECT_EQ(cli({u"report"_s, example("uchastok5.vnx"), u"--pdf"_s, pdf}).exitCode, 2)
      << "no working named";
}

// The entries of a workbook (a zip): unzip lists and prints them.
QString zipEntry(const QString& zip, const QString& entry) {
  // unzip -p prints the named entry's bytes without extracting the archive.
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-p"_s, zip, entry});
  EXPECT_TRUE(unzip.waitForFinished(30000));
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Each summary reports three pages. The PDF is checked through its text, the xlsx through its zip
// signature and shared strings, the RTF through its header.
TEST(CliSummary, WritesEitherSummaryInEveryFormat) {
  QTemporaryDir dir;
  struct Case {
    QString which, format;
    QString says;
  };
  const Case cases[] = {
      {u"--input"_s, u"pdf"_s, u"Исходные данные записаны"_s},
      {u"--results"_s, u"pdf"_s, u"Результаты расчета записаны"_s},
      {u"--results"_s, u"xlsx"_s, u"Результаты расчета записаны"_s},
      {u"--input"_s, u"rtf"_s, u"Исходные данные записаны"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.which + c.format).toStdString());
    const QString out = dir.filePath(u"сводка."_s + c.format);
    const CliRun run = cli({u"summary"_s, example("uchastok5.vnx"), c.which, u"--"_s + c.format,
                            out, u"--db"_s, sampleDatabase()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(c.says)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"(страниц: 3)"_s)) << run.out.toStdString();
    const QByteArray bytes = readAll(out);
    if (c.format == u"pdf"_s) {
      const QString words = pdfText(out);
      EXPECT_TRUE(words.contains(u"Штрек 7 конвейерный"_s));
      EXPECT_TRUE(words.contains(c.which == u"--input"_s
                                     ? u"Исходные данные для расчета проветривания"_s
                                     : u"Результаты расчета газовыделения"_s));
    } else if (c.format == u"xlsx"_s) {
      EXPECT_TRUE(bytes.startsWith("PK"));
      EXPECT_TRUE(zipEntry(out, u"xl/sharedStrings.xml"_s).contains(u"Итого:"_s));
    } else {
      EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    }
  }
}

// The file already holds "old". A run with errors exits 1, and the file keeps its old bytes.
TEST(CliSummary, NoSummaryAfterARunWithErrors) {
  QTemporaryDir dir;
  const QString out = dir.filePath(u"out.pdf"_s);
  writeAll(out, "old");
  const CliRun run = cli({u"summary"_s, example("oshibki.vnx"), u"--results"_s, u"--pdf"_s, out,
                          u"--db"_s, sampleDatabase()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(u"Сводка не подготовлена: в протоколе расчета есть ошибки"_s))
      << run.err.toStdString();
  EXPECT_EQ(readAll(out), "old");
}

// Each case must name exactly one summary and one document file with a non-empty name. Otherwise
// the run exits 2 and creates no file.
TEST(CliSummary, RefusesArgumentsThatNameNoOneDocument) {
  QTemporaryDir dir;
  const QString out = dir.filePath(u"out.pdf"_s);
  struct Case {
    QStringList args;
    QString says;
  };
  const Case cases[] = {
      {{u"--pdf"_s, out}, u"Укажите одну сводку: --input или --results."_s},
      {{u"--input"_s, u"--results"_s, u"--pdf"_s, out}, u"Укажите одну сводку"_s},
      {{u"--input"_s}, u"Укажите один файл документа: --pdf, --xlsx или --rtf."_s},
      {{u"--input"_s, u"--pdf"_s, out, u"--rtf"_s, out}, u"Укажите один файл документа"_s},
      {{u"--input"_s, u"--pdf"_s, QString()}, u"Не указано имя файла документа."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const CliRun run = cli(QStringList{u"summary"_s, example("uchastok5.vnx")} + c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

// The output path goes through a regular file as if it were a folder. Writing fails with exit 2,
// the message names out.xlsx, and the file's bytes stay as they were.
TEST(CliSummary, AFileThatCannotBeWrittenIsAFailureThatSaysWhy) {
  QTemporaryDir dir;
  const QString notAFolder = dir.filePath(u"файл"_s);
  writeAll(notAFolder, "old");
  const CliRun run = cli({u"summary"_s, example("uchastok5.vnx"), u"--input"_s, u"--xlsx"_s,
                          notAFolder + u"/out.xlsx"_s, u"--db"_s, sampleDatabase()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(u"out.xlsx"_s)) << run.err.toStdString();
  EXPECT_EQ(readAll(notAFolder), "old");
}

// Without the documents' font the program does not start, with the message
// of its formula service.
TEST(CliReport, NoFontNoProgram) {
  // The fontconfig file points the font and cache folders at an empty temporary folder, so the
  // child finds no fonts at all.
  QTemporaryDir dir;
  const QString config = dir.filePath(u"fonts.conf"_s);
  writeAll(config, "<?xml version=\"1.0\"?><fontconfig><dir>" + dir.path().toUtf8() +
                       "</dir><cachedir>" + dir.path().toUtf8() + "</cachedir></fontconfig>");
  const CliRun run =
      cli({u"calc"_s, example("uchastok5.vnx")}, {{u"FONTCONFIG_FILE="_s + config}, {}, {}});
  // Without the font the program stops before calc does anything: exit 2 with the initialisation
  // message.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(
      u"Ошибка инициализации MathType! Для работы требуется MathType 6.5 или выше."_s))
      << run.err.toStdString();
}

// The grid of a working as the program shows it: only the visible rows, in
// order, with their flags; the JSON names the rows by their fields.
TEST(CliGrid, PrintsTheVisibleRowsOfTheWorking) {
  // The C locale keeps the output independent of the machine's language. The working's name is
  // matched in lower case.
  const CliRun run = cli(
      {u"grid"_s, example("uchastok5.vnx"), u"--working"_s, u"присечной штрек 14"_s, u"--json"_s},
      {{u"LC_ALL=C.UTF-8"_s, u"LANG=C.UTF-8"_s}, {}, {}});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
  // Rows are indexed by their field name, and their order is kept separately to check the first
  // and the last.
  QHash<QString, QJsonObject> rows;
  QStringList order;
  for (const QJsonValue& v : doc.object().value(u"rows"_s).toArray()) {
    rows.insert(v.toObject().value(u"name"_s).toString(), v.toObject());
    order << v.toObject().value(u"name"_s).toString();
  }
  ASSERT_FALSE(order.isEmpty());
  EXPECT_EQ(order.front(), u"SHTREK"_s);
  EXPECT_EQ(order.back(), u"FAN"_s);
  // An undercut drive by a roadheader: its rows show, the blasting ones do not.
  for (const QString& shown : {u"PRISECH_SCHEME_CODE"_s, u"Mn"_s, u"TIPKOMBAYNA"_s})
    EXPECT_TRUE(rows.contains(shown)) << shown.toStdString();
  for (const QString& hidden : {u"MASSAVVPOUGLU"_s, u"PRRASCHFAKTGAZ"_s, u"Mvpr"_s, u"CNO2"_s})
    EXPECT_FALSE(rows.contains(hidden)) << hidden.toStdString();
  const QJsonObject productivity = rows.value(u"PROIZVODKOMB"_s);
  EXPECT_EQ(productivity.value(u"caption"_s).toString(), u"Производит. комбайна, т/мин"_s);
  EXPECT_EQ(productivity.value(u"category"_s).toString(), u"Технологические"_s);
  EXPECT_TRUE(productivity.value(u"readOnly"_s).toBool());
  // The read-only productivity shows with two decimals and a dot.
  EXPECT_EQ(productivity.value(u"value"_s).toString(), u"1.50"_s);
  EXPECT_TRUE(rows.value(u"METANONOSNOST_G"_s).value(u"bold"_s).toBool());
  EXPECT_FALSE(rows.value(u"METANONOSNOST"_s).value(u"bold"_s).toBool());
}

// For grid, a missing working and a group both exit 2 and print nothing on standard output.
TEST(CliGrid, AWorkingThatIsNotThereIsExitTwo) {
  struct Case {
    QString working;
    const char16_t* message;
  } cases[] = {
      {u"нет такой"_s, u"В проекте нет выработки \"нет такой\"."},
      {u"Спаренные штреки 7"_s, u"\"Спаренные штреки 7\" - группа выработок, а не выработка."},
  };
  for (const Case& c : cases) {
    const CliRun run = cli({u"grid"_s, example("uchastok5.vnx"), u"--working"_s, c.working});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf16(c.message))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
}

// A parse failure is recorded as a failed expectation, and an empty object is returned, so later
// checks fail rather than crash.
QJsonObject jsonOf(const CliRun& run) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
  return doc.object();
}

// The same arguments are run twice: as text, then with --json.
TEST(CliSuggest, ListsTheFansThatWouldDoBestFirst) {
  const QStringList args = {u"suggest"_s,   example("uchastok5.vnx"),
                            u"--working"_s, u"Порожняковый штрек"_s,
                            u"--db"_s,      sampleDatabase()};
  const CliRun text = cli(args);
  ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
  // The text names the working's requirement before the table of candidate fans.
  EXPECT_TRUE(text.out.contains(u"Требуется: Qв = 275.70 м³/мин, hв = 90.34 даПа"_s))
      << text.out.toStdString();
  EXPECT_TRUE(text.out.contains(u"\tЗапас, %\tУстойчивость\n"_s));

  const QJsonObject root = jsonOf(cli(args + QStringList{u"--json"_s}));
  EXPECT_EQ(root.value(u"Qv"_s).toDouble(), 275.7);
  const QJsonArray list = root.value(u"suggestions"_s).toArray();
  ASSERT_GT(list.size(), 1);
  double lastMargin = -1;
  bool seenOwn = false;
  // Every candidate gives at least the required 275.7 m³/min. The list is ordered by margin, each
  // margin no smaller than the one before.
  for (const QJsonValue& v : list) {
    const QJsonObject s = v.toObject();
    EXPECT_GE(s.value(u"Qvr"_s).toDouble(), 275.7);
    EXPECT_GE(s.value(u"margin"_s).toDouble(), lastMargin) << "every point here is stable";
    lastMargin = s.value(u"margin"_s).toDouble();
    // The working's own fan at its angle, at the point the run found.
    if (s.value(u"fan"_s).toString() == u"Демо-6"_s && s.value(u"bladeAngle"_s).toInt() == 10 &&
        s.value(u"scheme"_s).toInt() == 1) {
      seenOwn = true;
      EXPECT_EQ(s.value(u"Qvr"_s).toDouble(), 320.74);
    }
  }
  EXPECT_TRUE(seenOwn);
}

// reach with --json and --svg gives the reachable length in numbers and writes a chart.
TEST(CliReach, SaysHowFarTheFanReachesAndDrawsIt) {
  QTemporaryDir dir;
  const QString svg = dir.filePath(u"reach.svg"_s);
  const CliRun run =
      cli({u"reach"_s, example("uchastok5.vnx"), u"--working"_s, u"Порожняковый штрек"_s, u"--db"_s,
           sampleDatabase(), u"--svg"_s, svg, u"--json"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject root = jsonOf(run);
  EXPECT_EQ(root.value(u"currentLength"_s).toDouble(), 270);
  EXPECT_EQ(root.value(u"step"_s).toDouble(), 20);
  const double limit = root.value(u"limit"_s).toDouble();
  EXPECT_GT(limit, 270);
  // days = (limit − 270) / 8: a limit of 350 would give 10 days.
  EXPECT_EQ(root.value(u"days"_s).toDouble(), (limit - 270) / 8);
  // The first failing length is one step of 20 beyond the limit.
  EXPECT_EQ(root.value(u"firstFailure"_s).toObject().value(u"length"_s).toDouble(), limit + 20);
  const QByteArray picture = readAll(svg);
  EXPECT_TRUE(picture.startsWith("<?xml")) << "an SVG document";
  EXPECT_TRUE(picture.contains("Порожняковый штрек"));
}

// --db is appended after each case's own arguments. Argument errors exit 2; a working whose data
// has errors exits 1.
TEST(CliReachAndSuggest, RefusalsSayWhy) {
  struct Case {
    QStringList args;
    int exitCode;
    QString message;
  };
  const Case cases[] = {
      {{u"reach"_s, example("uchastok5.vnx")}, 2, u"Укажите выработку: --working ИМЯ."_s},
      {{u"suggest"_s, example("uchastok5.vnx"), u"--working"_s, u"нет такой"_s},
       2,
       u"В проекте нет выработки \"нет такой\"."_s},
      {{u"reach"_s, example("uchastok5.vnx"), u"--working"_s, u"Порожняковый штрек"_s, u"--svg"_s,
        QString()},
       2,
       u"Не указан файл для записи графика."_s},
      {{u"suggest"_s, example("oshibki.vnx"), u"--working"_s, u"Штрек с ошибками"_s},
       1,
       u"Исходные данные выработки \"Штрек с ошибками\" содержат ошибки: "_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const CliRun run = cli(c.args + QStringList{u"--db"_s, sampleDatabase()});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
}

}  // namespace
