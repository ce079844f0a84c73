/*
 * Shows a fan reach: a bold summary label above a vertical splitter that holds the chart and a
 * read-only table with one row per sample. The dialog keeps its own copy of the reach, the chart
 * holds a reference to it, and the table is filled from it once. Saving writes the plot as SVG
 * through an atomic file write.
 */
#include "ui/reach_dialog.h"

#include "calc/analysis_texts.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/help_topics.h"
#include "model/number_format.h"
#include "reports/reach_plot.h"
#include "ui/file_dialogs.h"
#include "ui/help_service.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

ReachChartView::ReachChartView(const FanReach& reach, QWidget* parent)
    : QWidget(parent), reach_(reach) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ReachChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The plot fills the whole widget rect on every paint, so it follows splitter and window
  // resizes.
  reports::paintReachPlot(painter, QRectF(rect()), reach_);
}

namespace {

QTableWidget* samplesTable(const FanReach& reach, QWidget* parent) {
  auto* table = new QTableWidget(static_cast<int>(reach.samples.size()), 5, parent);
  table->setHorizontalHeaderLabels(
      {u"Длина, м"_s, u"Qзп, м³/мин"_s, u"Qзп.ф, м³/мин"_s, u"Обеспечивается"_s, u"Причина"_s});
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  int row = 0;
  for (const ReachSample& s : reach.samples) {
    const auto cell = [&](int column, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      // Columns 0–2 hold numbers and align right; the yes/no and reason columns align left.
      item->setTextAlignment(column >= 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
      // A failing sample is red in every cell, and its failure text becomes every cell's tooltip,
      // so the reason can still be read when its column is cut off.
      if (!s.meets) item->setForeground(QColor(170, 30, 30));
      if (!s.failure.isEmpty()) item->setToolTip(s.failure);
      table->setItem(row, column, item);
    };
    cell(0, formatShortest(s.length, QLocale()));
    cell(1, formatFixed(s.Qzp, 2));
    cell(2, formatFixed(s.Qzpr, 2));
    cell(3, (s.meets ? texts::kYes : texts::kNo).toString());
    cell(4, s.failure);
    ++row;
  }
  // Only the first four columns fit their contents; the reason column takes the rest of the width
  // as the stretched last section, since there is no horizontal scroll bar.
  for (int column = 0; column < 4; ++column) table->resizeColumnToContents(column);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setMinimumHeight(150);
  return table;
}

}  // namespace

ReachDialog::ReachDialog(FanReach reach, QWidget* parent)
    : QDialog(parent), reach_(std::move(reach)) {
  setWindowTitle(u"Дальность вентилятора — "_s + reach_.working);
  HelpService::setTopic(this, kHelpFanAnalysis);
  auto* layout = new QVBoxLayout(this);

  auto* summary = new QLabel(reach_.summary().join(u'\n'), this);
  summary->setWordWrap(true);
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = summary->font();
  bold.setBold(true);
  summary->setFont(bold);
  layout->addWidget(summary);

  auto* split = new QSplitter(Qt::Vertical, this);
  // The chart is given reach_, the dialog's member, because the constructor argument has been
  // moved from.
  split->addWidget(new ReachChartView(reach_, split));
  split->addWidget(samplesTable(reach_, split));
  // Extra height is split three parts to the chart and two to the table, and neither pane can be
  // collapsed to nothing.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);
  layout->addWidget(split, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(u"Закрыть"_s);
  QPushButton* save = buttons->addButton(u"Сохранить график..."_s, QDialogButtonBox::ActionRole);
  connect(save, &QPushButton::clicked, this, &ReachDialog::saveChart);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(880, 780);
}

void ReachDialog::saveChart() {
  const QString path =
      chooseExportFile(this, u"Сохранить график"_s, u"Рисунок SVG (*.svg)"_s, u"svg"_s);
  if (path.isEmpty()) return;
  try {
    // An Error thrown while writing is shown in a message box and the dialog stays open.
    writeFileAtomically(path, reports::reachPlotSvg(reach_));
  } catch (const Error& e) {
    QMessageBox::critical(this, windowTitle(), e.message());
  }
}

}  // namespace vx::ui
