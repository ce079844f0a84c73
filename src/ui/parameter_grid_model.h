#pragma once

#include "model/grid_state.h"
#include "model/project.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace vx {
class ShearerTable;
}

namespace vx::ui {

// The parameter grid of the focused working for a tree view: categories
// (and subcategories) with their rows, a caption and a value column. The
// rules (what shows, what is read-only or bold, the lists, the display
// texts, what is posted at once) are the engine's grid state; the values are
// the project table's. Rows are never removed: the view hides what the state
// hides.
class ParameterGridModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { CaptionColumn, ValueColumn };
  enum Role {
    EditorRole = Qt::UserRole + 1,  // the row's GridEditor, as int
    ListRole,                       // the values offered (QStringList)
    RowNameRole,                    // the grid row's name ("SHTREK")
  };

  ParameterGridModel(Project& project, const ShearerTable& shearers, QObject* parent = nullptr);
  ~ParameterGridModel() override;

  // Applies the rules to the focused row again and tells the views.
  void refresh();
  const GridState& state() const { return state_; }

  // The index of a grid row's value cell, by name ("vgParams…" or the field).
  QModelIndex indexOfRow(QStringView name) const;
  // The grid row of an index; nullptr for a category.
  const GridRow* rowAt(const QModelIndex& index) const;
  const GridRowState* stateAt(const QModelIndex& index) const;
  // Whether the view shows the index (its own rule and its categories').
  bool isShown(const QModelIndex& index) const;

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
  // An edit was refused: the text for the user's error display.
  void failed(const QString& message);
  // The rules were applied again: the view must show and hide rows.
  void refreshed();

 private:
  struct Node;
  Node* nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(const Node* node, int column) const;
  void valueChanged(RowKey key, int field);

  Project& project_;
  const ShearerTable& shearers_;
  std::unique_ptr<Node> root_;
  std::vector<const Node*> rowNodes_;  // one per grid row, in display order
  GridState state_;
};

}  // namespace vx::ui
