#pragma once

#include <QColor>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace vx::test {

// A paint device that keeps what was painted on it instead of pixels: the
// texts with their positions, the lines, polylines and ellipses with the pen
// colour. Lets a test ask what a chart says and how many lines it drew.
class RecordingPaintDevice : public QPaintDevice {
 public:
  struct Text {
    QString text;
    QPointF position;  // the baseline's left end
  };
  struct Line {
    QLineF line;
    QColor colour;
  };
  struct Polyline {
    std::vector<QPointF> points;
    QColor colour;
  };
  struct Ellipse {
    QRectF box;
    QColor colour;
  };

  RecordingPaintDevice(int width, int height);
  ~RecordingPaintDevice() override;

  QPaintEngine* paintEngine() const override;

  std::vector<Text> texts;
  std::vector<Line> lines;
  std::vector<Polyline> polylines;
  std::vector<Ellipse> ellipses;

  // The texts painted, in order.
  QStringList textList() const;
  // The lines painted in the colour.
  std::vector<QLineF> linesIn(const QColor& colour) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  int width_;
  int height_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vx::test
