/*
 * A modal dialog that edits the database folder and the chart colour in a caller-owned settings
 * struct, writing to it only on accept. The colour combo lists fixed named colours with swatch
 * icons, at most one entry for a custom colour, and a last entry with no data that opens a colour
 * picker; lastColourIndex_ remembers the last real choice, so a cancelled pick or that entry falls
 * back on it. Two unit groups are built disabled and placed below the visible area in showEvent,
 * so their values go back unchanged on accept.
 */
#include "ui/options_dialog.h"

#include "model/help_topics.h"
#include "ui/help_service.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Packs red into the low byte, green into the next and blue above: rgb(255, 0, 0) is 0x0000FF and
// rgb(0, 0, 128) is 0x800000.
constexpr quint32 rgb(int r, int g, int b) {
  return static_cast<quint32>(r) | static_cast<quint32>(g) << 8 | static_cast<quint32>(b) << 16;
}

// The entry that opens the colour dialog carries no value.
const QString kOtherColourEntry = u"Другой цвет..."_s;

QIcon swatch(quint32 value, const QSize& size) {
  // Drawn at twice the size with a device pixel ratio of 2, so the icon stays sharp on dense
  // screens while painting coordinates stay in the logical size.
  QPixmap pixmap(size * 2);
  pixmap.setDevicePixelRatio(2.0);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(QRect(QPoint(0, 0), size), colourFromWindows(value));
  painter.setPen(QColor(96, 96, 96));
  // The rectangle is one pixel smaller, so the outline's right and bottom edges fall inside the
  // swatch.
  painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
  return QIcon(pixmap);
}

QString otherColourName(quint32 value) {
  const QColor c = colourFromWindows(value);
  // Example: a colour read back as QColor(10, 20, 30) is named "Другой (10, 20, 30)".
  return u"Другой (%1, %2, %3)"_s.arg(c.red()).arg(c.green()).arg(c.blue());
}

QGroupBox* unitGroup(const QString& caption, const QStringList& items, int checked,
                     QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    // Each button's id is its item index, so checkedId gives the index that accept writes back; a
    // checked value outside the range leaves no button checked and checkedId at -1.
    group->addButton(button, i);
    layout->addWidget(button);
    button->setChecked(i == checked);
  }
  return box;
}

}  // namespace

const std::vector<ChartColourChoice>& chartColourChoices() {
  // Built once, on the first call. The first entry's value 0 equals rgb(0, 0, 0), so findData on 0
  // selects "Не выбран". The list's size is the index where showColour places a custom entry.
  static const std::vector<ChartColourChoice> choices = {
      {u"Не выбран"_s, 0},
      {u"Темно-красный"_s, rgb(128, 0, 0)},
      {u"Зеленый"_s, rgb(0, 128, 0)},
      {u"Оливковый"_s, rgb(128, 128, 0)},
      {u"Темно-синий"_s, rgb(0, 0, 128)},
      {u"Фиолетовый"_s, rgb(128, 0, 128)},
      {u"Сине-зеленый"_s, rgb(0, 128, 128)},
      {u"Серый"_s, rgb(128, 128, 128)},
      {u"Серебристый"_s, rgb(192, 192, 192)},
      {u"Красный"_s, rgb(255, 0, 0)},
      {u"Салатовый"_s, rgb(0, 255, 0)},
      {u"Желтый"_s, rgb(255, 255, 0)},
      {u"Синий"_s, rgb(0, 0, 255)},
      {u"Пурпурный"_s, rgb(255, 0, 255)},
      {u"Голубой"_s, rgb(0, 255, 255)},
      {u"Белый"_s, rgb(255, 255, 255)},
      {u"Светло-зеленый"_s, rgb(192, 220, 192)},
      {u"Небесно-голубой"_s, rgb(166, 202, 240)},
      {u"Кремовый"_s, rgb(255, 251, 240)},
      {u"Светло-серый"_s, rgb(160, 160, 164)},
  };
  return choices;
}

