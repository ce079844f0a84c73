// ventorix-cli suggest: the fans of the database that would ventilate a
// working, best first.
#include "app/cli_common.h"
#include "calc/analysis_texts.h"
#include "calc/fan_suggestions.h"
#include "model/errors.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {
namespace {

// The required duty is always printed. With no suggestions, only the no-suggestions line follows
// it, with no table header.
void printText(const QString& working, const FanDuty& duty, const std::vector<FanSuggestion>& found,
               QTextStream& out) {
  out << u"Выработка: "_s << working << Qt::endl
      << u"Требуется: Qв = "_s << twoDecimals(duty.Qv) << u" м³/мин, hв = "_s
      << twoDecimals(duty.hv) << u" даПа; схема соединения "_s << duty.scheme << Qt::endl
      << Qt::endl;
  if (found.empty()) {
    out << texts::kNoSuggestions << Qt::endl;
    return;
  }
  out << u"Вентилятор\tУгол\tОбороты\tСхема\tВМП\tQвр, м³/мин\tHвр, даПа\tЗапас, %\t"_s
      << texts::kStabilityColumn << Qt::endl;
  // The margin is printed with one decimal and the flows with two; "stable" becomes yes or no.
  for (const FanSuggestion& s : found)
    out << s.fan << u'\t' << s.angle << u'\t' << s.rotSpeed << u'\t' << s.scheme << u'\t' << s.fans
        << u'\t' << twoDecimals(s.Qvr) << u'\t' << twoDecimals(s.Hvr) << u'\t'
        << QString::number(s.margin, 'f', 1) << u'\t' << (s.stable ? texts::kYes : texts::kNo)
        << Qt::endl;
}

void printJson(const QString& working, const FanDuty& duty, const std::vector<FanSuggestion>& found,
               QTextStream& out) {
  // The "suggestions" key is always present and is an empty array when nothing fits.
  QJsonArray list;
  for (const FanSuggestion& s : found)
    list.append(QJsonObject{{u"fan"_s, s.fan},
                            {u"bladeAngle"_s, s.angle},
                            {u"rotSpeed"_s, s.rotSpeed},
                            {u"scheme"_s, s.scheme},
                            {u"fans"_s, s.fans},
                            {u"Qvr"_s, s.Qvr},
                            {u"Hvr"_s, s.Hvr},
                            {u"margin"_s, s.margin},
                            {u"stable"_s, s.stable}});
  const QJsonObject root{{u"working"_s, working},
                         {u"Qv"_s, duty.Qv},
                         {u"hv"_s, duty.hv},
                         {u"scheme"_s, duty.scheme},
                         {u"suggestions"_s, list}};
  writeJson(root, out);
}

}  // namespace

int suggestCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  const QCommandLineOption working(u"working"_s, QString(), u"NAME"_s);
  const QCommandLineOption db(u"db"_s, QString(), u"DIR"_s);
  const QCommandLineOption json(u"json"_s);
  parser.addOptions({working, db, json});
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  // The folder is checked before the project is opened, so a bad --db costs no file read.
  const std::optional<QString> folder = databaseFolder(parser, db, err);
  if (!folder) return kExitUnusable;
  ComputedProject opened(out, err);
  if (!openNamedWorking(opened, parser, working, err)) return kExitUnusable;

  const FanDatabase database = readFanDatabase(*folder, err);
  FanDuty duty;
  std::vector<FanSuggestion> found;
  // The suggestions use the duty's duct, flow and scheme, so the duty must be computed first. A
  // calculation error in either step gives exit 1 with nothing printed on out.
  try {
    duty = dutyOfWorking(opened.project, calcSettingsFor(*folder));
    found = suggestFans(database, duty.duct, duty.Qv, duty.scheme);
  } catch (const ECalcException& e) {
    err << e.message() << Qt::endl;
    return kExitCalcErrors;
  }
  // The name is taken from the project's current row rather than from the --working text.
  const QString shown = opened.project.text(Field::shtrek);
  if (parser.isSet(json))
    printJson(shown, duty, found, out);
  else
    printText(shown, duty, found, out);
  // With no suggestions the exit status is 1, even though the duty has already been printed.
  return found.empty() ? kExitCalcErrors : kExitOk;
}

}  // namespace vx::cli
