#include "model/name_index.h"

namespace vx {

std::optional<int> NameIndex::idOf(const QString& name) const {
  auto it = ids_.constFind(key(name));
  if (it == ids_.constEnd()) return std::nullopt;
  return *it;
}

void NameIndex::remove(const QString& name, int id) {
  auto it = ids_.find(key(name));
  if (it != ids_.end() && *it == id) ids_.erase(it);
}

}  // namespace vx
