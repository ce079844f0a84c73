#pragma once

#include "model/app_settings.h"

class QMainWindow;
class QSettings;

namespace vx::ui {

// Reads the settings and puts the window where it was left: size,
// position and state always, the panels' layout only when this version of
// the program wrote it.
AppSettings restoreWindowLayout(QMainWindow& window, QSettings& store);

// Writes the settings with the window's placement and the panels' layout.
void saveWindowLayout(const QMainWindow& window, QSettings& store, AppSettings settings);

}  // namespace vx::ui
