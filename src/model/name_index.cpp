/*
 * Keys are case-folded names, so "Abc" and "ABC" share one entry, and removal also needs the
 * matching ID.
 */
#include "model/name_index.h"

namespace vx {

std::optional<int> NameIndex::idOf(const QString& name) const {
  const auto it = ids_.find(key(name));
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

void NameIndex::remove(const QString& name, int id) {
  auto it = ids_.find(key(name));
  if (it != ids_.end() && it->second == id) ids_.erase(it);
}

}  // namespace vx
