/*
 * Builds the seams dialog. A SeamsOfWorking for the focused working's ID feeds a SeamsGridModel,
 * which a SeamsGridView shows with a caption column and one column per seam. The grid's current
 * cell and the seams' current position follow each other, and following_ stops the echo. The
 * navigator buttons are re-enabled from the seams' edit state and from whether a cell editor is
 * open, which the custom delegate reports. Each navigator command and done first commit or discard
 * the open cell editor, so the seams see what was typed before they act.
 */
#include "ui/seams_dialog.h"

#include "model/dialog_placement.h"
#include "model/project.h"
#include "model/variant_convert.h"
#include "ui/seams_grid_model.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

// The grid of the dialog: it can hand over a value still being typed.
class SeamsGridView : public QTreeView {
 public:
  using QTreeView::QTreeView;

  void commitOpenEditor() { leaveEditor(true); }
  void discardOpenEditor() { leaveEditor(false); }

 private:
  // Acts only while the view is editing and the focus widget is a descendant of the view other
  // than its viewport, which is taken as the open editor. With commit, its value goes to the model
  // before the editor closes; NoHint moves to no other cell.
  void leaveEditor(bool commit) {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor) || editor == viewport()) return;
    if (commit) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
};

namespace {

// The cell editors of the grid; the dialog hears when one opens, since from
// the first key typed the seam counts as being edited.
class SeamCellEditors : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::function<void()> opened;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The line editor of the bed-name row is limited to the width that bedFieldInfo gives for that
    // field.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      if (index.data(SeamsGridModel::FieldRole).toInt() == static_cast<int>(BedField::BED_NAME))
        line->setMaxLength(bedFieldInfo(BedField::BED_NAME).width);
    // Runs for every editor created, of any kind, so post and cancel are enabled from the first
    // key typed.
    if (opened) opened();
    return editor;
  }
};

const QString kCaption = u"Пересекаемые пласты"_s;
const QString kSettingsGroup = u"Beds"_s;
constexpr int kDesignedWidth = 800;
constexpr int kDesignedHeight = 460;

QToolButton* navigatorButton(const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(false);
  return button;
}

}  // namespace

