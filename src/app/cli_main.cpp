// ventorix-cli: the headless program. It drives the engine exactly as the
// desktop program does.
#include "app/console_prompts.h"
#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/project_commands.h"
#include "model/variant_convert.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString storedText(const vx::ProjectTable& table, vx::RowKey key, vx::Field field) {
  return vx::variantToString(table.storedValue(key, field));
}

int storedInt(const vx::ProjectTable& table, vx::RowKey key, vx::Field field) {
  return vx::variantToInt(table.storedValue(key, field));
}

// The tree of the project: top-level workings and groups, each group with
// its paired workings below it.
void printTree(const vx::Project& project, QTextStream& out) {
  const vx::ProjectTable& table = project.table();
  const std::vector<vx::RowKey> rows = table.rowsInOrder();
  for (vx::RowKey key : rows) {
    if (storedInt(table, key, vx::Field::PARENT_ID) != 0) continue;
    const bool group = storedInt(table, key, vx::Field::IS_GROUP) == 1;
    out << u"  "_s << (group ? u"[группа] "_s : QString())
        << storedText(table, key, vx::Field::shtrek) << Qt::endl;
    if (!group) continue;
    const int id = storedInt(table, key, vx::Field::ID);
    for (vx::RowKey child : rows)
      if (storedInt(table, child, vx::Field::PARENT_ID) == id)
        out << u"    "_s << storedText(table, child, vx::Field::shtrek) << Qt::endl;
  }
}

// A small project built in memory: a working with its fan named, a working
// without one, and a group with a paired working.
int runDemo(QTextStream& out) {
  vx::Project project;
  vx::installCalculationRules(project);
  vx::ConsolePrompts prompts(out);
  vx::ProjectCommands commands(project, prompts);
  vx::ProjectTable& table = project.table();

  commands.add(vx::NewRowKind::Working);
  table.setValue(vx::Field::shtrek, u"Конвейерный штрек 12"_s);
  table.setValue(vx::Field::Fan, u"Демо-6"_s);
  table.post();
  commands.add(vx::NewRowKind::Working);
  table.post();
  commands.add(vx::NewRowKind::Group);
  table.post();
  commands.add(vx::NewRowKind::PairedWorking);
  table.setValue(vx::Field::Fan, u"Демо-8"_s);
  table.post();

  out << u"Проект:"_s << Qt::endl;
  printTree(project, out);
  vx::Protocol protocol;
  vx::Doc doc;
  const vx::CalcRunResult result = vx::runCalculation(project, protocol, doc, prompts);
  out << u"Протокол расчета:"_s << Qt::endl;
  for (const vx::ProtocolEntry& entry : protocol.entries()) {
    out << u"  "_s << entry.text;
    if (entry.link)
      out << u"  ["_s << entry.link->workingName << u", "_s << entry.link->row << u"]"_s;
    out << Qt::endl;
  }
  out << u"Ошибок: "_s << result.errorCount << Qt::endl;
  return 0;
}

void printUsage(QTextStream& out) {
  out << u"Использование: ventorix-cli demo"_s << Qt::endl
      << u"  demo  построить пример проекта в памяти и выполнить расчет"_s << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.value(0) == u"demo"_s) return runDemo(out);
  printUsage(out);
  return args.isEmpty() || args.value(0) == u"--help"_s ? 0 : 2;
}
