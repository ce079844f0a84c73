#include "model/project_history.h"

#include "model/grid_rows.h"
#include "model/variant_convert.h"

#include <QTimer>
#include <QUndoCommand>

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace vx {
namespace {

int index(Field field) {
  return static_cast<int>(field);
}

// Exact equality: a double differs when its bits do, so that what is
// written to the file (a -0, a NaN) is never taken for no change.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (a.typeId() != b.typeId()) return false;
  if (a.typeId() == QMetaType::Double)
    return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
  return a == b;
}

QString nameIn(const std::vector<QVariant>& row) {
  return variantToString(row[index(Field::shtrek)]);
}

bool isGroupRow(const std::vector<QVariant>& row) {
  return variantToInt(row[index(Field::IS_GROUP)]) == 1;
}

// The grid's caption of the field; a field the grid does not show by its name.
QString captionOf(Field field) {
  const GridRow* row = findGridRow(fieldName(field));
  return (row ? row->caption : fieldName(field)).toString();
}

QString editName(Field field) {
  return step_names::kEdit.toString().arg(captionOf(field));
}

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  bool& flag_;
};

}  // namespace

// A step already done when it is pushed: its first redo does nothing.
class ProjectHistory::Command : public QUndoCommand {
 public:
  Command(ProjectHistory& history, Change change, const QString& text)
      : QUndoCommand(text), history_(history), change_(std::move(change)) {}

  void undo() override { history_.apply(change_, false); }
  void redo() override {
    if (std::exchange(fresh_, false)) return;
    history_.apply(change_, true);
  }

 private:
  ProjectHistory& history_;
  const Change change_;
  bool fresh_ = true;
};

ProjectHistory::ProjectHistory(Project& project, QObject* parent)
    : QObject(parent), project_(project) {
  stack_.setUndoLimit(kUndoLimit);
  present_ = capture();
  connect(&project_, &Project::rowInserted, this, &ProjectHistory::onRowChange);
  connect(&project_, &Project::rowChanged, this, &ProjectHistory::onRowChange);
  connect(&project_, &Project::rowRemoved, this, &ProjectHistory::onRowChange);
  connect(&project_, &Project::calculatedChanged, this, &ProjectHistory::onChange);
  connect(&project_, &Project::seamsChanged, this, &ProjectHistory::onChange);
  connect(&project_, &Project::bulkUpdateFinished, this, &ProjectHistory::onBulkUpdateFinished);
  connect(&project_, &Project::modifiedChanged, this, &ProjectHistory::onModifiedChanged);
  connect(&project_, &Project::contentReplaced, this, &ProjectHistory::clear);
  // A reset outside the file commands (which announce the new content
  // themselves) starts the history over as well.
  connect(&project_, &Project::projectReset, this, [this] {
    if (!project_.inBulkUpdate())
      clear();
    else
      touchedAll_ = true;  // rows went without a signal each
  });
  connect(&project_, &Project::valueChanged, this, [this](RowKey, int field) {
    if (applying_ || pendingField_ || !keeping_) return;
    pendingField_ = static_cast<Field>(field);
    Q_EMIT changed();
  });
  // An edit dropped without being posted leaves nothing to undo.
  connect(&project_, &Project::currentRowChanged, this, [this] {
    if (!pendingField_ || dirty_ || project_.table().state() != EditState::Browse) return;
    pendingField_.reset();
    Q_EMIT changed();
  });
  connect(&stack_, &QUndoStack::indexChanged, this, [this] {
    syncModified();
    Q_EMIT changed();
  });
  connect(&stack_, &QUndoStack::cleanChanged, this, &ProjectHistory::changed);
}

ProjectHistory::~ProjectHistory() = default;

bool ProjectHistory::canUndo() const {
  return pendingValue() || stack_.canUndo();
}

bool ProjectHistory::canRedo() const {
  return !pendingValue() && stack_.canRedo();
}

QString ProjectHistory::undoText() const {
  return pendingField_ ? editName(*pendingField_) : stack_.undoText();
}

