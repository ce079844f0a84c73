/*
 * The painter's calls on a RecordingPaintDevice reach its private Engine, which draws nothing: it
 * maps each point through the current transform and appends texts, lines, polylines and ellipses,
 * each with the current pen colour, to the device's public vectors. updateState records that pen
 * colour and transform before the draw calls that use them. The device reports fixed sizes and a
 * fixed 96 dpi, and textList and linesIn read the recorded vectors back.
 */
#include "support/recording_paint_device.h"

#include <QPolygonF>
#include <QStringList>
#include <QTextItem>

namespace vx::test {

class RecordingPaintDevice::Engine : public QPaintEngine {
 public:
  explicit Engine(RecordingPaintDevice& device)
      : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // Only the pen's colour and the transform are kept; brush, font and clip changes are dropped, so
  // recorded items carry no other state.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen().color();
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  // Pixmaps, like rectangles below, leave no record, so a test cannot count them.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // Qt paints a text of several scripts (Latin and Cyrillic) as several
    // items side by side; they are one text again.
    const QPointF at = transform_.map(p);
    // Example: an item at x 10 with width 30 leaves textEnd_ at 40; a next item whose baseline is
    // within 0.01 of the last text's and which starts within 0.5 of x 40 is appended to that text
    // instead of recorded apart.
    if (!device_.texts.empty() && qAbs(at.y() - device_.texts.back().position.y()) < 0.01 &&
        qAbs(at.x() - textEnd_) < 0.5) {
      device_.texts.back().text += item.text();
    } else {
      device_.texts.push_back({item.text(), at});
    }
    textEnd_ = at.x() + item.width();
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) device_.lines.push_back({transform_.map(lines[i]), pen_});
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i)
      device_.lines.push_back({transform_.map(QLineF(lines[i])), pen_});
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << points[i];
    record(polygon, mode);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << QPointF(points[i]);
    record(polygon, mode);
  }
  void drawEllipse(const QRectF& box) override {
    device_.ellipses.push_back({transform_.mapRect(box), pen_});
  }
  void drawEllipse(const QRect& box) override { drawEllipse(QRectF(box)); }
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}

 private:
  void record(const QPolygonF& polygon, PolygonDrawMode mode) {
    if (mode != PolylineMode) return;  // filled shapes are not charted lines
    const QPolygonF mapped = transform_.map(polygon);
    device_.polylines.push_back({std::vector<QPointF>(mapped.begin(), mapped.end()), pen_});
  }

  RecordingPaintDevice& device_;
  QColor pen_;
  QTransform transform_;
  qreal textEnd_ = 0;
};

RecordingPaintDevice::RecordingPaintDevice(int width, int height)
    : width_(width), height_(height), engine_(std::make_unique<Engine>(*this)) {}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const {
  return engine_.get();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return width_;
    case PdmHeight:
      return height_;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      // A fixed resolution makes sizes given in millimetres or points come out in the same pixels
      // on every machine.
      return 96;
    case PdmDepth:
      return 32;
    case PdmNumColors:
      return 1 << 24;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    case PdmWidthMM:
      // Millimetres at 96 dpi are pixels times 25.4/96, written as 254/960 in integers: 960 pixels
      // give 254 mm, and the division truncates.
      return width_ * 254 / 960;
    case PdmHeightMM:
      return height_ * 254 / 960;
  }
  // Metrics not listed above are reported as 0.
  return 0;
}

QStringList RecordingPaintDevice::textList() const {
  QStringList list;
  for (const Text& t : texts) list << t.text;
  return list;
}

std::vector<QLineF> RecordingPaintDevice::linesIn(const QColor& colour) const {
  std::vector<QLineF> found;
  for (const Line& l : lines)
    if (l.colour == colour) found.push_back(l.line);
  return found;
}

}  // namespace vx::test
