/*
 * Shared groundwork for the ventorix-cli commands. It checks that a command names exactly one
 * project file, then chooses the fan database folder from --db, the stored setting or the default
 * folder, in that order. ComputedProject owns the project, its working row, protocol, prompts and
 * session. Its constructor routes the session's output lines into notes_, so a caller calls open()
 * or openSayingWhatWasMended() and only then calculate(). DocumentOptions registers its options in
 * its constructor, before the parser runs, and read() is called after parsing. The remaining
 * helpers format values and JSON, and write a prepared document to a file.
 */
#include "app/cli_common.h"

#include "calc/derived_inputs.h"
#include "ductfan/fan_database.h"
#include "model/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {

// The text is built once, on the first call, as a function-local static, so the returned reference
// stays valid for the rest of the run.
const QString& helpText() {
  static const QString text =
      uR"(Использование:
  ventorix-cli calc ПРОЕКТ.vnx [--db ПАПКА] [--out ВЫХОД.vnx] [--json]
  ventorix-cli report ПРОЕКТ.vnx --working ВЫРАБОТКА ВЫВОД [--db ПАПКА]
  ventorix-cli summary ПРОЕКТ.vnx (--input|--results) ВЫВОД [--db ПАПКА]
  ventorix-cli grid ПРОЕКТ.vnx --working ВЫРАБОТКА [--json]
  ventorix-cli suggest ПРОЕКТ.vnx --working ВЫРАБОТКА [--db ПАПКА] [--json]
  ventorix-cli reach ПРОЕКТ.vnx --working ВЫРАБОТКА [--db ПАПКА] [--svg ГРАФИК.svg] [--json]

calc    Открывает проект, выполняет расчет всех выработок так же, как
        команда "Расчет" программы (на вопросы отвечает "Нет", документ не
        готовит), печатает протокол расчета (строка за строкой) и таблицу
        результатов.
report  Открывает и рассчитывает проект, затем готовит проект установки ВМП
        указанной выработки и записывает его в файл.
summary Открывает и рассчитывает проект; если расчет прошел без ошибок,
        записывает сводку исходных данных (--input) или результатов расчета
        (--results) всех выработок проекта.
grid    Открывает проект и печатает таблицу "Исходные данные" выработки так,
        как ее показывает программа: видимые строки по порядку с разделом,
        названием, значением и признаками (только чтение, введено).
suggest Рассчитывает требуемую подачу и депрессию выработки и перебирает все
        вентиляторы базы, углы установки лопаток и схемы соединения с тем же
        числом трубопроводов; печатает те, что обеспечивают подачу: сначала
        с устойчивой рабочей точкой, затем по наименьшему запасу.
reach   Рассчитывает выработку с выбранным вентилятором при удлинении
        трубопровода на целое число звеньев (или по 10 м) и печатает, до какой
        длины вентилятор обеспечивает забой воздухом и через сколько суток
        при проектной скорости проведения этот предел будет достигнут.

  --db ПАПКА          папка базы данных вентиляторов (по умолчанию: настройка
                      "CoolerEditProps/DBPath", иначе папка DB рядом с программой)
  --out ВЫХОД.vnx     записать рассчитанный проект (и при ошибках расчета:
                      выработки сохраняют то, что успели рассчитать)
  --json              вывести протокол и результаты одним документом JSON
  --svg ГРАФИК.svg    записать график расхода воздуха по длине трубопровода
  --working ИМЯ       выработка, документ или таблица которой нужны
  ВЫВОД               файл документа, один из:
  --pdf ФАЙЛ.pdf      документ PDF
  --xlsx ФАЙЛ.xlsx    таблица Excel
  --rtf ФАЙЛ.rtf      документ RTF

Код завершения: 0 - без ошибок, 1 - в протоколе есть ошибки (report: в
расчете выработки есть ошибки или ее нет в проекте; summary: в протоколе есть
ошибки, сводка не готовится; suggest: ни один вентилятор не подходит или
данные выработки с ошибками; reach: вентилятор не обеспечивает выработку уже
сейчас или данные с ошибками), 2 - файл не прочитан (grid, suggest, reach:
также выработки нет в проекте) или не записан (также вывод результатов) или
аргументы неверны, 3 - работа прервана (нехватка памяти, внутренняя ошибка).
)"_s;
  return text;
}

