// ventorix-cli grid: the parameter grid of one working as the desktop
// program shows it after the project is opened.
#include "app/cli_common.h"
#include "model/grid_state.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace vx::cli {

// Every failure before the walk, whether in the arguments, the file or the working, ends in exit
// 2. Once the working is focused the command always returns 0.
int gridCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  const QCommandLineOption working(u"working"_s, QString(), u"NAME"_s);
  const QCommandLineOption json(u"json"_s);
  parser.addOption(working);
  parser.addOption(json);
  if (!parseCommand(parser, args, err)) return kExitUnusable;
  ComputedProject opened(out, err);
  if (!openNamedWorking(opened, parser, working, err)) return kExitUnusable;

  // The grid state is taken after the working has been made current, so it describes that
  // working's rows.
  const GridState state = gridStateOf(opened.project);
  QJsonArray rows;
  for (const GridRowState& row : state.rows) {
    if (!row.visible) continue;
    // Rows with no field are shown with an empty QVariant, and gridDisplayText turns that into the
    // displayed text.
    const std::optional<Field> field = gridRowField(*row.row);
    const QString value =
        gridDisplayText(*row.row, field ? opened.project.table().value(*field) : QVariant());
    // Text mode prints each row as it is reached. JSON mode collects the rows and writes a single
    // document after the loop.
    if (!parser.isSet(json)) {
      QStringList marks;
      if (row.readOnly) marks << u"только чтение"_s;
      if (row.bold) marks << u"введено"_s;
      out << row.row->category << u'\t' << row.row->caption << u'\t' << value << u'\t'
          << marks.join(u", "_s) << Qt::endl;
      continue;
    }
    QJsonObject entry{{u"name"_s, row.row->name.toString()},
                      {u"category"_s, row.row->category.toString()},
                      {u"caption"_s, row.row->caption.toString()},
                      {u"value"_s, value},
                      {u"readOnly"_s, row.readOnly},
                      {u"bold"_s, row.bold}};
    // The key is present only for rows that have a subcategory.
    if (!row.row->subcategory.isEmpty())
      entry.insert(u"subcategory"_s, row.row->subcategory.toString());
    rows.append(entry);
  }
  if (parser.isSet(json)) writeJson(QJsonObject{{u"rows"_s, rows}}, out);
  return kExitOk;
}

}  // namespace vx::cli
