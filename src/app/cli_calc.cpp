// ventorix-cli calc: the project computed, its protocol and results printed.
#include "app/cli_common.h"
#include "calc/analysis_texts.h"
#include "ductfan/fan_stability.h"
#include "ductfan/fan_store.h"
#include "model/variant_convert.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {
namespace {

// The results shown per working: air in m³/min, pressures in daPa.
constexpr Field kResultFields[] = {Field::Qzp, Field::Qp,  Field::Qv,   Field::hv,
                                   Field::Qvr, Field::Hvr, Field::Qzpr, Field::Qpr};
// The checks: 1 passed, 0 failed.
constexpr Field kCheckFields[] = {Field::VALID714, Field::VALID716, Field::VALIDKONCMETAN,
                                  Field::VALIDKONCCO2};

// The blade angle of the working's chosen curve, from the fan kept with it.
QString bladeAngle(const ProjectTable& table, RowKey key) {
  // Gives an empty string when the kept fan's XML throws any std::exception or the chosen index
  // has no curve.
  CoolerStore fan;
  try {
    fan.loadFromXml(variantToString(table.storedValue(key, Field::CoolerStore)));
  } catch (const std::exception&) {
    return QString();
  }
  // ActiveCoolerAngle is an index into the normal characteristic's curves, not an angle: with
  // curves 0, 5, 10, … index 2 prints "10".
  const int index = variantToInt(table.storedValue(key, Field::ActiveCoolerAngle));
  if (index < 0 || index >= fan.NormalCharacter.Angles.count()) return QString();
  return QString::number(fan.NormalCharacter.Angles[index].Angle);
}

void printText(const QStringList& opening, const Project& project, const Protocol& protocol,
               bool success, QTextStream& out) {
  // The opening notes come first, one per line, before the protocol.
  for (const QString& line : opening) out << line << Qt::endl;
  for (const ProtocolEntry& e : protocol.entries()) {
    out << e.text;
    // An entry tied to a working adds a tab and "[name: field]" after its text.
    if (e.link)
      out << u"\t["_s << e.link->workingName << u": "_s << fieldOfRow(e.link->row) << u"]"_s;
    out << Qt::endl;
  }
  // The header's column order must match the per-row output below: name, fan, angle, the result
  // fields, the four checks, stability.
  out << Qt::endl << u"Выработка\tВМП\tУгол"_s;
  for (Field f : kResultFields) out << u'\t' << fieldName(f);
  out << u"\tп.7.14\tп.7.16\tCH4\tCO2\t"_s << texts::kStabilityColumn << Qt::endl;
  const ProjectTable& table = project.table();
  for (RowKey key : table.rowsInOrder()) {
    // Groups have no results of their own and are left out; only workings are listed.
    if (variantToInt(table.storedValue(key, Field::IS_GROUP)) == 1) continue;
    out << variantToString(table.storedValue(key, Field::shtrek)) << u'\t'
        << variantToString(table.storedValue(key, Field::Fan)) << u'\t' << bladeAngle(table, key);
    for (Field f : kResultFields)
      out << u'\t' << twoDecimals(variantToDouble(table.storedValue(key, f)));
    for (Field f : kCheckFields)
      out << u'\t' << (variantToInt(table.storedValue(key, f)) == 1 ? texts::kYes : texts::kNo);
    const std::optional<PointStability> stability = workingPointStability(table, key);
    // The stability column stays empty when the working has no working point.
    out << u'\t' << (stability ? (stability->stable ? texts::kYes : texts::kNo) : QStringView());
    out << Qt::endl;
  }
  out << Qt::endl
      << (success ? u"Расчет проведен успешно"_s : u"Расчет проведен с ошибками"_s) << Qt::endl;
}

void printJson(const QStringList& opening, const Project& project, const Protocol& protocol,
               bool success, QTextStream& out) {
  QJsonArray lines;
  for (const ProtocolEntry& e : protocol.entries()) {
    // The "working" and "field" keys appear only on entries tied to a working.
    QJsonObject line{{u"text"_s, e.text}};
    if (e.link) {
      line.insert(u"working"_s, e.link->workingName);
      line.insert(u"field"_s, fieldOfRow(e.link->row));
    }
    lines.append(line);
  }
  QJsonArray results;
  const ProjectTable& table = project.table();
  for (RowKey key : table.rowsInOrder()) {
    if (variantToInt(table.storedValue(key, Field::IS_GROUP)) == 1) continue;
    QJsonObject result{{u"working"_s, variantToString(table.storedValue(key, Field::shtrek))},
                       {u"fan"_s, variantToString(table.storedValue(key, Field::Fan))},
                       {u"bladeAngle"_s, bladeAngle(table, key)}};
    for (Field f : kResultFields)
      result.insert(fieldName(f).toString(), variantToDouble(table.storedValue(key, f)));
    for (Field f : kCheckFields)
      result.insert(fieldName(f).toString(), variantToInt(table.storedValue(key, f)) == 1);
    // Whether the working point lies right of the fan curve's pressure
    // maximum; null without a working point.
    const std::optional<PointStability> stability = workingPointStability(table, key);
    result.insert(u"stable"_s, stability ? QJsonValue(stability->stable) : QJsonValue());
    // Present only with a working point; the distance is multiplied by 60, so 0.5 becomes 30.
    if (stability) result.insert(u"QvrToMaximum"_s, stability->distance * 60);
    results.append(result);
  }
  // "errors" is the protocol's error count, set next to the overall success.
  const QJsonObject root{{u"success"_s, success},
                         {u"errors"_s, protocol.errorCount()},
                         {u"opening"_s, QJsonArray::fromStringList(opening)},
                         {u"protocol"_s, lines},
                         {u"results"_s, results}};
  writeJson(root, out);
}

}  // namespace

// Returns kExitUnusable for bad options, an unusable database folder, an empty --out, a project
// that does not open or a failed save, and otherwise kExitOk or kExitCalcErrors by the run's
// success.
int calcCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  const QCommandLineOption db(u"db"_s, QString(), u"DIR"_s);
  const QCommandLineOption output(u"out"_s, QString(), u"FILE"_s);
  const QCommandLineOption json(u"json"_s);
  parser.addOptions({db, output, json});
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  const std::optional<QString> database = databaseFolder(parser, db, err);
  if (!database) return kExitUnusable;
  // An --out given with an empty value is refused before anything is opened or computed.
  if (parser.isSet(output) && parser.value(output).isEmpty()) {
    err << u"Не указан файл для записи рассчитанного проекта."_s << Qt::endl;
    return kExitUnusable;
  }

  ComputedProject computed(out, err);
  // The second positional argument is taken as the project's path.
  if (!computed.open(parser.positionalArguments().at(1))) return kExitUnusable;
  const CalcRunResult result = computed.calculate(*database);
  // The results are printed before any save, so they appear even when the save that follows fails.
  if (parser.isSet(json))
    printJson(computed.openingNotes(), computed.project, computed.protocol, result.success, out);
  else
    printText(computed.openingNotes(), computed.project, computed.protocol, result.success, out);

  // A failed save returns kExitUnusable, overriding the calculation's own exit code.
  if (parser.isSet(output) && !computed.session().saveAs(parser.value(output))) {
    err << computed.session().lastError() << Qt::endl;
    return kExitUnusable;
  }
  return result.success ? kExitOk : kExitCalcErrors;
}

}  // namespace vx::cli
