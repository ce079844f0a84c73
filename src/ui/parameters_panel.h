#pragma once

#include "model/project.h"

#include <QTableWidget>

namespace vx::ui {

// The panel "Исходные данные" until the parameter grid comes: the focused
// working's fields, read-only, one row per grid row that shows a value.
class ParametersPanel : public QTableWidget {
  Q_OBJECT

 public:
  explicit ParametersPanel(Project& project, QWidget* parent = nullptr);
  ~ParametersPanel() override;

  // Shows the focused working's values again.
  void refresh();
  // Brings the row of that grid row name (with or without "vgParams") into
  // view and focus; false when it is not shown.
  bool selectGridRow(const QString& name);

 private:
  Project& project_;
  QStringList rowNames_;  // the grid row of each table row
};

}  // namespace vx::ui
