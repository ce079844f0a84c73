/*
 * Item delegate for the parameter grid. The editor kind stored in each index's EditorRole picks
 * the widget that is created, how the stored value is put into it and how the edited value is
 * written back to the model. Fixed and scheme lists come from ListRole, the shearers from the
 * table given to the constructor, and water inflow from waterInflowTable. Button rows get no
 * editor: their value cell is painted with a "…" square, and a release on it or a double-click
 * emits buttonClicked. setModelData writes only a changed or explicitly chosen value.
 */
#include "ui/grid_editors.h"

#include "model/grid_state.h"
#include "model/jpeg_picture.h"
#include "model/number_format.h"
#include "model/record_date.h"
#include "model/shearer_table.h"
#include "model/value_lists.h"
#include "model/variant_convert.h"
#include "reports/scheme_pictures.h"
#include "ui/parameter_grid_model.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

GridEditor editorOf(const QModelIndex& index) {
  // The integer is cast straight to GridEditor, so the model must store the enum's own values.
  return static_cast<GridEditor>(index.data(ParameterGridModel::EditorRole).toInt());
}

QString rowNameOf(const QModelIndex& index) {
  return index.data(ParameterGridModel::RowNameRole).toString();
}

// A scheme picture for the drop-down, drawn from the shared SVG.
QIcon schemeIcon(const QString& rowName, const QString& code, const QSize& size) {
  // Only the cooling-scheme row, matched without regard to case, uses integer connection-scheme
  // codes. Every other scheme row is drawn as an undercut scheme from the code text.
  const QByteArray svg = rowName.compare(u"COOLING_SCHEME_CODE"_s, Qt::CaseInsensitive) == 0
                             ? reports::connectionSchemeSvg(code.toInt())
                             : reports::undercutSchemeSvg(code);
  QSvgRenderer renderer(svg);
  // An SVG that fails to load gives an empty icon; the item still shows its code.
  if (!renderer.isValid()) return {};
  // Drawn at twice the size with a device pixel ratio of 2, so the logical size stays as given: a
  // 112×56 icon uses a 224×112 pixmap.
  QPixmap pixmap(size * 2);
  pixmap.setDevicePixelRatio(2.0);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // Fitted with its aspect ratio kept and centred. For example, a 200×50 SVG in 112×56 is drawn
  // 112×28 at y = 14.
  const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                           (size.height() - drawn.height()) / 2),
                                   drawn));
  return QIcon(pixmap);
}

// The picture row: load a picture from a file or clear it; the change is
// stored at once.
class PictureEditor : public QWidget {
 public:
  explicit PictureEditor(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* load = new QPushButton(u"Загрузить..."_s, this);
    auto* clear = new QPushButton(u"Очистить"_s, this);
    layout->addWidget(load);
    layout->addWidget(clear);
    layout->addStretch();
    QObject::connect(load, &QPushButton::clicked, this, [this] {
      const QString file = QFileDialog::getOpenFileName(
          this, u"Схема участка"_s, QString(),
          u"Рисунки (*.jpg *.jpeg *.png *.bmp);;Все файлы (*)"_s);
      if (file.isEmpty()) return;
      QImageReader reader(file);
      const QImage image = reader.read();
      if (image.isNull()) {
        // A failed read keeps the old picture and records the error. setModelData then reports the
        // error through the model's failed signal instead of storing anything.
        error = u"Не удалось прочитать рисунок "_s + file + u": "_s + reader.errorString();
      } else {
        picture = JpegPicture::fromImage(image);
        chosen = true;
      }
      commit();
    });
    QObject::connect(clear, &QPushButton::clicked, this, [this] {
      picture = {};
      chosen = true;
      commit();
    });
  }
  void commit() {
    // The delegate takes the value and closes the editor.
    if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()->parentWidget()))
      view->setFocus();
  }
  JpegPicture picture;
  // Stays false until a load succeeds or Clear is pressed, so closing the editor without a choice
  // writes nothing. An empty picture with chosen set clears the stored picture.
  bool chosen = false;
  QString error;
};

// "1.0" and "1.1" side by side.
class RadioPairEditor : public QWidget {
 public:
  explicit RadioPairEditor(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    one = new QRadioButton(u"1.0"_s, this);
    oneTenth = new QRadioButton(u"1.1"_s, this);
    layout->addWidget(one);
    layout->addWidget(oneTenth);
    layout->addStretch();
    // Focus given to the editor lands on the "1.0" button.
    setFocusProxy(one);
  }
  QRadioButton* one = nullptr;
  QRadioButton* oneTenth = nullptr;
};

