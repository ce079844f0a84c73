#include "model/project_history.h"

#include "model/grid_rows.h"
#include "model/variant_convert.h"

#include <QTimer>
#include <QUndoCommand>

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

bool sameRow(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!sameValue(a[i], b[i])) return false;
  return true;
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
  connect(&project_, &Project::rowInserted, this, &ProjectHistory::onChange);
  connect(&project_, &Project::rowChanged, this, &ProjectHistory::onChange);
  connect(&project_, &Project::rowRemoved, this, &ProjectHistory::onChange);
  connect(&project_, &Project::calculatedChanged, this, &ProjectHistory::onChange);
  connect(&project_, &Project::seamsChanged, this, &ProjectHistory::onChange);
  connect(&project_, &Project::bulkUpdateFinished, this, &ProjectHistory::onBulkUpdateFinished);
  connect(&project_, &Project::modifiedChanged, this, &ProjectHistory::onModifiedChanged);
  connect(&project_, &Project::contentReplaced, this, &ProjectHistory::clear);
  // A reset outside the file commands (which announce the new content
  // themselves) starts the history over as well.
  connect(&project_, &Project::projectReset, this, [this] {
    if (!project_.inBulkUpdate()) clear();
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

ProjectHistory::Change ProjectHistory::diff(const State& before, const State& after) {
  const auto compare = [](const auto& was, const auto& now, std::vector<RowChange>& out) {
    auto a = was.begin();
    auto b = now.begin();
    while (a != was.end() || b != now.end()) {
      if (b == now.end() || (a != was.end() && a->first < b->first)) {
        out.push_back({a->first, a->second, std::nullopt});
        ++a;
      } else if (a == was.end() || b->first < a->first) {
        out.push_back({b->first, std::nullopt, b->second});
        ++b;
      } else {
        if (!sameRow(a->second, b->second)) out.push_back({a->first, a->second, b->second});
        ++a;
        ++b;
      }
    }
  };
  Change change;
  compare(before.rows, after.rows, change.rows);
  compare(before.seams, after.seams, change.seams);
  change.nextIdBefore = before.nextId;
  change.nextIdAfter = after.nextId;
  change.calculatedBefore = before.calculated;
  change.calculatedAfter = after.calculated;
  change.currentBefore = before.current;
  change.currentAfter = after.current;
  return change;
}

QString ProjectHistory::describe(const Change& change) const {
  using namespace step_names;
  std::vector<const RowChange*> added, removed, edited;
  for (const RowChange& row : change.rows)
    (!row.before ? added : !row.after ? removed : edited).push_back(&row);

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

  for (const RowChange* row : edited)
    if (!sameValue((*row->before)[index(Field::shtrek)], (*row->after)[index(Field::shtrek)]))
      return kRename.toString().arg(nameIn(*row->before));
  for (const RowChange* row : edited)
    if (!sameValue((*row->before)[index(Field::PARENT_ID)], (*row->after)[index(Field::PARENT_ID)]))
      return kMove.toString().arg(nameIn(*row->after));
  if (!edited.empty()) {
    if (pendingField_) return editName(*pendingField_);
    const Row& before = *edited.front()->before;
    const Row& after = *edited.front()->after;
    for (Field field : allFields())
      if (!sameValue(before[index(field)], after[index(field)])) return editName(field);
  }
  if (!change.seams.empty()) return kSeams.toString();
  return kOther.toString();
}

void ProjectHistory::record(const QString& name) {
  if (!keeping_) {
    dirty_ = false;
    return;
  }
  State now = capture();
  Change change = diff(present_, now);
  dirty_ = false;
  const bool pushed = !change.rows.empty() || !change.seams.empty();
  const bool hadPending = pendingField_.has_value();
  QString text;
  // The Calculated mark or the next ID alone is no step (starting an edit
  // drops the mark); the next step carries them.
  if (pushed) {
    text = name.isEmpty() ? describe(change) : name;
    present_ = std::move(now);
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
      const std::optional<Row>& values = after ? row.after : row.before;
      if (values) {
        table.putRow(row.key, *values);
        if (focus == 0) focus = row.key;
        if (row.key == current) currentTouched = true;
      } else {
        table.dropRow(row.key);
      }
    }
    for (const RowChange& seam : change.seams) {
      const std::optional<Row>& values = after ? seam.after : seam.before;
      if (values)
        seams.putRow(seam.key, *values);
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
  present_ = capture();
  dirty_ = false;
  pendingField_.reset();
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
  }
}

}  // namespace vx
