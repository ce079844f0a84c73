#pragma once

#include "model/seam_grid.h"
#include "model/seams_of_working.h"

#include <QAbstractItemModel>

#include <vector>

namespace vx::ui {

// The seams of one working for a tree view: one line per grid row (the
// category "Аналог" holds its rows), the captions in the first column and
// one column per seam. Values, the buffer and the order are the seams
// list's; the rules are the engine's seam grid.
class SeamsGridModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role { FieldRole = Qt::UserRole + 1 };  // the row's BedField as int, -1 on the category

  SeamsGridModel(SeamsOfWorking& seams, SeamGridChoices choices, QObject* parent = nullptr);

  const SeamGridChoices& choices() const { return choices_; }
  // The grid row of an index; nullptr for the category.
  const SeamGridRow* rowAt(const QModelIndex& index) const;
  // The line of the category, and of a row (any column).
  QModelIndex categoryIndex() const;
  QModelIndex indexOf(BedField field, int column) const;
  // Whether the view shows the line.
  bool isShown(const QModelIndex& index) const;
  // The seam of a column, -1 for the captions.
  static int seamOfColumn(int column) { return column - 1; }
  static int columnOfSeam(int seam) { return seam + 1; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  // An entry was refused: the text for the user.
  void failed(const QString& message);

 private:
  // Lines of the top level (then the category) and of the category.
  static constexpr quintptr kTop = 0;
  static constexpr quintptr kInCategory = 1;
  void seamChanged(int position);

  SeamsOfWorking& seams_;
  SeamGridChoices choices_;
  std::vector<const SeamGridRow*> top_;
  std::vector<const SeamGridRow*> analogue_;
};

}  // namespace vx::ui
