#pragma once

#include <QColor>
#include <QString>

namespace vx {

// The settings the calculation takes from the program: the fan database and
// how the fan chart of a working is drawn.
struct CalcSettings {
  QString fanDatabaseFolder;  // empty: "DB" beside the program
  int qDims = 0;              // 0: m³/s, 1: m³/min
  int hDims = 0;              // 0: daPa, 1: mm w.c.
  QColor pipeCharColor = QColor(0, 0, 255);
  int chartFontSize = 8;
};

}  // namespace vx
