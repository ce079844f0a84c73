/*
 * A dialog over a fan folder with two modes: the first constructor edits the folder's fans, their
 * blade-angle curves and points; the constructor taking a Project picks a fan and curve for the
 * project's working. FanChartView only paints and forwards mouse events, while the dialog holds
 * all state: the loaded database, fanIndex_, the angle list's row as the current curve, the hot
 * point and drag flag, and geometry_ from the last paint, which maps pixels back to Q and H.
 * Values are kept in internal units and converted only for display by shownQ/shownH and back by
 * internalQ/internalH. Whenever filling_ is set, signals raised by widgets being refilled from
 * code are ignored, so refills never run as user edits.
 */
#include "ui/fan_database_dialog.h"

#include "calc/analysis_texts.h"
#include "calc/calc_settings.h"
#include "ductfan/fan_editing.h"
#include "ductfan/fan_files.h"
#include "ductfan/working_point.h"
#include "model/errors.h"
#include "model/help_topics.h"
#include "model/project.h"
#include "ui/fan_curve_transfer.h"
#include "ui/fan_suggestion_list.h"
#include "ui/help_service.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kTitle = u"Вентиляторы"_s;
// The factor between internal and shown H when HDims is 0; shownH multiplies by it and internalH
// divides by it.
constexpr double kPa = 0.980665;

// The point grid's editor takes digits and the user's decimal separator only.
class NumberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Accepts digits with at most one locale decimal separator and no sign or exponent, so with a
  // comma separator "12,5" and "12," pass while "-3" and "1e3" are refused while typing.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
      line->setValidator(new QRegularExpressionValidator(
          QRegularExpression(u"[0-9]*(%1[0-9]*)?"_s.arg(separator)), line));
    }
    return editor;
  }
};

}  // namespace

// ---- the chart -------------------------------------------------------------

FanChartView::FanChartView(FanDatabaseDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
  // The scroll area's minimum of 564×301 leaves room around this fixed size.
  setFixedSize(560, 297);
  // Tracking lets moves with no button pressed update the coordinate label and the hot point.
  setMouseTracking(true);
}

void FanChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  dialog_.paintChart(painter, rect());
}

void FanChartView::mouseMoveEvent(QMouseEvent* e) {
  // Buttons held during the move are passed along, since a drag continues only while the left one
  // is down.
  dialog_.chartMouseMove(e->position().toPoint(), e->buttons());
}

void FanChartView::mousePressEvent(QMouseEvent* e) {
  dialog_.chartMousePress(e->position().toPoint(), e->button());
}

void FanChartView::mouseReleaseEvent(QMouseEvent*) {
  dialog_.chartMouseRelease();
}

void FanChartView::contextMenuEvent(QContextMenuEvent* e) {
  dialog_.chartContextMenu(e->pos(), e->globalPos());
}

// ---- the window ------------------------------------------------------------

FanDatabaseDialog::FanDatabaseDialog(const CoolerEditProperties& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  // loadDatabase runs before build because build fills the fan box from the database names;
  // setCurrentFan needs the built widgets.
  setWindowTitle(kTitle + u" (редактирование БД)"_s);
  loadDatabase();
  build();
  setCurrentFan(database_.fans().empty() ? -1 : 0);
}

FanDatabaseDialog::FanDatabaseDialog(const CoolerEditProperties& settings, Project& project,
                                     QWidget* parent)
    : QDialog(parent), settings_(settings), project_(&project) {
  setWindowTitle(kTitle + u" (выбор)"_s);
  loadDatabase();
  // The unscaled copy is kept so that a suggestion of another scheme can be rescaled from the
  // originals rather than from already scaled fans.
  unscaled_ = database_;
  schemeCode_ = project.integer(Field::COOLING_SCHEME_CODE);
  scaleDatabaseToScheme(database_, schemeCode_);
  const ProjectTable& table = project.table();
  // The required flow and head are brought to internal units with the same factors internalQ and
  // internalH use for QDims 1 and HDims 0.
  Qreq_ = table.value(Field::Qv).toDouble() / 60;
  Hreq_ = table.value(Field::hv).toDouble() / kPa;
  const QString pipe = table.value(Field::PIPE_CHAR).toString();
  // Without a stored duct characteristic duct_ stays empty and no crossing is computed; a duct
  // that fails to load adds its message to loadErrors_.
  if (!pipe.isEmpty()) {
    try {
      CubeSpline duct;
      duct.loadFromXml(pipe);
      duct.build();
      duct_ = std::move(duct);
    } catch (const Error& e) {
      loadErrors_ << e.message();
    }
  }
  // The name of the fan stored in the project, used to reopen the dialog on that fan.
  QString keptName;
  try {
    CoolerStore kept;
    kept.loadFromXml(table.value(Field::CoolerStore).toString());
    keptName = kept.Name;
  } catch (const Error& e) {
    loadErrors_ << e.message();
  }
  build();
  // A name that is not in the folder falls back to the first fan; the stored curve index is
  // restored only for the found fan and only when it is within its curves, otherwise no curve is
  // selected.
  const int found = keptName.isEmpty() ? -1 : database_.indexOfName(keptName);
  setCurrentFan(found >= 0 ? found : (database_.fans().empty() ? -1 : 0));
  const int curve = table.value(Field::ActiveCoolerAngle).toInt();
  setCurrentCurve(found >= 0 && family() && curve >= 0 && curve < family()->Angles.count() ? curve
                                                                                           : -1);
  // Suggestions are filled last, from the unscaled copy.
  fillSuggestions();
}

FanDatabaseDialog::~FanDatabaseDialog() = default;

void FanDatabaseDialog::loadDatabase() {
  database_.setFolder(FanDatabase::folderOrDefault(settings_.DBPath));
  // A file that cannot be read does not stop the reload; its message is collected and the file
  // skipped.
  database_.reload([this](const QString& message) { loadErrors_ << message; });
  // Every curve's spline is built up front so that the chart and value lookups work on the first
  // paint.
  for (CoolerStore& f : database_.fans())
    for (int i = 0; i < f.NormalCharacter.Angles.count(); ++i)
      f.NormalCharacter.Angles[i].Spline.build();
  if (!loadErrors_.isEmpty())
    // Told once the window is up, each file in its own box, and skipped.
    QTimer::singleShot(0, this, [this] {
      for (const QString& message : std::as_const(loadErrors_)) error(message);
    });
}