QString ProjectHistory::redoText() const {
  return pendingValue() ? QString() : stack_.redoText();
}

ProjectHistory::State ProjectHistory::capture() const {
  const ProjectTable& table = project_.table();
  State state;
  state.rows = table.storedRows();
  state.seams = project_.seams().storedRows();
  state.nextId = project_.nextId();
  state.calculated = project_.isCalculated();
  state.current = table.contains(table.current()) ? table.current() : 0;
  return state;
}

namespace {

template <typename Rows, typename Changes>
void compareRow(quint64 key, const Rows& was, const Rows& now, Changes& out) {
  const auto a = was.find(key);
  const auto b = now.find(key);
  if (a == was.end() && b == now.end()) return;
  if (a == was.end()) {
    out.push_back({key, std::nullopt, b->second, {}});
  } else if (b == now.end()) {
    out.push_back({key, a->second, std::nullopt, {}});
  } else {
    const std::vector<QVariant>& before = a->second;
    const std::vector<QVariant>& after = b->second;
    typename Changes::value_type change{key, std::nullopt, std::nullopt, {}};
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
      const QVariant old = i < before.size() ? before[i] : QVariant();
      const QVariant fresh = i < after.size() ? after[i] : QVariant();
      if (!sameValue(old, fresh)) change.fields.push_back({static_cast<int>(i), old, fresh});
    }
    if (!change.fields.empty()) out.push_back(std::move(change));
  }
}

template <typename Rows, typename Changes>
void compareAll(const Rows& was, const Rows& now, Changes& out) {
  std::set<quint64> keys;
  for (const auto& [key, row] : was) keys.insert(key);
  for (const auto& [key, row] : now) keys.insert(key);
  for (const quint64 key : keys) compareRow(key, was, now, out);
}

// The row one side of a change leaves; nullopt where the row is not there.
template <typename Change>
std::optional<std::vector<QVariant>> rowAfter(const Change& change,
                                              const std::vector<QVariant>* current, bool after) {
  if (!change.edited()) return after ? change.after : change.before;
  if (!current) return std::nullopt;
  std::vector<QVariant> row = *current;
  for (const auto& field : change.fields) {
    if (static_cast<size_t>(field.index) >= row.size()) row.resize(field.index + 1);
    row[field.index] = after ? field.after : field.before;
  }
  return row;
}

template <typename Rows, typename Changes>
void advanceRows(Rows& rows, const Changes& changes, bool after) {
  for (const auto& change : changes) {
    const auto it = rows.find(change.key);
    auto row = rowAfter(change, it == rows.end() ? nullptr : &it->second, after);
    if (row)
      rows[change.key] = std::move(*row);
    else if (it != rows.end())
      rows.erase(it);
  }
}

}  // namespace

ProjectHistory::Change ProjectHistory::collect() const {
  Change change;
  const ProjectTable& table = project_.table();
  if (touchedAll_)
    compareAll(present_.rows, table.storedRows(), change.rows);
  else
    for (const RowKey key : touched_)
      compareRow(key, present_.rows, table.storedRows(), change.rows);
  compareAll(present_.seams, project_.seams().storedRows(), change.seams);
  change.nextIdBefore = present_.nextId;
  change.nextIdAfter = project_.nextId();
  change.calculatedBefore = present_.calculated;
  change.calculatedAfter = project_.isCalculated();
  change.currentBefore = present_.current;
  change.currentAfter = table.contains(table.current()) ? table.current() : 0;
  return change;
}

void ProjectHistory::advance(const Change& change, bool after) {
  advanceRows(present_.rows, change.rows, after);
  advanceRows(present_.seams, change.seams, after);
  present_.nextId = after ? change.nextIdAfter : change.nextIdBefore;
  present_.calculated = after ? change.calculatedAfter : change.calculatedBefore;
  present_.current = after ? change.currentAfter : change.currentBefore;
}

