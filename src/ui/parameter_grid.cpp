/*
 * Drives the tree view of the parameter grid: it builds a ParameterGridModel over the project and
 * uses GridEditors as the cell delegate, then hides rows and enables or disables itself from the
 * model's grid state after each refresh. Edits reach the project table through the model, and
 * pending edits are posted when focus leaves the grid; errors from either path surface through the
 * failed signal. The project's refresh, bulk-update-end and reset signals rerun the rules, but
 * refresh does nothing while a bulk update runs. Row names key selection, dialog requests and the
 * saved layout of expanded categories.
 */
#include "ui/parameter_grid.h"

#include "model/errors.h"
#include "model/grid_state.h"
#include "model/help_topics.h"
#include "ui/grid_editors.h"
#include "ui/help_service.h"
#include "ui/parameter_grid_model.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

ParameterGrid::ParameterGrid(Project& project, const ShearerTable& shearers, QWidget* parent)
    : QTreeView(parent), project_(project) {
  // The grid's page holds until a line takes focus; currentChanged sets the topic from then on.
  HelpService::setTopic(this, kHelpGrid);
  model_ = new ParameterGridModel(project_, shearers, this);
  editors_ = new GridEditors(shearers, this);
  setModel(model_);
  setItemDelegate(editors_);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // With AnyKeyPressed, typing on a focused value cell opens its editor at once, without a double
  // click first.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->setStretchLastSection(true);
  // The caption column starts 260 pixels wide; restoreLayout may replace this with a saved width
  // between 60 and 2000.
  header()->resizeSection(0, 260);
  setIndentation(12);
  connect(model_, &ParameterGridModel::failed, this, &ParameterGrid::failed);
  connect(editors_, &GridEditors::buttonClicked, this, [this](const QModelIndex& index) {
    // Button cells ask for their dialog by the grid row's name; a category has no GridRow, so
    // nothing is emitted for it.
    if (const GridRow* row = model_->rowAt(index)) Q_EMIT dialogRequested(row->name.toString());
  });
  // Every model refresh hides and shows rows again from the root, because the new state may change
  // any row or category.
  connect(model_, &ParameterGridModel::refreshed, this, [this] { applyVisibility({}); });
  // The rules apply again whenever the project asks for it.
  connect(&project_, &Project::gridRowsRefreshRequested, this, &ParameterGrid::refresh);
  connect(&project_, &Project::bulkUpdateFinished, this, &ParameterGrid::refresh);
  connect(&project_, &Project::projectReset, this, &ParameterGrid::refresh);
  // A click on a category line opens or closes it.
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    // Only category lines toggle: they have no GridRow but have children. siblingAtColumn(0) is
    // used because the click may land in the value column, while children hang off column 0.
    if (!model_->rowAt(index) && model_->hasChildren(index.siblingAtColumn(0)))
      setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
  });
  // The model's constructor already emitted refreshed before this connection existed, so the first
  // pass runs here.
  applyVisibility({});
}

ParameterGrid::~ParameterGrid() {
  // The editors and the model go with the view; the project stays.
  project_.disconnect(model_);
  // Drops every connection from the project to the model and to this view before they are
  // destroyed with it.
  project_.disconnect(this);
}

void ParameterGrid::refresh() {
  // During a bulk update nothing is recomputed; the bulkUpdateFinished connection refreshes once
  // when it ends.
  if (project_.inBulkUpdate()) return;
  model_->refresh();
}

void ParameterGrid::applyVisibility(const QModelIndex& parent) {
  // Only the root call sets the enabled state. When the state is not visible, isShown is false
  // everywhere, so every row is hidden as well.
  if (!parent.isValid()) setEnabled(model_->state().visible);
  for (int r = 0; r < model_->rowCount(parent); ++r) {
    const QModelIndex child = model_->index(r, 0, parent);
    // For a row isShown reads its own state entry; for a category it asks categoryVisible with the
    // title.
    setRowHidden(r, parent, !model_->isShown(child));
    if (model_->hasChildren(child)) {
      // A category reads across both columns.
      setFirstColumnSpanned(r, parent, true);
      // Recurses into categories and subcategories; leaf rows have no children.
      applyVisibility(child);
    }
  }
}