// The text a line editor starts with: a number without its format's "%",
// with the user's separator.
QString lineText(const QModelIndex& index) {
  const QVariant stored = index.data(Qt::EditRole);
  // Other kinds show the stored value as text. A number is shown in its shortest form in the
  // current locale, and an invalid or null value gives an empty field rather than "0".
  if (editorOf(index) != GridEditor::Number) return variantToString(stored);
  return stored.isValid() && !stored.isNull() ? formatShortest(variantToDouble(stored), QLocale())
                                              : QString();
}

}  // namespace

GridEditors::GridEditors(const ShearerTable& shearers, QObject* parent)
    : QStyledItemDelegate(parent), shearers_(shearers) {}

QWidget* GridEditors::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  // Read once for every kind; only the list and scheme editors use it.
  const QStringList list = index.data(ParameterGridModel::ListRole).toStringList();
  switch (editorOf(index)) {
    case GridEditor::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      // Tab moves focus out of the memo instead of typing a tab character.
      memo->setTabChangesFocus(true);
      return memo;
    }
    case GridEditor::Date: {
      auto* date = new QDateEdit(parent);
      date->setCalendarPopup(true);
      date->setDisplayFormat(u"dd.MM.yyyy"_s);
      return date;
    }
    case GridEditor::FixedList:
    case GridEditor::EditableList: {
      auto* box = new QComboBox(parent);
      // Both list kinds are built the same way; only EditableList lets the user type text that is
      // not in the list.
      box->setEditable(editorOf(index) == GridEditor::EditableList);
      box->addItems(list);
      return box;
    }
    case GridEditor::Shearer: {
      // The code and the upper productivity, as two columns of the list.
      auto* box = new QComboBox(parent);
      // The model belongs to the box. A shearer with no upper productivity shows an empty second
      // column.
      auto* items = new QStandardItemModel(0, 2, box);
      items->setHorizontalHeaderLabels({u"Комбайн"_s, u"Производительность"_s});
      for (const Shearer& s : shearers_.rows())
        items->appendRow({new QStandardItem(s.code),
                          new QStandardItem(s.perfTo ? QLocale().toString(*s.perfTo) : QString())});
      auto* view = new QTreeView(box);
      view->setRootIsDecorated(false);
      view->setHeaderHidden(false);
      view->header()->setStretchLastSection(true);
      box->setModel(items);
      box->setView(view);
      // The code column fits its contents and the last column stretches.
      view->resizeColumnToContents(0);
      return box;
    }
    case GridEditor::Scheme: {
      auto* box = new QComboBox(parent);
      const QSize iconSize(112, 56);
      box->setIconSize(iconSize);
      for (const QString& code : list)
        box->addItem(schemeIcon(rowNameOf(index), code, iconSize), code, code);
      return box;
    }
    case GridEditor::WaterInflow: {
      auto* box = new QComboBox(parent);
      for (const WaterInflowEntry& e : waterInflowTable())
        box->addItem(QLocale().toString(e.value) + u"   "_s + e.text.toString(), e.value);
      return box;
    }
    case GridEditor::RadioPair:
      return new RadioPairEditor(parent);
    case GridEditor::Picture:
      return new PictureEditor(parent);
    case GridEditor::Check:
    case GridEditor::Button:
      // Returning null opens no inline editor for these kinds; Button rows act through
      // editorEvent.
      return nullptr;
    case GridEditor::Text:
    case GridEditor::Number:
      break;
  }
  // Text and Number rows use the base class's line edit.
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The widget's class tells the kind. The two local editors have no Q_OBJECT, so further down
  // they are matched with dynamic_cast instead of qobject_cast.
  const QVariant stored = index.data(Qt::EditRole);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    // Stored "\n\r" pairs become single line feeds in the editor, and the text goes back with
    // those line feeds.
    memo->setPlainText(variantToString(stored).replace(u"\n\r"_s, u"\n"_s));
  } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
    const double days = variantToDouble(stored);
    // A stored day count of zero opens the calendar at today's date.
    date->setDate(days == 0 ? QDate::currentDate() : dateFromDayCount(days));
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    if (editorOf(index) == GridEditor::WaterInflow) {
      // Matched by numeric data. A value missing from the table gives -1, so no item is shown.
      const int at = box->findData(variantToDouble(stored));
      box->setCurrentIndex(at);
    } else {
      // Other lists match by text. An editable box keeps an unknown value as its edit text; a
      // fixed box shows nothing selected.
      const int at = box->findText(variantToString(stored));
      if (at >= 0) box->setCurrentIndex(at);
      else if (box->isEditable()) box->setEditText(variantToString(stored));
      else box->setCurrentIndex(-1);
    }
  } else if (auto* pair = dynamic_cast<RadioPairEditor*>(editor)) {
    (variantToDouble(stored) > 1.05 ? pair->oneTenth : pair->one)->setChecked(true);
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // Any remaining editor is the base line edit of a Text or Number row.
    line->setText(lineText(index));
  }
}

