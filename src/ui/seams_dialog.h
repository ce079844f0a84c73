#pragma once

#include "model/seams_of_working.h"

#include <QDialog>

class QSettings;
class QToolButton;
class QTreeView;

namespace vx {
class Project;
}

namespace vx::ui {

class SeamsGridModel;
class SeamsGridView;

// "Пересекаемые пласты": the crossed seams of the focused working side by
// side, one column each, with a navigator (insert, delete, post, cancel)
// and "ОК". Every change goes straight into the project's seams table; a
// value still being typed or a seam still in edit is posted when the dialog
// closes. Opening recomputes the derived contents of every seam. The
// window's placement is kept in the settings under "Beds".
class SeamsDialog : public QDialog {
  Q_OBJECT

 public:
  SeamsDialog(Project& project, QSettings& store, QWidget* parent = nullptr);
  ~SeamsDialog() override;

  SeamsOfWorking& seams() { return *seams_; }
  SeamsGridModel& gridModel() const { return *model_; }
  QTreeView& grid() const;

  // The navigator's commands, as its buttons run them.
  void insertSeam();
  // Asks first; true when the seam was deleted.
  bool deleteSeam();
  void postSeam();
  void cancelSeam();

  void done(int result) override;

 private:
  void applyVisibility();
  void followCurrentSeam(int position);
  void updateNavigator();
  void restorePlacement();
  void savePlacement();

  QSettings& store_;
  SeamsOfWorking* seams_ = nullptr;
  SeamsGridModel* model_ = nullptr;
  SeamsGridView* grid_ = nullptr;
  QToolButton* insert_ = nullptr;
  QToolButton* delete_ = nullptr;
  QToolButton* post_ = nullptr;
  QToolButton* cancel_ = nullptr;
  bool following_ = false;
  bool editorOpen_ = false;
};

}  // namespace vx::ui
