/*
 * Exercises CubeSpline, a set of points kept in ascending X order that build() turns into natural
 * cubic pieces, whose value() interpolates between the points and clamps beyond the first and
 * last. The tests cover editing (add, insert, delete, move) with its ERangeCheck errors and
 * capacity halving, and the rule that equal abscissae make the curve invalid. They also cover
 * nearest-point and maxima queries, copying, XML saving and loading with ECharacteristicXml
 * errors, bulk adding, intersectSplines and drawing onto a QImage. Most cases start from make,
 * which adds points one at a time and builds by default.
 */
#include "ductfan/cube_spline.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Points are added in the order given, so tests can feed unsorted or equal abscissae; passing
// false leaves the spline unbuilt so a later step is checked before any coefficients exist.
CubeSpline make(std::initializer_list<std::pair<double, double>> points, bool build = true) {
  CubeSpline s;
  for (const auto& [x, y] : points) s.addPoint(x, y);
  if (build) s.build();
  return s;
}

TEST(CubeSpline, EmptyOneAndTwoPoints) {
  CubeSpline empty;
  // An empty spline answers zero everywhere, reports (0, 0) as maxima and holds no storage.
  EXPECT_EQ(empty.value(1), 0);
  EXPECT_EQ(empty.getMaxima(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(empty.capacity(), 0);
  EXPECT_FALSE(empty.valid());
  EXPECT_FALSE(empty.built());

  const CubeSpline one = make({{2, 5}});
  // With one point the curve is constant at its Y on both sides of the point and at the point
  // itself.
  for (double x : {-10.0, 2.0, 7.0}) EXPECT_EQ(one.value(x), 5);

  const CubeSpline two = make({{0, 0}, {2, 4}});
  // Two points give a straight line: halfway between (0, 0) and (2, 4) is 2, and beyond either end
  // the value clamps to that end's Y.
  EXPECT_EQ(two.value(1), 2);
  EXPECT_EQ(two.value(-1), 0);
  EXPECT_EQ(two.value(3), 4);
}

TEST(CubeSpline, NaturalSplineThroughItsKnots) {
  CubeSpline s = make({{0, 1}, {1, 3}, {2, 2}, {4, 5}, {5, 4}});
  ASSERT_TRUE(s.built());
  // Every knot must be reproduced to rounding error.
  for (int i = 0; i < s.count(); ++i) EXPECT_NEAR(s.value(s.getX(i)), s.getY(i), 1e-12) << i;
  EXPECT_NEAR(s.value(-3), 1, 1e-12) << "clamped below";
  EXPECT_EQ(s.value(9), 4) << "clamped above";
  // Second derivative zero at both ends: C (half of it) at the last knot is
  // 0, and the first interval's curvature vanishes at X[0].
  EXPECT_EQ(s.coefficients(s.count() - 2).C, 0);
  const CubeSpline::Coefficients& first = s.coefficients(0);
  const double t0 = s.getX(1) - s.getX(0);
  EXPECT_NEAR(2 * first.C + 6 * first.D * t0, 0, 1e-12);
  // Smooth at an inner knot: both neighbouring pieces agree on the slope.
  const double h = 1e-7;
  // Forward and backward difference quotients with a step of 1e-7 around X = 2 must agree within
  // 1e-4, which a kink in the slope would break.
  EXPECT_NEAR((s.value(2) - s.value(2 - h)) / h, (s.value(2 + h) - s.value(2)) / h, 1e-4);
}

TEST(CubeSpline, EqualAbscissaeAreRefused) {
  CubeSpline s = make({{1, 1}, {2, 2}, {3, 3}});
  // Adding X = 1 to a spline that already has X = 1 returns index 0; from then on the spline is
  // invalid, refuses to build and its values are zero.
  EXPECT_EQ(s.addPoint(1, 7), 0) << "an equal X goes before the first point";
  EXPECT_FALSE(s.valid());
  EXPECT_FALSE(s.build());
  EXPECT_EQ(s.value(1.5), 0);

  // An equal pair that survived an earlier change must not be divided by.
  CubeSpline hidden = make({{1, 1}, {1, 2}, {3, 3}}, false);
  hidden.addPoint(10, 4);  // valid around its own place
  EXPECT_FALSE(hidden.build());
  EXPECT_EQ(hidden.value(2), 0);
  // The tolerance is relative: a gap of 1e-7 at 1e6 counts as equal, while a gap of 1e-9 at 1 does
  // not.
  EXPECT_TRUE(CubeSpline::sameX(1e6, 1e6 + 1e-7));
  EXPECT_FALSE(CubeSpline::sameX(1, 1 + 1e-9));
}

TEST(CubeSpline, InsertDeleteAndTheirRanges) {
  CubeSpline s = make({{1, 1}, {2, 2}});
  // Inserting at index count is allowed and appends; the result is false because three points are
  // not yet built. Index 4 with three points is out of range.
  EXPECT_FALSE(s.insertPoint(2, 3, 3)) << "at Count: appends; three points need building";
  EXPECT_EQ(s.getX(2), 3);
  EXPECT_THROW(s.insertPoint(4, 5, 5), ERangeCheck);
  EXPECT_THROW(s.getX(3), ERangeCheck);
  EXPECT_THROW(s.deletePoint(-1), ERangeCheck);
  try {
    s.getY(9);
  } catch (const ERangeCheck& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  EXPECT_EQ(s.count(), 3);
  // Three points occupy a capacity of four; deleting down to one halves it to two, and deleting
  // the last halves it to one rather than zero.
  EXPECT_EQ(s.capacity(), 4);
  s.deletePoint(0);
  s.deletePoint(0);
  EXPECT_EQ(s.capacity(), 2) << "halved once the count is below half";
  EXPECT_TRUE(s.built()) << "a single point needs no coefficients";
  s.deletePoint(0);
  EXPECT_EQ(s.capacity(), 1) << "halved once more, not to nothing";
}

TEST(CubeSpline, FindInsertIndexAndSetPoint) {
  CubeSpline s = make({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  EXPECT_EQ(s.findInsertIndex(0.5), 0);
  // An X equal to an existing point's goes before that point, except at the last point, where it
  // goes after it (index 4 with four points).
  EXPECT_EQ(s.findInsertIndex(1), 0);
  EXPECT_EQ(s.findInsertIndex(2.5), 2);
  EXPECT_EQ(s.findInsertIndex(4), 4) << "at the last point it goes after";
  CubeSpline one = make({{1, 1}});
  EXPECT_EQ(one.findInsertIndex(1), 0);

  // Moving the first point to X = 3.5 re-sorts it between 3 and 4 and returns its new index 2; the
  // new Y travels with it.
  EXPECT_EQ(s.setPoint(0, 3.5, 9), 2) << "the first point moved past the third";
  std::vector<double> xs;
  for (int i = 0; i < s.count(); ++i) xs.push_back(s.getX(i));
  EXPECT_EQ(xs, (std::vector<double>{2, 3, 3.5, 4}));
  EXPECT_EQ(s.getY(2), 9);
  EXPECT_EQ(s.setPoint(3, 0.5, 0), 0) << "the last point moved to the front";
  EXPECT_EQ(s.getX(0), 0.5);
  // A move that keeps the point between its neighbours leaves its index unchanged.
  EXPECT_EQ(s.setPoint(1, 2.5, 7), 1) << "within its neighbours it stays";
}

TEST(CubeSpline, NearestPointMaximaAndCopies) {
  CubeSpline s = make({{0, 0}, {1, 5}, {2, 1}});
  // findNear takes a position and tolerances in X and Y; (1.05, 4.9) lies within 0.1 and 0.2 of
  // (1, 5). When the box holds several points, the lowest index wins; an empty box gives -1.
  EXPECT_EQ(s.findNear(1.05, 4.9, 0.1, 0.2), 1);
  EXPECT_EQ(s.findNear(1, 2, 5, 5), 0) << "the lowest index in the box";
  EXPECT_EQ(s.findNear(9, 9, 0.1, 0.1), -1);
  const auto [maxX, maxY] = s.getMaxima();
  // maxX is the last point's X, while maxY is a curve value above every knot's Y.
  EXPECT_EQ(maxX, 2);
  EXPECT_GT(maxY, 5.0) << "the curve rises above its middle knot";
  CubeSpline copy;
  copy.setAutoBuild(true);
  // assign copies the points and the built state and takes the source's AutoBuild flag over the
  // true set just before; assigning nullptr leaves the copy as it was.
  copy.assign(&s);
  EXPECT_TRUE(copy.built());
  EXPECT_FALSE(copy.autoBuild()) << "AutoBuild is the source's";
  EXPECT_EQ(copy.value(0.5), s.value(0.5));
  copy.assign(nullptr);
  EXPECT_EQ(copy.count(), 3);
}

TEST(CubeSpline, XmlRoundTripAndErrors) {
  const CubeSpline s = make({{0.5, 600}, {1e-7, 1.25}, {2, 450.5}});
  const QString xml = s.saveToXml();
  // Saving writes the points in ascending X order, whatever order they were added in, using
  // exponent form for 1e-7 and no trailing zeros.
  EXPECT_EQ(
      xml,
      u"<Spline><Point X=\"1E-7\" Y=\"1.25\"/><Point X=\"0.5\" Y=\"600\"/><Point X=\"2\" Y=\"450.5\"/></Spline>"_s);
  CubeSpline back = make({{1, 1}});
  // Loading adds to the existing point (1, 1), so the sorted result is 1e-7, 0.5, 1, 2 and index 2
  // holds 1.
  back.loadFromXml(xml);
  EXPECT_EQ(back.count(), 4) << "points are added to those there";
  EXPECT_EQ(back.getX(2), 0.5 < 1 ? 1.0 : 0.0);
  EXPECT_FALSE(back.built()) << "the caller builds";

  // A missing Y, a non-numeric or empty number, a cut-off element and an empty document each
  // throw.
  for (const QString& bad :
       {u"<Spline><Point X=\"1\"/></Spline>"_s, u"<Spline><Point X=\"a\" Y=\"1\"/></Spline>"_s,
        u"<Spline><Point X=\"\" Y=\"1\"/></Spline>"_s, u"<Spline><Point"_s, u""_s})
    EXPECT_THROW(CubeSpline().loadFromXml(bad), ECharacteristicXml) << bad.toStdString();
  CubeSpline partial;
  EXPECT_THROW(partial.loadFromXml(u"<Spline><Point X=\"1\" Y=\"2\"/><Point Y=\"3\"/></Spline>"_s),
               ECharacteristicXml);
  // The first point was already added when the second one's missing X threw.
  EXPECT_EQ(partial.count(), 1) << "points read before the error stay";
}

// Adding many points at once must leave exactly what adding them one by one
// leaves: the same order (also of equal abscissae, whose places depend on
// the points there before), the same validity.
TEST(CubeSpline, AddingManyPointsEqualsAddingThemOneByOne) {
  using Points = std::vector<std::pair<double, double>>;
  // Each case names itself for SCOPED_TRACE and lists the points present beforehand and the points
  // added afterwards.
  struct Case {
    const char* what;
    Points before;
    Points added;
  };
  const Case cases[] = {
      {"ascending", {}, {{1, 1}, {2, 2}, {3, 3}}},
      {"descending", {}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
      {"shuffled", {}, {{5, 1}, {1, 2}, {4, 3}, {2, 4}, {3, 5}}},
      {"equal to the first", {}, {{1, 1}, {2, 2}, {1, 3}, {1, 4}}},
      {"equal to the last", {}, {{1, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"equal in the middle", {}, {{1, 1}, {3, 3}, {2, 2}, {2, 5}, {2, 6}}},
      {"equal while alone", {}, {{2, 1}, {2, 2}, {2, 3}, {1, 0}, {2, 4}}},
      {"last of a group becomes middle", {}, {{1, 1}, {2, 2}, {2, 3}, {3, 3}, {2, 4}}},
      {"zero of both signs", {}, {{0.0, 1}, {-0.0, 2}, {1, 3}, {-0.0, 4}}},
      {"onto points there", {{1, 1}, {3, 3}}, {{3, 4}, {0, 0}, {2, 2}, {1, 5}, {4, 4}}},
      {"nothing", {{1, 1}, {2, 2}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CubeSpline one, many;
    for (const auto& [x, y] : c.before) {
      one.addPoint(x, y);
      many.addPoint(x, y);
    }
    for (const auto& [x, y] : c.added) one.addPoint(x, y);
    many.addPoints(c.added);
    ASSERT_EQ(many.count(), one.count());
    for (int i = 0; i < one.count(); ++i) {
      EXPECT_EQ(many.getX(i), one.getX(i)) << i;
      // signbit is compared as well, because 0.0 and -0.0 compare equal and only the sign shows
      // whether each zero landed in the same place.
      EXPECT_EQ(std::signbit(many.getX(i)), std::signbit(one.getX(i))) << i;
      EXPECT_EQ(many.getY(i), one.getY(i)) << i;
    }
    EXPECT_EQ(many.valid(), one.valid());
    EXPECT_EQ(many.built(), one.built());
    // build() runs last, after validity and built state have been compared, because it may change
    // them.
    EXPECT_EQ(many.build(), one.build());
  }
}

TEST(CubeSpline, XmlOfHostileSizesAndNumbers) {
  // The largest curve a file may hold loads, in any order of its points.
  QString big = u"<Spline>"_s;
  // Descending X makes the loader sort all kMaxCurvePoints points.
  for (int i = kMaxCurvePoints; i > 0; --i) big += u"<Point X=\"%1\" Y=\"1\"/>"_s.arg(i);
  CubeSpline s;
  s.loadFromXml(big + u"</Spline>"_s);
  ASSERT_EQ(s.count(), kMaxCurvePoints);
  EXPECT_EQ(s.getX(0), 1);
  EXPECT_EQ(s.getX(kMaxCurvePoints - 1), kMaxCurvePoints);
  EXPECT_THROW(CubeSpline().loadFromXml(big + u"<Point X=\"0\" Y=\"1\"/></Spline>"_s),
               ECharacteristicXml)
      << "one point more";
  for (const QString& number : {u"nan"_s, u"inf"_s, u"-inf"_s, u"1e400"_s, u"0x10"_s, u"1,5"_s})
    EXPECT_THROW(
        CubeSpline().loadFromXml(u"<Spline><Point X=\"1\" Y=\"%1\"/></Spline>"_s.arg(number)),
        ECharacteristicXml)
        << number.toStdString();
}

TEST(Intersect, FirstCrossingAlongTheSecondCurve) {
  const CubeSpline duct = make({{0, 0}, {5, 250}, {10, 1000}});  // rising
  const CubeSpline fan = make({{1, 600}, {5, 500}, {9, 100}});   // falling
  // The crossing is searched along the second curve: q lands between its knots 5 and 9, and the
  // returned height is the first curve's value at q.
  const auto [q, h] = intersectSplines(&duct, &fan);
  EXPECT_NEAR(fan.value(q), duct.value(q), 5);
  EXPECT_GT(q, 5);
  EXPECT_LT(q, 9);
  EXPECT_EQ(h, duct.value(q)) << "the value is the first curve's";

  const CubeSpline above = make({{0, 2000}, {10, 2100}});
  // Both a curve with no crossing and a null curve yield (0, 0).
  EXPECT_EQ(intersectSplines(&duct, &above), std::make_pair(0.0, 0.0));
  EXPECT_EQ(intersectSplines(nullptr, &fan), std::make_pair(0.0, 0.0));
  // A touch exactly at one of the second curve's points takes that bracket.
  const CubeSpline touching = make({{2, 1000}, {5, 250}});
  // The touching curve ends at (5, 250), exactly the duct's value at X = 5, so the crossing is
  // found at that point.
  const auto [tq, th] = intersectSplines(&duct, &touching);
  EXPECT_NEAR(tq, 5, 0.001);
  EXPECT_NEAR(th, 250, 1);
}

TEST(CubeSpline, DrawsItsCurveAndPoints) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QString artefact = QStringLiteral(VX_ARTEFACTS "/spline.png");
  const CubeSpline s = make({{0, 0}, {5, 50}, {10, 80}});
  {
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // With X from 0 to 10 across 100 pixels and Y at one unit per pixel, the point (5, 50) maps to
    // pixel (50, 49), which is expected filled red as the point at index 1; the empty spline draws
    // nothing.
    s.draw(p, QRect(0, 0, 100, 100), 0, 0, 10, 1, 3, 1, Qt::red);
    CubeSpline().draw(p, QRect(0, 0, 100, 100), 0, 0, 10, 1, 3, -1, Qt::red);  // nothing
  }
  image.save(artefact);
  EXPECT_EQ(image.pixelColor(50, 49), QColor(Qt::red)) << "the selected point filled";
  // The curve passes through the column of x = 2.5 at the spline's height.
  const int y = 99 - static_cast<int>(std::lround(s.value(2.5)));
  bool curveThere = false;
  for (int dy = -1; dy <= 1; ++dy) curveThere |= image.pixelColor(25, y + dy) == QColor(Qt::black);
  EXPECT_TRUE(curveThere);
  // The top right corner lies far above the curve and stays white.
  EXPECT_EQ(image.pixelColor(90, 5), QColor(Qt::white));
}

TEST(CubeSpline, AbsurdAbscissaeStillEnd) {
  // Far out the doubles are further apart than the bisection's tolerance of
  // 0.001: it must stop when the interval cannot narrow.
  const CubeSpline far = make({{2, 400}, {3.3e37, -300}});
  const CubeSpline line = make({{0, 0}, {10, 1000}});
  // The result need only lie at or beyond the far curve's first X and carry the line's value
  // there; what matters is that the call returns.
  const auto [q, h] = intersectSplines(&line, &far);
  EXPECT_GE(q, 2);
  EXPECT_EQ(h, line.value(q));
}

}  // namespace
}  // namespace vx
