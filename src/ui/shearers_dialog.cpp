/*
 * Backs the "Комбайны" dialog: ShearerEditModel holds the shearer rows and an edit state of
 * Browse, Edit or Insert for at most one row, and ShearersDialog puts it in a QTableView with a
 * row indicator in the vertical header, a button navigator and table-style keys. Cell edits reach
 * the model through setData, which starts the row's edit. Moving to another row, the navigator and
 * the keys end that edit through post, cancel or leaveRow. A model signal and the current-row
 * signals keep the indicator and the navigator's enabled buttons in step. Closing always asks
 * whether to write the list back to a file.
 */
#include "ui/shearers_dialog.h"

#include "model/errors.h"
#include "model/number_format.h"
#include "model/project_texts.h"
#include "ui/widget_prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kSaveQuestion = u"Сохранить изменения в справочнике?"_s;

QString codeTooLong() {
  return u"Код комбайна не может быть длиннее %1 знаков."_s.arg(kShearerCodeLength);
}

// An empty optional gives an empty cell, and setData on an empty text clears the value again.
QString numberText(const std::optional<double>& value) {
  return value ? formatShortest(*value, QLocale()) : QString();
}

// The small pictures of the row indicator and the navigator, drawn here so
// that they look the same under every style.
enum class Glyph { Current, Editing, Inserting, Insert, Delete, Edit, Post, Cancel };

// Draws at twice the asked size and sets the device pixel ratio to 2, so the pixmap keeps a
// logical size of size pixels but stays sharp on high-density screens. All coordinates are
// fractions of s, so one drawing serves the 12-pixel indicator and the 16-pixel buttons; the pen
// width s / 8 is 2 logical pixels at 16 and 1.5 at 12.
QPixmap glyphPixmap(Glyph glyph, const QColor& ink, int size) {
  const qreal ratio = 2.0;
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(ink, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  switch (glyph) {
    case Glyph::Current: {
      QPainterPath triangle;
      triangle.moveTo(s * 0.3, s * 0.2);
      triangle.lineTo(s * 0.75, s * 0.5);
      triangle.lineTo(s * 0.3, s * 0.8);
      triangle.closeSubpath();
      p.setPen(Qt::NoPen);
      p.fillPath(triangle, ink);
      break;
    }
    case Glyph::Editing:  // an I-beam: the row is being typed into
      p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
      p.drawLine(QPointF(s * 0.3, s * 0.2), QPointF(s * 0.7, s * 0.2));
      p.drawLine(QPointF(s * 0.3, s * 0.8), QPointF(s * 0.7, s * 0.8));
      break;
    case Glyph::Inserting:  // an asterisk: a new row
      for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(s * 0.5, s * 0.5);
        p.rotate(60.0 * i);
        p.drawLine(QPointF(0, -s * 0.28), QPointF(0, s * 0.28));
        p.restore();
      }
      break;
    // Insert falls through to draw the horizontal bar of Delete under its vertical one, which
    // makes a plus.
    case Glyph::Insert:
      p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
      [[fallthrough]];
    case Glyph::Delete:
      p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
      break;
    case Glyph::Edit: {
      QPainterPath triangle;
      triangle.moveTo(s * 0.5, s * 0.22);
      triangle.lineTo(s * 0.82, s * 0.75);
      triangle.lineTo(s * 0.18, s * 0.75);
      triangle.closeSubpath();
      p.setPen(Qt::NoPen);
      p.fillPath(triangle, ink);
      break;
    }
    case Glyph::Post: {
      QPainterPath tick;
      tick.moveTo(s * 0.2, s * 0.52);
      tick.lineTo(s * 0.42, s * 0.75);
      tick.lineTo(s * 0.82, s * 0.25);
      p.drawPath(tick);
      break;
    }
    case Glyph::Cancel:
      p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
      p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
      break;
  }
  return pixmap;
}