void FanDatabaseDialog::build() {
  // Editing is the opposite of selection; the choice decides which controls are shown, enabled and
  // editable.
  const bool editing = !isSelection();
  auto* root = new QVBoxLayout(this);

  // Fans.
  auto* fans = new QHBoxLayout;
  fans->addWidget(new QLabel(u"Вентилятор:"_s));
  cbCooler_ = new QComboBox;
  cbCooler_->setMinimumWidth(260);
  fans->addWidget(cbCooler_, 1);
  addFan_ = new QPushButton(u"Добавить"_s);
  renameFan_ = new QPushButton(u"Изменить"_s);
  copyFan_ = new QPushButton(u"Копия"_s);
  deleteFan_ = new QPushButton(u"Удалить"_s);
  for (QPushButton* b : {addFan_, renameFan_, copyFan_, deleteFan_}) {
    b->setAutoDefault(false);
    fans->addWidget(b);
  }
  root->addLayout(fans);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);

  // Curves and points.
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  auto* angles = new QGroupBox(u"Углы установки лопаток"_s);
  auto* anglesLayout = new QGridLayout(angles);
  lbAngle_ = new QListWidget;
  lbAngle_->setMinimumWidth(170);
  anglesLayout->addWidget(lbAngle_, 0, 0, 1, 3);
  anglesLayout->addWidget(new QLabel(u"Угол, °"_s), 1, 0);
  edAngle_ = new QLineEdit;
  anglesLayout->addWidget(edAngle_, 1, 1, 1, 2);
  anglesLayout->addWidget(new QLabel(u"Обороты, об/мин"_s), 2, 0);
  edRotSpeed_ = new QLineEdit;
  anglesLayout->addWidget(edRotSpeed_, 2, 1, 1, 2);
  addAngle_ = new QPushButton(u"Добавить"_s);
  changeAngle_ = new QPushButton(u"Изменить"_s);
  deleteAngle_ = new QPushButton(u"Удалить"_s);
  edAngle_->setObjectName(u"edAngle"_s);
  edRotSpeed_->setObjectName(u"edRotSpeed"_s);
  addAngle_->setObjectName(u"AddAngleBtn"_s);
  changeAngle_->setObjectName(u"ChangeAngleBtn"_s);
  deleteAngle_->setObjectName(u"DelAngleBtn"_s);
  int column = 0;
  for (QPushButton* b : {addAngle_, changeAngle_, deleteAngle_}) {
    b->setAutoDefault(false);
    anglesLayout->addWidget(b, 3, column++);
  }
  left->addWidget(angles, 1);
  pointGrid_ = new QTableWidget(0, 2);
  pointGrid_->setHorizontalHeaderLabels({u"Q"_s, u"H"_s});
  pointGrid_->verticalHeader()->hide();
  pointGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  pointGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  pointGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // In selection the grid is read-only; when editing, typing any key starts editing the cell.
  pointGrid_->setEditTriggers(editing ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
  pointGrid_->setItemDelegate(new NumberDelegate(pointGrid_));
  pointGrid_->setObjectName(u"PointGrid"_s);
  left->addWidget(pointGrid_, 1);
  FanCurveTransfer::Hooks hooks;
  hooks.fan = [this] { return fan(); };
  hooks.currentCurve = [this] { return currentCurve(); };
  // The factors are those of a value of 1, e.g. 60 for Q when QDims is 1. This lambda reads qDims_
  // and hDims_, created further down; only fan and currentCurve are called before that, through
  // the transfer's update.
  hooks.units = [this] {
    return CurveUnits{shownQ(1), shownH(1), qDims_->checkedButton()->text(),
                      hDims_->checkedButton()->text()};
  };
  // showFan rebuilds the angle list from the imported curves before the returned index is selected
  // in it.
  hooks.curvesChanged = [this](int curve) {
    showFan();
    setCurrentCurve(curve);
  };
  hooks.pointsChanged = [this] {
    // An import or paste can renumber points, so no hot point survives.
    hotPoint_ = -1;
    showPoints();
    redraw();
  };
  transfer_ = new FanCurveTransfer(this, pointGrid_, editing, std::move(hooks));
  auto* transferRow = new QHBoxLayout;
  transferRow->addWidget(transfer_->exportButton());
  transferRow->addWidget(transfer_->importButton());
  left->addLayout(transferRow);

  // The chart and its controls.
  pages_ = new QTabWidget;
  body->addWidget(pages_, 1);
  // The suggestion list exists only in selection; fillSuggestions and takeSuggestion rely on that.
  if (!editing) {
    suggestions_ = new FanSuggestionList;
    suggestions_->setFixedWidth(290);
    body->addWidget(suggestions_);
    connect(suggestions_, &FanSuggestionList::chosen, this, &FanDatabaseDialog::takeSuggestion);
  }
  auto* chartPage = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartPage);
  auto* chartRow = new QHBoxLayout;
  sbPoint1_ = new QScrollBar(Qt::Vertical);
  sbPoint2_ = new QScrollBar(Qt::Vertical);
  // The flows grow upwards, as the operating point moves along the curve.
  sbPoint1_->setInvertedAppearance(true);
  sbPoint2_->setInvertedAppearance(true);
  chart_ = new FanChartView(*this);
  auto* scroll = new QScrollArea;
  scroll->setWidget(chart_);
  scroll->setAlignment(Qt::AlignCenter);
  scroll->setMinimumSize(564, 301);
  chartRow->addWidget(sbPoint1_);
  chartRow->addWidget(scroll, 1);
  chartRow->addWidget(sbPoint2_);
  // The operating-point bars exist in both modes but are shown only in selection.
  sbPoint1_->setVisible(!editing);
  sbPoint2_->setVisible(!editing);
  chartLayout->addLayout(chartRow, 1);
  auto* labels = new QHBoxLayout;
  onlySelect_ = new QCheckBox(u"Показывать только один угол"_s);
  labels->addWidget(onlySelect_);
  lblCoord_ = new QLabel;
  lblCrossing_ = new QLabel;
  labels->addWidget(lblCoord_, 1);
  labels->addWidget(lblCrossing_);
  chartLayout->addLayout(labels);

  ranges_ = new QGroupBox(u"Диапазоны осей"_s);
  auto* rangesLayout = new QGridLayout(ranges_);
  const QString rangeCaptions[6] = {u"Q мин"_s, u"Q макс"_s, u"Шаг Q"_s,
                                    u"H мин"_s, u"H макс"_s, u"Шаг H"_s};
  for (int i = 0; i < 6; ++i) {
    range_[i] = new QSpinBox;
    // Minimums by column: 0 for Q and H minimum, 2 for the maximums and 1 for the steps.
    range_[i]->setRange(i % 3 == 0 ? 0 : (i % 3 == 1 ? 2 : 1), 1000000);
    // With keyboard tracking off a typed value raises valueChanged once when committed, not at
    // each digit.
    range_[i]->setKeyboardTracking(false);
    rangesLayout->addWidget(new QLabel(rangeCaptions[i]), i / 3, (i % 3) * 2);
    rangesLayout->addWidget(range_[i], i / 3, (i % 3) * 2 + 1);
    connect(range_[i], &QSpinBox::valueChanged, this, [this, i] { rangeChanged(i); });
  }
  chartLayout->addWidget(ranges_);

  operating_ = new QGroupBox(u"Режим работы"_s);
  auto* op = new QGridLayout(operating_);
  const auto field = [](bool readOnly) {
    auto* e = new QLineEdit;
    e->setReadOnly(readOnly);
    e->setMaximumWidth(90);
    return e;
  };
  // Only the flows are typed; H1, H2, A and B are computed by updateOperatingPoints.
  edQ1_ = field(false);
  edQ2_ = field(false);
  edH1_ = field(true);
  edH2_ = field(true);
  edA_ = field(true);
  edB_ = field(true);
  q1Unit_ = new QLabel;
  q2Unit_ = new QLabel;
  h1Unit_ = new QLabel;
  h2Unit_ = new QLabel;
  op->addWidget(new QLabel(u"Q1"_s), 0, 0);
  op->addWidget(edQ1_, 0, 1);
  op->addWidget(q1Unit_, 0, 2);
  op->addWidget(new QLabel(u"H1"_s), 0, 3);
  op->addWidget(edH1_, 0, 4);
  op->addWidget(h1Unit_, 0, 5);
  op->addWidget(new QLabel(u"A (тяга), мм вод.ст."_s), 0, 6);
  op->addWidget(edA_, 0, 7);
  op->addWidget(new QLabel(u"Q2"_s), 1, 0);
  op->addWidget(edQ2_, 1, 1);
  op->addWidget(q2Unit_, 1, 2);
  op->addWidget(new QLabel(u"H2"_s), 1, 3);
  op->addWidget(edH2_, 1, 4);
  op->addWidget(h2Unit_, 1, 5);
  op->addWidget(new QLabel(u"B (сопр-ние), km"_s), 1, 6);
  op->addWidget(edB_, 1, 7);
  chartLayout->addWidget(operating_);
  ranges_->setVisible(editing);
  operating_->setVisible(!editing);
  pages_->addTab(chartPage, u"Прямая характеристика"_s);

  auto* unitsPage = new QWidget;
  auto* unitsLayout = new QHBoxLayout(unitsPage);
  qDims_ = new QButtonGroup(this);
  hDims_ = new QButtonGroup(this);
  const auto radioGroup = [&](const QString& title, QButtonGroup* group, const QStringList& items,
                              int checked) {
    auto* box = new QGroupBox(title);
    auto* l = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
      auto* r = new QRadioButton(items[i]);
      // Button ids are the item positions, so checkedId maps straight onto QDims and HDims in
      // unitsChanged.
      group->addButton(r, i);
      l->addWidget(r);
      r->setChecked(i == checked);
    }
    l->addStretch();
    unitsLayout->addWidget(box);
  };
  radioGroup(u"Ед изм Q"_s, qDims_, {u"м3/сек"_s, u"м3/мин"_s}, settings_.QDims);
  radioGroup(u"Ед изм H"_s, hDims_, {u"даПа"_s, u"мм вод. ст."_s}, settings_.HDims);
  unitsLayout->addStretch();
  pages_->addTab(unitsPage, u"Единицы измерения"_s);

  auto* buttons = new QDialogButtonBox;
  // The accept button reads "OK" when editing and "Вставить" in selection; accept() handles the
  // two differently.
  ok_ = buttons->addButton(editing ? u"OK"_s : u"Вставить"_s, QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(u"От&мена"_s, QDialogButtonBox::RejectRole);
  root->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &FanDatabaseDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FanDatabaseDialog::reject);

  cbCooler_->addItems(database_.names());
  connect(cbCooler_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A fan chosen in the box becomes current; a box change made by code under filling_ does not
    // re-enter setCurrentFan.
    if (!filling_) setCurrentFan(i);
  });
  connect(lbAngle_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) showCurve();
  });
  connect(addFan_, &QPushButton::clicked, this, &FanDatabaseDialog::addFan);
  connect(renameFan_, &QPushButton::clicked, this, &FanDatabaseDialog::renameFan);
  connect(copyFan_, &QPushButton::clicked, this, &FanDatabaseDialog::copyFan);
  connect(deleteFan_, &QPushButton::clicked, this, &FanDatabaseDialog::deleteFan);
  connect(addAngle_, &QPushButton::clicked, this, &FanDatabaseDialog::addCurve);
  connect(changeAngle_, &QPushButton::clicked, this, &FanDatabaseDialog::changeCurve);
  connect(deleteAngle_, &QPushButton::clicked, this, &FanDatabaseDialog::deleteCurve);
  for (QLineEdit* e : {edAngle_, edRotSpeed_})
    connect(e, &QLineEdit::returnPressed, this, [this] {
      if (addAngle_->isEnabled()) addCurve();
    });
  // pointEdited returns early under filling_, so refilling the grid never counts as an edit.
  connect(pointGrid_, &QTableWidget::cellChanged, this, &FanDatabaseDialog::pointEdited);
  connect(pointGrid_, &QTableWidget::currentCellChanged, this, [this] {
    if (!filling_) redraw();
  });
  // As a widget shortcut Delete works only while the grid itself has focus, so an open cell editor
  // keeps its own Delete key.
  auto* del = new QShortcut(QKeySequence::Delete, pointGrid_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, &FanDatabaseDialog::deleteSelectedPoint);
  connect(onlySelect_, &QCheckBox::toggled, this, &FanDatabaseDialog::redraw);
  connect(qDims_, &QButtonGroup::idClicked, this, &FanDatabaseDialog::unitsChanged);
  connect(hDims_, &QButtonGroup::idClicked, this, &FanDatabaseDialog::unitsChanged);
  for (QScrollBar* bar : {sbPoint1_, sbPoint2_})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (!filling_) updateOperatingPoints();
    });
  connect(edQ1_, &QLineEdit::editingFinished, this, [this] { commitFlow(edQ1_, sbPoint1_); });
  connect(edQ2_, &QLineEdit::editingFinished, this, [this] { commitFlow(edQ2_, sbPoint2_); });

  HelpService::setTopic(this, kHelpFanDatabase);
  // Runs once the widgets exist: sets the unit labels and shows the current fan in the chosen
  // units.
  unitsChanged();
  resize(1060, 640);
}

