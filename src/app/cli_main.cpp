// ventorix-cli: the headless program. It drives the engine exactly as the
// desktop program does: open a project, run the calculation, save.
#include "app/console_prompts.h"
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "ductfan/fan_store.h"
#include "model/file_io.h"
#include "model/project_session.h"
#include "model/variant_convert.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCalcErrors = 1;
constexpr int kExitUnusable = 2;
constexpr int kExitAborted = 3;

// The results shown per working: air in m³/min, pressures in daPa.
constexpr vx::Field kResultFields[] = {vx::Field::Qzp,  vx::Field::Qp,  vx::Field::Qv,
                                       vx::Field::hv,   vx::Field::Qvr, vx::Field::Hvr,
                                       vx::Field::Qzpr, vx::Field::Qpr};
// The checks: 1 passed, 0 failed.
constexpr vx::Field kCheckFields[] = {vx::Field::VALID714, vx::Field::VALID716,
                                      vx::Field::VALIDKONCMETAN, vx::Field::VALIDKONCCO2};

const QString kHelp =
    uR"(Использование:
  ventorix-cli calc ПРОЕКТ.vnx [--db ПАПКА] [--out ВЫХОД.vnx] [--json]

Открывает проект, выполняет расчет всех выработок так же, как команда
"Расчет" программы (на вопросы отвечает "Нет", документ не готовит),
печатает протокол расчета (строка за строкой) и таблицу результатов.

  --db ПАПКА       папка базы данных вентиляторов (по умолчанию: настройка
                   "CoolerEditProps/DBPath", иначе папка DB рядом с программой)
  --out ВЫХОД.vnx  записать рассчитанный проект (и при ошибках расчета:
                   выработки сохраняют то, что успели рассчитать)
  --json           вывести протокол и результаты одним документом JSON

Код завершения: 0 - расчет без ошибок, 1 - в протоколе есть ошибки,
2 - файл не прочитан или не записан (также вывод результатов) или
аргументы неверны, 3 - работа прервана (нехватка памяти, внутренняя ошибка).
)"_s;

QString fieldOfRow(const QString& row) {
  return row.startsWith(u"vgParams"_s) ? row.mid(8) : row;
}

// The blade angle of the working's chosen curve, from the fan kept with it.
QString bladeAngle(const vx::ProjectTable& table, vx::RowKey key) {
  vx::CoolerStore fan;
  try {
    fan.loadFromXml(vx::variantToString(table.storedValue(key, vx::Field::CoolerStore)));
  } catch (const std::exception&) {
    return QString();
  }
  const int index = vx::variantToInt(table.storedValue(key, vx::Field::ActiveCoolerAngle));
  if (index < 0 || index >= fan.NormalCharacter.Angles.count()) return QString();
  return QString::number(fan.NormalCharacter.Angles[index].Angle);
}

QString defaultDatabase() {
  QSettings settings(u"Norvelo"_s, u"Ventorixes"_s);
  const QString configured = settings.value(u"CoolerEditProps/DBPath"_s).toString();
  if (!configured.isEmpty()) return configured;
  return QDir(QCoreApplication::applicationDirPath()).filePath(u"DB"_s);
}

