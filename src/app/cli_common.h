#pragma once

#include "app/console_prompts.h"
#include "calc/calculation_run.h"
#include "ductfan/fan_database.h"
#include "model/project_session.h"
#include "reports/export_formats.h"
#include "reports/summary_reports.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

// What the commands of ventorix-cli share: the exit statuses, the fan
// database's folder, and a project opened and computed as the desktop
// program would.
namespace vx::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitCalcErrors = 1;
inline constexpr int kExitUnusable = 2;
inline constexpr int kExitAborted = 3;

// The text of --help.
const QString& helpText();

// Parses a command's arguments, which name one project file after the
// command; says why not on `err` (with the help) and returns false.
bool parseCommand(QCommandLineParser& parser, const QStringList& args, QTextStream& err);

// The fan database's folder: --db, else the setting "CoolerEditProps/DBPath",
// else DB beside the program. An empty or missing --db folder is refused
// with a message on `err` (none then).
std::optional<QString> databaseFolder(const QCommandLineParser& parser,
                                      const QCommandLineOption& db, QTextStream& err);

// The calculation's settings as the program has them, with the fan
// database's folder given.
CalcSettings calcSettingsFor(const QString& database);
// The fan database of the folder; files that cannot be read are warned
// about on `err`.
FanDatabase readFanDatabase(const QString& folder, QTextStream& err);

// A project opened from a file and computed once.
class ComputedProject {
 public:
  ComputedProject(QTextStream& out, QTextStream& err);

  // Opens the file; on failure prints "Ошибка загрузки файла" and the reason.
  bool open(const QString& file);
  // Opens the file and prints what the opening mended, for the commands
  // that write a document.
  bool openSayingWhatWasMended(const QString& file);
  // Runs the calculation with the fan database of the folder; fan files that
  // cannot be read are warned about.
  // With `summaries` set, the run prepares them when it succeeds and clears
  // them when it fails, as the program's run does.
  CalcRunResult calculate(const QString& database, reports::Summaries* summaries = nullptr);

  // The lines of the opening that tell what was mended.
  const QStringList& openingNotes() const { return notes_; }
  ProjectSession& session() { return session_; }

  Project project;
  Doc record;  // the program's working copy of a row
  Protocol protocol;
  ConsolePrompts prompts;

 private:
  QTextStream& out_;
  QTextStream& err_;
  QStringList notes_;
  ProjectSession session_;  // after what it works on
};

// The file a document goes to: one of --pdf, --xlsx, --rtf.
struct OutputFile {
  reports::ExportKind kind = reports::ExportKind::Pdf;
  QString path;
};

// The options of the commands that write a document: --db and one of
// --pdf, --xlsx, --rtf. Read after parsing: says on `err` what is wrong.
class DocumentOptions {
 public:
  explicit DocumentOptions(QCommandLineParser& parser);
  bool read(QTextStream& err);

  OutputFile output;
  QString database;

 private:
  QCommandLineParser& parser_;
  QCommandLineOption db_;
};
// Writes the document in one step; says on `err` why it could not.
bool writeOutput(const reports::PreparedDocument& document, const OutputFile& file,
                 QTextStream& err);

// Makes the named working (letter case ignored, as names are unique) the
// current row; says on `err` when the project has none of that name or the
// name is a group's.
bool focusWorking(Project& project, const QString& name, QTextStream& err);

// Opens the command's project file and focuses the working named by
// --working; says on `err` what is missing or wrong.
bool openNamedWorking(ComputedProject& opened, const QCommandLineParser& parser,
                      const QCommandLineOption& working, QTextStream& err);

// "vgParamsTIPTRUB" → "TIPTRUB".
QString fieldOfRow(const QString& row);

// A value of the results tables: two decimals, "." always.
QString twoDecimals(double value);
// The --json output of a command, indented.
void writeJson(const QJsonObject& root, QTextStream& out);

int calcCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int reportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int summaryCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int gridCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int suggestCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int reachCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace vx::cli
