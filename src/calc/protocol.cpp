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

}  // namespace vx
