/*
 * Lays the seams out as a two-level tree. The top-level rows are the non-analogue rows of
 * seamGridRows, followed by one category row whose children are the analogue rows. Column 0 holds
 * the captions, and any other column n shows the seam seamOfColumn(n), with the internal id
 * telling a row's level. Inserted, removed or reset seams reset the whole model, a changed seam
 * refreshes its column, and edit-state changes refresh the headers so the pencil mark moves. Edits
 * are parsed per row and written through SeamsOfWorking, and parse errors go out through failed.
 */
#include "ui/seams_grid_model.h"

#include "model/errors.h"
#include "model/number_format.h"
#include "model/variant_convert.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

QFont boldFont() {
  QFont bold = QApplication::font();
  bold.setBold(true);
  return bold;
}

}  // namespace

SeamsGridModel::SeamsGridModel(SeamsOfWorking& seams, SeamGridChoices choices, QObject* parent)
    : QAbstractItemModel(parent), seams_(seams), choices_(std::move(choices)) {
  // The rows are split into the top and analogue groups, each keeping seamGridRows' order.
  for (const SeamGridRow& row : seamGridRows()) (row.analogue ? analogue_ : top_).push_back(&row);
  // Seams come and go as columns; a whole new read is cheap for a handful.
  const auto reset = [this] {
    beginResetModel();
    endResetModel();
  };
  connect(&seams_, &SeamsOfWorking::seamInserted, this, reset);
  connect(&seams_, &SeamsOfWorking::seamRemoved, this, reset);
  connect(&seams_, &SeamsOfWorking::seamsReset, this, reset);
  connect(&seams_, &SeamsOfWorking::seamChanged, this, &SeamsGridModel::seamChanged);
  connect(&seams_, &SeamsOfWorking::stateChanged, this,
          [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); });
}

void SeamsGridModel::seamChanged(int position) {
  // Positions out of range are ignored; both the top block and the category's children are
  // refreshed for the column.
  if (position < 0 || position >= seams_.count()) return;
  const int column = columnOfSeam(position);
  Q_EMIT dataChanged(index(0, column), index(static_cast<int>(top_.size()) - 1, column));
  Q_EMIT dataChanged(index(0, column, categoryIndex()),
                     index(static_cast<int>(analogue_.size()) - 1, column, categoryIndex()));
}

const SeamGridRow* SeamsGridModel::rowAt(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  // Children carry kInCategory. The category row itself carries kTop with row == top_.size(), one
  // past the end, so rowAt returns null for it; data, flags and isShown rely on that to recognise
  // it.
  const auto& lines = index.internalId() == kInCategory ? analogue_ : top_;
  return index.row() < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index.row())]
                                                      : nullptr;
}

QModelIndex SeamsGridModel::categoryIndex() const {
  // The category comes after the top rows: with 10 top rows it is row 10.
  return createIndex(static_cast<int>(top_.size()), 0, kTop);
}

// Top rows are searched first, then analogue rows; a field in neither gives an invalid index.
QModelIndex SeamsGridModel::indexOf(BedField field, int column) const {
  for (size_t i = 0; i < top_.size(); ++i)
    if (top_[i]->field == field) return index(static_cast<int>(i), column);
  for (size_t i = 0; i < analogue_.size(); ++i)
    if (analogue_[i]->field == field) return index(static_cast<int>(i), column, categoryIndex());
  return {};
}

bool SeamsGridModel::isShown(const QModelIndex& index) const {
  if (const SeamGridRow* row = rowAt(index)) return choices_.stateOf(*row).visible;
  // A valid index with no row is the category, which is shown only when the choices show the
  // analogue group.
  return index.isValid() && choices_.analogueShown();
}

QModelIndex SeamsGridModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  if (!parent.isValid())
    return row <= static_cast<int>(top_.size()) ? createIndex(row, column, kTop) : QModelIndex();
  if (parent.internalId() == kTop && parent.row() == static_cast<int>(top_.size()) &&
      row < static_cast<int>(analogue_.size()))
    return createIndex(row, column, kInCategory);
  return {};
}

