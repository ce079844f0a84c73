#pragma once

#include "reports/prepared_document.h"
#include "reports/report_template.h"

#include <QFont>

#include <vector>

namespace vx::reports {

class ReportData;

// A table laid out at a width: its header, and its lines (a row with the
// notes below it, or the totals row) that the page flow places. Columns
// keep the template's proportions and fill the width.
class TableLayout {
 public:
  TableLayout(const Table& table, const ReportData& data, const QFont& font, double left,
              double width, const QString& objectName);
  ~TableLayout();

  double headerHeight() const { return headerTop_ + headerBottom_; }
  void emitHeader(PreparedPage& page, double top) const;

  int lineCount() const;
  // The end of the block beginning at `line`: a group's rows go together.
  int blockEnd(int line) const;
  // The height of the lines [first, last) placed together on a sheet.
  double height(int first, int last) const;
  void emit(PreparedPage& page, int first, int last, double top) const;

  struct CellText;
  struct Line;

 private:
  bool mergedAcross(int first, int last) const;
  void emitCell(PreparedPage& page, const CellText& cell, const QRectF& rect) const;
  CellText layCell(const QString& html, double width, Align align, bool bold) const;

  const Table& table_;
  QFont font_;
  QString name_;
  std::vector<double> x_;  // column edges, one more than the columns
  double headerTop_ = 0, headerBottom_ = 0;
  std::vector<CellText> groupTitles_, titles_;
  std::vector<Line> lines_;
};

}  // namespace vx::reports