// ---- units -------------------------------------------------------------------

double FanDatabaseDialog::shownQ(double q) const {
  // With QDims 1 an internal 2.5 is shown as 150; with 0 it is shown unchanged.
  return settings_.QDims == 1 ? q * 60 : q;
}
double FanDatabaseDialog::shownH(double h) const {
  return settings_.HDims == 0 ? h * kPa : h;
}
double FanDatabaseDialog::internalQ(double v) const {
  return settings_.QDims == 1 ? v / 60 : v;
}
double FanDatabaseDialog::internalH(double v) const {
  return settings_.HDims == 0 ? v / kPa : v;
}

QString FanDatabaseDialog::number(double v, int decimals) const {
  QLocale locale;
  // No group separator is written, so parseNumber reads the text back, e.g. 1234.5 loses no digits
  // to a separator.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(v, 'f', decimals);
}

std::optional<double> FanDatabaseDialog::parseNumber(const QString& text) const {
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  // NaN and infinities read by the locale are refused like unreadable text.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

void FanDatabaseDialog::error(const QString& text) {
  QMessageBox::critical(this, windowTitle(), text);
}

bool FanDatabaseDialog::confirm(const QString& text) {
  return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

// ---- what is current -------------------------------------------------------------

CoolerStore* FanDatabaseDialog::fan() {
  // -1, or an index past the last fan, gives null; every other accessor goes through here.
  return fanIndex_ >= 0 && fanIndex_ < static_cast<int>(database_.fans().size())
             ? &database_.fans()[static_cast<size_t>(fanIndex_)]
             : nullptr;
}

CoolerCharacter* FanDatabaseDialog::family() {
  CoolerStore* f = fan();
  return f ? &f->NormalCharacter : nullptr;
}

int FanDatabaseDialog::currentCurve() const {
  return lbAngle_->currentRow();
}

CubeSpline* FanDatabaseDialog::curveSpline() {
  CoolerCharacter* c = family();
  const int i = currentCurve();
  return c && i >= 0 && i < c->Angles.count() ? &c->Angles[i].Spline : nullptr;
}

void FanDatabaseDialog::setCurrentFan(int index) {
  fanIndex_ = index;
  filling_ = true;
  // filling_ keeps the box's currentIndexChanged from calling setCurrentFan again.
  cbCooler_->setCurrentIndex(index);
  filling_ = false;
  showFan();
}

void FanDatabaseDialog::setCurrentCurve(int index) {
  lbAngle_->setCurrentRow(index);
  // Called directly as well, so the view refreshes even when the list row does not change, e.g.
  // from -1 to -1.
  showCurve();
}

void FanDatabaseDialog::showFan() {
  // Clearing and refilling the list under filling_ keeps showCurve from running for each row
  // added.
  filling_ = true;
  lbAngle_->clear();
  CoolerCharacter* c = family();
  const double values[6] = {c ? shownQ(c->MinQ) : 0, c ? shownQ(c->MaxQ) : 0,
                            c ? shownQ(c->dq) : 0,   c ? shownH(c->MinH) : 0,
                            c ? shownH(c->MaxH) : 0, c ? shownH(c->dh) : 0};
  for (int i = 0; i < 6; ++i) {
    range_[i]->setEnabled(c != nullptr);
    // Spin boxes hold whole numbers, so limits are truncated, e.g. a MaxQ shown as 12.7 becomes
    // 12; without a fan the boxes are set to 0 and then cleared.
    range_[i]->setValue(static_cast<int>(std::trunc(values[i])));
    if (!c) range_[i]->clear();
  }
  // Each spline is rebuilt before its caption is listed.
  if (c)
    for (int i = 0; i < c->Angles.count(); ++i) {
      c->Angles[i].Spline.build();
      lbAngle_->addItem(curveCaption(c->Angles[i]));
    }
  filling_ = false;
  // The first curve becomes current, or none when the fan has no curves.
  setCurrentCurve(c && c->Angles.count() > 0 ? 0 : -1);
}

void FanDatabaseDialog::showCurve() {
  CoolerCharacter* c = family();
  const int i = currentCurve();
  // With no curve selected the angle fields keep the typed text, so a new curve can be entered.
  if (c && i >= 0 && i < c->Angles.count()) {
    edAngle_->setText(QString::number(c->Angles[i].Angle));
    edRotSpeed_->setText(QString::number(c->Angles[i].RotSpeed));
  }
  showPoints();
  if (isSelection()) {
    const CubeSpline* s = curveSpline();
    filling_ = true;
    if (s && s->count() > 0) {
      // Bar positions are 100×Q minus 1, truncated: points from 1.5 to 12.0 give the range 149 …
      // 1199, a single step of 10 and a page step of 210.
      const int lo = static_cast<int>(std::trunc(100 * s->getX(0) - 1));
      const int hi = static_cast<int>(std::trunc(100 * s->getX(s->count() - 1) - 1));
      for (QScrollBar* bar : {sbPoint1_, sbPoint2_}) {
        bar->setRange(lo, hi);
        bar->setSingleStep(std::max(1, (hi - lo) / 100));
        bar->setPageStep(std::max(1, (hi - lo) / 5));
      }
      // The two operating points start at the curve's two ends.
      sbPoint1_->setValue(lo);
      sbPoint2_->setValue(hi);
    } else {
      sbPoint1_->setRange(0, 0);
      sbPoint2_->setRange(0, 0);
    }
    // The bars changed under filling_, so the operating points are recomputed once here instead of
    // per bar.
    filling_ = false;
    updateOperatingPoints();
  }
  updateButtons();
  redraw();
}

void FanDatabaseDialog::showPoints() {
  filling_ = true;
  // The selected row is kept across the refill when it still exists in the new point count.
  const int keep = pointGrid_->currentRow();
  const CubeSpline* s = curveSpline();
  pointGrid_->setRowCount(s ? s->count() : 0);
  if (s)
    for (int i = 0; i < s->count(); ++i) {
      pointGrid_->setItem(i, 0, new QTableWidgetItem(number(shownQ(s->getX(i)))));
      pointGrid_->setItem(i, 1, new QTableWidgetItem(number(shownH(s->getY(i)))));
    }
  // An empty curve's grid stays open when editing: its points come pasted.
  pointGrid_->setEnabled(s && (s->count() > 0 || !isSelection()));
  // A row past the end of a shorter curve is dropped, leaving no current cell.
  if (s && keep >= 0 && keep < s->count()) pointGrid_->setCurrentCell(keep, 0);
  filling_ = false;
}

void FanDatabaseDialog::updateButtons() {
  const bool editing = !isSelection();
  const bool hasFan = fan() != nullptr;
  const bool hasCurve = curveSpline() != nullptr;
  addFan_->setEnabled(editing);
  renameFan_->setEnabled(editing && hasFan);
  copyFan_->setEnabled(editing && hasFan);
  deleteFan_->setEnabled(editing && hasFan);
  addAngle_->setEnabled(editing && hasFan);
  changeAngle_->setEnabled(editing && hasCurve);
  deleteAngle_->setEnabled(editing && hasCurve);
  lbAngle_->setEnabled(hasFan);
  edAngle_->setEnabled(hasFan);
  edRotSpeed_->setEnabled(hasFan);
  if (transfer_) transfer_->update();
}

void FanDatabaseDialog::redraw() {
  QString crossing;
  const CubeSpline* s = curveSpline();
  if (s) {
    // A selected curve with no usable crossing shows kNoCrossing; with no curve the label is
    // empty.
    crossing = texts::kNoCrossing.toString();
    if (duct_) {
      try {
        const auto [q, h] = intersectSplines(&*duct_, s);
        // Only a crossing with positive Q and H counts; a throw from intersectSplines is treated
        // as no crossing.
        if (q > 0 && h > 0)
          crossing =
              u"Точка пересечения: Q = %1     H = %2"_s.arg(number(shownQ(q)), number(shownH(h)));
      } catch (const std::exception&) {
        // no working point
      }
    }
  }
  lblCrossing_->setText(crossing);
  chart_->update();
}

QString FanDatabaseDialog::coordinateText() const {
  return lblCoord_->text();
}
QString FanDatabaseDialog::crossingText() const {
  return lblCrossing_->text();
}

// ---- the chart -------------------------------------------------------------------

void FanDatabaseDialog::paintChart(QPainter& painter, const QRect& rect) {
  FanChart chart;
  chart.background = palette().color(QPalette::Window);
  chart.qDims = settings_.QDims;
  chart.hDims = settings_.HDims;
  chart.fontSize = 8;
  // A loaded picture is drawn under the chart, and the chart's fill is made transparent so the
  // picture shows through.
  if (!background_.isNull()) {
    painter.drawImage(rect, background_);
    chart.background = Qt::transparent;
  }
  CoolerStore* f = fan();
  if (!f) {
    drawNoFansChart(painter, rect, chart);
    // The geometry is still stored with no fan, so mouse mapping has valid values.
    geometry_ = fanChartGeometry(rect, chart, CoolerCharacter{});
    return;
  }
  // A copy, so that widening the axes to the required point below never changes the stored fan.
  CoolerCharacter shown = f->NormalCharacter;
  chart.title = f->Name;
  chart.selectedCurve = currentCurve();
  chart.onlySelected = onlySelect_->isChecked();
  if (isSelection()) {
    chart.selectionMode = true;
    chart.duct = duct_ ? &*duct_ : nullptr;
    chart.ductColour = settings_.pipeCharColour();
    chart.Qreq = Qreq_;
    chart.Hreq = Hreq_;
    chart.schemeCode = schemeCode_;
    chart.Q1 = Q1_;
    chart.H1 = H1_;
    chart.Q2 = Q2_;
    chart.H2 = H2_;
    chart.activeOperatingPoint = hotPoint_;
    chart.unstableMark = texts::kUnstableMark.toString();
    widenToRequired(shown, Qreq_, Hreq_, false);
  } else {
    chart.pointMarkers = true;
    chart.selectedPoint = pointGrid_->currentRow();
  }
  // The geometry of this paint is what the mouse handlers use to turn pixels into Q and H.
  geometry_ = drawFanChart(painter, rect, chart, shown);
}

void FanDatabaseDialog::chartMouseMove(QPoint at, Qt::MouseButtons buttons) {
  CoolerCharacter* c = family();
  if (!c) return;
  cursorQ_ = geometry_.qAt(at.x());
  cursorH_ = geometry_.hAt(at.y());
  lblCoord_->setText(
      u"Q = %1     H = %2"_s.arg(number(shownQ(cursorQ_)), number(shownH(cursorH_))));
  CubeSpline* s = curveSpline();
  // A drag goes on only while the press found a hot point and the left button is still held.
  if (dragging_ && (buttons & Qt::LeftButton) && s) {
    if (isSelection()) {
      QScrollBar* bar = hotPoint_ == 0 ? sbPoint1_ : sbPoint2_;
      // In selection dragging moves the hot operating point's bar to 100×Q; the bar's valueChanged
      // then recomputes the point.
      bar->setValue(static_cast<int>(std::trunc(100 * cursorQ_)));
      return;
    }
    // Points are kept within the axis limits whichever way round min and max are stored.
    const double q = std::clamp(cursorQ_, std::min(c->MinQ, c->MaxQ), std::max(c->MinQ, c->MaxQ));
    const double h = std::clamp(cursorH_, std::min(c->MinH, c->MaxH), std::max(c->MinH, c->MaxH));
    // setPoint returns the index the point ends at, which becomes the hot point so the drag keeps
    // following it.
    hotPoint_ = s->setPoint(hotPoint_, q, h);
    s->build();
    showPoints();
    filling_ = true;
    pointGrid_->setCurrentCell(hotPoint_, 0);
    filling_ = false;
    redraw();
    return;
  }
  int hot = -1;
  if (s) {
    if (isSelection()) {
      const double dq = geometry_.toleranceQ(), dh = geometry_.toleranceH();
      // An operating point is hot when the cursor is within the geometry's tolerance in both Q and
      // H; the first point wins when both qualify.
      if (std::abs(cursorQ_ - Q1_) <= dq && std::abs(cursorH_ - H1_) <= dh)
        hot = 0;
      else if (std::abs(cursorQ_ - Q2_) <= dq && std::abs(cursorH_ - H2_) <= dh)
        hot = 1;
    } else {
      hot = s->findNear(cursorQ_, cursorH_, geometry_.toleranceQ(), geometry_.toleranceH());
    }
  }
  // The cursor and the chart change only when the hot point does, not at each move.
  if (hot != hotPoint_) {
    hotPoint_ = hot;
    chart_->setCursor(hot >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
    chart_->update();
  }
}

void FanDatabaseDialog::chartMousePress(QPoint at, Qt::MouseButton button) {
  // NoButton refreshes the hot point at the press position without taking a drag step.
  chartMouseMove(at, Qt::NoButton);
  if (button != Qt::LeftButton || hotPoint_ < 0) return;
  dragging_ = true;
  if (!isSelection()) {
    pointGrid_->setCurrentCell(hotPoint_, 0);
    redraw();
  }
}

void FanDatabaseDialog::chartMouseRelease() {
  dragging_ = false;
}

void FanDatabaseDialog::chartContextMenu(QPoint at, QPoint global) {
  // No context menu in selection, where points cannot be changed.
  if (isSelection()) return;
  chartMouseMove(at, Qt::NoButton);
  QMenu menu(this);
  CubeSpline* s = curveSpline();
  if (hotPoint_ >= 0 && s) {
    const int point = hotPoint_;
    menu.addAction(u"&Удалить точку"_s, this, [this, s, point] {
      s->deletePoint(point);
      s->build();
      hotPoint_ = -1;
      showPoints();
      redraw();
    });
  } else if (s) {
    // The point is added where the menu was opened, not where the cursor is when the entry is
    // chosen.
    const double q = cursorQ_, h = cursorH_;
    menu.addAction(u"&Добавить точку"_s, this, [this, s, q, h] {
      s->addPoint(q, h);
      s->build();
      showPoints();
      redraw();
    });
  }
  menu.addAction(u"Загрузить подложку..."_s, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, u"Подложка"_s, QString(),
                                                      u"Рисунки (*.png *.jpg *.jpeg *.bmp)"_s);
    if (file.isEmpty()) return;
    QImage image(file);
    if (image.isNull()) {
      error(u"Не удалось прочитать рисунок "_s + file);
      return;
    }
    background_ = image;
    chart_->update();
  });
  menu.addAction(u"Очистить подложку"_s, this, [this] {
    background_ = QImage();
    chart_->update();
  });
  menu.exec(global);
}

// ---- fans ------------------------------------------------------------------------

void FanDatabaseDialog::addFan() {
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, u"Вентилятор"_s, u"Введите название вентилятора"_s,
                            QLineEdit::Normal, QString(), &ok)
          .trimmed();
  if (!ok || name.isEmpty()) return;
  // The name's characters are checked first, then whether it is already in the folder; the first
  // refusal found is shown.
  QString refused = fanNameCharacterError(name);
  if (refused.isEmpty()) refused = fanNameTakenError(database_, name);
  if (!refused.isEmpty()) return error(refused);
  CoolerStore added;
  added.Name = name;
  // add returns where the fan landed in the folder, which is why the box is refilled from names
  // before that index is selected.
  const int index = database_.add(std::move(added));
  filling_ = true;
  cbCooler_->clear();
  cbCooler_->addItems(database_.names());
  filling_ = false;
  setCurrentFan(index);
}

