#pragma once

#include "ductfan/fan_curve_csv.h"
#include "ductfan/fan_store.h"

#include <QObject>

#include <functional>

class QAction;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vx::ui {

// The fan window's exchange of curves with files and spreadsheets: CSV
// export and import, copying and pasting the points grid. Import and paste
// change the fans in memory only; the window saves them with its OK, and
// its selection mode, which never saves, gets neither.
class FanCurveTransfer : public QObject {
  Q_OBJECT

 public:
  // What the window tells and does for the transfer.
  struct Hooks {
    std::function<CoolerStore*()> fan;  // the current fan, or nullptr
    std::function<int()> currentCurve;  // -1 for none
    std::function<CurveUnits()> units;  // those shown
    // After an import: the curves changed; the argument is to be current.
    std::function<void(int)> curvesChanged;
    // After a paste: the current curve's points changed.
    std::function<void()> pointsChanged;
  };

  // Puts copying (and, when editing, pasting) on the grid's shortcuts and
  // context menu. The buttons are the window's to place.
  FanCurveTransfer(QWidget* window, QTableWidget* grid, bool editing, Hooks hooks);

  QPushButton* exportButton() const { return export_; }
  QPushButton* importButton() const { return import_; }
  QAction* copyAction() const { return copy_; }
  QAction* pasteAction() const { return paste_; }

  // Enables what the current fan and curve allow.
  void update();

  void copyPoints();
  // The text's points replace the current curve's; a refusal is told and
  // changes nothing (false).
  bool pastePoints(const QString& text);
  // The current curve, or all curves with `all`, into the file.
  bool exportCsv(const QString& path, bool all);
  bool importCsv(const QString& path);

 private:
  void chooseExport(bool all);
  void chooseImport();
  const CubeSpline* currentSpline() const;
  void error(const QString& text);

  QWidget* window_;
  bool editing_;
  Hooks hooks_;
  QPushButton* export_ = nullptr;
  QPushButton* import_ = nullptr;
  QAction* exportOne_ = nullptr;
  QAction* exportAll_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
};

}  // namespace vx::ui
