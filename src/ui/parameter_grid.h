#pragma once

#include "model/project.h"

#include <QTreeView>

namespace vx {
class ShearerTable;
}

namespace vx::ui {

class GridEditors;
class ParameterGridModel;

// The panel "Исходные данные": the parameter grid of the focused working.
// It shows and hides rows as the engine's grid state says, edits the values
// in the project table, posts the rows that must take effect at once, and
// the others when the user leaves the grid. F1 shows the focused row's page.
class ParameterGrid : public QTreeView {
  Q_OBJECT

 public:
  ParameterGrid(Project& project, const ShearerTable& shearers, QWidget* parent = nullptr);
  ~ParameterGrid() override;

  ParameterGridModel& gridModel() const { return *model_; }

  // Applies the rules to the focused row again.
  void refresh();
  // Brings the grid row (with or without "vgParams") into view and focus,
  // opening its categories; false when it is not shown.
  bool selectGridRow(const QString& name);
  // The grid row of the focused line, empty on a category.
  QString currentGridRow() const;

  // The expansion of the categories and the width of the captions, for the
  // settings; a layout of another shape is ignored.
  QByteArray saveLayout() const;
  void restoreLayout(const QByteArray& layout);

 Q_SIGNALS:
  void failed(const QString& message);
  // The dialog of a row must open ("BEDS": the crossed seams, "FAN": the
  // choice of the fan).
  void dialogRequested(const QString& row);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyVisibility(const QModelIndex& parent);

  Project& project_;
  ParameterGridModel* model_ = nullptr;
  GridEditors* editors_ = nullptr;
};

}  // namespace vx::ui
