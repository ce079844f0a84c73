#pragma once

class QObject;

namespace vx::ui {

// The texts of Qt's own dialogs and buttons (file and print dialogs, the
// editors' context menus) in Russian, as the rest of the program speaks,
// whatever the system's language. False when Qt's translations are not
// installed: those texts stay English.
bool installRussianQtTexts(QObject* owner);

}  // namespace vx::ui
