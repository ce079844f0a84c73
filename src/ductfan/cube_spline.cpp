/*
 * Implements a natural cubic spline over points kept sorted by abscissa in three parallel arrays,
 * which grow by doubling and shrink by halving. Each edit checks validity only around the changed
 * point and marks the spline unbuilt unless it has fewer than three points. build() then rechecks
 * every neighbouring pair and solves the tridiagonal system. value, draw and getMaxima use the
 * curve only while it is built. The spline reads and writes a simple XML form, and
 * intersectSplines finds where two curves cross by bisection.
 */
#include "ductfan/cube_spline.h"

#include "ductfan/characteristic_texts.h"
#include "ductfan/pixels.h"
#include "model/xml_out.h"
#include "model/xml_values.h"

#include <QPainter>
#include <QPolygon>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace vx {

// The tolerance is relative, 1e-12, with an absolute floor of 1e-12: 1 and 1 + 1e-13 count as
// equal, and so do 0 and 1e-13.
bool CubeSpline::sameX(double a, double b) {
  return std::abs(a - b) <= std::max(std::min(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
}

void CubeSpline::checkIndex(int index) const {
  if (index < 0 || index >= count_) throw ERangeCheck();
}

// Capacity doubles from 1 until the points fit and halves once when fewer than half the slots are
// needed. Growing from 0 to 5 gives 8, and shrinking from 8 to 3 gives 4.
void CubeSpline::resize(int needed) {
  int capacity = capacity_;
  if (needed > capacity) {
    if (capacity == 0) capacity = 1;
    while (capacity < needed) capacity *= 2;
  } else if (needed < capacity / 2) {
    capacity = capacity < 2 ? 0 : capacity / 2;
  }
  if (capacity == capacity_) return;
  capacity_ = capacity;
  x_.resize(capacity);
  y_.resize(capacity);
  k_.resize(capacity);
}

// Only the one or two gaps touching point i are tested. With fewer than two points there is no
// gap, and the spline counts as valid.
bool CubeSpline::validAround(int i) const {
  if (count_ < 2) return true;
  if (i <= 0) return !sameX(x_[1], x_[0]);
  if (i >= count_ - 1) return !sameX(x_[count_ - 2], x_[count_ - 1]);
  return !sameX(x_[i], x_[i - 1]) && !sameX(x_[i + 1], x_[i]);
}

void CubeSpline::setAutoBuild(bool on) {
  autoBuild_ = on;
  // Switching auto-build on builds at once when the current points are not built.
  if (on && !built_) build();
}

// Returns the first slot whose abscissa is not below x, so a new point goes before equal ones. The
// exception is x at or above the last point, which goes after all points.
int CubeSpline::findInsertIndex(double x) const {
  if (count_ == 0) return 0;
  if (x <= x_[0]) return 0;
  if (x >= x_[count_ - 1]) return count_;
  for (int j = 0; j < count_; ++j)
    if (x <= x_[j]) return j;
  return count_;
}

int CubeSpline::addPoint(double x, double y) {
  const int index = findInsertIndex(x);
  insertPoint(index, x, y);
  return index;
}

void CubeSpline::addPoints(const std::vector<std::pair<double, double>>& points) {
  if (points.empty()) return;
  // addPoint puts a point before the points of an equal abscissa unless a
  // smaller one exists and none is larger (then it goes after them); each
  // group of equal abscissae is therefore built from both ends.
  std::map<double, std::deque<std::pair<double, double>>> groups;
  for (int i = 0; i < count_; ++i) groups[x_[i]].emplace_back(x_[i], y_[i]);
  double lowest = count_ > 0 ? x_[0] : 0;
  double highest = count_ > 0 ? x_[count_ - 1] : 0;
  bool any = count_ > 0;
  bool lastAtBack = false;
  for (const auto& point : points) {
    const double x = point.first;
    auto& group = groups[x];
    // Mirrors findInsertIndex against the points placed so far. Points (2,a) then (2,b) end up as
    // b, a. Points (1,p), (2,a), (2,b) end up as p, a, b, because the second 2 is above the lowest
    // and at the highest.
    lastAtBack = any && x > lowest && x >= highest;
    if (lastAtBack)
      group.push_back(point);
    else
      group.push_front(point);
    lowest = any ? std::min(lowest, x) : x;
    highest = any ? std::max(highest, x) : x;
    any = true;
  }
  const int total = count_ + static_cast<int>(points.size());
  resize(total);
  int i = 0;
  int lastIndex = 0;
  const double lastX = points.back().first;
  for (const auto& [x, group] : groups) {
    // lastIndex is the slot where the batch's final point landed, so validity is judged around it
    // as a single addPoint would judge it.
    if (x == lastX) lastIndex = lastAtBack ? i + static_cast<int>(group.size()) - 1 : i;
    for (const auto& [px, py] : group) {
      x_[i] = px;
      y_[i] = py;
      k_[i] = Coefficients{};
      ++i;
    }
  }
  count_ = total;
  valid_ = validAround(lastIndex);
  // Fewer than three valid points need no coefficients and count as built at once.
  built_ = valid_ && count_ < 3;
  if (autoBuild_) build();
}

bool CubeSpline::insertPoint(int index, double x, double y) {
  if (index < 0 || index > count_) throw ERangeCheck();
  resize(count_ + 1);
  // Points from index on shift one slot up; build() later rewrites the coefficients of every slot.
  for (int i = count_; i > index; --i) {
    x_[i] = x_[i - 1];
    y_[i] = y_[i - 1];
    k_[i] = k_[i - 1];
  }
  x_[index] = x;
  y_[index] = y;
  ++count_;
  valid_ = validAround(index);
  built_ = valid_ && count_ < 3;
  // Without auto-build, the result is true only for a valid spline of fewer than three points.
  return autoBuild_ ? build() : built_;
}

bool CubeSpline::deletePoint(int index) {
  checkIndex(index);
  for (int i = index; i < count_ - 1; ++i) {
    x_[i] = x_[i + 1];
    y_[i] = y_[i + 1];
    k_[i] = k_[i + 1];
  }
  --count_;
  resize(count_);
  // Validity is judged at the vacated slot, or at the new last point when the last point was
  // removed.
  if (count_ > 0) valid_ = validAround(index < count_ ? index : count_ - 1);
  built_ = valid_ && (count_ == 1 || count_ == 2);
  bool result = built_;
  if (autoBuild_) result = build();
  // This is reset after the build, so an invalid pair removed by this deletion no longer blocks
  // later builds; build() still rechecks every pair.
  valid_ = true;
  return result;
}

int CubeSpline::setPoint(int index, double x, double y) {
  checkIndex(index);
  if (x == x_[index] && y == y_[index]) return index;
  // The point keeps its slot while x stays strictly between its neighbours, or beyond its one
  // neighbour at an end. Otherwise it moves, and the points between shift.
  const bool keeps = count_ == 1 ||
                     (index > 0 && x > x_[index - 1] && index < count_ - 1 && x < x_[index + 1]) ||
                     (index == 0 && x < x_[1]) || (index == count_ - 1 && x > x_[count_ - 2]);
  int target = index;
  if (!keeps) {
    // findInsertIndex still sees the old point, so moving right needs one slot less. In 1, 2, 3,
    // 4, moving the 2 to 3.5 finds slot 3 and ends in slot 2.
    target = findInsertIndex(x);
    if (target > index) {
      for (int i = index; i < target - 1; ++i) {
        x_[i] = x_[i + 1];
        y_[i] = y_[i + 1];
        k_[i] = k_[i + 1];
      }
      --target;
    } else if (target < index) {
      for (int i = index; i > target; --i) {
        x_[i] = x_[i - 1];
        y_[i] = y_[i - 1];
        k_[i] = k_[i - 1];
      }
    }
  }
  x_[target] = x;
  y_[target] = y;
  valid_ = validAround(target);
  built_ = valid_ && count_ < 3;
  if (autoBuild_) build();
  return target;
}

bool CubeSpline::build() {
  // Validity is judged around the last change only; an equal pair left from
  // an earlier change must not be divided by.
  for (int i = 1; i < count_ && valid_; ++i)
    if (sameX(x_[i], x_[i - 1])) valid_ = false;
  if (!valid_) {
    built_ = false;
    return false;
  }
  if (count_ < 3) {
    built_ = true;
    return true;
  }
  k_[0] = Coefficients{};
  // Forward sweep over the interior points. Each pass stores in k_[k] the P and Q for which half
  // the second derivative at k equals Q times that at k + 1, plus P. Zero coefficients at the
  // first point make its value zero.
  for (int k = 1; k <= count_ - 2; ++k) {
    const double h0 = x_[k] - x_[k - 1];
    const double h1 = x_[k + 1] - x_[k];
    const double F = (y_[k + 1] - y_[k]) / h1 - (y_[k] - y_[k - 1]) / h0;
    const double u = (h0 / 3) * k_[k - 1].Q + (h0 + h1) * 2 / 3;
    k_[k] = Coefficients{0, 0, 0, (F - (h0 / 3) * k_[k - 1].P) / u, -(h1 / 3) / u};
  }
  double c = 0;  // half the second derivative at X[i]: zero at the last point
  // Back sweep: each pass turns the value at point i into the value at i − 1. It stores the
  // interval's B, C and D in k_[i − 1], measured back from the interval's right end x_[i].
  for (int i = count_ - 1; i >= 1; --i) {
    Coefficients& r = k_[i - 1];
    const double h = x_[i] - x_[i - 1];
    const double dy = y_[i] - y_[i - 1];
    const double cPrev = r.Q * c + r.P;
    r.C = c;
    r.D = (cPrev - c) / (3 * h);
    r.B = -dy / h + (c - cPrev) * h / 3 - c * h;
    c = cPrev;
  }
  built_ = true;
  return true;
}

// Interval i runs from x_[i − 1] to x_[i] and is a cubic in the distance t back from its right
// end, so t = 0 gives y_[i] exactly.
double CubeSpline::intervalValue(int i, double x) const {
  const Coefficients& r = k_[i - 1];
  const double t = x_[i] - x;
  return y_[i] + r.B * t + r.C * t * t + r.D * t * t * t;
}

double CubeSpline::value(double x) const {
  // An unbuilt or empty spline reads as 0. Outside the points x is clamped, so the curve is flat
  // beyond its ends.
  if (!built_ || count_ == 0) return 0;
  x = std::clamp(x, x_[0], x_[count_ - 1]);
  if (count_ == 1) return y_[0];
  // With two points the result is the straight line through them.
  if (count_ == 2) return y_[0] + (y_[1] - y_[0]) / (x_[1] - x_[0]) * (x - x_[0]);
  for (int i = 1; i < count_; ++i)
    if (x < x_[i]) return intervalValue(i, x);
  // This is reached only when x equals the last abscissa.
  return y_[count_ - 1];
}

std::pair<double, double> CubeSpline::getMaxima() const {
  double maxX = 0, maxValue = 0;
  if (built_ && count_ > 0) {
    // The first value returned is always the last abscissa. The second is the largest value
    // sampled in roughly 1000 steps from the first point.
    maxX = x_[count_ - 1];
    maxValue = value(x_[0]);
    const double step = (x_[count_ - 1] - x_[0]) / 1000;
    // A single point, or equal ends, gives a zero step, and only the first point's value is taken.
    if (step != 0)
      for (double x = x_[0]; x <= x_[count_ - 1]; x += step)
        maxValue = std::max(maxValue, value(x));
  }
  return {maxX, maxValue};
}

double CubeSpline::getX(int index) const {
  checkIndex(index);
  return x_[index];
}

double CubeSpline::getY(int index) const {
  checkIndex(index);
  return y_[index];
}

const CubeSpline::Coefficients& CubeSpline::coefficients(int index) const {
  checkIndex(index);
  return k_[index];
}

// A null source changes nothing. Only the points and the source's validity are copied; the
// coefficients are rebuilt by build(), which runs whatever either auto-build flag says.
void CubeSpline::assign(const CubeSpline* source) {
  if (!source) return;
  resize(source->count_);
  count_ = source->count_;
  std::copy_n(source->x_.begin(), count_, x_.begin());
  std::copy_n(source->y_.begin(), count_, y_.begin());
  valid_ = source->valid_;
  build();
  autoBuild_ = source->autoBuild_;
}

// Returns the first point within dx and dy of (x, y), in the curve's own units, or −1 when no
// point is that close.
int CubeSpline::findNear(double x, double y, double dx, double dy) const {
  for (int i = 0; i < count_; ++i)
    if (std::abs(x_[i] - x) <= dx && std::abs(y_[i] - y) <= dy) return i;
  return -1;
}

void CubeSpline::draw(QPainter& painter, const QRect& rect, double x0, double y0, double kx,
                      double ky, quint8 pointRadius, int selected,
                      const QColor& selectedColour) const {
  // Nothing is drawn for an empty spline or a non-positive scale. Values grow upward from the
  // rect's bottom edge.
  if (count_ == 0 || !(kx > 0) || !(ky > 0)) return;
  const auto sx = [&](double x) { return toPixel((x - x0) * kx + rect.left()); };
  const auto sy = [&](double y) { return toPixel(rect.bottom() - (y - y0) * ky); };
  // An unbuilt spline shows only its points.
  if (built_) {
    if (count_ == 2) {
      painter.drawLine(sx(x_[0]), sy(y_[0]), sx(x_[1]), sy(y_[1]));
    } else if (count_ > 2) {
      QPolygon line;
      line << QPoint(sx(x_[0]), sy(y_[0]));
      for (int i = 1; i < count_; ++i) {
        // About 15 samples per interval. The floor on the step keeps near-equal abscissae from
        // making the loop run without end.
        const double s = std::max(x_[i] - x_[i - 1], 0.01) / 15;
        for (double x = x_[i - 1]; x <= x_[i]; x += s)
          line << QPoint(sx(x), sy(intervalValue(i, x)));
      }
      painter.drawPolyline(line);
    }
  }
  if (pointRadius == 0) return;
  const int r = pointRadius;
  for (int i = 0; i < count_; ++i) {
    const QRect box(QPoint(sx(x_[i]) - r, sy(y_[i]) - r), QPoint(sx(x_[i]) + r, sy(y_[i]) + r));
    // The selected point gets a black outline and the given fill, and the painter's pen and brush
    // are restored afterwards.
    if (i == selected) {
      const QPen pen = painter.pen();
      const QBrush brush = painter.brush();
      painter.setPen(Qt::black);
      painter.setBrush(selectedColour);
      painter.drawEllipse(box);
      painter.setPen(pen);
      painter.setBrush(brush);
    } else {
      painter.drawEllipse(box);
    }
  }
}

// Writes one Point for each stored point, whether or not the spline is valid.
void CubeSpline::writeXml(XmlOut& out) const {
  out.start(u"Spline");
  for (int i = 0; i < count_; ++i) {
    out.start(u"Point");
    out.attribute(u"X", formatXmlReal(x_[i]));
    out.attribute(u"Y", formatXmlReal(y_[i]));
    out.end();
  }
  out.end();
}

QString CubeSpline::saveToXml() const {
  XmlOut out(/*indent=*/false);
  writeXml(out);
  return out.text();
}

// The points read are added to those already present; nothing is replaced. Auto-build is left off
// once the root is seen, so the spline comes back unbuilt unless it has fewer than three valid
// points.
void CubeSpline::loadFromXml(const QString& xml) {
  QXmlStreamReader reader(xml);
  std::vector<std::pair<double, double>> points;
  // The points read before an error stay, as they would one by one.
  const auto fail = [&](const QString& why) {
    addPoints(points);
    throw ECharacteristicXml(u"Spline: " + why);
  };
  const auto coordinate = [&](const QXmlStreamAttributes& a, QStringView name) {
    const QString text = a.value(name.toString()).toString();
    // Blank or unparseable text fails, and fail always throws, so an empty value is never
    // dereferenced.
    const auto value = text.trimmed().isEmpty() ? std::nullopt : parseXmlReal(text);
    if (!value) fail(texts::kAttributeNotANumber.toString().arg(name, text));
    return *value;
  };
  bool root = false;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::DTD) fail(texts::kDocumentTypeRefused.toString());
    if (token != QXmlStreamReader::StartElement) continue;
    // A second top-level element fails. The root's name is not checked, and its children other
    // than Point are skipped.
    if (root) fail(texts::kSeveralRoots.toString());
    root = true;
    autoBuild_ = false;
    while (reader.readNextStartElement()) {
      if (reader.name() != u"Point") {
        reader.skipCurrentElement();
        continue;
      }
      const QXmlStreamAttributes a = reader.attributes();
      if (!a.hasAttribute(QStringLiteral("X")) || !a.hasAttribute(QStringLiteral("Y")))
        fail(texts::kPointWithoutXY.toString());
      // The limit is tested before the point is added, so exactly kMaxCurvePoints points are
      // accepted.
      if (points.size() == kMaxCurvePoints) fail(texts::kTooManyPoints.toString());
      const double x = coordinate(a, u"X");
      points.emplace_back(x, coordinate(a, u"Y"));
      reader.skipCurrentElement();
    }
  }
  // A parse error is reported after the loop, and the points read up to it are kept.
  if (reader.hasError()) fail(texts::kNotWellFormedXml.toString());
  if (!root) fail(texts::kNoSplineElement.toString());
  addPoints(points);
}

