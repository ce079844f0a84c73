#pragma once

#include "calc/fan_reach.h"

#include <QDialog>

namespace vx::ui {

// How far the chosen fan ventilates the working as its duct grows: the
// chart, what it means in words and days, and the lengths computed.
class ReachDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReachDialog(FanReach reach, QWidget* parent = nullptr);

  const FanReach& reach() const { return reach_; }

 private:
  void saveChart();

  FanReach reach_;
};

// The chart of a reach, drawn to the widget's size.
class ReachChartView : public QWidget {
  Q_OBJECT

 public:
  ReachChartView(const FanReach& reach, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {780, 430}; }
  QSize minimumSizeHint() const override { return {480, 300}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const FanReach& reach_;
};

}  // namespace vx::ui
