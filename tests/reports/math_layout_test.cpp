// The equations' renderer, judged by its boxes: where the parts of a formula
// go relative to each other, not by pixels.
#include "reports/math_layout.h"
#include "reports/units.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vx::math {
namespace {

// One family for every layout, so that widths compared within a test come from the same font
// metrics.
const QString kFamily = u"Liberation Serif"_s;

// The size defaults to 12 pt, which matches the ptToDots(12) tolerances used below.
Box lay(const QString& markup, double pt = 12) {
  return layoutMarkup(markup, kFamily, pt);
}

// The pieces of a box that are text, with their text.
std::vector<Piece> texts(const Box& b, const QString& text = QString()) {
  // Returns copies of the text pieces. An empty text matches every text piece, not only empty
  // ones.
  std::vector<Piece> found;
  for (const Piece& p : b.pieces)
    if (p.kind == Piece::Kind::Text && (text.isEmpty() || p.text == text)) found.push_back(p);
  return found;
}

int count(const Box& b, Piece::Kind kind) {
  return static_cast<int>(std::count_if(b.pieces.begin(), b.pieces.end(),
                                        [&](const Piece& p) { return p.kind == kind; }));
}

// Piece positions are relative to the box's baseline, with y growing downward. A negative y is
// therefore above the baseline. The numerator's bottom is its origin plus its descent, and the
// denominator's top is its origin minus its ascent.
TEST(MathLayout, FractionStacksOverABarOnTheAxis) {
  const Box a = lay(u"a"_s), bc = lay(u"b+c"_s);
  const Box f = lay(u"\\frac{a}{b+c}"_s);
  EXPECT_GT(f.width, bc.width) << "the bar overhangs the wider part";
  // The bar may overhang the wider part by less than 0.3 of the 12-pt size in dots.
  EXPECT_LT(f.width, bc.width + reports::ptToDots(12) * 0.3);
  ASSERT_EQ(count(f, Piece::Kind::Line), 1);
  const Piece bar = *std::find_if(f.pieces.begin(), f.pieces.end(),
                                  [](const Piece& p) { return p.kind == Piece::Kind::Line; });
  EXPECT_LT(bar.line.y1(), 0) << "the bar is above the baseline";
  const Piece num = texts(f, u"a"_s).at(0);
  const Piece den = texts(f, u"b"_s).at(0);
  EXPECT_LT(num.origin.y() + a.descent, bar.line.y1()) << "the numerator clears the bar";
  EXPECT_GT(den.origin.y() - bc.ascent, bar.line.y1()) << "the denominator clears it";
  EXPECT_NEAR(num.origin.x() + a.width / 2, f.width / 2, 1) << "the numerator is centred";
  EXPECT_GT(f.ascent, a.height());
  EXPECT_GT(f.descent, bc.descent);
}

// Sizes are compared through font pixelSize, so the base and the script pieces come from the same
// box.
TEST(MathLayout, ScriptsAreSmallerAndBesideTheirBase) {
  const Box base = lay(u"I"_s);
  const Box sub = lay(u"I_{пов}"_s);
  const Box sup = lay(u"10^{-4}"_s);
  const Box both = lay(u"x_{о}^{n}"_s);
  const Piece index = texts(sub, u"пов"_s).at(0);
  EXPECT_GT(index.origin.y(), 0) << "a subscript goes down";
  EXPECT_GE(index.origin.x(), base.width - 1);
  EXPECT_LT(index.font.pixelSize(), texts(sub, u"I"_s).at(0).font.pixelSize());
  const Piece power = texts(sup, u"4"_s).at(0);
  EXPECT_LT(power.origin.y(), 0) << "a superscript goes up";
  EXPECT_GT(sup.ascent, lay(u"10"_s).ascent);
  const Piece lower = texts(both, u"о"_s).at(0), upper = texts(both, u"n"_s).at(0);
  // With both scripts, the lower one's origin must sit more than 0.4 of the 12-pt size below the
  // upper one's. The box must also be no wider than the same parts set in a row.
  EXPECT_GT(lower.origin.y() - upper.origin.y(), reports::ptToDots(12) * 0.4)
      << "both scripts, apart";
  EXPECT_LE(both.width, lay(u"x_{о}n"_s).width) << "stacked, not side by side";
}

// A root draws one Path piece for its sign and overline. A cube-root index must be under 0.8 of
// the radicand's pixel size, raised, and to the left of the radicand.
TEST(MathLayout, RootsCoverTheirRadicandAndCarryTheirIndex) {
  const Box radicand = lay(u"v7/v8"_s);
  const Box square = lay(u"\\sqrt{v7/v8}"_s);
  const Box cube = lay(u"\\sqrt[3]{v7/v8}"_s);
  EXPECT_GT(square.width, radicand.width);
  EXPECT_GT(square.ascent, radicand.ascent) << "the overline is above the radicand";
  EXPECT_EQ(count(square, Piece::Kind::Path), 1);
  const auto three = texts(cube, u"3"_s);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_LT(three[0].origin.y(), 0);
  EXPECT_LT(three[0].font.pixelSize(), texts(cube, u"7"_s).at(0).font.pixelSize() * 0.8);
  EXPECT_LT(three[0].origin.x(), texts(cube, u"v"_s).at(0).origin.x()) << "the index comes first";
  EXPECT_GE(cube.width, square.width);
}

// Low content keeps the font's bracket glyphs, giving no Path pieces. Tall content gets drawn
// brackets, which is why the tall case counts two brackets plus the root's one Path.
TEST(MathLayout, BracketsGrowWithTheirContent) {
  const Box low = lay(u"(1-v10)"_s);
  EXPECT_EQ(count(low, Piece::Kind::Path), 0) << "the font's own brackets";
  EXPECT_EQ(texts(low, u"("_s).size(), 1u);
  const Box tall = lay(u"(\\frac{v1+\\sqrt{v2}}{v4})"_s);
  EXPECT_EQ(count(tall, Piece::Kind::Path), 3) << "two drawn brackets and the root";
  const Box fraction = lay(u"\\frac{v1+\\sqrt{v2}}{v4}"_s);
  EXPECT_GE(tall.ascent, fraction.ascent);
  EXPECT_GE(tall.descent, fraction.descent);
}

TEST(MathLayout, OperatorsAreSpacedExceptASign) {
  const Box a = lay(u"a"_s), plus = lay(u"+"_s), b = lay(u"b"_s);
  // A binary operator adds more than 0.3 of the 12-pt size beyond the glyph widths. A leading
  // minus adds at most 1 dot.
  EXPECT_GT(lay(u"a+b"_s).width, a.width + plus.width + b.width + reports::ptToDots(12) * 0.3);
  EXPECT_LT(lay(u"-b"_s).width, lay(u"-"_s).width + b.width + 1) << "a sign is not spaced";
  EXPECT_GT(lay(u"a=b"_s).width, lay(u"a+b"_s).width - 1) << "relations at least as wide";
}

TEST(MathLayout, LongFormulasBreakIntoIndentedLines) {
  const Box one = lay(u"I = a+b"_s);
  // In the C++ literal, "\\\\" is the two-backslash line break. The second line lies wholly below
  // the first and starts right of x = 0.
  const Box two = lay(u"I = a+b \\\\ = 1+2"_s);
  EXPECT_GT(two.descent, one.descent + one.height()) << "the second line lies below";
  const Piece second = texts(two, u"1"_s).at(0);
  EXPECT_GT(second.origin.x(), 0) << "and is indented";
  // A line break inside brackets is a markup error.
  EXPECT_THROW(lay(u"(a \\\\ b)"_s), EMathMarkup);
}

// Each message must name the fault and include "позиция". An unclosed "\frac" and an unclosed
// bracket are worded differently.
TEST(MathMarkup, ErrorsSayWhatAndWhere) {
  struct Case {
    QString markup;
    QString says;
  };
  const Case cases[] = {
      {u"\\frak{a}{b}"_s, u"\\frak"_s},
      {u"\\frac{a}{b"_s, u"не закрыта"_s},
      {u"(a+b"_s, u"не закрыта скобка \")\""_s},
      {u"a+b)"_s, u"лишняя"_s},
      {u"x^"_s, u"показателя"_s},
  };
  for (const Case& c : cases) {
    try {
      parse(c.markup);
      ADD_FAILURE() << c.markup.toStdString();
    } catch (const EMathMarkup& e) {
      EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(u"позиция"_s));
    }
  }
  // Values of the formulas parse as numbers: decimals and exponents.
  const Node n = parse(u"1.5E-7+0.333333333333333"_s);
  ASSERT_EQ(n.children.size(), 3u);
  EXPECT_EQ(n.children[0].text, u"1.5E-7"_s);
  EXPECT_EQ(n.children[2].text, u"0.333333333333333"_s);
}

