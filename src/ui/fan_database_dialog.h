#pragma once

#include "calc/fan_suggestions.h"
#include "ductfan/cube_spline.h"
#include "ductfan/fan_chart.h"
#include "ductfan/fan_database.h"
#include "model/app_settings.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace vx {
class Project;
}

namespace vx::ui {

class FanChartView;
class FanSuggestionList;
class FanCurveTransfer;

// The fan database window. Editing: fans, blade angles and curve points of
// the database folder, saved together with OK. Selection: a fan and blade
// angle for the project's current working, written back with "Вставить".
class FanDatabaseDialog : public QDialog {
  Q_OBJECT

 public:
  // Editing the database of the settings' folder (the default folder when
  // the setting is empty).
  explicit FanDatabaseDialog(const CoolerEditProperties& settings, QWidget* parent = nullptr);
  // Choosing the fan of the project's current working: its kept fan and
  // blade angle are current, its duct characteristic and required point
  // shown, the fans scaled to its connection scheme.
  FanDatabaseDialog(const CoolerEditProperties& settings, Project& project,
                    QWidget* parent = nullptr);
  ~FanDatabaseDialog() override;

  // The settings as the window leaves them (the display units may change).
  const CoolerEditProperties& settings() const { return settings_; }
  bool isSelection() const { return project_ != nullptr; }

  // For the tests and the screenshots.
  FanDatabase& database() { return database_; }
  FanChartView* chartView() const { return chart_; }
  const FanChartGeometry& chartGeometry() const { return geometry_; }
  int currentFan() const { return fanIndex_; }
  int currentCurve() const;
  void setCurrentFan(int index);
  void setCurrentCurve(int index);
  QString coordinateText() const;
  QString crossingText() const;
  QPushButton* okButton() const { return ok_; }
  FanSuggestionList* suggestionList() const { return suggestions_; }
  int schemeCode() const { return schemeCode_; }
  FanCurveTransfer* curveTransfer() const { return transfer_; }

  void accept() override;

 private:
  friend class FanChartView;
  void build();
  void loadDatabase();
  void showFan();
  void showCurve();
  void showPoints();
  void updateButtons();
  void updateOperatingPoints();
  void redraw();
  // Selection: the fans that would do, and one of them taken.
  void fillSuggestions();
  void takeSuggestion(const FanSuggestion& suggestion);

  void addFan();
  void renameFan();
  void copyFan();
  void deleteFan();
  void addCurve();
  void changeCurve();
  void deleteCurve();
  void pointEdited(int row, int column);
  void deleteSelectedPoint();
  void rangeChanged(int which);
  void unitsChanged();
  bool commitFlow(QLineEdit* edit, QScrollBar* bar);

  // The chart's mouse.
  void paintChart(QPainter& painter, const QRect& rect);
  void chartMouseMove(QPoint at, Qt::MouseButtons buttons);
  void chartMousePress(QPoint at, Qt::MouseButton button);
  void chartMouseRelease();
  void chartContextMenu(QPoint at, QPoint global);

  CoolerStore* fan();
  CoolerCharacter* family();
  CubeSpline* curveSpline();
  double shownQ(double q) const;
  double shownH(double h) const;
  double internalQ(double shown) const;
  double internalH(double shown) const;
  QString number(double v, int decimals = 2) const;
  std::optional<double> parseNumber(const QString& text) const;
  void error(const QString& text);
  bool confirm(const QString& text);

  CoolerEditProperties settings_;
  Project* project_ = nullptr;
  FanDatabase database_{QString{}};
  // Selection: the fans as the folder has them, before the scheme scales
  // them; each scheme a suggestion takes starts again from these.
  FanDatabase unscaled_{QString{}};
  QStringList loadErrors_;
  int fanIndex_ = -1;
  bool filling_ = false;

  // Selection: what the working asks for.
  std::optional<CubeSpline> duct_;
  double Qreq_ = 0, Hreq_ = 0;
  int schemeCode_ = 1;
  double Q1_ = 0, Q2_ = 0, H1_ = 0, H2_ = 0;

  // The chart's mouse state.
  FanChartGeometry geometry_;
  int hotPoint_ = -1;
  bool dragging_ = false;
  double cursorQ_ = 0, cursorH_ = 0;
  QImage background_;

  QComboBox* cbCooler_ = nullptr;
  QPushButton *addFan_ = nullptr, *renameFan_ = nullptr, *copyFan_ = nullptr, *deleteFan_ = nullptr;
  QListWidget* lbAngle_ = nullptr;
  QLineEdit *edAngle_ = nullptr, *edRotSpeed_ = nullptr;
  QPushButton *addAngle_ = nullptr, *changeAngle_ = nullptr, *deleteAngle_ = nullptr;
  QTableWidget* pointGrid_ = nullptr;
  QTabWidget* pages_ = nullptr;
  FanChartView* chart_ = nullptr;
  QScrollBar *sbPoint1_ = nullptr, *sbPoint2_ = nullptr;
  QCheckBox* onlySelect_ = nullptr;
  QLabel *lblCoord_ = nullptr, *lblCrossing_ = nullptr;
  QGroupBox* ranges_ = nullptr;
  QSpinBox* range_[6] = {};
  QGroupBox* operating_ = nullptr;
  QLineEdit *edQ1_ = nullptr, *edQ2_ = nullptr, *edH1_ = nullptr, *edH2_ = nullptr;
  QLineEdit *edA_ = nullptr, *edB_ = nullptr;
  QLabel *q1Unit_ = nullptr, *q2Unit_ = nullptr, *h1Unit_ = nullptr, *h2Unit_ = nullptr;
  QButtonGroup *qDims_ = nullptr, *hDims_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
  FanCurveTransfer* transfer_ = nullptr;
  FanSuggestionList* suggestions_ = nullptr;
};

// The 560 × 297 chart of the window.
class FanChartView : public QWidget {
  Q_OBJECT

 public:
  explicit FanChartView(FanDatabaseDialog& dialog);
  QSize sizeHint() const override { return {560, 297}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  FanDatabaseDialog& dialog_;
};

}  // namespace vx::ui