void printText(const QStringList& opening, const vx::Project& project, const vx::Protocol& protocol,
               bool success, QTextStream& out) {
  for (const QString& line : opening) out << line << Qt::endl;
  for (const vx::ProtocolEntry& e : protocol.entries()) {
    out << e.text;
    if (e.link)
      out << u"\t["_s << e.link->workingName << u": "_s << fieldOfRow(e.link->row) << u"]"_s;
    out << Qt::endl;
  }
  out << Qt::endl << u"Выработка\tВМП\tУгол"_s;
  for (vx::Field f : kResultFields) out << u'\t' << vx::fieldName(f);
  out << u"\tп.7.14\tп.7.16\tCH4\tCO2"_s << Qt::endl;
  const vx::ProjectTable& table = project.table();
  for (vx::RowKey key : table.rowsInOrder()) {
    if (vx::variantToInt(table.storedValue(key, vx::Field::IS_GROUP)) == 1) continue;
    out << vx::variantToString(table.storedValue(key, vx::Field::shtrek)) << u'\t'
        << vx::variantToString(table.storedValue(key, vx::Field::Fan)) << u'\t'
        << bladeAngle(table, key);
    for (vx::Field f : kResultFields)
      out << u'\t' << QString::number(vx::variantToDouble(table.storedValue(key, f)), 'f', 2);
    for (vx::Field f : kCheckFields)
      out << u'\t' << (vx::variantToInt(table.storedValue(key, f)) == 1 ? u"да"_s : u"нет"_s);
    out << Qt::endl;
  }
  out << Qt::endl
      << (success ? u"Расчет проведен успешно"_s : u"Расчет проведен с ошибками"_s) << Qt::endl;
}