void FanDatabaseDialog::renameFan() {
  CoolerStore* f = fan();
  if (!f) return;
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, u"Вентилятор"_s, u"Введите название вентилятора"_s,
                            QLineEdit::Normal, f->Name, &ok)
          .trimmed();
  if (!ok || name.isEmpty() || name == f->Name) return;
  // Only the characters are checked on renaming.
  if (const QString refused = fanNameCharacterError(name); !refused.isEmpty())
    return error(refused);
  f->Name = name;
  cbCooler_->setItemText(fanIndex_, name);
  redraw();
}

void FanDatabaseDialog::copyFan() {
  CoolerStore* f = fan();
  if (!f) return;
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, u"Копирование"_s, u"Введите новое название вентилятора"_s,
                            QLineEdit::Normal, f->Name, &ok)
          .trimmed();
  if (!ok) return;
  if (const QString refused = fanNameTakenError(database_, name); !refused.isEmpty())
    return error(refused);
  CoolerStore copy;
  copy.Name = name;
  // The copy takes both the normal and the reverse characteristic, by positions 1 and 2.
  copy.assignCharacter(1, f->NormalCharacter);
  copy.assignCharacter(2, f->ReversCharacter);
  const int index = database_.add(std::move(copy));
  filling_ = true;
  cbCooler_->clear();
  cbCooler_->addItems(database_.names());
  filling_ = false;
  setCurrentFan(index);
}

