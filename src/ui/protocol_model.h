#pragma once

#include "calc/protocol.h"

#include <QAbstractListModel>
#include <QIcon>

namespace vx::ui {

// The lines of the calculation protocol for a list view; an error line
// leads to its working and to the grid row to correct.
class ProtocolModel : public QAbstractListModel {
  Q_OBJECT

 public:
  ProtocolModel(Protocol& protocol, Project& project, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // A line chosen (double-click, Enter): its working comes forward and the
  // grid row of the error is announced. Information lines do nothing.
  void activate(const QModelIndex& index);

 Q_SIGNALS:
  void gridRowRequested(const QString& row);

 private:
  Protocol& protocol_;
  Project& project_;
  int shown_ = 0;  // the lines the views know of
  QIcon errorIcon_, infoIcon_;
};

}  // namespace vx::ui
