#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace vx {

// The names of all rows of a project, each mapped to its row's ID. Names
// compare without regard to letter case, Cyrillic included.
class NameIndex {
 public:
  void clear() { ids_.clear(); }
  bool contains(const QString& name) const { return ids_.contains(key(name)); }
  std::optional<int> idOf(const QString& name) const;
  void insert(const QString& name, int id) { ids_.insert(key(name), id); }
  // Removes the name only while it still belongs to the given row, so that a
  // row never takes another row's entry with it.
  void remove(const QString& name, int id);
  int size() const { return static_cast<int>(ids_.size()); }

 private:
  static QString key(const QString& name) { return name.toCaseFolded(); }
  QHash<QString, int> ids_;
};

}  // namespace vx
