/*
 * Builds a fixed tree of Node objects from gridRows(), with categories and subcategories as inner
 * nodes and one leaf per grid row, and exposes it as a two-column item model. Each index carries
 * its Node pointer, so index, parent and data walk the tree directly. refresh recomputes the
 * GridState from the project and the shearer codes and announces every range as changed;
 * valueChanged announces only the rows whose field changed on the current record. data reads
 * values from the project table's current record and formatting from the state; setData writes
 * through the table, opening an edit when browsing and posting at once the rows that must take
 * effect immediately.
 */
#include "ui/parameter_grid_model.h"

#include "model/errors.h"
#include "model/jpeg_picture.h"
#include "model/shearer_table.h"
#include "model/variant_convert.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QApplication>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

struct ParameterGridModel::Node {
  QString title;                 // a category's
  const GridRow* row = nullptr;  // a row's
  // Index into state_.rows: the row's order in gridRows(), counted in the constructor.
  int stateIndex = -1;           // the row's place in the grid state
  Node* parent = nullptr;
  // The node's index among its parent's children, set by add and used as the model row.
  int position = 0;
  std::vector<std::unique_ptr<Node>> children;

  // Takes ownership and sets the parent link and the position to the current child count, so
  // positions run 0..n-1 in insertion order.
  Node* add(std::unique_ptr<Node> child) {
    child->parent = this;
    child->position = static_cast<int>(children.size());
    children.push_back(std::move(child));
    return children.back().get();
  }
  // Returns an existing category child with this title or appends a new one; leaf rows are
  // skipped, so each title appears once per parent.
  Node* category(const QString& name) {
    for (auto& c : children)
      if (!c->row && c->title == name) return c.get();
    auto node = std::make_unique<Node>();
    node->title = name;
    return add(std::move(node));
  }
};

ParameterGridModel::ParameterGridModel(Project& project, const ShearerTable& shearers,
                                       QObject* parent)
    : QAbstractItemModel(parent), project_(project), shearers_(shearers),
      root_(std::make_unique<Node>()) {
  // The tree of categories and rows is the grid's layout; it never changes.
  int at = 0;
  for (const GridRow& row : gridRows()) {
    Node* owner = root_.get();
    // A row without a category sits directly under the root. Example: category "A" with
    // subcategory "B" places the row at root, A, B, row; a subcategory without a category becomes
    // a root-level node.
    if (!row.category.isEmpty()) owner = owner->category(row.category.toString());
    if (!row.subcategory.isEmpty()) owner = owner->category(row.subcategory.toString());
    auto leaf = std::make_unique<Node>();
    leaf->row = &row;
    leaf->stateIndex = at++;
    // Leaves are kept in gridRows() order for lookup by name and for valueChanged.
    rowNodes_.push_back(owner->add(std::move(leaf)));
  }
  connect(&project_, &Project::valueChanged, this, &ParameterGridModel::valueChanged);
  // The state exists before any view asks for data; the signals emitted here reach no view yet.
  refresh();
}

ParameterGridModel::~ParameterGridModel() = default;

void ParameterGridModel::refresh() {
  QStringList codes;
  // gridStateOf receives the code of every shearer in the table.
  for (const Shearer& s : shearers_.rows()) codes << s.code;
  state_ = gridStateOf(project_, codes);
  // Each parent's children are one range.
  std::function<void(const Node*)> tell = [&](const Node* node) {
    if (!node->children.empty()) {
      Q_EMIT dataChanged(indexOf(node->children.front().get(), CaptionColumn),
                         indexOf(node->children.back().get(), ValueColumn));
      for (const auto& c : node->children) tell(c.get());
    }
  };
  tell(root_.get());
  // Emitted after the data signals, so the view hides rows against the new state.
  Q_EMIT refreshed();
}

void ParameterGridModel::valueChanged(RowKey key, int field) {
  // Changes to other records are ignored, since data shows only the current record.
  if (key != project_.table().current()) return;
  for (const Node* node : rowNodes_)
    if (const std::optional<Field> f = gridRowField(*node->row); f && static_cast<int>(*f) == field)
      Q_EMIT dataChanged(indexOf(node, CaptionColumn), indexOf(node, ValueColumn));
}

ParameterGridModel::Node* ParameterGridModel::nodeOf(const QModelIndex& index) const {
  // An invalid index stands for the root, so nodeOf always yields a node.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex ParameterGridModel::indexOf(const Node* node, int column) const {
  if (!node || node == root_.get()) return {};
  // The position serves as the row; const_cast is needed because QModelIndex stores a non-const
  // pointer.
  return createIndex(node->position, column, const_cast<Node*>(node));
}

QModelIndex ParameterGridModel::indexOfRow(QStringView name) const {
  const GridRow* wanted = findGridRow(name);
  for (const Node* node : rowNodes_)
    if (node->row == wanted) return indexOf(node, ValueColumn);
  return {};
}

const GridRow* ParameterGridModel::rowAt(const QModelIndex& index) const {
  return index.isValid() ? nodeOf(index)->row : nullptr;
}

const GridRowState* ParameterGridModel::stateAt(const QModelIndex& index) const {
  const Node* node = index.isValid() ? nodeOf(index) : nullptr;
  // Categories, and rows beyond the end of the state's rows, give null.
  if (!node || !node->row || node->stateIndex >= static_cast<int>(state_.rows.size()))
    return nullptr;
  return &state_.rows[static_cast<size_t>(node->stateIndex)];
}

