#pragma once

#include "model/shearer_table.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QTableView;
class QToolButton;

namespace vx::ui {

// The shearer reference as the dialog edits it: the rows in file order and
// at most one row being edited, as a table's current record is. An edit
// starts with the first change of a row (or with edit / insert) and ends
// with post or cancel; cancel restores the row, or drops it when it was
// inserted.
class ShearerEditModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { CodeColumn, PerfFromColumn, PerfToColumn, ColumnCount };
  enum class Mode { Browse, Edit, Insert };

  explicit ShearerEditModel(std::vector<Shearer> rows, QObject* parent = nullptr);

  const std::vector<Shearer>& rows() const { return rows_; }
  Mode mode() const { return mode_; }
  int editedRow() const { return editedRow_; }
  // Whether anything was typed into the row being edited or inserted.
  bool rowTouched() const { return typedInto_; }
  // Whether a row was posted, inserted or deleted since the rows were loaded.
  bool changed() const { return changed_; }

  // The row the row indicator marks.
  void setCurrentRow(int row);
  int currentRow() const { return current_; }

  // A new empty row before the given one (at the end when row is the row
  // count), being inserted. A pending edit is posted first. Returns the new
  // row's index.
  int insertBefore(int row);
  void edit(int row);
  void post();
  void cancel();
  // Deletes the row; deleting a row being inserted cancels the insertion.
  void remove(int row);
  // The row is left for another one: its edit is posted, except an inserted
  // row nothing was typed into, which is dropped.
  void leaveRow(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Text typed into a cell: the code at most kShearerCodeLength characters,
  // a number with the user's decimal separator or "." (empty clears it).
  // A refused value leaves the cell as it was and is told by refused().
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 Q_SIGNALS:
  void refused(const QString& message);
  void modeChanged();

 private:
  void setMode(Mode mode, int row);
  void indicatorChanged(int row);

  std::vector<Shearer> rows_;
  Mode mode_ = Mode::Browse;
  int editedRow_ = -1;
  Shearer before_;          // the edited row as it was
  bool typedInto_ = false;  // a value was stored into the edited row
  bool changed_ = false;
  int current_ = -1;
};

// "Комбайны": the shearer reference in a table with a row indicator and a
// navigator, over its own copy of the list read from readFile when the
// dialog is made. However it is closed, it asks whether to save; unless the
// answer is "Нет" the list is written to writeFile, and a failed write
// keeps the dialog open with the error shown.
class ShearersDialog : public QDialog {
  Q_OBJECT

 public:
  ShearersDialog(const QString& readFile, const QString& writeFile, QWidget* parent = nullptr);

  ShearerEditModel* model() const { return model_; }
  QTableView* table() const { return table_; }
  // Why the list could not be read; empty when it was (or there was no file).
  const QString& loadError() const { return loadError_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* addNavigatorButton(const QString& name, const QString& hint);
  void commitOpenEditor();
  void showPendingRefusal();
  void insertRow();
  void appendRow();
  void deleteRow();
  void editRow();
  void updateNavigator();
  bool save();

  QString writeFile_;
  QString loadError_;
  bool loadErrorShown_ = false;
  bool asking_ = false;
  QString pendingRefusal_;
  ShearerEditModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QToolButton* insert_ = nullptr;
  QToolButton* delete_ = nullptr;
  QToolButton* edit_ = nullptr;
  QToolButton* post_ = nullptr;
  QToolButton* cancel_ = nullptr;
};

}  // namespace vx::ui