// The faint pixmap is what Qt shows while the button is disabled, so updateNavigator's setEnabled
// also changes the picture.
QIcon navigatorIcon(Glyph glyph, const QColor& ink, const QColor& disabledInk) {
  QIcon icon;
  icon.addPixmap(glyphPixmap(glyph, ink, 16), QIcon::Normal);
  icon.addPixmap(glyphPixmap(glyph, disabledInk, 16), QIcon::Disabled);
  return icon;
}

// The cells' editor: a line whose code cannot grow beyond the column's
// width; the first key typed starts the row's edit, as in a table.
class ShearerCellDelegate : public QStyledItemDelegate {
 public:
  ShearerCellDelegate(std::function<void(int)> startEdit, QObject* parent)
      : QStyledItemDelegate(parent), startEdit_(std::move(startEdit)) {}

  // Only a QLineEdit editor is limited or hooked; any other editor the base delegate makes is
  // returned as is.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      if (index.column() == ShearerEditModel::CodeColumn) line->setMaxLength(kShearerCodeLength);
      const int row = index.row();
      // textEdited fires on the user's typing only, not on setText, so the row's edit starts with
      // the first real change while the editor is still open. The editor is the connection's
      // context, so the link goes away with the editor.
      QObject::connect(line, &QLineEdit::textEdited, line, [this, row] { startEdit_(row); });
    }
    return editor;
  }

 private:
  std::function<void(int)> startEdit_;
};

}  // namespace

ShearerEditModel::ShearerEditModel(std::vector<Shearer> rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)) {}

int ShearerEditModel::rowCount(const QModelIndex& parent) const {
  // A flat table: every valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ShearerEditModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShearerEditModel::data(const QModelIndex& index, int role) const {
  // Guards against indexes left over from a row that has just been removed.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Shearer& s = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (index.column()) {
        case CodeColumn:
          return s.code;
        case PerfFromColumn:
          return numberText(s.perfFrom);
        case PerfToColumn:
          return numberText(s.perfTo);
      }
      return {};
    case Qt::TextAlignmentRole:
      // Codes read from the left, the two productivity numbers line up on the right.
      return index.column() == CodeColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant ShearerEditModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
      case CodeColumn:
        return u"Комбайн"_s;
      case PerfFromColumn:
        return u"Производительность (от)"_s;
      case PerfToColumn:
        return u"Производительность (до)"_s;
    }
    return {};
  }
  // The row indicator: the current row, and whether it is being edited or
  // inserted; no row numbers.
  if (role == Qt::DisplayRole) return QString();
  // Only the current row's section gets a picture; every other section is blank. An edited row
  // that is no longer current shows nothing.
  if (role != Qt::DecorationRole || section != current_) return {};
  const QColor ink = QApplication::palette().color(QPalette::ButtonText);
  // The mode glyph wins over the plain triangle only when the current row is also the one being
  // edited.
  if (section == editedRow_ && mode_ == Mode::Edit) return glyphPixmap(Glyph::Editing, ink, 12);
  if (section == editedRow_ && mode_ == Mode::Insert) return glyphPixmap(Glyph::Inserting, ink, 12);
  return glyphPixmap(Glyph::Current, ink, 12);
}

Qt::ItemFlags ShearerEditModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Works on a copy of the row, so a refused value leaves rows_ untouched and no edit is started.
bool ShearerEditModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
  const int row = index.row();
  Shearer changed = rows_[static_cast<size_t>(row)];
  try {
    const QString typed = value.toString();
    switch (index.column()) {
      case CodeColumn:
        changed.code = typed.trimmed();
        // Counts code points through toUcs4, so a character outside the basic plane counts as one
        // character, not two.
        if (changed.code.toUcs4().size() > kShearerCodeLength) throw Error(codeTooLong());
        break;
      case PerfFromColumn:
        changed.perfFrom = numberFromUserText(typed);
        break;
      case PerfToColumn:
        changed.perfTo = numberFromUserText(typed);
        break;
      default:
        return false;
    }
  } catch (const Error& e) {
    Q_EMIT refused(e.message());
    return false;
  }
  // Retyping the same value changes nothing and does not start an edit.
  if (changed == rows_[static_cast<size_t>(row)]) return true;
  // edit() runs before the store so that before_ records the row as it was, which cancel()
  // restores and post() compares with.
  if (editedRow_ != row) edit(row);
  rows_[static_cast<size_t>(row)] = changed;
  // Marks the row as touched: leaveRow will then post an inserted row instead of dropping it.
  typedInto_ = true;
  Q_EMIT dataChanged(index, index);
  return true;
}

