/*
 * Connects the fan window's point grid and two buttons to CSV files and the clipboard, reaching
 * the fans only through the Hooks the window supplies. Export works in both modes; import and
 * paste exist only with editing set, and after each change the matching hook lets the window
 * refresh before update() recomputes what is enabled. A failure in parsing, reading or writing is
 * shown in a critical box over the window, the function returns false, and the curves stay as they
 * were.
 */
#include "ui/fan_curve_transfer.h"

#include "model/file_io.h"
#include "model/help_topics.h"
#include "ui/file_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// The fan's name made fit for a file name.
QString fileNameOf(const QString& name) {
  QString result = name;
  for (QChar& c : result)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
        c == u'>' || c == u'|')
      c = u'_';
  return result;
}

}  // namespace

FanCurveTransfer::FanCurveTransfer(QWidget* window, QTableWidget* grid, bool editing, Hooks hooks)
    : QObject(window), window_(window), editing_(editing), hooks_(std::move(hooks)) {
  // Created without a parent; the window takes ownership when it lays the buttons out.
  export_ = new QPushButton(u"Экспорт в CSV..."_s);
  export_->setObjectName(u"ExportCsvBtn"_s);
  export_->setAutoDefault(false);
  auto* menu = new QMenu(export_);
  exportOne_ = menu->addAction(u"Выбранный угол..."_s, this, [this] { chooseExport(false); });
  exportAll_ = menu->addAction(u"Все углы вентилятора..."_s, this, [this] { chooseExport(true); });
  export_->setMenu(menu);

  import_ = new QPushButton(u"Импорт из CSV..."_s);
  import_->setObjectName(u"ImportCsvBtn"_s);
  import_->setAutoDefault(false);
  // Without editing the import button is hidden and paste_ below is never created, so
  // pasteAction() returns null.
  import_->setVisible(editing_);
  connect(import_, &QPushButton::clicked, this, &FanCurveTransfer::chooseImport);

  // On the grid itself, so that Ctrl+C and Ctrl+V in a cell's editor stay
  // the editor's.
  copy_ = new QAction(u"Копировать"_s, grid);
  copy_->setShortcut(QKeySequence::Copy);
  copy_->setShortcutContext(Qt::WidgetShortcut);
  connect(copy_, &QAction::triggered, this, &FanCurveTransfer::copyPoints);
  grid->addAction(copy_);
  if (editing_) {
    paste_ = new QAction(u"Вставить"_s, grid);
    paste_->setShortcut(QKeySequence::Paste);
    paste_->setShortcutContext(Qt::WidgetShortcut);
    connect(paste_, &QAction::triggered, this,
            [this] { pastePoints(QApplication::clipboard()->text()); });
    grid->addAction(paste_);
  }
  // The grid's right-click menu lists its own actions: copy and, when editing, paste.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  update();
}

const CubeSpline* FanCurveTransfer::currentSpline() const {
  const CoolerStore* fan = hooks_.fan();
  const int i = hooks_.currentCurve();
  // A missing fan, -1, or an index past the fan's curves gives null.
  if (!fan || i < 0 || i >= fan->NormalCharacter.Angles.count()) return nullptr;
  return &fan->NormalCharacter.Angles[i].Spline;
}

void FanCurveTransfer::update() {
  const CoolerStore* fan = hooks_.fan();
  const CubeSpline* curve = currentSpline();
  const bool hasCurves = fan && !fan->NormalCharacter.Angles.isEmpty();
  exportOne_->setEnabled(curve != nullptr);
  exportAll_->setEnabled(hasCurves);
  export_->setEnabled(hasCurves);
  import_->setEnabled(editing_ && fan);
  // Copy needs a curve with points; paste needs only a curve, so an empty curve can be filled.
  copy_->setEnabled(curve && curve->count() > 0);
  if (paste_) paste_->setEnabled(curve != nullptr);
}

void FanCurveTransfer::copyPoints() {
  if (const CubeSpline* curve = currentSpline(); curve && curve->count() > 0)
    QApplication::clipboard()->setText(formatPointsForClipboard(*curve, hooks_.units()));
}

bool FanCurveTransfer::pastePoints(const QString& text) {
  CoolerStore* fan = hooks_.fan();
  const int i = hooks_.currentCurve();
  // Checked here too, since pastePoints is public and can be called without the action.
  if (!editing_ || !fan || i < 0 || i >= fan->NormalCharacter.Angles.count()) return false;
  try {
    // Parsing comes first, so a refused text leaves the curve's points untouched.
    const auto points = parsePastedPoints(text, hooks_.units());
    replacePoints(fan->NormalCharacter.Angles[i].Spline, points);
  } catch (const ECurveText& e) {
    error(texts::kCurvePasteFailed.toString().arg(e.message()));
    return false;
  }
  hooks_.pointsChanged();
  update();
  return true;
}

bool FanCurveTransfer::exportCsv(const QString& path, bool all) {
  const CoolerStore* fan = hooks_.fan();
  const int curve = hooks_.currentCurve();
  if (!fan || (!all && (curve < 0 || curve >= fan->NormalCharacter.Angles.count()))) return false;
  // -1 asks formatCurvesCsv for every curve, otherwise only for the one at the index.
  const QString text =
      formatCurvesCsv(fan->NormalCharacter.Angles, all ? -1 : curve, hooks_.units());
  try {
    // Only file errors are caught here.
    writeFileAtomically(path, text.toUtf8());
  } catch (const EFileIo& e) {
    error(e.message());
    return false;
  }
  return true;
}

bool FanCurveTransfer::importCsv(const QString& path) {
  CoolerStore* fan = hooks_.fan();
  if (!editing_ || !fan) return false;
  int current = -1;
  try {
    // applyImportedCurves changes the curves only when it takes them all.
    current = applyImportedCurves(fan->NormalCharacter.Angles, readCurvesCsv(path, hooks_.units()));
  } catch (const Error& e) {
    error(texts::kCurveImportFailed.toString().arg(path, e.message()));
    return false;
  }
  // The index returned by applyImportedCurves goes to the window as the curve to make current.
  hooks_.curvesChanged(current);
  update();
  return true;
}

void FanCurveTransfer::chooseExport(bool all) {
  const CoolerStore* fan = hooks_.fan();
  if (!fan) return;
  QString proposed = fileNameOf(fan->Name);
  // A single curve's file name gets its blade angle, e.g. fan "A/B" at 30 proposes "A_B 30°.csv".
  if (!all)
    if (const int i = hooks_.currentCurve(); i >= 0 && i < fan->NormalCharacter.Angles.count())
      proposed += u" %1°"_s.arg(fan->NormalCharacter.Angles[i].Angle);
  const QString path = chooseCsvToSave(window_, u"Экспорт кривых в CSV"_s, proposed + u".csv"_s);
  // An empty path means the file dialog was cancelled; nothing is written.
  if (!path.isEmpty()) exportCsv(path, all);
}

void FanCurveTransfer::chooseImport() {
  const QString path = chooseCsvToOpen(window_, u"Импорт кривых из CSV"_s);
  if (!path.isEmpty()) importCsv(path);
}

void FanCurveTransfer::error(const QString& text) {
  QMessageBox::critical(window_, window_->windowTitle(), text);
}

}  // namespace vx::ui