bool ParameterGridModel::isShown(const QModelIndex& index) const {
  // When the whole grid is hidden, no line is shown.
  if (!state_.visible) return false;
  if (const GridRowState* s = stateAt(index)) return s->visible;
  const Node* node = nodeOf(index);
  // Categories and subcategories both go by their title.
  return node && state_.categoryVisible(node->title);
}

QModelIndex ParameterGridModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* owner = nodeOf(parent);
  // Columns are 0 and 1 only.
  if (row < 0 || column < 0 || column > ValueColumn ||
      row >= static_cast<int>(owner->children.size()))
    return {};
  return indexOf(owner->children[static_cast<size_t>(row)].get(), column);
}

QModelIndex ParameterGridModel::parent(const QModelIndex& child) const {
  const Node* node = child.isValid() ? nodeOf(child) : nullptr;
  // A top-level node's parent is the root, for which indexOf gives an invalid index.
  return node ? indexOf(node->parent, CaptionColumn) : QModelIndex();
}

int ParameterGridModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 has children, as a tree view expects.
  if (parent.isValid() && parent.column() != CaptionColumn) return 0;
  return static_cast<int>(nodeOf(parent)->children.size());
}

int ParameterGridModel::columnCount(const QModelIndex&) const {
  return 2;
}

QVariant ParameterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == CaptionColumn ? u"Параметр"_s : u"Значение"_s;
}

QVariant ParameterGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* node = nodeOf(index);
  // A node without a row is a category.
  if (!node->row) {
    // A category: its title across the row, on the window's shade.
    if (role == Qt::DisplayRole && index.column() == CaptionColumn) return node->title;
    if (role == Qt::FontRole) {
      QFont bold = QApplication::font();
      bold.setBold(true);
      return bold;
    }
    if (role == Qt::BackgroundRole) return QApplication::palette().brush(QPalette::AlternateBase);
    return {};
  }
  const GridRow& row = *node->row;
  const GridRowState* s = stateAt(index);
  const std::optional<Field> field = gridRowField(row);
  const GridEditor editor = gridRowEditor(row);
  if (index.column() == CaptionColumn) {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::ToolTipRole:
        return row.caption.toString();
      case Qt::ForegroundRole:
        if (s && s->blueCaption) return QBrush(QColor(0x1f, 0x4e, 0xd8));
        return {};
      case RowNameRole:
        return row.name.toString();
      default:
        return {};
    }
  }
  // A value is read only when the row has a field and the current record is in the table;
  // otherwise an empty QVariant reaches the display text.
  const QVariant stored = field && project_.table().contains(project_.table().current())
                              ? project_.table().value(*field)
                              : QVariant();
  switch (role) {
    case Qt::DisplayRole:
      // Check rows show only the box, without text.
      if (editor == GridEditor::Check) return {};
      return gridDisplayText(row, stored);
    case Qt::ToolTipRole:
      // Memo rows show their whole text as a hint.
      return editor == GridEditor::Memo ? variantToString(stored) : QVariant();
    case Qt::EditRole:
      return stored;
    case Qt::CheckStateRole:
      if (editor != GridEditor::Check) return {};
      // A stored 1 means checked; any other value, empty included, is unchecked.
      return variantToInt(stored) == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
      if (s && s->bold) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
      }
      return {};
    case EditorRole:
      return static_cast<int>(editor);
    case ListRole:
      return s ? s->list : QStringList();
    case RowNameRole:
      return row.name.toString();
    default:
      return {};
  }
}

Qt::ItemFlags ParameterGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Node* node = nodeOf(index);
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Categories and caption cells are only selectable.
  if (!node->row || index.column() != ValueColumn) return f;
  const GridRowState* s = stateAt(index);
  // A row without a state entry is treated as read-only.
  if (!s || s->readOnly) return f;
  switch (gridRowEditor(*node->row)) {
    case GridEditor::Check:
      return f | Qt::ItemIsUserCheckable;
    // Button rows are edited through their dialog, not inline.
    case GridEditor::Button:
      return f;
    default:
      return f | Qt::ItemIsEditable;
  }
}

bool ParameterGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const GridRow* row = rowAt(index);
  const GridRowState* s = stateAt(index);
  // Refused when the row is read-only, has no state, lies in the caption column, or the whole grid
  // is hidden.
  if (!row || !s || s->readOnly || index.column() != ValueColumn || !state_.visible) return false;
  const std::optional<Field> field = gridRowField(*row);
  if (!field) return false;
  ProjectTable& table = project_.table();
  try {
    QVariant stored = value;
    const GridEditor editor = gridRowEditor(*row);
    if (role == Qt::CheckStateRole) {
      if (editor != GridEditor::Check) return false;
      // A check stores 1 or 0, whatever value the view passes.
      stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole) {
      return false;
    } else if (editor == GridEditor::Number && value.typeId() == QMetaType::QString) {
      // Text from a number editor is converted per row by gridNumberFromText, which may throw an
      // Error caught below.
      stored = gridNumberFromText(*row, value.toString());
    }
    // Opens an edit on the current record when none is open.
    if (table.state() == EditState::Browse) table.edit();
    table.setValue(*field, stored);
    // The rows whose change shows at once in other rows are posted at once; a
    // picture is stored at once.
    if (gridRowCommitsAtOnce(*row) || editor == GridEditor::Picture) table.post();
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
    // The error goes out as failed and the view is told nothing changed.
    return false;
  }
  // The range covers both cells of the edited row.
  Q_EMIT dataChanged(indexOf(nodeOf(index), CaptionColumn), index);
  return true;
}

}  // namespace vx::ui
