#pragma once

#include "model/errors.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

class QPainter;

namespace vx {
class XmlOut;
}

namespace vx {

// A characteristic in one of its stored XML forms (a spline, a fan) that
// cannot be read: "Spline: " or "CoolerStore: " and why.
class ECharacteristicXml : public Error {
 public:
  using Error::Error;
};

// The most points a stored curve may have: far beyond any real one, and a
// bound on what a hostile file can make us hold.
inline constexpr int kMaxCurvePoints = 100000;

// An index outside the points of a spline.
class ERangeCheck : public std::out_of_range {
 public:
  ERangeCheck() : std::out_of_range("Range check error") {}
};

// A set of points (X, Y) in ascending order of X with a natural cubic spline
// through them: every fan curve and every duct characteristic is one
// (X = flow in m³/s, Y = pressure in mm of water column).
class CubeSpline {
 public:
  // The coefficients of the interval from X[i-1] to X[i], stored at i-1:
  // S(x) = Y[i] + B·t + C·t² + D·t³ with t = X[i] − x; P and Q are the sweep
  // coefficients of the tridiagonal solution.
  struct Coefficients {
    double D = 0, C = 0, B = 0, P = 0, Q = 0;
  };

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  bool valid() const { return valid_; }
  bool built() const { return built_; }
  bool autoBuild() const { return autoBuild_; }
  // Switching it on while not built builds.
  void setAutoBuild(bool on);

  int addPoint(double x, double y);
  // Adds the points as addPoint would one after another (equal abscissae end
  // up in the same places), without shifting the arrays for each: readers
  // of stored curves use it. The points must be finite.
  void addPoints(const std::vector<std::pair<double, double>>& points);
  bool insertPoint(int index, double x, double y);
  bool deletePoint(int index);
  int setPoint(int index, double x, double y);
  int findInsertIndex(double x) const;
  bool build();
  double value(double x) const;
  // (largest X, largest value on a sampling of a thousand steps)
  std::pair<double, double> getMaxima() const;
  double getX(int index) const;
  double getY(int index) const;
  const Coefficients& coefficients(int index) const;
  // Copies the points and Valid, builds, then takes AutoBuild; nullptr does nothing.
  void assign(const CubeSpline* source);
  // The first point within (dx, dy) of (x, y), or -1.
  int findNear(double x, double y, double dx, double dy) const;
  // Draws the curve (and, with a radius, its points) in pixels
  // x = round((X − x0)·kx + left), y = round(bottom − (Y − y0)·ky).
  void draw(QPainter& painter, const QRect& rect, double x0, double y0, double kx, double ky,
            quint8 pointRadius, int selected, const QColor& selectedColour) const;

  // The points as XML: root "Spline", one "Point" with attributes X and Y each.
  QString saveToXml() const;
  // The same element written into a larger document.
  void writeXml(XmlOut& out) const;
  // Adds the points of such a text (AutoBuild switched off, not built).
  // Raises ECharacteristicXml for malformed XML, a number that does not
  // convert or is not finite, a point without X or Y or more than
  // kMaxCurvePoints points; the points read before the error are added.
  void loadFromXml(const QString& xml);

  // Abscissae equal within the relative tolerance of the splines.
  static bool sameX(double a, double b);

 private:
  void checkIndex(int index) const;
  void resize(int needed);
  bool validAround(int index) const;
  double intervalValue(int i, double x) const;

  std::vector<double> x_, y_;
  std::vector<Coefficients> k_;
  int capacity_ = 0;
  int count_ = 0;
  bool valid_ = false;
  bool built_ = false;
  bool autoBuild_ = false;
};

// The first crossing of curve a with curve b, searched along b's points:
// (x, a's value there), or (0, 0) when there is none.
std::pair<double, double> intersectSplines(const CubeSpline* a, const CubeSpline* b);

}  // namespace vx