QString ProjectHistory::describe(const Change& change) const {
  using namespace step_names;
  std::vector<const RowChange*> added, removed, edited;
  for (const RowChange& row : change.rows)
    (row.edited() ? edited : !row.before ? added : removed).push_back(&row);

  // Rows that came or went together: one of them, or the group they form.
  const auto together = [](const std::vector<const RowChange*>& rows, bool after, QStringView one,
                           QStringView many) {
    const auto values = [after](const RowChange* row) -> const Row& {
      return after ? *row->after : *row->before;
    };
    if (rows.size() == 1) return one.toString().arg(nameIn(values(rows.front())));
    for (const RowChange* row : rows)
      if (isGroupRow(values(row))) return one.toString().arg(nameIn(values(row)));
    return many.toString().arg(rows.size());
  };
  if (!added.empty() && removed.empty()) return together(added, true, kAdd, kAddMany);
  if (!removed.empty() && added.empty()) return together(removed, false, kDelete, kDeleteMany);
  if (!added.empty()) return kOther.toString();

  // Described before present_ takes the change: its rows are as they were.
  const auto changes = [](const RowChange* row, Field field) {
    return std::any_of(row->fields.begin(), row->fields.end(),
                       [&](const FieldChange& f) { return f.index == index(field); });
  };
  for (const RowChange* row : edited)
    if (changes(row, Field::shtrek))
      return kRename.toString().arg(nameIn(present_.rows.at(row->key)));
  for (const RowChange* row : edited)
    if (changes(row, Field::PARENT_ID))
      return kMove.toString().arg(nameIn(present_.rows.at(row->key)));
  if (!edited.empty()) {
    if (pendingField_) return editName(*pendingField_);
    return editName(static_cast<Field>(edited.front()->fields.front().index));
  }
  if (!change.seams.empty()) return kSeams.toString();
  return kOther.toString();
}

void ProjectHistory::record(const QString& name) {
  if (!keeping_) {
    dirty_ = false;
    touched_.clear();
    return;
  }
  Change change = collect();
  dirty_ = false;
  touched_.clear();
  touchedAll_ = false;
  const bool pushed = !change.rows.empty() || !change.seams.empty();
  const bool hadPending = pendingField_.has_value();
  QString text;
  // The Calculated mark or the next ID alone is no step (starting an edit
  // drops the mark); the next step carries them.
  if (pushed) {
    text = name.isEmpty() ? describe(change) : name;
    advance(change, true);
  }
  // A typed value still in the table's buffer keeps naming the next step.
  if (pushed || project_.table().state() == EditState::Browse) pendingField_.reset();
  if (pushed)
    stack_.push(new Command(*this, std::move(change), text));
  else if (hadPending && !pendingField_)
    Q_EMIT changed();
}

void ProjectHistory::apply(const Change& change, bool after) {
  const FlagScope applying(applying_);
  ProjectTable& table = project_.table();
  SeamTable& seams = project_.seams();
  {
    BulkUpdate bulk(project_);
    table.cancel();
    seams.cancel();
    RowKey focus = 0;
    bool currentTouched = false;
    const RowKey current = after ? change.currentAfter : change.currentBefore;
    for (const RowChange& row : change.rows) {
      const auto stored = table.storedRows().find(row.key);
      std::optional<Row> values =
          rowAfter(row, stored == table.storedRows().end() ? nullptr : &stored->second, after);
      if (values) {
        table.putRow(row.key, std::move(*values));
        if (focus == 0) focus = row.key;
        if (row.key == current) currentTouched = true;
      } else {
        table.dropRow(row.key);
      }
    }
    for (const RowChange& seam : change.seams) {
      const auto stored = seams.storedRows().find(seam.key);
      std::optional<Row> values =
          rowAfter(seam, stored == seams.storedRows().end() ? nullptr : &stored->second, after);
      if (values)
        seams.putRow(seam.key, std::move(*values));
      else
        seams.dropRow(seam.key);
    }
    NameIndex& names = project_.names();
    names.clear();
    for (const auto& [key, row] : table.storedRows())
      names.insert(nameIn(row), variantToInt(row[index(Field::ID)]));
    project_.restoreNextId(after ? change.nextIdAfter : change.nextIdBefore);
    project_.setCalculated(after ? change.calculatedAfter : change.calculatedBefore);
    // The row the step changed comes to the front, unless the row that was
    // current then is among the changed ones (a run changes them all).
    const RowKey wanted = focus != 0 && !currentTouched ? focus : current;
    if (wanted != 0 && table.contains(wanted)) {
      table.setCurrent(wanted);
    } else if (!table.contains(table.current())) {
      const std::vector<RowKey> order = table.rowsInOrder();
      if (!order.empty()) table.setCurrent(order.front());
    }
  }
  advance(change, after);
  present_.current = table.contains(table.current()) ? table.current() : 0;
  dirty_ = false;
  touched_.clear();
  touchedAll_ = false;
  pendingField_.reset();
}

