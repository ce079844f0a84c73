#pragma once

#include "model/app_settings.h"

#include <QColor>
#include <QString>

namespace vx {

// The settings the calculation takes from the program: the fan database and
// how the fan chart of a working is drawn.
struct CalcSettings {
  QString fanDatabaseFolder;               // empty: "DB" beside the program
  int qDims = 0;                           // 0: m³/s, 1: m³/min
  int hDims = 0;                           // 0: daPa, 1: mm w.c.
  QColor pipeCharColor = QColor(0, 0, 0);  // the settings' default: 0, black
  int chartFontSize = 8;
};

// The calculation's settings from the program's: the fan database's folder,
// the units and the duct's colour.
inline CalcSettings calcSettingsFrom(const CoolerEditProperties& props) {
  CalcSettings s;
  s.fanDatabaseFolder = props.DBPath;
  s.qDims = props.QDims;
  s.hDims = props.HDims;
  s.pipeCharColor = props.pipeCharColour();
  return s;
}

}  // namespace vx