namespace {

// Why the arguments were refused, in the program's language.
QString argumentError(const QCommandLineParser& parser) {
  // Unknown options are reported first; any other parse failure is reported as an option given
  // without its value.
  if (!parser.unknownOptionNames().isEmpty()) {
    QStringList names;
    for (const QString& name : parser.unknownOptionNames())
      names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
    return u"Неизвестный параметр: "_s + names.join(u", "_s);
  }
  return u"Не указано значение параметра."_s;
}

}  // namespace

// The parser counts args[0] as the program name, so for "ventorix-cli calc a.vnx" the positionals
// are ["calc", "a.vnx"]. Callers therefore read the project path at index 1.
bool parseCommand(QCommandLineParser& parser, const QStringList& args, QTextStream& err) {
  parser.addPositionalArgument(u"command"_s, QString());
  parser.addPositionalArgument(u"project"_s, QString());
  // On failure the reason is written first and the full help follows it.
  if (!parser.parse(args)) {
    err << argumentError(parser) << Qt::endl << helpText();
    return false;
  }
  // Both "calc" with no file and "calc a.vnx b.vnx" (three positionals) are refused here.
  if (parser.positionalArguments().size() != 2) {
    err << u"Укажите один файл проекта."_s << Qt::endl << helpText();
    return false;
  }
  return true;
}

std::optional<QString> databaseFolder(const QCommandLineParser& parser,
                                      const QCommandLineOption& db, QTextStream& err) {
  // A given --db is used as is and never falls back, even when it is empty or missing; only the
  // folder's existence is checked.
  if (parser.isSet(db)) {
    const QString folder = parser.value(db);
    if (folder.isEmpty()) {
      err << u"Не указана папка базы данных вентиляторов."_s << Qt::endl;
      return std::nullopt;
    }
    if (!QDir(folder).exists()) {
      err << u"Папка базы данных вентиляторов не найдена: "_s << folder << Qt::endl;
      return std::nullopt;
    }
    return folder;
  }
  // The stored setting is read only when --db is absent. Its folder is not checked for existence
  // here; an empty setting falls through to the default folder.
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  const QString configured = readAppSettings(store).coolerEdit.DBPath;
  if (!configured.isEmpty()) return configured;
  return FanDatabase::defaultFolder();
}

namespace {

// The same text is printed by open() and filtered out of notes_ by the session hook, so a failed
// load never shows up as a mend.
const QString kLoadFailed = u"Ошибка загрузки файла"_s;

}  // namespace

bool focusWorking(Project& project, const QString& name, QTextStream& err) {
  // An unknown name and a known id with no row both end in key 0, which counts as "no such
  // working".
  const std::optional<int> id = project.names().idOf(name);
  const RowKey key = id ? project.table().findById(*id) : 0;
  if (key == 0) {
    err << u"В проекте нет выработки \""_s << name << u"\"."_s << Qt::endl;
    return false;
  }
  // The row must be made current before currentIsGroup() can judge it. A refused group therefore
  // stays the current row.
  project.table().setCurrent(key);
  if (project.currentIsGroup()) {
    err << u"\""_s << name << u"\" - группа выработок, а не выработка."_s << Qt::endl;
    return false;
  }
  return true;
}

bool openNamedWorking(ComputedProject& opened, const QCommandLineParser& parser,
                      const QCommandLineOption& working, QTextStream& err) {
  const QString name = parser.value(working);
  // An empty name is refused before any file is read.
  if (name.isEmpty()) {
    err << u"Укажите выработку: --working ИМЯ."_s << Qt::endl;
    return false;
  }
  // The working is focused only when the open succeeds; the project path is the second positional.
  return opened.open(parser.positionalArguments().at(1)) && focusWorking(opened.project, name, err);
}

// Members are initialised in declaration order. Because session_ is declared after project,
// record, prompts and notes_, the references and the this-capturing lambda it receives already
// point at constructed members.
ComputedProject::ComputedProject(QTextStream& out, QTextStream& err)
    : prompts(out, err),
      out_(out),
      err_(err),
      session_(project, prompts,
               SessionHooks{[this](const QString& line) {
                              // The opening's own lines say nothing here; its mends do.
                              if (line != u"Открытие файла..."_s && line != u"Ок"_s &&
                                  line != kLoadFailed)
                                notes_ << line;
                            },
                            {},
                            {}},
               &record) {
  // The calculation rules are installed on the empty project before any file is opened into it.
  installCalculationRules(project);
  prompts.quiet = true;
}

