// ventorix-cli reach: how long the duct of a working may grow before its fan
// no longer brings the face its air.
#include "app/cli_common.h"
#include "calc/analysis_texts.h"
#include "calc/fan_reach.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "reports/reach_plot.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {
namespace {

// "failure" and "tablesEnd" are added only when set, so a missing key means an empty reason or
// false.
QJsonObject sampleJson(const ReachSample& s) {
  QJsonObject o{
      {u"length"_s, s.length}, {u"Qzp"_s, s.Qzp}, {u"Qzpr"_s, s.Qzpr}, {u"meets"_s, s.meets}};
  if (!s.failure.isEmpty()) o.insert(u"failure"_s, s.failure);
  if (s.tablesEnd) o.insert(u"tablesEnd"_s, true);
  return o;
}

void printJson(const FanReach& reach, QTextStream& out) {
  QJsonArray samples;
  for (const ReachSample& s : reach.samples) samples.append(sampleJson(s));
  QJsonObject root{
      {u"working"_s, reach.working},   {u"currentLength"_s, reach.currentLength},
      {u"step"_s, reach.step},         {u"rate"_s, reach.rate},
      {u"advance"_s, reach.advance()}, {u"summary"_s, QJsonArray::fromStringList(reach.summary())},
      {u"samples"_s, samples}};
  // "limit" is written as JSON null when there is none; "days" and "firstFailure" are left out
  // when absent.
  root.insert(u"limit"_s, reach.limit ? QJsonValue(*reach.limit) : QJsonValue());
  if (reach.days()) root.insert(u"days"_s, *reach.days());
  if (reach.firstFailure) root.insert(u"firstFailure"_s, sampleJson(*reach.firstFailure));
  writeJson(root, out);
}

void printText(const FanReach& reach, QTextStream& out) {
  out << u"Выработка: "_s << reach.working << Qt::endl;
  for (const QString& line : reach.summary()) out << line << Qt::endl;
  out << Qt::endl << u"Длина, м\tQзп, м³/мин\tQзп.ф, м³/мин\tОбеспечивается\tПричина"_s << Qt::endl;
  // Lengths are printed with one decimal and flows with two.
  for (const ReachSample& s : reach.samples)
    out << QString::number(s.length, 'f', 1) << u'\t' << twoDecimals(s.Qzp) << u'\t'
        << twoDecimals(s.Qzpr) << u'\t' << (s.meets ? texts::kYes : texts::kNo) << u'\t'
        << s.failure << Qt::endl;
}

}  // namespace

int reachCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  const QCommandLineOption working(u"working"_s, QString(), u"NAME"_s);
  const QCommandLineOption db(u"db"_s, QString(), u"DIR"_s);
  const QCommandLineOption svg(u"svg"_s, QString(), u"FILE"_s);
  const QCommandLineOption json(u"json"_s);
  parser.addOptions({working, db, svg, json});
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  // An --svg without a file name is refused before the project is opened.
  if (parser.isSet(svg) && parser.value(svg).isEmpty()) {
    err << u"Не указан файл для записи графика."_s << Qt::endl;
    return kExitUnusable;
  }
  // The folder is resolved before opening, so a bad --db fails without reading the project.
  const std::optional<QString> folder = databaseFolder(parser, db, err);
  if (!folder) return kExitUnusable;
  ComputedProject opened(out, err);
  if (!openNamedWorking(opened, parser, working, err)) return kExitUnusable;

  const FanDatabase database = readFanDatabase(*folder, err);
  FanReach reach;
  // Only ECalcException maps to exit 1, with nothing printed on out; other exceptions go on to
  // main.
  try {
    reach = computeReach(opened.project, database, calcSettingsFor(*folder));
  } catch (const ECalcException& e) {
    err << e.message() << Qt::endl;
    return kExitCalcErrors;
  }
  if (parser.isSet(json))
    printJson(reach, out);
  else
    printText(reach, out);
  // The plot is written after the results have been printed, so a write failure returns 2 even
  // though the table is already out.
  if (parser.isSet(svg)) {
    try {
      writeFileAtomically(parser.value(svg), reports::reachPlotSvg(reach));
    } catch (const Error& e) {
      err << e.message() << Qt::endl;
      return kExitUnusable;
    }
  }
  // Without a limit the exit status is 1, even though the results and the plot have been written.
  return reach.limit ? kExitOk : kExitCalcErrors;
}

}  // namespace vx::cli
