#pragma once

#include "model/project.h"

#include <QObject>
#include <QUndoStack>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vx {

// The names of the steps, in lower case, so that "Отменить " + name reads
// as a command.
namespace step_names {
inline constexpr QStringView kAdd = u"добавление «%1»";
inline constexpr QStringView kAddMany = u"добавление выработок: %1";
inline constexpr QStringView kDelete = u"удаление «%1»";
inline constexpr QStringView kDeleteMany = u"удаление выработок: %1";
inline constexpr QStringView kRename = u"переименование «%1»";
inline constexpr QStringView kMove = u"перемещение «%1»";
inline constexpr QStringView kEdit = u"изменение «%1»";
inline constexpr QStringView kSeams = u"изменение пересекаемых пластов";
inline constexpr QStringView kOther = u"изменение проекта";
inline constexpr QStringView kCalculation = u"расчет проекта";
}  // namespace step_names

// The undo and redo history of a project. Every stored change of the table
// and the seams becomes a step by itself: the history listens to the
// project's signals and, once the change is complete (after the current
// event, or at the end of a bulk update), keeps what differs between the
// state it saw last and the state now: whole rows that came or went, the
// fields of the rows that stayed. Only the rows the signals named are
// compared. Undo and redo put the rows back through the tables, never
// through a view.
class ProjectHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr int kUndoLimit = 200;

  explicit ProjectHistory(Project& project, QObject* parent = nullptr);
  ~ProjectHistory() override;

  const QUndoStack& stack() const { return stack_; }

  // What undo and redo would do now. A value typed but not yet posted counts
  // as a step to undo (undo posts it first) and leaves nothing to redo.
  bool canUndo() const;
  bool canRedo() const;
  QString undoText() const;
  QString redoText() const;

  // Keeps the changes since the last step as one step (no step when nothing
  // differs). Without a name, the name is derived from the change.
  void record(const QString& name = {});

  // Post the pending edits of the table and the seams (the table's refusal
  // of a post propagates), keep them as a step, then go one step back or
  // forward.
  void undo();
  void redo();

  // Forgets every step: the project as it is now is where the history starts,
  // and it counts as saved.
  void clear();

  // The changes made while it lives are one step with the given name; steps
  // inside it belong to the outermost one.
  class Step {
   public:
    Step(ProjectHistory& history, const QString& name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    ProjectHistory& history_;
  };

 Q_SIGNALS:
  // canUndo(), canRedo() or the texts may have changed.
  void changed();

 private:
  using Row = std::vector<QVariant>;
  struct State {
    ProjectTable::StoredRows rows;
    SeamTable::StoredRows seams;
    int nextId = 1;
    bool calculated = false;
    RowKey current = 0;
  };
  struct FieldChange {
    int index = 0;
    QVariant before;
    QVariant after;
  };
  // One row or seam: whole as it was or as it became where it came or went
  // (nullopt where it did not exist), else the fields that differ.
  struct RowChange {
    quint64 key = 0;
    std::optional<Row> before;
    std::optional<Row> after;
    std::vector<FieldChange> fields;
    bool edited() const { return before.has_value() == after.has_value(); }
  };
  struct Change {
    std::vector<RowChange> rows;
    std::vector<RowChange> seams;
    int nextIdBefore = 1;
    int nextIdAfter = 1;
    bool calculatedBefore = false;
    bool calculatedAfter = false;
    RowKey currentBefore = 0;
    RowKey currentAfter = 0;
  };
  class Command;

  State capture() const;
  // What differs between present_ and the project now, in the rows touched
  // since the last step (every row after a reset within a bulk update).
  Change collect() const;
  // present_ taken to one side of a change.
  void advance(const Change& change, bool after);
  QString describe(const Change& change) const;
  void apply(const Change& change, bool after);
  void onRowChange(RowKey key);
  void onChange();
  void onBulkUpdateFinished();
  void onModifiedChanged(bool modified);
  void schedule();
  void settle();
  void syncModified();
  bool pendingValue() const { return pendingField_.has_value(); }

  Project& project_;
  QUndoStack stack_;
  State present_;
  std::set<RowKey> touched_;
  bool touchedAll_ = false;
  // The first field typed since the last step names it.
  std::optional<Field> pendingField_;
  // A change arrived that is not yet a step.
  bool dirty_ = false;
  bool scheduled_ = false;
  // False while the project was too large to keep a copy of.
  bool keeping_ = true;
  bool applying_ = false;
  bool syncing_ = false;
  int stepDepth_ = 0;
  QString stepName_;
};

}  // namespace vx
