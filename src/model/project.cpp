/*
 * Holds an open project's table, seams, name index, next-ID counter and state flags, and turns the
 * table's event hooks into signals. The table calls these hooks around append, edit, post, delete,
 * field changes and scrolling. While loading_ is set, the hooks that react to user edits do
 * nothing. Field rules registered through addFieldRule, including those added by
 * installProjectTableRules in the constructor, run after each stored column change.
 */
#include "model/project.h"

#include "model/errors.h"
#include "model/project_rules.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace vx {

QString newProjectGuid() {
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

Project::Project(QObject* parent)
    : QObject(parent), table_(*this), seams_(*this), projectGuid_(newProjectGuid()) {
  installProjectTableRules(*this);
}

void Project::reset() {
  table_.clear();
  seams_.clear();
  names_.clear();
  // A new project numbers its rows from 1 again; this and restoreNextId are the only places the
  // counter goes down.
  nextId_ = 1;
  projectGuid_ = newProjectGuid();
  loading_ = false;
  setCalculated(false);
  setModified(false);
  Q_EMIT projectReset();
}

void Project::raiseNextId(int atLeast) {
  // Only raises the counter: with nextId_ at 5, atLeast 3 keeps 5 and atLeast 9 gives 9.
  if (atLeast > nextId_) nextId_ = atLeast;
}

void Project::setCalculated(bool calculated) {
  if (calculated_ == calculated) return;
  calculated_ = calculated;
  Q_EMIT calculatedChanged(calculated);
}

void Project::setModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  Q_EMIT modifiedChanged(modified);
}

void Project::beginBulkUpdate() {
  // Only the outermost begin emits. Two nested begin/end pairs emit bulkUpdateStarted once and
  // bulkUpdateFinished once.
  if (bulkDepth_++ == 0) Q_EMIT bulkUpdateStarted();
}

void Project::endBulkUpdate() {
  // An end with no open begin is ignored, so the depth never goes below zero.
  if (bulkDepth_ == 0) return;
  if (--bulkDepth_ == 0) Q_EMIT bulkUpdateFinished();
}

void Project::addFieldRule(Field field, bool alsoWhileLoading, FieldRule rule) {
  rules_.push_back({field, alsoWhileLoading, std::move(rule)});
}

QString Project::text(Field field) const {
  return variantToString(table_.value(field));
}
int Project::integer(Field field) const {
  return variantToInt(table_.value(field));
}
bool Project::currentIsGroup() const {
  // 1 marks a group; any other stored value counts as a working.
  return integer(Field::IS_GROUP) == 1;
}

bool Project::currentIsWorking() const {
  const RowKey key = table().current();
  // Key 0 means no row is focused.
  return key != 0 && table().contains(key) && !currentIsGroup();
}

void Project::applyNewRowDefaults() {
  const std::pair<Field, QVariant> defaults[] = {
      {Field::kpd_nasos, 0.77},
      {Field::kpd_gidrodvig, 0.7},
      {Field::kpd_reduktor, 0.85},
      {Field::kpd_vihlop, 0.85},
      {Field::aNO2, 0.00025},
      {Field::KOEFNERAVNOMERGAZ, 1.0},
      {Field::KOEFREGUL, 1.0},
      {Field::GUID, projectGuid_},
      {Field::DOC_NAME, texts::kDefaultDocName.toString()},
      {Field::POOL, u"Другой"_s},
      {Field::COOLING_SCHEME_CODE, 1},
      {Field::PRIZNAKRASHCO2, u"по природной углекислотообильности"_s},
      {Field::TIPUGLA, u"каменный, бурый"_s},
      {Field::GORIZONT, u"откаточный"_s},
      {Field::Cmax, 2.0},
  };
  for (const auto& [field, value] : defaults) table_.setValue(field, value);
}

void Project::onNewRecord() {
  // Rows appended while loading keep the values they are given; only rows the user creates get
  // these defaults.
  if (loading_) return;
  applyNewRowDefaults();
  setCalculated(false);
}

void Project::afterInsert() {
  if (loading_) return;
  Q_EMIT gridRowsRefreshRequested();
  setModified(true);
  setCalculated(false);
}

void Project::afterEdit() {
  if (loading_) return;
  setModified(true);
  Q_EMIT captionRefreshRequested();
  setCalculated(false);
}

void Project::beforePost() {
  // The row's stored name before the edit, so that afterPost can drop its old entry from the name
  // index. It is empty for an insert.
  nameBeforePost_ = table_.state() == EditState::Edit
                        ? variantToString(table_.storedValue(table_.current(), Field::shtrek))
                        : QString();
  if (loading_) return;
  const auto owner = names_.idOf(text(Field::shtrek));
  // A name owned by this same row (its own ID) passes, so posting a row without renaming it does
  // not raise.
  if (owner && *owner != integer(Field::ID)) throw EProjectError(texts::kDuplicateName.toString());
}

void Project::afterPost(RowKey key, bool inserted) {
  const int id = variantToInt(table_.storedValue(key, Field::ID));
  // The old name goes out and the stored new name goes in, which keeps the index matching what the
  // table holds.
  names_.remove(nameBeforePost_, id);
  names_.insert(variantToString(table_.storedValue(key, Field::shtrek)), id);
  if (inserted)
    Q_EMIT rowInserted(key);
  else
    Q_EMIT rowChanged(key);
  if (!loading_) Q_EMIT gridRowsRefreshRequested();
}

void Project::beforeDelete(RowKey key) {
  // Runs before the delete, while the row's name and ID can still be read.
  names_.remove(variantToString(table_.storedValue(key, Field::shtrek)),
                variantToInt(table_.storedValue(key, Field::ID)));
}

void Project::afterDelete(RowKey key) {
  Q_EMIT rowRemoved(key);
  setModified(true);
  setCalculated(false);
}

void Project::afterFieldChange(Field field, const QVariant& oldValue) {
  // Views detached for a bulk update take it all at its end.
  if (!inBulkUpdate()) Q_EMIT valueChanged(table_.current(), static_cast<int>(field));
  for (const RuleEntry& entry : rules_)
    if (entry.field == field && (entry.alsoWhileLoading || !loading_)) entry.rule(*this, oldValue);
}

void Project::afterScroll(RowKey key) {
  Q_EMIT currentRowChanged(key);
  Q_EMIT gridRowsRefreshRequested();
}

}  // namespace vx
