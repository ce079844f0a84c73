#pragma once

#include "model/app_settings.h"

#include <QString>

class QSettings;

namespace vx {

// A dialog's size, position and state kept in the settings under its own
// group ("Beds" for the seams dialog): "Width", "Height", "Left", "Top" and
// "WindowState", each read only when present and a number.
WindowPlacement readDialogPlacement(QSettings& store, const QString& group);
// Writes every value that is set, and the state.
void writeDialogPlacement(QSettings& store, const QString& group, const WindowPlacement& placement);

}  // namespace vx