OptionsDialog::OptionsDialog(CoolerEditProperties& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setWindowTitle(u"Настройки"_s);
  HelpService::setTopic(this, kHelpOptions);

  folder_ = new QLineEdit(settings.DBPath, this);
  // At least the width of 48 'x' characters in the dialog's font.
  folder_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, u'x')));
  // Full paths of folders offered as the user types.
  auto* folders = new QFileSystemModel(this);
  folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  // An empty root path covers the whole file system, drives included; the filter keeps the
  // completions to folders.
  folders->setRootPath(QString());
  auto* completer = new QCompleter(folders, this);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  folder_->setCompleter(completer);
  browse_ = new QToolButton(this);
  browse_->setText(u"…"_s);
  browse_->setToolTip(u"Выбрать папку"_s);
  connect(browse_, &QToolButton::clicked, this, &OptionsDialog::chooseFolder);

  colour_ = new QComboBox(this);
  const QSize swatchSize(28, 14);
  colour_->setIconSize(swatchSize);
  for (const ChartColourChoice& c : chartColourChoices())
    colour_->addItem(swatch(c.value, swatchSize), c.name, c.value);
  colour_->addItem(kOtherColourEntry);
  // Every entry fits in the popup without scrolling.
  colour_->setMaxVisibleItems(colour_->count());
  showColour(settings.PipeCharColor);
  // activated fires only on the user's choices, not on setCurrentIndex from code, so showColour
  // and the cancel path never reopen the picker.
  connect(colour_, &QComboBox::activated, this, [this](int index) {
    if (colour_->itemData(index).isValid())
      lastColourIndex_ = index;
    else
      chooseOtherColour();
  });

  auto* folderLabel = new QLabel(u"Путь к БД"_s, this);
  folderLabel->setBuddy(folder_);
  auto* colourLabel = new QLabel(u"Цвет характеристики"_s, this);
  colourLabel->setBuddy(colour_);
  auto* folderRow = new QHBoxLayout;
  folderRow->setSpacing(2);
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse_);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(colour_);
  colourRow->addStretch();

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  fields->setVerticalSpacing(8);
  fields->addWidget(folderLabel, 0, 0);
  fields->addLayout(folderRow, 0, 1);
  fields->addWidget(colourLabel, 1, 0);
  fields->addLayout(colourRow, 1, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
  buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  // A fixed border: the size is the contents'.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The layout's size is computed before the unit groups are made; they are parented to the dialog
  // but not added to the layout, so they do not count toward its fixed size.
  layout->activate();

  // The display units travel through the dialog unchanged: their groups are
  // kept below the visible part and cannot be used.
  hGroup_ = unitGroup(u"Единицы измерения H"_s, {u"даПа"_s, u"мм вод. ст."_s}, settings.HDims,
                      hDims_, this);
  qGroup_ =
      unitGroup(u"Единицы измерения Q"_s, {u"м3/сек"_s, u"м3/мин"_s}, settings.QDims, qDims_, this);
  // No layout sizes the groups, so each is given its own preferred size here.
  hGroup_->adjustSize();
  qGroup_->adjustSize();
  hGroup_->setEnabled(false);
  qGroup_->setEnabled(false);
}

void OptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The size is final only now, with the style's fonts and margins: the
  // unit groups go just below it, and the dialog over the middle of the
  // window it belongs to.
  const int below = height() + 8;
  // The groups go 8 pixels below the dialog's bottom edge, outside what is shown: a dialog 120
  // pixels tall puts them at y = 128.
  hGroup_->move(layout()->contentsMargins().left(), below);
  qGroup_->move(hGroup_->geometry().right() + 8, below);
  // The dialog is centred on its parent's top-level window; with no parent, Qt's own placement
  // stands.
  if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    if (const QScreen* shown = owner->screen()) {
      const QRect room = shown->availableGeometry();
      // Right and bottom are clamped before left and top, so a dialog larger than the available
      // area ends up aligned to that area's top-left corner.
      frame.moveRight(std::min(frame.right(), room.right()));
      frame.moveBottom(std::min(frame.bottom(), room.bottom()));
      frame.moveLeft(std::max(frame.left(), room.left()));
      frame.moveTop(std::max(frame.top(), room.top()));
    }
    move(frame.topLeft());
  }
}

quint32 OptionsDialog::chosenColour() const {
  const QVariant value = colour_->itemData(colour_->currentIndex());
  // While the picker entry, which has no data, is current, the last real choice is returned
  // instead.
  return value.isValid() ? value.toUInt() : colour_->itemData(lastColourIndex_).toUInt();
}

void OptionsDialog::showColour(quint32 value) {
  // findData also matches a custom entry already present with the same value, and reuses it.
  int index = colour_->findData(value);
  if (index < 0) {
    // One entry for a colour of the user's own: replaced, not piled up.
    const int other = colour_->count() - 1;  // the entry that opens the colour dialog
    const int listed = static_cast<int>(chartColourChoices().size());
    // A custom entry exists only when the count exceeds the list plus the picker entry. Example
    // with 20 choices: the picker starts at 20; the first custom colour goes to 20 and the picker
    // moves to 21; the next one finds 21 > 20, removes entry 20 and inserts at 20.
    if (other > listed) colour_->removeItem(listed);
    index = listed;
    colour_->insertItem(index, swatch(value, colour_->iconSize()), otherColourName(value), value);
  }
  colour_->setCurrentIndex(index);
  lastColourIndex_ = index;
}

void OptionsDialog::chooseOtherColour() {
  // The picker opens on the colour chosen so far, not on the picker entry's empty data.
  QColorDialog dialog(colourFromWindows(chosenColour()), this);
  dialog.setWindowTitle(u"Цвет характеристики"_s);
  // F1 in the picker opens the same help page as the options dialog.
  HelpService::setTopic(&dialog, kHelpOptions);
  if (dialog.exec() == QDialog::Accepted)
    showColour(windowsColour(dialog.selectedColor()));
  else
    colour_->setCurrentIndex(lastColourIndex_);
}

void OptionsDialog::chooseFolder() {
  QFileDialog dialog(this, u"Путь к БД"_s, folder_->text());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  HelpService::setTopic(&dialog, kHelpOptions);
  // A cancelled dialog or an empty selection leaves the field as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The chosen folder is shown with the platform's separators, e.g. C:/data becomes C:\data on
  // Windows.
  folder_->setText(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

void OptionsDialog::accept() {
  settings_.DBPath = folder_->text();
  // With no button checked, checkedId is -1 and the stored unit is kept.
  if (hDims_->checkedId() >= 0) settings_.HDims = static_cast<quint8>(hDims_->checkedId());
  if (qDims_->checkedId() >= 0) settings_.QDims = static_cast<quint8>(qDims_->checkedId());
  settings_.PipeCharColor = chosenColour();
  QDialog::accept();
}

}  // namespace vx::ui
