/*
 * Holds the project tree view under a row of three buttons: add, with a menu choosing a working, a
 * paired working or a group, delete and copy. The buttons go through ProjectCommands inside run(),
 * which turns a thrown Error into a cancelled table edit and a failed() signal. The tree's current
 * index and the project table's current row follow each other in both directions, and a newly
 * added row opens for naming at once.
 */
#include "ui/tree_panel.h"

#include "model/errors.h"
#include "model/help_topics.h"
#include "ui/help_service.h"
#include "ui/project_tree_model.h"

#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

TreePanel::TreePanel(Project& project, ProjectCommands& commands, QWidget* parent)
    : QWidget(parent), project_(project), commands_(commands) {
  HelpService::setTopic(this, kHelpTree);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // Three buttons of equal width: add (its drop-down names the kind of
  // row), delete, copy.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  // Each button gets stretch factor 1 and an expanding width policy, so all three share the row
  // equally.
  const auto button = [&](const QString& text, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(hint);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(b, 1);
    return b;
  };
  auto* addMenu = new QMenu(this);
  addMenu->addAction(u"Выработку"_s, this, [this] { add(NewRowKind::Working); });
  QAction* paired =
      addMenu->addAction(u"Спаренную выработку"_s, this, [this] { add(NewRowKind::PairedWorking); });
  addMenu->addAction(u"Группу"_s, this, [this] { add(NewRowKind::Group); });
  // A paired working goes into the focused group only.
  connect(addMenu, &QMenu::aboutToShow, this,
          [this, paired] { paired->setEnabled(commands_.canAddPairedWorking()); });
  QToolButton* addButton =
      button(u"Добавить"_s, u"Добавить выработку, спаренную выработку или группу"_s);
  addButton->setMenu(addMenu);
  addButton->setPopupMode(QToolButton::InstantPopup);
  connect(button(u"Удалить"_s, u"Удалить выработку или группу"_s), &QToolButton::clicked, this,
          &TreePanel::deleteCurrent);
  connect(button(u"Копировать"_s, u"Копировать выработку или группу"_s), &QToolButton::clicked,
          this, &TreePanel::copyCurrent);
  layout->addLayout(buttons);

  model_ = new ProjectTreeModel(project_, commands_, this);
  tree_ = new QTreeView(this);
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  tree_->setDragDropMode(QAbstractItemView::InternalMove);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  layout->addWidget(tree_);
  // The model's refusals go out as the panel's own failed() signal.
  connect(model_, &ProjectTreeModel::refused, this, &TreePanel::failed);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const RowKey key = model_->keyOf(current);
            // Key 0 is skipped, and equal rows are not set again, which stops the two-way
            // synchronisation from bouncing between view and project.
            if (key != 0 && key != project_.table().current()) project_.table().setCurrent(key);
          });
  connect(&project_, &Project::currentRowChanged, this, [this](RowKey key) {
    const QModelIndex at = model_->indexOf(key);
    // Only a row the model knows is selected, and only when it differs, so this and the handler
    // above do not call each other without end.
    if (at.isValid() && tree_->currentIndex() != at) tree_->setCurrentIndex(at);
  });
}

TreePanel::~TreePanel() {
  // The view goes before its model, and both before the project stops
  // announcing.
  project_.disconnect(this);
  delete tree_;
  delete model_;
}

// Any Error from the command cancels the project table's pending change and is reported through
// failed() instead of leaving the panel.
template <class Command>
void TreePanel::run(Command command) {
  try {
    command();
  } catch (const Error& e) {
    project_.table().cancel();
    Q_EMIT failed(e.message());
  }
}

// A new row is named by the user at once, in place.
void TreePanel::add(NewRowKind kind) {
  run([&] {
    // Zero means nothing was added, so no editor is opened.
    if (commands_.add(kind) == 0) return;
    // The new row is the project's current one; it opens for renaming at once.
    tree_->edit(model_->indexOf(project_.table().current()));
  });
}

void TreePanel::copyCurrent() {
  run([this] { commands_.copyCurrent(); });
}

void TreePanel::deleteCurrent() {
  run([this] { commands_.deleteCurrent(); });
}

}  // namespace vx::ui
