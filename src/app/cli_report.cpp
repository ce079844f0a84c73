// ventorix-cli report: the project computed, then the document of one of its
// workings prepared and written as PDF, Excel or RTF.
#include "app/cli_common.h"
#include "reports/project_document.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {
namespace {

// Agrees to prepare the document of a working whose own calculation went
// through, also when another working of the project failed.
class AgreeingPrompts : public UserPrompts {
 public:
  void showMessage(MessageKind, const QString&) override {}
  Answer askYesNo(MessageKind, const QString&) override { return Answer::Yes; }
};

}  // namespace

int reportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  DocumentOptions options(parser);
  const QCommandLineOption working(u"working"_s, QString(), u"NAME"_s);
  parser.addOption(working);
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  if (parser.value(working).isEmpty()) {
    err << u"Укажите выработку: --working ИМЯ."_s << Qt::endl;
    return kExitUnusable;
  }
  if (!options.read(err)) return kExitUnusable;

  ComputedProject computed(out, err);
  if (!computed.openSayingWhatWasMended(parser.positionalArguments().at(1))) return kExitUnusable;
  computed.calculate(options.database);

  if (!focusWorking(computed.project, parser.value(working), err)) return kExitCalcErrors;
  const QString shtrek = computed.project.text(Field::shtrek);
  QStringList errors;
  for (const ProtocolEntry& e : computed.protocol.entries())
    if (e.link && e.link->workingName == shtrek)
      errors << e.text + u"\t["_s + shtrek + u": "_s + fieldOfRow(e.link->row) + u"]"_s;
  if (!errors.isEmpty()) {
    err << u"Документ не подготовлен: в расчете выработки \""_s << shtrek << u"\" есть ошибки."_s
        << Qt::endl
        << errors.join(u'\n') << Qt::endl;
    return kExitCalcErrors;
  }

  reports::ProjectDocument document;
  AgreeingPrompts agree;
  document.prepare(computed.project, computed.record, agree);
  if (!writeOutput(document.document(), options.output, err)) return kExitUnusable;
  out << u"Проект установки ВМП выработки \""_s << shtrek << u"\" записан: "_s
      << QDir::toNativeSeparators(options.output.path) << u" (страниц: "_s
      << document.document().pages.size() << u")."_s << Qt::endl;
  return kExitOk;
}

}  // namespace vx::cli