QModelIndex SeamsGridModel::parent(const QModelIndex& child) const {
  return child.isValid() && child.internalId() == kInCategory ? categoryIndex() : QModelIndex();
}

int SeamsGridModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(top_.size()) + 1;
  // Only column 0 of the category row has children, the column where the view expands it.
  if (parent.column() == 0 && parent.internalId() == kTop &&
      parent.row() == static_cast<int>(top_.size()))
    return static_cast<int>(analogue_.size());
  return 0;
}

int SeamsGridModel::columnCount(const QModelIndex&) const {
  return 1 + seams_.count();
}

QVariant SeamsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return u"Параметр"_s;
  const int seam = seamOfColumn(section);
  // The seam being edited is marked as a table's row indicator would.
  const bool editing = seam == seams_.current() && seams_.state() != EditState::Browse;
  return QString(u"Пласт "_s + QString::number(section) + (editing ? u" ✎"_s : QString()));
}

QVariant SeamsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const SeamGridRow* row = rowAt(index);
  if (!row) {
    // The caption appears only in column 0, but every cell of the category row is bold on the
    // alternate-base brush; FieldRole -1 matches no bed field.
    if (role == Qt::DisplayRole && index.column() == 0) return kSeamAnalogueCategory.toString();
    if (role == Qt::FontRole) return boldFont();
    if (role == Qt::BackgroundRole) return QApplication::palette().brush(QPalette::AlternateBase);
    if (role == FieldRole) return -1;
    return {};
  }
  if (role == FieldRole) return static_cast<int>(row->field);
  if (index.column() == 0) {
    switch (role) {
      case Qt::DisplayRole:
        return row->caption.toString();
      case Qt::ToolTipRole:
        return (row->hint.isEmpty() ? row->caption : row->hint).toString();
      case Qt::ForegroundRole:
        if (choices_.stateOf(*row).blueCaption) return QBrush(QColor(0x1f, 0x4e, 0xd8));
        return {};
      default:
        return {};
    }
  }
  const int seam = seamOfColumn(index.column());
  const QVariant stored = seams_.value(seam, row->field);
  switch (role) {
    case Qt::DisplayRole:
      return seamDisplayText(*row, stored);
    case Qt::EditRole:
      // The whole number to edit, not the rounded one shown.
      if (row->decimals < 0) return variantToString(stored);
      return stored.isNull() || !stored.isValid()
                 ? QString()
                 : formatShortest(variantToDouble(stored), QLocale());
    case Qt::TextAlignmentRole:
      return row->decimals < 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
      // Whether the value is bold depends on the field and on the seam's USE_Xg and USE_Xog
      // values.
      if (seamValueBold(row->field, variantToInt(seams_.value(seam, BedField::USE_Xg)),
                        variantToInt(seams_.value(seam, BedField::USE_Xog))))
        return boldFont();
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags SeamsGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const SeamGridRow* row = rowAt(index);
  // The category row, the caption column and read-only rows can be selected but not edited.
  if (!row || index.column() == 0 || choices_.stateOf(*row).readOnly) return f;
  return f | Qt::ItemIsEditable;
}

bool SeamsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const SeamGridRow* row = rowAt(index);
  if (!row || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int seam = seamOfColumn(index.column());
  try {
    // seamValueFromText may throw Error; its message goes out through failed and false is
    // returned.
    const QVariant stored = seamValueFromText(*row, value.toString());
    // An unchanged value leaves the seam out of edit.
    if (stored == seams_.value(seam, row->field)) return true;
    seams_.setValue(seam, row->field, stored);
    // Rows marked postsAtOnce post the seam as soon as the value is set.
    if (row->postsAtOnce) seams_.post();
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
    return false;
  }
  return true;
}

}  // namespace vx::ui