void FanDatabaseDialog::deleteFan() {
  CoolerStore* f = fan();
  if (!f || !confirm(texts::kDeleteFan.toString().arg(f->Name))) return;
  // The fan is moved out of the folder's list and the first remaining fan becomes current.
  database_.moveToDeleted(fanIndex_);
  filling_ = true;
  cbCooler_->clear();
  cbCooler_->addItems(database_.names());
  filling_ = false;
  setCurrentFan(database_.fans().empty() ? -1 : 0);
}

// ---- curves ----------------------------------------------------------------------

void FanDatabaseDialog::addCurve() {
  CoolerCharacter* c = family();
  if (!c) return;
  const auto angle = parseBladeAngle(edAngle_->text());
  // On a bad value the error is shown and focus returns to the angle field.
  if (!angle) return error(texts::kBadAngle.toString()), edAngle_->setFocus();
  const auto speed = parseRotSpeed(edRotSpeed_->text());
  if (!speed) return error(texts::kBadRotSpeed.toString()), edAngle_->setFocus();
  // An existing curve with the same angle and speed is selected instead of adding a duplicate.
  int index = c->Angles.findAngle(*angle, *speed);
  if (index < 0) {
    index = c->Angles.addAngle(*angle);
    c->Angles[index].RotSpeed = *speed;
  }
  showFan();
  setCurrentCurve(index);
  edAngle_->setFocus();
}