void ShearerEditModel::setCurrentRow(int row) {
  // Both the old and the new section are repainted so that the triangle moves. The -1 of no
  // current row is skipped by indicatorChanged.
  if (row == current_) return;
  const int old = current_;
  current_ = row;
  indicatorChanged(old);
  indicatorChanged(row);
}

void ShearerEditModel::indicatorChanged(int row) {
  // Ignores -1 and rows past the end, which setCurrentRow and setMode pass when there was no row.
  if (row >= 0 && row < rowCount()) Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void ShearerEditModel::setMode(Mode mode, int row) {
  const int old = editedRow_;
  mode_ = mode;
  // In Browse no row is edited, whatever row is passed.
  editedRow_ = mode == Mode::Browse ? -1 : row;
  // Both the old and the new edited row are repainted, since either may carry a mode glyph.
  indicatorChanged(old);
  indicatorChanged(editedRow_);
  Q_EMIT modeChanged();
}

int ShearerEditModel::insertBefore(int row) {
  // Out-of-range rows are clamped, e.g. -3 becomes 0 and 9 with four rows becomes 4, an append.
  row = std::clamp(row, 0, rowCount());
  if (mode_ != Mode::Browse) {
    const int left = editedRow_;
    const int before = rowCount();
    leaveRow(left);
    // Example: an untouched row inserted at 1, then Insert pressed on row 3. leaveRow(1) drops row
    // 1, the count falls from 5 to 4 and 1 < 3, so the new row goes to 2, still before the shearer
    // the user was on.
    if (rowCount() < before && left < row) --row;  // the untouched new row was dropped
  }
  beginInsertRows({}, row, row);
  rows_.insert(rows_.begin() + row, Shearer{});
  endInsertRows();
  // A new row starts empty, so before_ is the empty Shearer.
  before_ = Shearer{};
  typedInto_ = false;
  setMode(Mode::Insert, row);
  return row;
}

void ShearerEditModel::edit(int row) {
  // Asking for the row already being edited keeps its before_ and its touched state.
  if (row < 0 || row >= rowCount() || row == editedRow_) return;
  if (mode_ != Mode::Browse) {
    // Leaving the other row may drop it, which moves this one up.
    const int left = editedRow_;
    const int before = rowCount();
    leaveRow(left);
    if (rowCount() < before && left < row) --row;
  }
  // Taken after the other row has been left, so the row index already accounts for a dropped row.
  before_ = rows_[static_cast<size_t>(row)];
  typedInto_ = false;
  setMode(Mode::Edit, row);
}

void ShearerEditModel::post() {
  if (mode_ == Mode::Browse) return;
  // An insertion always counts as a change, even with empty values; an edit only when the row
  // differs from before_, so typing and then undoing the text leaves changed_ as it was.
  if (mode_ == Mode::Insert || rows_[static_cast<size_t>(editedRow_)] != before_) changed_ = true;
  setMode(Mode::Browse, -1);
}

void ShearerEditModel::cancel() {
  if (mode_ == Mode::Browse) return;
  const int row = editedRow_;
  const Mode mode = mode_;
  // Back to browsing first: the view moves its current row while the
  // inserted one goes, and that must not post it.
  setMode(Mode::Browse, -1);
  // Undoing an insertion leaves changed_ as it was, since only post() sets it for inserts.
  if (mode == Mode::Insert) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
  } else {
    // The restore repaints all three columns, since any of them may have been typed into.
    rows_[static_cast<size_t>(row)] = before_;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
  }
}

