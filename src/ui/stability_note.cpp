/*
 * Shows, below the protocol, a plain-text label listing each working whose stored result gives an
 * unstable fan point. It rebuilds on every project signal it hears but skips calls made during a
 * bulk update, since bulkUpdateFinished brings one rebuild at the end.
 */
#include "ui/stability_note.h"

#include "calc/analysis_texts.h"
#include "ductfan/fan_stability.h"
#include "model/number_format.h"
#include "model/project.h"
#include "model/variant_convert.h"

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

StabilityNote::StabilityNote(Project& project, QWidget* parent)
    : QLabel(parent), project_(project) {
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setContentsMargins(6, 3, 6, 3);
  setStyleSheet(
      u"QLabel { color: #8a4b00; background: #fff4e0; border-top: 1px solid #e0c090; }"_s);
  hide();
  connect(&project_, &Project::bulkUpdateFinished, this, &StabilityNote::refresh);
  connect(&project_, &Project::projectReset, this, &StabilityNote::refresh);
  connect(&project_, &Project::rowRemoved, this, &StabilityNote::refresh);
  // A renamed working or another fan chosen shows at once.
  connect(&project_, &Project::rowChanged, this, &StabilityNote::refresh);
}

void StabilityNote::refresh() {
  if (project_.inBulkUpdate()) return;
  QStringList lines;
  const ProjectTable& table = project_.table();
  for (RowKey key : table.rowsInOrder()) {
    // Groups have no fan point and are skipped.
    if (variantToInt(table.storedValue(key, Field::IS_GROUP)) == 1) continue;
    const std::optional<PointStability> s = workingPointStability(table, key);
    // Rows with no stability result, and stable ones, add nothing.
    if (!s || s->stable) continue;
    lines << texts::kUnstableLine.toString().arg(
        variantToString(table.storedValue(key, Field::shtrek)),
        formatFixed(variantToDouble(table.storedValue(key, Field::Qvr)), 2),
        formatFixed(s->maximum.Q * 60, 2));
  }
  // With no unstable working the label is hidden and its old text cleared.
  if (lines.isEmpty()) {
    hide();
    clear();
    return;
  }
  setText(texts::kUnstableHeading.toString() + u'\n' + lines.join(u'\n'));
  show();
}

}  // namespace vx::ui