bool ComputedProject::open(const QString& file) {
  // A successful open prints nothing here; mend notes are printed only by openSayingWhatWasMended.
  if (session_.openProject(file)) return true;
  // The reason names the file when the file itself could not be read.
  const QString native = QDir::toNativeSeparators(file);
  const QString reason = session_.lastError();
  err_ << kLoadFailed << Qt::endl
       << (reason.contains(native) ? reason : native + u": "_s + reason) << Qt::endl;
  return false;
}

bool ComputedProject::openSayingWhatWasMended(const QString& file) {
  if (!open(file)) return false;
  // The notes go to out, not err, and only after a successful open.
  for (const QString& note : notes_) out_ << note << Qt::endl;
  return true;
}

CalcSettings calcSettingsFor(const QString& database) {
  // The units and the duct's colour as the program has them; the folder
  // as the command was given it.
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  // The units and other settings come from the stored preferences on every call; only the folder
  // is overridden.
  CalcSettings settings = calcSettingsFrom(readAppSettings(store).coolerEdit);
  settings.fanDatabaseFolder = database;
  return settings;
}

FanDatabase readFanDatabase(const QString& folder, QTextStream& err) {
  FanDatabase database(folder);
  // Each unreadable file produces one warning line. The database is still returned with whatever
  // could be read.
  database.reload(
      [&err](const QString& text) { err << u"Предупреждение: "_s << text << Qt::endl; });
  return database;
}

CalcRunResult ComputedProject::calculate(const QString& database, reports::Summaries* summaries) {
  const CalcSettings settings = calcSettingsFor(database);
  CalcRunHooks hooks;
  // The summary hooks are set only when a summaries object is passed, so a null pointer leaves the
  // summaries untouched.
  if (summaries) {
    hooks.prepareSummaries = [this, summaries] { summaries->prepare(project); };
    hooks.clearSummaries = [summaries] { summaries->clear(); };
  }
  hooks.fanFileError = [this](const QString& text) {
    err_ << u"Предупреждение: "_s << text << Qt::endl;
  };
  // The run's protocol and working row are kept in the members, so commands can inspect the
  // protocol afterwards.
  return runCalculation(project, protocol, record, prompts, hooks, CalcPipeline{}, settings);
}

QString fieldOfRow(const QString& row) {
  // "vgParams" is 8 characters long, so mid(8) removes exactly that prefix; names without it are
  // returned unchanged.
  return row.startsWith(u"vgParams"_s) ? row.mid(8) : row;
}

QString twoDecimals(double value) {
  // QString::number ignores the locale, so 3.14159 always becomes "3.14".
  return QString::number(value, 'f', 2);
}

void writeJson(const QJsonObject& root, QTextStream& out) {
  // toJson returns UTF-8 bytes, which are decoded before going to the text stream so non-Latin
  // names survive.
  out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

DocumentOptions::DocumentOptions(QCommandLineParser& parser)
    : parser_(parser), db_(u"db"_s, QString(), u"DIR"_s) {
  // The options are registered here, so DocumentOptions must be constructed before parseCommand
  // runs. Each export format adds one option named by its extension.
  parser.addOption(db_);
  for (const reports::ExportFormat& format : reports::exportFormats())
    parser.addOption(QCommandLineOption(format.extension, QString(), u"FILE"_s));
}

bool DocumentOptions::read(QTextStream& err) {
  std::vector<OutputFile> given;
  for (const reports::ExportFormat& format : reports::exportFormats())
    if (parser_.isSet(format.extension))
      given.push_back({format.kind, parser_.value(format.extension)});
  // Both no output option and two of them (for example --pdf and --rtf together) give a count
  // other than 1 and are refused.
  if (given.size() != 1) {
    err << u"Укажите один файл документа: --pdf, --xlsx или --rtf."_s << Qt::endl;
    return false;
  }
  if (given.front().path.isEmpty()) {
    err << u"Не указано имя файла документа."_s << Qt::endl;
    return false;
  }
  output = given.front();
  // The database folder is resolved only after the output file has been validated.
  const std::optional<QString> folder = databaseFolder(parser_, db_, err);
  if (!folder) return false;
  database = *folder;
  return true;
}

bool writeOutput(const reports::PreparedDocument& document, const OutputFile& file,
                 QTextStream& err) {
  // Only Error is caught and turned into a message; any other exception propagates to the caller.
  try {
    reports::exportDocumentToFile(document, file.kind, file.path);
    return true;
  } catch (const Error& e) {
    err << e.message() << Qt::endl;
    return false;
  }
}

}  // namespace vx::cli