void ShearerEditModel::remove(int row) {
  if (row < 0 || row >= rowCount()) return;
  // The row being inserted has never been posted, so removing it is just a cancel and does not
  // mark the list changed.
  if (row == editedRow_ && mode_ == Mode::Insert) {
    cancel();
    return;
  }
  if (mode_ != Mode::Browse) {
    // The edited row itself is going, so its edit is simply dropped without restoring; another
    // row's pending edit is posted first so that it counts.
    if (row == editedRow_)
      setMode(Mode::Browse, -1);
    else
      post();
  }
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  changed_ = true;
}

void ShearerEditModel::leaveRow(int row) {
  // Only the row being edited is acted on; leaving any other row, or leaving while browsing, does
  // nothing.
  if (mode_ == Mode::Browse || row != editedRow_) return;
  if (mode_ == Mode::Insert && !typedInto_)
    cancel();
  else
    post();
}

ShearersDialog::ShearersDialog(const QString& readFile, const QString& writeFile, QWidget* parent)
    : QDialog(parent), writeFile_(writeFile) {
  setWindowTitle(u"Комбайны"_s);
  std::vector<Shearer> rows;
  try {
    rows = loadShearerFile(readFile);
  } catch (const Error& e) {
    // The dialog still opens, on an empty list; the error is shown once it is visible and save()
    // uses it to protect the file.
    loadError_ = e.message();
  }
  model_ = new ShearerEditModel(std::move(rows), this);

  table_ = new QTableView(this);
  table_->setModel(model_);
  // The delegate's callback starts the model's edit on the first keystroke, before the editor
  // commits, so the indicator shows the editing glyph while typing.
  table_->setItemDelegate(new ShearerCellDelegate([this](int row) { model_->edit(row); }, table_));
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // AnyKeyPressed opens an editor as soon as a printable key is pressed on a cell, as in a data
  // grid.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setTabKeyNavigation(true);
  QHeaderView* indicator = table_->verticalHeader();
  indicator->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height of the font height plus 8 and an 18-pixel-wide header keep room for the
  // 12-pixel indicator glyph.
  indicator->setDefaultSectionSize(fontMetrics().height() + 8);
  indicator->setFixedWidth(18);
  QHeaderView* captions = table_->horizontalHeader();
  captions->setHighlightSections(false);
  const QFontMetrics metrics = captions->fontMetrics();
  // The code column holds the longest code; each productivity its caption.
  table_->setColumnWidth(ShearerEditModel::CodeColumn,
                         metrics.horizontalAdvance(QString(kShearerCodeLength, u'Д')) * 3 / 4);
  for (int c : {ShearerEditModel::PerfFromColumn, ShearerEditModel::PerfToColumn})
    table_->setColumnWidth(c,
                           metrics.horizontalAdvance(
                               model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                               24);
  captions->setStretchLastSection(true);
  // The dialog filters the table's keys for Escape, Down, Insert and Ctrl+Delete; see eventFilter.
  table_->installEventFilter(this);

  auto* navigator = new QHBoxLayout;
  navigator->setSpacing(2);
  insert_ = addNavigatorButton(u"insertButton"_s, u"Вставить запись"_s);
  delete_ = addNavigatorButton(u"deleteButton"_s, u"Удалить запись"_s);
  edit_ = addNavigatorButton(u"editButton"_s, u"Редактировать запись"_s);
  post_ = addNavigatorButton(u"postButton"_s, u"Сохранить изменения"_s);
  cancel_ = addNavigatorButton(u"cancelButton"_s, u"Отменить изменения"_s);
  const QColor ink = palette().color(QPalette::ButtonText);
  const QColor faint = palette().color(QPalette::Disabled, QPalette::ButtonText);
  const std::pair<QToolButton*, Glyph> glyphs[] = {{insert_, Glyph::Insert},
                                                   {delete_, Glyph::Delete},
                                                   {edit_, Glyph::Edit},
                                                   {post_, Glyph::Post},
                                                   {cancel_, Glyph::Cancel}};
  for (const auto& [button, glyph] : glyphs) {
    button->setIcon(navigatorIcon(glyph, ink, faint));
    navigator->addWidget(button);
  }
  navigator->addStretch();
  connect(insert_, &QToolButton::clicked, this, &ShearersDialog::insertRow);
  connect(delete_, &QToolButton::clicked, this, &ShearersDialog::deleteRow);
  connect(edit_, &QToolButton::clicked, this, &ShearersDialog::editRow);
  connect(post_, &QToolButton::clicked, this, [this] {
    // The open editor's text is committed first; otherwise the last typed value would not be in
    // the row when it is posted.
    commitOpenEditor();
    model_->post();
  });
  connect(cancel_, &QToolButton::clicked, this, [this] {
    // RevertModelCache closes the editor without committing, so the text in it is thrown away
    // before the row is restored.
    if (QWidget* editor = table_->indexWidget(table_->currentIndex()))
      Q_EMIT table_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    model_->cancel();
  });

  // Moving to another row posts the one left, as a table does; the
  // indicator follows the view's current row whatever moved it.
  auto followCurrent = [this] {
    model_->setCurrentRow(table_->currentIndex().row());
    updateNavigator();
  };
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, followCurrent](const QModelIndex&, const QModelIndex& previous) {
            // previous is the row the view has just left. Only if it is the edited row does
            // leaveRow post it or drop it.
            if (previous.isValid()) model_->leaveRow(previous.row());
            followCurrent();
          });
  // Inserting or removing rows can move the view's current row without a currentRowChanged, so the
  // indicator and the navigator are updated here too.
  connect(model_, &QAbstractItemModel::rowsInserted, this, followCurrent);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, followCurrent);
  connect(model_, &ShearerEditModel::modeChanged, this, &ShearersDialog::updateNavigator);
  // The refusal is shown once the editor has closed: a box opened while
  // the editor still has the focus would make it commit again.
  connect(model_, &ShearerEditModel::refused, this, [this](const QString& message) {
    pendingRefusal_ = message;
    // The zero timeout delivers the message after the current event, once the editor has closed.
    QTimer::singleShot(0, this, &ShearersDialog::showPendingRefusal);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(navigator);
  layout->addWidget(table_);
  // Starts on the first cell, so the indicator and the Delete and Edit buttons have a row from the
  // start.
  if (model_->rowCount() > 0) table_->setCurrentIndex(model_->index(0, 0));
  updateNavigator();

  // Sized so that all three columns fit without scrolling: indicator, both frame sides, each
  // column, the layout margins and 2 spare pixels; the height is 320.
  int width = indicator->width() + table_->frameWidth() * 2;
  for (int c = 0; c < ShearerEditModel::ColumnCount; ++c) width += table_->columnWidth(c);
  resize(width + layout->contentsMargins().left() + layout->contentsMargins().right() + 2, 320);
}

QToolButton* ShearersDialog::addNavigatorButton(const QString& name, const QString& hint) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoRaise(false);
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(30, 26);
  // NoFocus keeps the focus, and any open editor, in the table when a button is clicked, so
  // commitOpenEditor can still find the editor.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void ShearersDialog::commitOpenEditor() {
  // Only an editor on the current cell is looked for; without one there is nothing to commit.
  QWidget* editor = table_->indexWidget(table_->currentIndex());
  if (!editor) return;
  QAbstractItemDelegate* delegate = table_->itemDelegate();
  Q_EMIT delegate->commitData(editor);
  // Committing goes through the model's setData and may be refused; closing with NoHint then
  // leaves the cell without moving on.
  Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ShearersDialog::showPendingRefusal() {
  if (pendingRefusal_.isEmpty()) return;
  // The message is cleared before it is shown, so the queued call and the one from done() show it
  // only once.
  const QString message = std::exchange(pendingRefusal_, QString());
  WidgetPrompts(this).showMessage(MessageKind::Error, message);
}

void ShearersDialog::insertRow() {
  // The open editor is committed first; its row is then posted or kept by insertBefore before the
  // new row goes in.
  commitOpenEditor();
  const QModelIndex current = table_->currentIndex();
  // With no current row the new row goes at the end.
  const int row = model_->insertBefore(current.isValid() ? current.row() : model_->rowCount());
  table_->setCurrentIndex(model_->index(row, ShearerEditModel::CodeColumn));
  table_->setFocus();
  // The new row opens straight into the code cell, as the in-place editor of a fresh record.
  table_->edit(table_->currentIndex());
}

void ShearersDialog::appendRow() {
  commitOpenEditor();
  // An empty new row at the end is not followed by another.
  const int last = model_->rowCount() - 1;
  // Pressing Down repeatedly on a fresh empty last row does nothing more.
  if (model_->mode() == ShearerEditModel::Mode::Insert && model_->editedRow() == last &&
      !model_->rowTouched())
    return;
  // Keeps the column the user was in; 0 when there is no current cell. No editor is opened here,
  // unlike insertRow.
  const int column = std::max(table_->currentIndex().column(), 0);
  const int row = model_->insertBefore(model_->rowCount());
  table_->setCurrentIndex(model_->index(row, column));
}

void ShearersDialog::deleteRow() {
  // The editor is closed without committing, so a half-typed value does not start an edit of a row
  // about to go.
  if (QWidget* editor = table_->indexWidget(table_->currentIndex()))
    Q_EMIT table_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  const QModelIndex current = table_->currentIndex();
  if (current.isValid()) model_->remove(current.row());
}

void ShearersDialog::editRow() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return;
  model_->edit(current.row());
  table_->setFocus();
  table_->edit(current);
}