void GridEditors::setModelData(QWidget* editor, QAbstractItemModel* model,
                               const QModelIndex& index) const {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    model->setData(index, memo->toPlainText());
  } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
    // Stored as a day count, the inverse of the dateFromDayCount conversion used when reading.
    model->setData(index, dayCountFromDate(date->date()));
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    if (editorOf(index) == GridEditor::WaterInflow) {
      // Writes the item's numeric data, and nothing at all when no item is selected.
      if (box->currentIndex() >= 0) model->setData(index, box->currentData());
    } else if (box->isEditable() || box->currentIndex() >= 0) {
      // A fixed list with nothing selected writes nothing. An unchanged text also writes nothing.
      // The cooling-scheme code is stored as an integer and every other list as text.
      const QString text = box->currentText();
      if (text != variantToString(index.data(Qt::EditRole)))
        model->setData(index, editorOf(index) == GridEditor::Scheme &&
                                      rowNameOf(index).compare(u"COOLING_SCHEME_CODE"_s,
                                                               Qt::CaseInsensitive) == 0
                                  ? QVariant(text.toInt())
                                  : QVariant(text));
    }
  } else if (auto* pair = dynamic_cast<RadioPairEditor*>(editor)) {
    // setEditorData checks "1.1" for any stored value above 1.05, so both values written here read
    // back as written.
    model->setData(index, pair->oneTenth->isChecked() ? 1.1 : 1.0);
  } else if (auto* picture = dynamic_cast<PictureEditor*>(editor)) {
    if (!picture->error.isEmpty()) {
      // A failed load is reported and nothing is stored, so the previous picture stays.
      if (auto* grid = qobject_cast<ParameterGridModel*>(model)) Q_EMIT grid->failed(picture->error);
    } else if (picture->chosen) {
      model->setData(index, QVariant::fromValue(picture->picture));
    }
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // An editor left as it was changes nothing (and marks nothing modified).
    if (line->text() != lineText(index)) model->setData(index, line->text());
  }
}

void GridEditors::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QRect r = option.rect;
  // The memo shows several lines over the rows below.
  if (editorOf(index) == GridEditor::Memo) r.setHeight(r.height() * 4);
  // The memo is four rows tall from its cell down and covers the rows below. Every other editor
  // fills exactly its cell.
  editor->setGeometry(r);
}

namespace {

QRect dotsButton(const QRect& cell) {
  // A square as tall as the cell, at its right edge: a cell from x 0 to 199 that is 20 high gives
  // x 180 to 199.
  const int side = cell.height();
  return QRect(cell.right() - side + 1, cell.top(), side, side);
}

}  // namespace

void GridEditors::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
  // Only the value column of a Button row gets the "…" square; every other cell paints normally.
  if (editorOf(index) != GridEditor::Button || index.column() != ParameterGridModel::ValueColumn) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem text = option;
  // The text ends 2 px before the square so that the two never overlap.
  text.rect.setRight(dotsButton(option.rect).left() - 2);
  QStyledItemDelegate::paint(painter, text, index);
  QStyleOptionButton button;
  button.rect = dotsButton(option.rect).adjusted(1, 1, -1, -1);
  button.text = u"…"_s;
  // The item's state is kept, with enabled and raised added on top, so the square always looks
  // pressable.
  button.state = option.state | QStyle::State_Enabled | QStyle::State_Raised;
  // Without a widget in the option, the application's style draws the button.
  const QWidget* widget = option.widget;
  (widget ? widget->style() : QApplication::style())
      ->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridEditors::editorEvent(QEvent* event, QAbstractItemModel* model,
                              const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (editorOf(index) == GridEditor::Button && index.column() == ParameterGridModel::ValueColumn) {
    // Only a release inside the square counts as a click on it; a double-click anywhere in the
    // cell also opens the dialog.
    const bool pressed =
        event->type() == QEvent::MouseButtonRelease &&
        dotsButton(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    const bool doubleClicked = event->type() == QEvent::MouseButtonDblClick;
    if (pressed || doubleClicked) {
      Q_EMIT buttonClicked(index);
      // Consuming the event keeps the base delegate from starting an edit of the cell.
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QSize GridEditors::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // At least the font height plus 8 pixels, so that combo boxes and date editors fit the row.
  size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
  return size;
}

}  // namespace vx::ui