SeamsDialog::SeamsDialog(Project& project, QSettings& store, QWidget* parent)
    : QDialog(parent), store_(store) {
  setWindowTitle(kCaption);
  // The seams of the focused working; none without one.
  const ProjectTable& table = project.table();
  // Without a focused working both the key and the ID are 0; the SeamsOfWorking then has ID 0,
  // insert stays disabled, and insertSeam returns early.
  const RowKey working = project.currentIsWorking() ? table.current() : 0;
  const int id = working ? variantToInt(table.storedValue(working, Field::ID)) : 0;
  seams_ = new SeamsOfWorking(project, id, this);
  seams_->recomputeAll();
  SeamGridChoices choices;
  if (working) {
    choices.contentMethod = variantToString(table.storedValue(working, Field::PRRASCHFAKTGAZ));
    choices.basin = variantToString(table.storedValue(working, Field::POOL));
  }
  model_ = new SeamsGridModel(*seams_, choices, this);

  grid_ = new SeamsGridView(this);
  grid_->setModel(model_);
  // The delegate is parented to the grid; its opened callback and its closeEditor signal keep
  // editorOpen_ in step with the open editor.
  auto* editors = new SeamCellEditors(grid_);
  editors->opened = [this] {
    editorOpen_ = true;
    updateNavigator();
  };
  connect(editors, &QAbstractItemDelegate::closeEditor, this, [this] {
    editorOpen_ = false;
    updateNavigator();
  });
  grid_->setItemDelegate(editors);
  grid_->setUniformRowHeights(true);
  grid_->setAlternatingRowColors(true);
  grid_->setIndentation(12);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets typing over a selected cell start editing at once.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  grid_->header()->setStretchLastSection(false);
  grid_->header()->setDefaultSectionSize(110);
  grid_->header()->setMinimumSectionSize(70);
  // The captions fit whole, the category's rows with their indent.
  int captions = 0;
  for (const SeamGridRow& row : seamGridRows())
    captions = std::max(captions, grid_->fontMetrics().horizontalAdvance(row.caption.toString()) +
                                      (row.analogue ? 2 : 1) * grid_->indentation());
  grid_->setColumnWidth(0, captions + 24);

  auto* navigator = new QHBoxLayout;
  insert_ = navigatorButton(u"+ Вставить"_s, u"Добавить пласт"_s, this);
  delete_ = navigatorButton(u"− Удалить"_s, u"Удалить пласт"_s, this);
  post_ = navigatorButton(u"✓ Записать"_s, u"Записать изменения пласта"_s, this);
  cancel_ = navigatorButton(u"✗ Отменить"_s, u"Отменить изменения пласта"_s, this);
  for (QToolButton* b : {insert_, delete_, post_, cancel_}) navigator->addWidget(b);
  navigator->addStretch();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
  // OK is neither default nor auto-default, so pressing Enter while editing a cell does not set it
  // off.
  ok->setDefault(false);
  ok->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(navigator);
  layout->addWidget(grid_, 1);
  layout->addWidget(buttons);

  connect(insert_, &QToolButton::clicked, this, &SeamsDialog::insertSeam);
  connect(delete_, &QToolButton::clicked, this, &SeamsDialog::deleteSeam);
  connect(post_, &QToolButton::clicked, this, &SeamsDialog::postSeam);
  connect(cancel_, &QToolButton::clicked, this, &SeamsDialog::cancelSeam);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(model_, &SeamsGridModel::failed, this, [this](const QString& message) {
    QMessageBox box(QMessageBox::Warning, u"Ошибка"_s, message, QMessageBox::NoButton, this);
    box.addButton(u"ОК"_s, QMessageBox::AcceptRole);
    box.exec();
  });
  // A reset forgets the open category and the focused cell.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyVisibility();
    followCurrentSeam(seams_->current());
  });
  connect(seams_, &SeamsOfWorking::currentChanged, this, &SeamsDialog::followCurrentSeam);
  connect(seams_, &SeamsOfWorking::stateChanged, this, &SeamsDialog::updateNavigator);
  connect(seams_, &SeamsOfWorking::currentChanged, this, &SeamsDialog::updateNavigator);
  // Moving the grid's cursor makes the seam of that column current. It is skipped while
  // followCurrentSeam is moving the cursor, and for column 0, which holds only captions.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) {
            if (following_ || !now.isValid() || now.column() == 0) return;
            seams_->setCurrent(SeamsGridModel::seamOfColumn(now.column()));
          });

  // Rows are hidden and the cursor placed before the buttons are set and the stored placement
  // restored.
  applyVisibility();
  followCurrentSeam(seams_->current());
  updateNavigator();
  restorePlacement();
}

SeamsDialog::~SeamsDialog() = default;

QTreeView& SeamsDialog::grid() const {
  return *grid_;
}

// Hides the top-level rows and the category's child rows that the model marks as not shown, then
// spans the category row over all columns and expands it. It is called again after each reset,
// because a reset drops these view settings.
void SeamsDialog::applyVisibility() {
  const QModelIndex category = model_->categoryIndex();
  for (int r = 0; r < model_->rowCount(); ++r)
    grid_->setRowHidden(r, {}, !model_->isShown(model_->index(r, 0)));
  for (int r = 0; r < model_->rowCount(category); ++r)
    grid_->setRowHidden(r, category, !model_->isShown(model_->index(r, 0, category)));
  grid_->setFirstColumnSpanned(category.row(), {}, true);
  grid_->expand(category);
}

// A negative position means no seam and leaves the grid alone. If the cursor is already in the
// seam's column, nothing changes. Otherwise it keeps its row when that is a parameter row, else
// goes to row 0. following_ keeps the currentChanged handler from writing the position back.
void SeamsDialog::followCurrentSeam(int position) {
  if (position < 0) return;
  const int column = SeamsGridModel::columnOfSeam(position);
  QModelIndex at = grid_->currentIndex();
  if (at.isValid() && at.column() == column) return;
  at = at.isValid() && model_->rowAt(at) ? at.siblingAtColumn(column) : model_->index(0, column);
  following_ = true;
  grid_->setCurrentIndex(at);
  grid_->scrollTo(at);
  following_ = false;
}

