/*
 * Fills a two-column read-only table with the focused working's grid fields, one table row per
 * grid row that has a field other than a picture. refresh rebuilds the whole table on each call
 * and records each table row's grid row name in rowNames_, which both the help lookup and
 * selectGridRow rely on. Nothing is rebuilt during a bulk update; when the current record is not a
 * working, the table is left empty and disabled.
 */
#include "ui/parameters_panel.h"

#include "model/grid_rows.h"
#include "model/help_topics.h"
#include "model/record_date.h"
#include "model/variant_convert.h"
#include "ui/help_service.h"

#include <QHeaderView>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

ParametersPanel::ParametersPanel(Project& project, QWidget* parent)
    : QTableWidget(0, 2, parent), project_(project) {
  HelpService::setTopic(this, kHelpGrid);
  setHorizontalHeaderLabels({u"Параметр"_s, u"Значение"_s});
  // The captions keep a readable width; the values take the rest, one line
  // each (the whole text is in the hint).
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  horizontalHeader()->resizeSection(0, 190);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height: one line of the font plus 8 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // F1 on a row shows that row's page.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
    // The row is -1 when the current cell is cleared, which falls back to the grid's page.
    const GridRow* gridRow =
        row >= 0 && row < rowNames_.size() ? findGridRow(rowNames_[row]) : nullptr;
    HelpService::setTopic(this, gridRow ? gridHelpTopicOnClick(*gridRow) : kHelpGrid);
  });
}

ParametersPanel::~ParametersPanel() = default;

void ParametersPanel::refresh() {
  if (project_.inBulkUpdate()) return;
  const RowKey key = project_.table().current();
  const bool working = project_.currentIsWorking();
  setEnabled(working);
  setRowCount(0);
  rowNames_.clear();
  HelpService::setTopic(this, kHelpGrid);
  if (!working) return;
  for (const GridRow& row : gridRows()) {
    const std::optional<Field> field = gridRowField(row);
    // Rows without a field, and pictures, are not listed.
    if (!field || fieldInfo(*field).type == FieldType::Picture) continue;
    const int r = rowCount();
    insertRow(r);
    auto* caption = new QTableWidgetItem(row.caption.toString());
    caption->setToolTip(caption->text());
    setItem(r, 0, caption);
    const QVariant stored = project_.table().storedValue(key, *field);
    // Dates are kept as day counts; the engineer reads them as dates.
    const bool isDate = fieldInfo(*field).type == FieldType::Date;
    const double days = isDate ? variantToDouble(stored) : 0.0;
    // A day count of 0 shows empty; any other count shows as a short date in the user's locale.
    const QString text = !isDate   ? variantToString(stored)
                         : days == 0 ? QString()
                                     : QLocale().toString(dateFromDayCount(days),
                                                          QLocale::ShortFormat);
    // simplified joins lines and collapses whitespace so the cell stays one line; the hint keeps
    // the text as stored.
    auto* value = new QTableWidgetItem(text.simplified());
    value->setToolTip(text);
    setItem(r, 1, value);
    rowNames_ << row.name.toString();
  }
}

bool ParametersPanel::selectGridRow(const QString& name) {
  const GridRow* wanted = findGridRow(name);
  if (!wanted) return false;
  // findGridRow accepts either spelling of the name; its canonical name is then looked up in
  // rowNames_.
  const qsizetype at = rowNames_.indexOf(wanted->name.toString());
  if (at < 0) return false;
  // The value cell, column 1, takes focus.
  setCurrentCell(static_cast<int>(at), 1);
  scrollToItem(item(static_cast<int>(at), 1));
  setFocus();
  return true;
}

}  // namespace vx::ui
