/*
 * Records protocol lines in order and signals after each change so views can follow; goToErrorLine
 * maps an error line's link back to a current table row and the grid row to focus.
 */
#include "calc/protocol.h"

namespace vx {

void Protocol::clear() {
  entries_.clear();
  errorCount_ = 0;
  Q_EMIT cleared();
}

void Protocol::addInfo(const QString& text) {
  entries_.push_back({text, std::nullopt});
  Q_EMIT entryAdded(static_cast<int>(entries_.size()) - 1);
}

void Protocol::addError(const QString& text, const QString& row, const QString& workingName) {
  entries_.push_back({text, ErrorLink{row, workingName}});
  ++errorCount_;
  Q_EMIT entryAdded(static_cast<int>(entries_.size()) - 1);
}

std::optional<QString> goToErrorLine(Project& project, const ProtocolEntry& entry) {
  if (!entry.link) return std::nullopt;
  const RowKey key = project.table().findByName(entry.link->workingName);
  // A key of zero means no row has that name, and the table's current row is then left as it was.
  if (key == 0) return std::nullopt;
  project.table().setCurrent(key);
  return entry.link->row;
}

}  // namespace vx
