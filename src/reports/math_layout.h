#pragma once

#include "reports/math_markup.h"

#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

// Lays out an equation tree as boxes and paints it with the painter's own
// primitives, so that an equation stays vector in a PDF and in print.
namespace vx::math {

// One thing to paint, placed relative to the box's origin on its baseline
// (y grows downwards).
struct Piece {
  enum class Kind { Text, Line, Path };
  Kind kind = Kind::Text;
  QPointF origin;  // Text: the start of its baseline
  QString text;
  QFont font;
  QLineF line;
  QPainterPath path;  // Path: stroked
  double penWidth = 0;
};

// A laid-out formula or part of one: its extent around the baseline and
// what to paint. Lengths are in the device units of the layout.
struct Box {
  double width = 0;
  double ascent = 0;   // above the baseline
  double descent = 0;  // below it
  std::vector<Piece> pieces;

  double height() const { return ascent + descent; }
};

// The rules of the layout, in units of the current font's em.
struct Metrics {
  double scriptScale = 0.7;   // a sub- or superscript's size against its base
  double minScriptPt = 6;     // no script smaller than this
  double fractionGap = 0.12;  // between the bar and the numerator or denominator
  double fractionPad = 0.08;  // the bar's overhang on each side
  double ruleThickness = 0.05;
  double radicalGap = 0.12;     // between the radicand and the overline
  double lineGap = 0.35;        // between the lines of a broken formula
  double lineIndent = 1.5;      // of the lines after the first
  double relationSpace = 0.28;  // on each side of = and ⇒
  double binarySpace = 0.2;     // on each side of + − · ×
};

class Layout {
 public:
  // Fonts of the family at the base size, measured on the layout device of
  // the documents (its dots are the units).
  Layout(const QString& family, double basePt, Metrics metrics = {});

  Box layout(const Node& node) const;

 private:
  Box layoutAt(const Node& node, double sizePt) const;
  Box row(const Node& node, double sizePt) const;
  Box textBox(const QString& text, TextStyle style, double sizePt) const;
  Box fraction(const Node& node, double sizePt) const;
  Box radical(const Node& node, double sizePt) const;
  Box scripts(const Node& node, double sizePt) const;
  Box fence(const Node& node, double sizePt) const;
  Box bigOperator(const Node& node, double sizePt) const;
  Box lines(const Node& node, double sizePt) const;

  QFont font(TextStyle style, double sizePt) const;
  double em(double sizePt) const;
  double axis(double sizePt) const;  // height of the fraction bar above the baseline
  double scriptSize(double sizePt) const;

  QString family_;
  double basePt_;
  Metrics m_;
};

// Parses and lays out in one step.
Box layoutMarkup(const QString& markup, const QString& family, double basePt);

// Paints the box with its baseline's start at the origin.
void paint(QPainter& painter, const Box& box, QPointF origin);

}  // namespace vx::math