void ProjectHistory::onRowChange(RowKey key) {
  if (applying_) return;
  touched_.insert(key);
  onChange();
}

void ProjectHistory::onChange() {
  if (applying_) return;
  dirty_ = true;
  schedule();
}

void ProjectHistory::onBulkUpdateFinished() {
  if (!applying_ && dirty_) schedule();
}

// Waits until the change is complete: a command that stores several rows one
// by one (a group copied with its workings) is one step.
void ProjectHistory::schedule() {
  if (scheduled_ || stepDepth_ > 0 || project_.inBulkUpdate()) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    // The end of the bulk update or of the step records it.
    if (!dirty_ || applying_ || stepDepth_ > 0 || project_.inBulkUpdate()) return;
    try {
      record();
    } catch (const std::bad_alloc&) {
      // Out of memory: the change stays to be recorded with the next one.
      dirty_ = true;
      touchedAll_ = true;
    }
  });
}

// A save: what it wrote is the state the history calls clean. (Opening and
// new projects clear the modified state inside a bulk update and announce
// the new content afterwards.)
void ProjectHistory::onModifiedChanged(bool modified) {
  if (modified || applying_ || syncing_ || stepDepth_ > 0 || project_.inBulkUpdate()) return;
  // The step recorded here is saved already: the project stays unmodified.
  const FlagScope syncing(syncing_);
  if (dirty_) record();
  stack_.setClean();
}

void ProjectHistory::syncModified() {
  if (applying_ || syncing_) return;
  const FlagScope syncing(syncing_);
  project_.setModified(!stack_.isClean());
}

void ProjectHistory::settle() {
  project_.table().postPending();
  project_.seams().postPending();
  if (dirty_ || pendingField_) record();
}

void ProjectHistory::undo() {
  if (stepDepth_ > 0 || project_.inBulkUpdate()) return;
  settle();
  if (stack_.canUndo()) stack_.undo();
}

void ProjectHistory::redo() {
  if (stepDepth_ > 0 || project_.inBulkUpdate()) return;
  settle();
  if (stack_.canRedo()) stack_.redo();
}

void ProjectHistory::clear() {
  dirty_ = false;
  pendingField_.reset();
  stack_.clear();
  touched_.clear();
  touchedAll_ = false;
  try {
    present_ = capture();
    keeping_ = true;
  } catch (const std::bad_alloc&) {
    // A project too large to keep twice in memory stays open, without a
    // history until the next one.
    present_ = State{};
    keeping_ = false;
  }
  syncModified();
  Q_EMIT changed();
}

ProjectHistory::Step::Step(ProjectHistory& history, const QString& name) : history_(history) {
  if (history_.stepDepth_ == 0) {
    // What was changed before belongs to the step before.
    if (history_.dirty_) history_.record();
    history_.stepName_ = name;
  }
  ++history_.stepDepth_;
}

ProjectHistory::Step::~Step() {
  if (--history_.stepDepth_ != 0) return;
  try {
    history_.record(history_.stepName_);
  } catch (...) {
    // Out of memory: the change stays to be recorded with the next step.
    history_.dirty_ = true;
    history_.touchedAll_ = true;
  }
}

}  // namespace vx
