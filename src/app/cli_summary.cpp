// ventorix-cli summary: the project computed, then the summary of its input
// data or of its results written as PDF, Excel or RTF. The summaries exist
// only after a run without errors, as in the program.
#include "app/cli_common.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {

int summaryCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  DocumentOptions options(parser);
  const QCommandLineOption input(u"input"_s);
  const QCommandLineOption results(u"results"_s);
  parser.addOptions({input, results});
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  if (parser.isSet(input) == parser.isSet(results)) {
    err << u"Укажите одну сводку: --input или --results."_s << Qt::endl;
    return kExitUnusable;
  }
  if (!options.read(err)) return kExitUnusable;

  ComputedProject computed(out, err);
  if (!computed.openSayingWhatWasMended(parser.positionalArguments().at(1))) return kExitUnusable;
  reports::Summaries summaries;
  const CalcRunResult run = computed.calculate(options.database, &summaries);
  if (!run.success) {
    err << u"Сводка не подготовлена: в протоколе расчета есть ошибки ("_s << run.errorCount
        << u")."_s << Qt::endl;
    for (const ProtocolEntry& e : computed.protocol.entries())
      if (e.link) err << e.text << u"\t["_s << e.link->workingName << u"]"_s << Qt::endl;
    return kExitCalcErrors;
  }
  const reports::SummaryKind kind =
      parser.isSet(input) ? reports::SummaryKind::Input : reports::SummaryKind::Results;
  const reports::PreparedDocument& document = summaries.document(kind);
  if (!writeOutput(document, options.output, err)) return kExitUnusable;
  out << (kind == reports::SummaryKind::Input ? u"Исходные данные"_s : u"Результаты расчета"_s)
      << u" записаны: "_s << QDir::toNativeSeparators(options.output.path) << u" (страниц: "_s
      << document.pages.size() << u")."_s << Qt::endl;
  return kExitOk;
}

}  // namespace vx::cli
