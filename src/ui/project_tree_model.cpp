/*
 * Presents the project's hierarchy of groups and workings as a one-column item model over a
 * ProjectTreeIndex built with the user's collation. Each index carries its record's RowKey as
 * internal id, and key 0 stands for the invisible root. The index's before and after signals are
 * relayed as Qt's begin and end calls for insert, remove, move and reset, so structure changes
 * only when the index reports it. Renames and drag-and-drop moves go through ProjectCommands; a
 * failing command cancels the table's edit and emits refused with the message.
 */
#include "ui/project_tree_model.h"

#include "model/errors.h"
#include "model/variant_convert.h"

#include <QApplication>
#include <QMimeData>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// The drag data: one RowKey as decimal text.
const QString kMime = u"application/x-ventorix-working"_s;

// The user's collation, as the tree always sorted.
QCollator userCollation() {
  // A collator of the default locale, passed to the tree index.
  return QCollator{QLocale()};
}

}  // namespace

ProjectTreeModel::ProjectTreeModel(Project& project, ProjectCommands& commands, QObject* parent)
    : QAbstractItemModel(parent),
      project_(project),
      commands_(commands),
      tree_(project, userCollation()),
      groupIcon_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      workingIcon_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)) {
  connect(&tree_, &ProjectTreeIndex::aboutToInsert, this,
          [this](RowKey parent, int row) { beginInsertRows(indexOf(parent), row, row); });
  connect(&tree_, &ProjectTreeIndex::inserted, this, [this] { endInsertRows(); });
  connect(&tree_, &ProjectTreeIndex::aboutToRemove, this,
          [this](RowKey parent, int row) { beginRemoveRows(indexOf(parent), row, row); });
  connect(&tree_, &ProjectTreeIndex::removed, this, [this] { endRemoveRows(); });
  connect(&tree_, &ProjectTreeIndex::aboutToMove, this,
          [this](RowKey from, int row, RowKey to, int destination) {
            // beginMoveRows returns false for a move Qt rejects; a reset is begun instead, and
            // moving_ tells the moved handler which end call to make.
            moving_ = beginMoveRows(indexOf(from), row, row, indexOf(to), destination);
            if (!moving_) beginResetModel();  // a move the view cannot take
          });
  connect(&tree_, &ProjectTreeIndex::moved, this, [this] {
    if (moving_)
      endMoveRows();
    else
      endResetModel();
    // Cleared so the next move starts fresh.
    moving_ = false;
  });
  connect(&tree_, &ProjectTreeIndex::nodeChanged, this, [this](RowKey key) {
    const QModelIndex at = indexOf(key);
    // A single cell, as the model has one column.
    Q_EMIT dataChanged(at, at);
  });
  connect(&tree_, &ProjectTreeIndex::aboutToReset, this, [this] { beginResetModel(); });
  connect(&tree_, &ProjectTreeIndex::resetDone, this, [this] { endResetModel(); });
}

RowKey ProjectTreeModel::keyOf(const QModelIndex& index) const {
  // Key 0 stands for the root.
  return index.isValid() ? static_cast<RowKey>(index.internalId()) : 0;
}

QModelIndex ProjectTreeModel::indexOf(RowKey key) const {
  // The position among siblings comes from the tree index; a negative position gives an invalid
  // index.
  const int row = key == 0 ? -1 : tree_.positionOf(key);
  return row < 0 ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(key));
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const std::vector<RowKey>& children = tree_.children(keyOf(parent));
  if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) return {};
  // Children come in the order the tree index keeps them.
  return createIndex(row, 0, static_cast<quintptr>(children[static_cast<size_t>(row)]));
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
  return indexOf(tree_.parentOf(keyOf(child)));
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(tree_.children(keyOf(parent)).size());
}

int ProjectTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool ProjectTreeModel::isGroup(RowKey key) const {
  // A stored IS_GROUP of 1 marks a group; anything else is a working.
  return variantToInt(project_.table().storedValue(key, Field::IS_GROUP)) == 1;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
  const RowKey key = keyOf(index);
  // The root and keys no longer in the table give no data.
  if (key == 0 || !project_.table().contains(key)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return variantToString(project_.table().storedValue(key, Field::shtrek));
    case Qt::DecorationRole:
      return isGroup(key) ? groupIcon_ : workingIcon_;
    default:
      return {};
  }
}

bool ProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const RowKey key = keyOf(index);
  if (role != Qt::EditRole || key == 0) return false;
  // The name is trimmed, so "  North " compares as "North"; an unchanged name succeeds without a
  // command.
  const QString name = value.toString().trimmed();
  if (name == data(index, Qt::EditRole).toString()) return true;
  try {
    commands_.rename(key, name);
    return true;
  } catch (const Error& e) {
    // The old name stays; the user reads why.
    project_.table().cancel();
    Q_EMIT refused(e.message());
    return false;
  }
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex& index) const {
  const RowKey key = keyOf(index);
  // The root accepts drops, placing items at the top level.
  if (key == 0) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
  // Groups accept drops and workings can be dragged; groups cannot be dragged.
  if (isGroup(key))
    flags |= Qt::ItemIsDropEnabled;
  else
    flags |= Qt::ItemIsDragEnabled;
  return flags;
}

QStringList ProjectTreeModel::mimeTypes() const {
  return {kMime};
}

QMimeData* ProjectTreeModel::mimeData(const QModelIndexList& indexes) const {
  // Only a single item is dragged; any other selection gives no drag data.
  if (indexes.size() != 1) return nullptr;
  auto* data = new QMimeData;
  data->setData(kMime, QByteArray::number(keyOf(indexes.front())));
  return data;
}

RowKey ProjectTreeModel::draggedKey(const QMimeData* data) const {
  if (!data || !data->hasFormat(kMime)) return 0;
  bool ok = false;
  const RowKey key = data->data(kMime).toULongLong(&ok);
  // Unreadable data yields 0, the same as data of another format.
  return ok ? key : 0;
}

bool ProjectTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                       const QModelIndex& parent) const {
  // Only moves are accepted, and ProjectCommands decides whether the key may go under the target;
  // row and column are ignored, so the place within the parent is left to the tree index.
  return action == Qt::MoveAction && commands_.canDrop(draggedKey(data), keyOf(parent));
}

bool ProjectTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                    int column, const QModelIndex& parent) {
  // The drop is checked again, as the view may call this without asking first.
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  try {
    commands_.drop(draggedKey(data), keyOf(parent));
  } catch (const Error& e) {
    // Discards the edit the failed move left open in the table.
    project_.table().cancel();
    Q_EMIT refused(e.message());
    return false;
  }
  // The move is the model's own; the view removes nothing itself.
  return false;
}

}  // namespace vx::ui
