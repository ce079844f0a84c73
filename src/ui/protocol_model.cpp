/*
 * Shows the protocol's entries as a flat list and keeps in shown_ the number of rows the views
 * have been told of. The protocol's cleared and entryAdded signals move that count through a model
 * reset or a row insertion. data and activate read entries straight from the protocol and check
 * each row against its current size.
 */
#include "ui/protocol_model.h"

#include <QApplication>
#include <QStyle>

namespace vx::ui {

ProtocolModel::ProtocolModel(Protocol& protocol, Project& project, QObject* parent)
    : QAbstractListModel(parent),
      protocol_(protocol),
      project_(project),
      shown_(static_cast<int>(protocol.entries().size())),
      errorIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      infoIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)) {
  // The protocol has changed when it says so: the views learn it here.
  connect(&protocol, &Protocol::cleared, this, [this] {
    beginResetModel();
    shown_ = 0;
    endResetModel();
  });
  connect(&protocol, &Protocol::entryAdded, this, [this](int index) {
    // An entry already inside the shown count is ignored; otherwise every row from shown_ through
    // index is announced at once, so with shown_ 3 and index 5, rows 3 to 5 are inserted and
    // shown_ becomes 6.
    if (index < shown_) return;
    beginInsertRows({}, shown_, index);
    shown_ = index + 1;
    endInsertRows();
  });
}

int ProtocolModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

QVariant ProtocolModel::data(const QModelIndex& index, int role) const {
  const auto row = static_cast<size_t>(index.row());
  if (!index.isValid() || row >= protocol_.entries().size()) return {};
  const ProtocolEntry& entry = protocol_.entries()[row];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return entry.text;
    case Qt::DecorationRole:
      return entry.link ? errorIcon_ : infoIcon_;
    default:
      return {};
  }
}

void ProtocolModel::activate(const QModelIndex& index) {
  const auto row = static_cast<size_t>(index.row());
  if (!index.isValid() || row >= protocol_.entries().size()) return;
  if (const std::optional<QString> gridRow = goToErrorLine(project_, protocol_.entries()[row]))
    Q_EMIT gridRowRequested(*gridRow);
}

}  // namespace vx::ui