void FanDatabaseDialog::changeCurve() {
  CoolerCharacter* c = family();
  const int current = currentCurve();
  if (!c || current < 0) return;
  const auto angle = parseBladeAngle(edAngle_->text());
  if (!angle) return error(texts::kBadAngle.toString()), edAngle_->setFocus();
  const auto speed = parseRotSpeed(edRotSpeed_->text());
  if (!speed) return error(texts::kBadRotSpeed.toString()), edAngle_->setFocus();
  // Any curve with the pair, the current one included, refuses the change, so saving an unchanged
  // pair shows kCurveExists.
  if (c->Angles.findAngle(*angle, *speed) >= 0)
    return error(texts::kCurveExists.toString().arg(*angle).arg(*speed)), edAngle_->setFocus();
  c->Angles[current].Angle = *angle;
  c->Angles[current].RotSpeed = *speed;
  // The curves are sorted after the change, so the changed curve is found again by its pair before
  // it is selected.
  sortCurves(c->Angles);
  showFan();
  setCurrentCurve(c->Angles.findAngle(*angle, *speed));
  edAngle_->setFocus();
}

void FanDatabaseDialog::deleteCurve() {
  CoolerCharacter* c = family();
  const int current = currentCurve();
  // The confirmation names the angle; after deletion showFan selects the first curve left.
  if (!c || current < 0 || !confirm(texts::kDeleteAngle.toString().arg(c->Angles[current].Angle)))
    return;
  c->Angles.remove(current);
  showFan();
  edAngle_->setFocus();
}

