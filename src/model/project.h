#pragma once

#include "model/name_index.h"
#include "model/project_table.h"
#include "model/seam_table.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace vx {

// An open project: the project table and the state kept beside it. Every
// change is announced by a signal, so that views (the tree, the parameter
// grid, the window caption) only listen.
class Project : public QObject, private TableEvents {
  Q_OBJECT

 public:
  explicit Project(QObject* parent = nullptr);

  ProjectTable& table() { return table_; }
  const ProjectTable& table() const { return table_; }
  // The seams crossed by the project's cross-cuts.
  SeamTable& seams() { return seams_; }
  const SeamTable& seams() const { return seams_; }

  // Starts a new, empty project (no rows, no seams): a new identifier,
  // NextId 1, not modified.
  void reset();

  // The identifier the next new row receives; it only grows.
  int nextId() const { return nextId_; }
  int takeNextId() { return nextId_++; }
  void raiseNextId(int atLeast);
  // Puts back a remembered value (undoing a step); nothing else lowers it.
  void restoreNextId(int nextId) { nextId_ = nextId; }

  // The project's identifier: a braced upper-case GUID.
  const QString& projectGuid() const { return projectGuid_; }
  void setProjectGuid(const QString& guid) { projectGuid_ = guid; }

  NameIndex& names() { return names_; }
  const NameIndex& names() const { return names_; }

  // While set, the reactions to user edits are skipped (see the row events).
  bool isLoading() const { return loading_; }
  void setLoading(bool loading) { loading_ = loading; }

  bool isCalculated() const { return calculated_; }
  void setCalculated(bool calculated);
  // Unsaved changes (the enabled state of the Save command).
  bool isModified() const { return modified_; }
  void setModified(bool modified);

  // Detaches the views around bulk changes; pairs may nest.
  void beginBulkUpdate();
  void endBulkUpdate();
  bool inBulkUpdate() const { return bulkDepth_ > 0; }

  // A reaction to a change of one column of the current row. It runs after
  // the value is stored; unless alsoWhileLoading, not while Loading is set.
  using FieldRule = std::function<void(Project&, const QVariant& oldValue)>;
  void addFieldRule(Field field, bool alsoWhileLoading, FieldRule rule);

  // The current row's values, typed as the record would read them.
  QString text(Field field) const;
  int integer(Field field) const;
  bool currentIsGroup() const;
  // A row is focused and it is a working (the grid and the document need one).
  bool currentIsWorking() const;

 Q_SIGNALS:
  void projectReset();
  void rowInserted(vx::RowKey key);
  void rowChanged(vx::RowKey key);
  void rowRemoved(vx::RowKey key);
  // A column of the row being edited changed (not yet posted).
  void valueChanged(vx::RowKey key, int field);
  void currentRowChanged(vx::RowKey key);
  void modifiedChanged(bool modified);
  void calculatedChanged(bool calculated);
  // The parameter grid must apply its rules to the focused row again.
  void gridRowsRefreshRequested();
  // The window caption must be refreshed.
  void captionRefreshRequested();
  void bulkUpdateStarted();
  void bulkUpdateFinished();
  // A seam was stored, removed or started.
  void seamsChanged();
  // The whole content was replaced by a new or an opened project (its
  // history starts over).
  void contentReplaced();

 private:
  void onNewRecord() override;
  void afterInsert() override;
  void afterEdit() override;
  void beforePost() override;
  void afterPost(RowKey key, bool inserted) override;
  void beforeDelete(RowKey key) override;
  void afterDelete(RowKey key) override;
  void afterFieldChange(Field field, const QVariant& oldValue) override;
  void afterScroll(RowKey key) override;

  void applyNewRowDefaults();

  struct RuleEntry {
    Field field;
    bool alsoWhileLoading;
    FieldRule rule;
  };

  ProjectTable table_;
  SeamTable seams_;
  int nextId_ = 1;
  QString projectGuid_;
  NameIndex names_;
  bool loading_ = false;
  bool calculated_ = false;
  bool modified_ = false;
  int bulkDepth_ = 0;
  QString nameBeforePost_;
  std::vector<RuleEntry> rules_;
};

// Sets Loading for its lifetime and restores the previous value afterwards.
class LoadingScope {
 public:
  explicit LoadingScope(Project& project) : project_(project), was_(project.isLoading()) {
    project_.setLoading(true);
  }
  ~LoadingScope() { project_.setLoading(was_); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  Project& project_;
  bool was_;
};

// Brackets bulk changes with beginBulkUpdate()/endBulkUpdate(), also when an
// error leaves the block.
class BulkUpdate {
 public:
  explicit BulkUpdate(Project& project) : project_(project) { project_.beginBulkUpdate(); }
  ~BulkUpdate() { project_.endBulkUpdate(); }
  BulkUpdate(const BulkUpdate&) = delete;
  BulkUpdate& operator=(const BulkUpdate&) = delete;

 private:
  Project& project_;
};

// A new project identifier: a GUID in braces with upper-case digits.
QString newProjectGuid();

}  // namespace vx
