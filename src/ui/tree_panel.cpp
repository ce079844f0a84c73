#include "ui/tree_panel.h"

#include "model/errors.h"
#include "model/help_topics.h"
#include "ui/help_service.h"
#include "ui/project_tree_model.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

TreePanel::TreePanel(Project& project, ProjectCommands& commands, QWidget* parent)
    : QWidget(parent), project_(project), commands_(commands) {
  HelpService::setTopic(this, kHelpTree);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The three kinds of row share one button, so the panel stays narrow.
  auto* addMenu = new QMenu(this);
  addMenu->addAction(u"Выработку"_s, this, [this] { add(NewRowKind::Working); })
      ->setToolTip(u"Добавить выработку"_s);
  addMenu->addAction(u"Спаренную выработку"_s, this, [this] { add(NewRowKind::PairedWorking); })
      ->setToolTip(u"Добавить выработку в группу"_s);
  addMenu->addAction(u"Группу"_s, this, [this] { add(NewRowKind::Group); })
      ->setToolTip(u"Добавить группу спаренных выработок"_s);
  auto* addButton = new QToolButton(bar);
  addButton->setText(u"Добавить"_s);
  addButton->setToolTip(u"Добавить выработку, спаренную выработку или группу"_s);
  addButton->setMenu(addMenu);
  addButton->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(addButton);
  bar->addAction(u"Копировать"_s, this, &TreePanel::copyCurrent)
      ->setToolTip(u"Копировать выработку"_s);
  bar->addAction(u"Удалить"_s, this, &TreePanel::deleteCurrent)
      ->setToolTip(u"Удалить выработку или группу"_s);
  layout->addWidget(bar);

  model_ = new ProjectTreeModel(project_, commands_, this);
  tree_ = new QTreeView(this);
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  tree_->setDragDropMode(QAbstractItemView::InternalMove);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  layout->addWidget(tree_);
  connect(model_, &ProjectTreeModel::refused, this, &TreePanel::failed);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const RowKey key = model_->keyOf(current);
            if (key != 0 && key != project_.table().current()) project_.table().setCurrent(key);
          });
  connect(&project_, &Project::currentRowChanged, this, [this](RowKey key) {
    const QModelIndex at = model_->indexOf(key);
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
    if (commands_.add(kind) == 0) return;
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