// ---- points ----------------------------------------------------------------------

void FanDatabaseDialog::pointEdited(int row, int column) {
  if (filling_) return;
  CubeSpline* s = curveSpline();
  CoolerCharacter* c = family();
  if (!s || !c || row < 0 || row >= s->count()) return;
  const auto value = parseNumber(pointGrid_->item(row, column)->text());
  // Refills the grid from the spline, dropping the typed text, and puts the cursor back on the
  // cell.
  const auto restore = [&] {
    showPoints();
    pointGrid_->setCurrentCell(row, column);
  };
  if (!value) {
    error(texts::kBadNumber.toString());
    return restore();
  }
  // The limits come from the range boxes, in shown units like the typed value: with Q limits 0 …
  // 20, a typed 25 is refused.
  const double lo = column == 0 ? range_[0]->value() : range_[3]->value();
  const double hi = column == 0 ? range_[1]->value() : range_[4]->value();
  if (*value < lo || *value > hi) {
    error(texts::kValueOutOfRange.toString().arg(number(lo), number(hi)));
    return restore();
  }
  const double q = column == 0 ? internalQ(*value) : s->getX(row);
  const double h = column == 1 ? internalH(*value) : s->getY(row);
  // setPoint may reorder the points; the cursor follows the point to its new row.
  const int moved = s->setPoint(row, q, h);
  s->build();
  showPoints();
  pointGrid_->setCurrentCell(moved, column);
  redraw();
}

void FanDatabaseDialog::deleteSelectedPoint() {
  CubeSpline* s = curveSpline();
  const int row = pointGrid_->currentRow();
  if (isSelection() || !s || row < 0 || row >= s->count()) return;
  if (!confirm(texts::kDeletePoint.toString())) return;
  s->deletePoint(row);
  s->build();
  showPoints();
  redraw();
}

// ---- ranges and units ------------------------------------------------------------

void FanDatabaseDialog::rangeChanged(int which) {
  CoolerCharacter* c = family();
  if (filling_ || !c) return;
  // filling_ keeps the corrections below from calling rangeChanged again.
  filling_ = true;
  // The pairs keep at least 2 apart; the steps at most the length.
  for (int axis : {0, 3}) {
    QSpinBox *min = range_[axis], *max = range_[axis + 1], *step = range_[axis + 2];
    // With Q min raised to 10 while max is 11, max becomes 12; lowering max below min+2 moves min
    // down, never below 0.
    if (which == axis && min->value() > max->value() - 2) max->setValue(min->value() + 2);
    if (which == axis + 1 && max->value() < min->value() + 2)
      min->setValue(std::max(0, max->value() - 2));
    // A step can be at most the span, and at least 1.
    step->setMaximum(std::max(1, max->value() - min->value()));
  }
  filling_ = false;
  // Limits go to the characteristic in internal units, by positions 1 to 6 in the boxes' order.
  c->setLimit(1, internalQ(range_[0]->value()));
  c->setLimit(2, internalQ(range_[1]->value()));
  c->setLimit(3, internalQ(range_[2]->value()));
  c->setLimit(4, internalH(range_[3]->value()));
  c->setLimit(5, internalH(range_[4]->value()));
  c->setLimit(6, internalH(range_[5]->value()));
  redraw();
}

