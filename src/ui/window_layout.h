#pragma once

#include "model/app_settings.h"

class QMainWindow;
class QSettings;

namespace vx::ui {

class ParameterGrid;

// Reads the settings and puts the window where it was left: size,
// position and state always, the panels' and the grid's layout only when
// this version of the program wrote them (else the grid's categories are
// all closed).
AppSettings restoreWindowLayout(QMainWindow& window, QSettings& store, ParameterGrid* grid);

// Writes the settings with the window's placement and the panels' layout.
void saveWindowLayout(const QMainWindow& window, QSettings& store, AppSettings settings,
                      const ParameterGrid* grid);

}  // namespace vx::ui
