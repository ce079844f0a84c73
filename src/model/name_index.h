#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>

namespace vx {

// The names of all rows of a project, each mapped to its row's ID. Names
// compare without regard to letter case, Cyrillic included. A standard map:
// when memory runs out while a large project loads, its allocation failure
// reaches the loader, which reports it (Qt's hash would end the program).
class NameIndex {
 public:
  void clear() { ids_.clear(); }
  bool contains(const QString& name) const { return ids_.count(key(name)) != 0; }
  std::optional<int> idOf(const QString& name) const;
  void insert(const QString& name, int id) { ids_.insert_or_assign(key(name), id); }
  // Removes the name only while it still belongs to the given row, so that a
  // row never takes another row's entry with it.
  void remove(const QString& name, int id);
  int size() const { return static_cast<int>(ids_.size()); }

 private:
  static QString key(const QString& name) { return name.toCaseFolded(); }
  std::unordered_map<QString, int> ids_;
};

}  // namespace vx