void FanDatabaseDialog::unitsChanged() {
  // With no button checked the id is -1, which is taken as 0.
  settings_.QDims = static_cast<quint8>(std::max(0, qDims_->checkedId()));
  settings_.HDims = static_cast<quint8>(std::max(0, hDims_->checkedId()));
  const QString q = qDims_->checkedButton() ? qDims_->checkedButton()->text() : QString();
  const QString h = hDims_->checkedButton() ? hDims_->checkedButton()->text() : QString();
  q1Unit_->setText(q);
  q2Unit_->setText(q);
  h1Unit_->setText(h);
  h2Unit_->setText(h);
  // The curve and row are saved because showFan resets both to the first curve.
  const int row = pointGrid_->currentRow();
  const int curve = currentCurve();
  if (fanIndex_ >= 0) {
    showFan();
    setCurrentCurve(curve);
    pointGrid_->setCurrentCell(row, 0);
  }
  updateOperatingPoints();
  redraw();
}

// ---- selection -------------------------------------------------------------------

void FanDatabaseDialog::updateOperatingPoints() {
  if (!isSelection()) return;
  const CubeSpline* s = curveSpline();
  // Bar positions are hundredths of Q, e.g. 149 gives Q1 = 1.49; H is read from the spline at that
  // flow.
  Q1_ = sbPoint1_->value() / 100.0;
  Q2_ = sbPoint2_->value() / 100.0;
  const bool hasPoints = s && s->count() > 0;
  H1_ = hasPoints ? s->value(Q1_) : 0;
  H2_ = hasPoints ? s->value(Q2_) : 0;
  edQ1_->setText(number(shownQ(Q1_)));
  edQ2_->setText(number(shownQ(Q2_)));
  edH1_->setText(hasPoints ? number(shownH(H1_)) : QString());
  edH2_->setText(hasPoints ? number(shownH(H2_)) : QString());
  // A and B come from a parabola through the two operating points; without points or a fit they
  // stay empty.
  const auto p = hasPoints ? fitParabola(Q1_, H1_, Q2_, H2_) : std::nullopt;
  edA_->setText(p ? number(p->A) : QString());
  edB_->setText(p ? number(p->B, 3) : QString());
  // The choice can be accepted only when the fit exists and B is positive.
  ok_->setEnabled(p && p->B > 0);
  chart_->update();
}

bool FanDatabaseDialog::commitFlow(QLineEdit* edit, QScrollBar* bar) {
  // An empty field is refilled from its bar instead of being refused.
  if (edit->text().trimmed().isEmpty()) {
    updateOperatingPoints();
    return true;
  }
  const auto v = parseNumber(edit->text());
  if (!v) {
    error(texts::kBadNumber.toString());
    edit->setFocus();
    return false;
  }
  // The typed shown flow becomes a bar position: 90 with QDims 1 is 1.5 internally and position
  // 150; the bar keeps it within its range, and the field is rewritten from the bar.
  bar->setValue(static_cast<int>(std::lround(100 * internalQ(*v))));
  updateOperatingPoints();
  return true;
}

// ---- closing ---------------------------------------------------------------------

void FanDatabaseDialog::accept() {
  // A pending edit of a field is completed first; its error keeps the window.
  if (isSelection() && ((edQ1_->hasFocus() && !commitFlow(edQ1_, sbPoint1_)) ||
                        (edQ2_->hasFocus() && !commitFlow(edQ2_, sbPoint2_))))
    return;
  if (!isSelection()) {
    try {
      // A failed save keeps the dialog open with the error shown.
      database_.saveAll();
    } catch (const Error& e) {
      return error(e.message());
    }
    const QDir folder(database_.folder());
    // Files moved by moveLegacyFiles are reported once, with their count and folder.
    if (const int moved = moveLegacyFiles(folder); moved > 0)
      QMessageBox::information(this, windowTitle(), legacyFilesMessage(moved, folder));
    showFan();
    QDialog::accept();
    return;
  }
  CoolerStore* f = fan();
  // Without a fan and a curve the selection is not accepted and the dialog stays open.
  if (!f || currentCurve() < 0) return;
  // The chart settings go with the choice so that makeFanChoice receives the duct, the required
  // point, units, scheme and the one-angle setting.
  FanChart chart;
  chart.duct = duct_ ? &*duct_ : nullptr;
  chart.ductColour = settings_.pipeCharColour();
  chart.Qreq = Qreq_;
  chart.Hreq = Hreq_;
  chart.qDims = settings_.QDims;
  chart.hDims = settings_.HDims;
  chart.schemeCode = schemeCode_;
  chart.onlySelected = onlySelect_->isChecked();
  writeFanChoice(*project_, makeFanChoice(*f, currentCurve(), chart));
  // A suggestion of another scheme was taken: the fan is kept scaled to it.
  if (schemeCode_ != project_->integer(Field::COOLING_SCHEME_CODE))
    project_->table().setValue(Field::COOLING_SCHEME_CODE, schemeCode_);
  QDialog::accept();
}

// ---- suggestions ------------------------------------------------------------------

void FanDatabaseDialog::fillSuggestions() {
  if (!suggestions_) return;
  try {
    // Suggestions are computed from the unscaled fans, since each suggestion carries its own
    // scheme.
    suggestions_->setSuggestions(
        suggestFansForWorking(*project_, unscaled_, calcSettingsFrom(settings_)));
  } catch (const Error& e) {
    suggestions_->setMessage(e.message());
  }
}

void FanDatabaseDialog::takeSuggestion(const FanSuggestion& suggestion) {
  const int working = project_->integer(Field::COOLING_SCHEME_CODE);
  // Another scheme rescales the whole folder from the unscaled copy; the project's scheme changes
  // only on accept.
  if (suggestion.scheme != schemeCode_) {
    schemeCode_ = suggestion.scheme;
    database_ = unscaled_;
    scaleDatabaseToScheme(database_, schemeCode_);
  }
  suggestions_->setSchemeNote(
      schemeCode_ == working ? QString()
                             : texts::kSchemeWillChange.toString().arg(schemeCode_).arg(working));
  const int index = database_.indexOfName(suggestion.fan);
  // A suggested fan that is not in the folder is ignored, though a scheme change above still
  // stays.
  if (index < 0) return;
  setCurrentFan(index);
  setCurrentCurve(suggestion.curve);
}

}  // namespace vx::ui