void SeamsDialog::updateNavigator() {
  // Post and cancel need an edit in progress or an open editor; insert needs a working, and delete
  // needs a current seam.
  const bool editing = seams_->state() != EditState::Browse || editorOpen_;
  insert_->setEnabled(seams_->workingId() != 0);
  delete_->setEnabled(seams_->current() >= 0);
  post_->setEnabled(editing);
  cancel_->setEnabled(editing);
}

void SeamsDialog::insertSeam() {
  grid_->commitOpenEditor();
  if (seams_->workingId() == 0) return;
  seams_->insert();
  // If no seam column exists after the insert, the name row is taken in column 0.
  const QModelIndex name = model_->indexOf(
      BedField::BED_NAME,
      model_->columnCount() > 1 ? SeamsGridModel::columnOfSeam(seams_->current()) : 0);
  grid_->setCurrentIndex(name);
  grid_->setFocus();
}

bool SeamsDialog::deleteSeam() {
  // The open editor is committed first, so the question names the value just typed.
  grid_->commitOpenEditor();
  const int seam = seams_->current();
  if (seam < 0) return false;
  const QString name = seams_->value(seam, BedField::BED_NAME).toString();
  const QString question =
      name.isEmpty() ? u"Удалить пласт?"_s : u"Удалить пласт \"%1\"?"_s.arg(name);
  QMessageBox box(QMessageBox::Question, kCaption, question, QMessageBox::NoButton, this);
  QPushButton* yes = box.addButton(u"Да"_s, QMessageBox::YesRole);
  QPushButton* no = box.addButton(u"Нет"_s, QMessageBox::NoRole);
  // No is both the default and the escape button, so Enter or Esc keep the seam.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  if (box.clickedButton() != yes) return false;
  seams_->removeCurrent();
  return true;
}

void SeamsDialog::postSeam() {
  grid_->commitOpenEditor();
  seams_->post();
}

void SeamsDialog::cancelSeam() {
  // What is being typed goes with the rest of the edit.
  grid_->discardOpenEditor();
  grid_->setFocus();
  seams_->cancel();
}

void SeamsDialog::done(int result) {
  // Nothing typed is lost on leaving: the pending seam is posted.
  grid_->commitOpenEditor();
  seams_->finishEditing();
  savePlacement();
  QDialog::done(result);
}

void SeamsDialog::restorePlacement() {
  // A missing size falls back to the designed 800×460, and any stored size is held to at least
  // 320×240.
  const WindowPlacement p = readDialogPlacement(store_, kSettingsGroup);
  resize(std::max(p.width.value_or(kDesignedWidth), 320),
         std::max(p.height.value_or(kDesignedHeight), 240));
  if (p.left && p.top) {
    // A position on a screen that is gone would leave the dialog out of sight.
    const QPoint at(*p.left, *p.top);
    // The stored position is used only when a point 40 right and 10 down from it lies on some
    // current screen.
    if (QGuiApplication::screenAt(at + QPoint(40, 10))) move(at);
  }
  // A minimised modal dialog would block the program unseen: it opens normal.
  if (p.windowState == 2) setWindowState(Qt::WindowMaximized);
}

void SeamsDialog::savePlacement() {
  // The stored placement is read first. When maximised, only the state is written, so the last
  // normal size and position are kept for the next restore.
  WindowPlacement p = readDialogPlacement(store_, kSettingsGroup);
  p.windowState = isMaximized() ? 2 : 0;
  if (!isMaximized()) {
    p.width = width();
    p.height = height();
    p.left = x();
    p.top = y();
  }
  writeDialogPlacement(store_, kSettingsGroup, p);
}

}  // namespace vx::ui