void printJson(const QStringList& opening, const vx::Project& project, const vx::Protocol& protocol,
               bool success, QTextStream& out) {
  QJsonArray lines;
  for (const vx::ProtocolEntry& e : protocol.entries()) {
    QJsonObject line{{u"text"_s, e.text}};
    if (e.link) {
      line.insert(u"working"_s, e.link->workingName);
      line.insert(u"field"_s, fieldOfRow(e.link->row));
    }
    lines.append(line);
  }
  QJsonArray results;
  const vx::ProjectTable& table = project.table();
  for (vx::RowKey key : table.rowsInOrder()) {
    if (vx::variantToInt(table.storedValue(key, vx::Field::IS_GROUP)) == 1) continue;
    QJsonObject result{
        {u"working"_s, vx::variantToString(table.storedValue(key, vx::Field::shtrek))},
        {u"fan"_s, vx::variantToString(table.storedValue(key, vx::Field::Fan))},
        {u"bladeAngle"_s, bladeAngle(table, key)}};
    for (vx::Field f : kResultFields)
      result.insert(vx::fieldName(f).toString(), vx::variantToDouble(table.storedValue(key, f)));
    for (vx::Field f : kCheckFields)
      result.insert(vx::fieldName(f).toString(), vx::variantToInt(table.storedValue(key, f)) == 1);
    results.append(result);
  }
  const QJsonObject root{{u"success"_s, success},
                         {u"errors"_s, protocol.errorCount()},
                         {u"opening"_s, QJsonArray::fromStringList(opening)},
                         {u"protocol"_s, lines},
                         {u"results"_s, results}};
  out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// Why the arguments were refused, in the program's language.
QString argumentError(const QCommandLineParser& parser) {
  if (!parser.unknownOptionNames().isEmpty()) {
    QStringList names;
    for (const QString& name : parser.unknownOptionNames())
      names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
    return u"Неизвестный параметр: "_s + names.join(u", "_s);
  }
  return u"Не указано значение параметра."_s;
}

// The lines of the opening that tell what was mended; the opening's own
// lines ("Открытие файла...", "Ок") say nothing here.
class OpeningLines {
 public:
  void add(const QString& line) {
    if (line != u"Открытие файла..."_s && line != u"Ок"_s && line != kLoadFailed) notes_ << line;
  }
  const QStringList& notes() const { return notes_; }
  static inline const QString kLoadFailed = u"Ошибка загрузки файла"_s;

 private:
  QStringList notes_;
};

int calc(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  parser.addPositionalArgument(u"calc"_s, QString());
  parser.addPositionalArgument(u"project"_s, QString());
  const QCommandLineOption db(u"db"_s, QString(), u"DIR"_s);
  const QCommandLineOption output(u"out"_s, QString(), u"FILE"_s);
  const QCommandLineOption json(u"json"_s);
  parser.addOption(db);
  parser.addOption(output);
  parser.addOption(json);
  if (!parser.parse(args)) {
    err << argumentError(parser) << Qt::endl << kHelp;
    return kExitUnusable;
  }
  if (parser.positionalArguments().size() != 2) {
    err << u"Укажите один файл проекта."_s << Qt::endl << kHelp;
    return kExitUnusable;
  }
  if (parser.isSet(db) && parser.value(db).isEmpty()) {
    err << u"Не указана папка базы данных вентиляторов."_s << Qt::endl;
    return kExitUnusable;
  }
  const QString database = parser.isSet(db) ? parser.value(db) : defaultDatabase();
  if (parser.isSet(db) && !QDir(database).exists()) {
    err << u"Папка базы данных вентиляторов не найдена: "_s << database << Qt::endl;
    return kExitUnusable;
  }
  if (parser.isSet(output) && parser.value(output).isEmpty()) {
    err << u"Не указан файл для записи рассчитанного проекта."_s << Qt::endl;
    return kExitUnusable;
  }

  vx::Project project;
  vx::installCalculationRules(project);
  vx::ConsolePrompts prompts(out, err);
  prompts.quiet = true;
  OpeningLines opening;
  vx::Doc doc;
  vx::ProjectSession session(project, prompts,
                             vx::SessionHooks{[&](const QString& line) { opening.add(line); }, {}},
                             &doc);
  const QString input = parser.positionalArguments().at(1);
  if (!session.openProject(input)) {
    // The reason names the file when the file itself could not be read.
    const QString file = QDir::toNativeSeparators(input);
    const QString reason = session.lastError();
    err << OpeningLines::kLoadFailed << Qt::endl
        << (reason.contains(file) ? reason : file + u": "_s + reason) << Qt::endl;
    return kExitUnusable;
  }

  vx::Protocol protocol;
  vx::CalcSettings settings;
  settings.fanDatabaseFolder = database;
  vx::CalcRunHooks hooks;
  hooks.fanFileError = [&](const QString& text) {
    err << u"Предупреждение: "_s << text << Qt::endl;
  };
  const vx::CalcRunResult result =
      vx::runCalculation(project, protocol, doc, prompts, hooks, vx::CalcPipeline{}, settings);
  if (parser.isSet(json))
    printJson(opening.notes(), project, protocol, result.success, out);
  else
    printText(opening.notes(), project, protocol, result.success, out);

  if (parser.isSet(output) && !session.saveAs(parser.value(output))) {
    err << session.lastError() << Qt::endl;
    return kExitUnusable;
  }
  return result.success ? kExitOk : kExitCalcErrors;
}

// The output was not written whole (a full disk, a closed pipe): the caller
// must not take a cut table for the results.
bool outputFailed(QTextStream& out) {
  out.flush();
  return out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString verb = args.value(1);
  if (verb == u"calc"_s) return calc(args, out, err);
  if (verb == u"--help"_s || verb == u"-h"_s || verb == u"help"_s) {
    out << kHelp;
    return kExitOk;
  }
  err << kHelp;
  return kExitUnusable;
}

}  // namespace

int main(int argc, char** argv) {
  // The program draws charts and needs no screen for it.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; a headless session may have none.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime =
        QDir::temp().filePath(u"ventorix-runtime-"_s + qEnvironmentVariable("USER"));
    if (QDir().mkpath(runtime) &&
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  }
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  int status = kExitAborted;
  // Whatever escapes ends in a message and a status, never in an abort.
  try {
    status = run(QCoreApplication::arguments(), out, err);
  } catch (const std::bad_alloc&) {
    err << u"Работа прервана: недостаточно памяти."_s << Qt::endl;
  } catch (const vx::Error& e) {
    err << u"Работа прервана: "_s << e.message() << Qt::endl;
  } catch (const std::exception& e) {
    err << u"Работа прервана из-за внутренней ошибки программы: "_s << QString::fromUtf8(e.what())
        << Qt::endl;
  } catch (...) {
    err << u"Работа прервана из-за внутренней ошибки программы."_s << Qt::endl;
  }
  if (outputFailed(out)) {
    err << u"Не удалось вывести результаты: "_s << vx::systemErrorText(errno) << Qt::endl;
    if (status != kExitAborted) status = kExitUnusable;
  }
  return status;
}
