#pragma once

#include <QStyledItemDelegate>

namespace vx {
class ShearerTable;
}

namespace vx::ui {

// The editors of the parameter grid, one per kind of row: text, memo, date,
// the lists (fixed, editable, shearers with their productivity, scheme
// pictures, table 7.1), the pair of radio buttons and the picture. Numbers
// are typed as text and read by the engine, which refuses what is no number.
class GridEditors : public QStyledItemDelegate {
  Q_OBJECT

 public:
  GridEditors(const ShearerTable& shearers, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The rows whose value a dialog edits draw a "…" button at their right.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 Q_SIGNALS:
  // The "…" of a row was pressed: its dialog must open.
  void buttonClicked(const QModelIndex& index);

 private:
  const ShearerTable& shearers_;
};

}  // namespace vx::ui