std::pair<double, double> intersectSplines(const CubeSpline* a, const CubeSpline* b) {
  // A missing curve, a b with fewer than two points, or no sign change all give (0, 0).
  if (!a || !b || b->count() < 2) return {0, 0};
  int bracket = -1;
  for (int i = 0; i + 1 < b->count(); ++i) {
    const double d0 = b->getY(i) - a->value(b->getX(i));
    const double d1 = b->getY(i + 1) - a->value(b->getX(i + 1));
    // Takes the first pair of b's points where b − a changes sign or touches zero. A NaN
    // difference also fails the test and is taken as a bracket.
    if (!(d0 * d1 > 0)) {
      bracket = i;
      break;
    }
  }
  if (bracket < 0) return {0, 0};
  double lo = b->getX(bracket);
  double hi = b->getX(bracket + 1);
  double aLo = a->value(lo);
  double mid = 0, aMid = 0;
  do {
    mid = (lo + hi) * 0.5;
    aMid = a->value(mid);
    // Between neighbouring doubles the interval cannot narrow any further.
    if (mid == lo || mid == hi) break;
    // If b − a has the same sign at mid as at lo, the crossing lies above mid. b is evaluated on
    // its curve here, not at its points.
    if ((b->value(mid) - aMid) * (b->value(lo) - aLo) > 0) {
      lo = mid;
      aLo = aMid;
    } else {
      hi = mid;
    }
  } while (std::abs(lo - hi) > 0.001);
  // Returns the last midpoint, which lies inside the final interval of width at most 0.001,
  // together with a's value there.
  return {mid, aMid};
}

}  // namespace vx
