/*
 * Shows the suggested fans as a read-only, single-selection table of five columns, one row per
 * suggestion, with a message label above it and a scheme note below it, both hidden until needed.
 * setSuggestions keeps the vector and rebuilds the rows with the table's signals blocked.
 * Selecting a row afterwards emits chosen with the suggestion at that row's index, so the rows
 * must stay in the vector's order. setMessage empties the list and then puts its own text where
 * the default empty-list text would be.
 */
#include "ui/fan_suggestion_list.h"

#include "calc/analysis_texts.h"
#include "model/number_format.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

FanSuggestionList::FanSuggestionList(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(u"Подходящие вентиляторы"_s, this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->hide();
  layout->addWidget(message_);
  // Narrow enough to stand beside the chart: the point itself is in each
  // line's tooltip.
  table_ = new QTableWidget(0, 5, this);
  table_->setHorizontalHeaderLabels(
      {u"Вентилятор"_s, u"Угол"_s, u"Схема"_s, u"Запас, %"_s, u"Уст."_s});
  table_->horizontalHeaderItem(2)->setToolTip(u"Схема соединения ВМП"_s);
  table_->horizontalHeaderItem(3)->setToolTip(u"Запас подачи над требуемой, %"_s);
  table_->horizontalHeaderItem(4)->setToolTip(texts::kStabilityColumn.toString() +
                                              u" рабочей точки"_s);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setTextElideMode(Qt::ElideRight);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(false);
  layout->addWidget(table_, 1);
  schemeNote_ = new QLabel(this);
  schemeNote_->setWordWrap(true);
  schemeNote_->setStyleSheet(u"QLabel { color: #8a4b00; }"_s);
  schemeNote_->hide();
  layout->addWidget(schemeNote_);
  // Only the first argument, the new current row, is taken. It is -1 when no cell is current, and
  // the bounds check keeps that row, or any row left from an older list, from indexing the vector.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(suggestions_.size()))
      Q_EMIT chosen(suggestions_[static_cast<size_t>(row)]);
  });
}

void FanSuggestionList::setSuggestions(std::vector<FanSuggestion> suggestions) {
  suggestions_ = std::move(suggestions);
  // Blocked so that clearing and refilling the rows does not fire currentCellChanged and emit
  // chosen for a row the user never picked. The blocker lets the signals through again when the
  // method returns.
  const QSignalBlocker quiet(table_);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(suggestions_.size()));
  int row = 0;
  for (const FanSuggestion& s : suggestions_) {
    // One tooltip, with the full working point, serves all five cells of the row, because the
    // narrow columns leave out Qvr and Hvr.
    const QString tip = u"%1, угол %2°: Qвр = %3 м³/мин, Hвр = %4 даПа; схема %5, ВМП: %6"_s.arg(
        s.fan, QString::number(s.angle), formatFixed(s.Qvr, 2), formatFixed(s.Hvr, 2),
        QString::number(s.scheme), QString::number(s.fans));
    const auto cell = [&](int column, const QString& text, bool number) {
      auto* item = new QTableWidgetItem(text);
      item->setToolTip(tip);
      item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
      // An unstable row is drawn in dark red in every column, besides the "no" of its stability
      // column.
      if (!s.stable) item->setForeground(QColor(170, 30, 30));
      table_->setItem(row, column, item);
    };
    cell(0, s.fan, false);
    cell(1, QString::number(s.angle) + u'°', true);
    cell(2, QString::number(s.scheme), true);
    cell(3, formatFixed(s.margin, 1), true);
    cell(4, (s.stable ? texts::kYes : texts::kNo).toString(), false);
    ++row;
  }
  // The default text is set only for an empty list. A non-empty list hides the label and leaves
  // its old text in place.
  message_->setVisible(suggestions_.empty());
  if (suggestions_.empty()) message_->setText(texts::kNoSuggestions.toString());
}

// An empty text hides the note instead of leaving a blank label that takes up space.
void FanSuggestionList::setSchemeNote(const QString& text) {
  schemeNote_->setText(text);
  schemeNote_->setVisible(!text.isEmpty());
}

void FanSuggestionList::setMessage(const QString& text) {
  // The order matters: setSuggestions({}) writes the default empty-list text, which the next line
  // then overwrites.
  setSuggestions({});
  message_->setText(text);
  message_->show();
}

}  // namespace vx::ui
