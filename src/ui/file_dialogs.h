#pragma once

#include <QString>

class QWidget;

namespace vx::ui {

// The program's file dialogs; each carries its help page. An empty text
// when the user cancels.
QString chooseProjectToOpen(QWidget* parent);
// With ".vnx" added when the user typed no extension.
QString chooseProjectToSave(QWidget* parent);
// With the format's extension added when the user typed none.
QString chooseExportFile(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& extension);

// A table of fan curves to read, or to write under a proposed name.
QString chooseCsvToOpen(QWidget* parent, const QString& caption);
QString chooseCsvToSave(QWidget* parent, const QString& caption, const QString& proposed);

// The chosen name with ".extension" added when the user typed no extension.
QString withDefaultExtension(const QString& fileName, const QString& extension);

}  // namespace vx::ui