bool ParameterGrid::selectGridRow(const QString& name) {
  const QModelIndex at = model_->indexOfRow(name);
  // A hidden row is not focused; the caller gets false instead.
  if (!at.isValid() || !model_->isShown(at)) return false;
  // Expands each ancestor, nearest first, so the line is visible before scrolling to it.
  for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) expand(p);
  setCurrentIndex(at);
  scrollTo(at);
  setFocus();
  return true;
}

QString ParameterGrid::currentGridRow() const {
  const GridRow* row = model_->rowAt(currentIndex());
  return row ? row->name.toString() : QString();
}

// The help page follows the focused line: a row's own, a category's, or the
// window's.
void ParameterGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Starts from the main window's page for a focused line and the grid's page when nothing is
  // current; a row or a category overrides it below.
  int topic = current.isValid() ? kHelpMainWindow : kHelpGrid;
  if (const GridRow* row = model_->rowAt(current))
    topic = gridHelpTopicOnClick(*row);
  else if (current.isValid())
    topic = gridCategoryHelpTopic(current.siblingAtColumn(0).data().toString());
  // A lookup that yields kHelpNone falls back to the main window's page.
  HelpService::setTopic(this, topic != kHelpNone ? topic : kHelpMainWindow);
}

// Enter on a row whose value a dialog edits opens the dialog.
void ParameterGrid::keyPressEvent(QKeyEvent* event) {
  const GridRow* row = model_->rowAt(currentIndex());
  if (row && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      gridRowEditor(*row) == GridEditor::Button) {
    Q_EMIT dialogRequested(row->name.toString());
    // Returning without calling the base class keeps the tree view from handling this Enter as
    // well.
    return;
  }
  QTreeView::keyPressEvent(event);
}

// Leaving the grid posts what was typed, as leaving the row of a table does.
void ParameterGrid::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  const QWidget* now = QApplication::focusWidget();
  // Focus moving into a delegate's editor, which is a child of the view, does not count as leaving
  // the grid, so nothing is posted yet.
  if (now && isAncestorOf(now)) return;  // into an editor of the grid
  // Browse means no edit is open, so there is nothing to post.
  if (project_.table().state() == EditState::Browse) return;
  try {
    // An Error from posting becomes the failed signal instead of leaving the event handler.
    project_.table().postPending();
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
}

QByteArray ParameterGrid::saveLayout() const {
  QStringList open;
  for (int r = 0; r < model_->rowCount(); ++r) {
    const QModelIndex category = model_->index(r, 0);
    if (model_->hasChildren(category) && isExpanded(category)) open << category.data().toString();
    for (int c = 0; c < model_->rowCount(category); ++c) {
      const QModelIndex sub = model_->index(c, 0, category);
      if (model_->hasChildren(sub) && isExpanded(sub)) open << sub.data().toString();
    }
  }
  // The layout is text: the first line is the caption width, then one line per expanded category
  // or subcategory title. Example: width 260 with "A" and "B" open gives "260\nA\nB". Only two
  // levels are scanned, as the tree has no deeper categories.
  return (QString::number(columnWidth(0)) + u'\n' + open.join(u'\n')).toUtf8();
}

void ParameterGrid::restoreLayout(const QByteArray& layout) {
  const QStringList lines = QString::fromUtf8(layout).split(u'\n');
  bool ok = false;
  const int width = lines.value(0).toInt(&ok);
  // A first line that is not a number, or a width outside 60..2000, keeps the current width; an
  // empty layout fails the parse. The expansion below still applies.
  if (ok && width >= 60 && width <= 2000) setColumnWidth(0, width);
  for (int r = 0; r < model_->rowCount(); ++r) {
    const QModelIndex category = model_->index(r, 0);
    // Each top-level category opens exactly when its title is one of the lines; categories that
    // are not listed are collapsed.
    setExpanded(category, lines.contains(category.data().toString()));
    for (int c = 0; c < model_->rowCount(category); ++c) {
      const QModelIndex sub = model_->index(c, 0, category);
      if (model_->hasChildren(sub)) setExpanded(sub, lines.contains(sub.data().toString()));
    }
  }
}

}  // namespace vx::ui