TEST(MathLayout, PaintsEveryPieceAsVectors) {
  const Box b =
      lay(u"I_{пов} = 4\\cdot10^{-4}(1-k_{д})\\cdot m_{п}\\cdot\\beta\\cdot v_{п}\\cdot a_{3}"
          u"\\cdot(x-x_{о})^{n_{1}}\\cdot k_{т} = \\frac{\\sqrt[3]{v7}}{v8} \\\\ "
          u"= \\sum_{i=1}^{v12}I_{пов}(i) = 12.5\\;м^{3}/мин"_s);
  // Scales dots to 200 dpi. The 10-pixel translate plus 20 extra pixels leave a margin on every
  // side, and the baseline is placed at the ascent so the first line's tops stay inside.
  const double scale = 200.0 / reports::kDotsPerInch;
  QImage image(static_cast<int>(b.width * scale) + 20, static_cast<int>(b.height() * scale) + 20,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.translate(10, 10);
    painter.scale(scale, scale);
    paint(painter, b, QPointF(0, b.ascent));
  }
  // The image is kept as an artefact for inspection, and the check counts pixels darker than
  // lightness 128.
  image.save(QStringLiteral(VX_ARTEFACTS "/equation.png"));
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y).lightness() < 128;
  EXPECT_GT(ink, 500);
}

}  // namespace
}  // namespace vx::math