void ShearersDialog::updateNavigator() {
  // Insert is never disabled. Delete needs a current row, Edit also needs browsing, and Post and
  // Cancel only apply while a row is being edited or inserted.
  const bool browsing = model_->mode() == ShearerEditModel::Mode::Browse;
  const bool onRow = table_->currentIndex().isValid();
  delete_->setEnabled(onRow);
  edit_->setEnabled(browsing && onRow);
  post_->setEnabled(!browsing);
  cancel_->setEnabled(!browsing);
}

bool ShearersDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The table's own keys: Esc gives up the row's edit (a second Esc
    // closes the dialog), Insert adds a row before the current one,
    // Ctrl+Delete removes it.
    if (key->key() == Qt::Key_Escape && model_->mode() != ShearerEditModel::Mode::Browse) {
      // Consumed only while a row is edited or inserted; in Browse the key goes on to the table
      // and the dialog, which closes.
      model_->cancel();
      return true;
    }
    // Down from the last row adds one at the end.
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier &&
        table_->currentIndex().row() == model_->rowCount() - 1) {
      appendRow();
      return true;
    }
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      insertRow();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      deleteRow();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShearersDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shown on the first show only, however often the dialog is shown again.
  if (loadError_.isEmpty() || loadErrorShown_) return;
  loadErrorShown_ = true;
  // The zero timeout opens the box after the dialog has appeared, with the dialog as its parent.
  QTimer::singleShot(0, this,
                     [this] { WidgetPrompts(this).showMessage(MessageKind::Error, loadError_); });
}

void ShearersDialog::done(int result) {
  // The message box runs its own event loop, so a second close request would otherwise ask twice.
  if (asking_) return;  // closed again while the question is open
  commitOpenEditor();
  // A value refused by the committed editor is shown before the question, not after it.
  showPendingRefusal();
  asking_ = true;
  const Answer answer = WidgetPrompts(this).askYesNo(MessageKind::Question, kSaveQuestion);
  asking_ = false;
  // Every answer other than No saves, after posting a pending edit. A failed write returns without
  // closing, so the user can try again or answer No.
  if (answer != Answer::No) {
    model_->post();
    if (!save()) return;
  }
  QDialog::done(result);
}

bool ShearersDialog::save() {
  // A file that could not be read is replaced only by a list the user
  // actually made: closing the dialog must not wipe it out with nothing.
  if (!loadError_.isEmpty() && !model_->changed()) return true;
  try {
    saveShearerFile(writeFile_, model_->rows());
  } catch (const Error& e) {
    // The write failure is shown and false keeps the dialog open.
    WidgetPrompts(this).showMessage(MessageKind::Error, e.message());
    return false;
  }
  return true;
}

}  // namespace vx::ui
