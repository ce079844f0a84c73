/*
 * Turns a parsed equation tree into a Box of positioned pieces (text runs, straight rules and
 * stroked paths) measured on the report layout device, then paints them. layoutAt dispatches on
 * the node kind. Each builder lays out its children first and then shifts their pieces into its
 * own box with place, so coordinates are always relative to the start of the parent's baseline,
 * with y growing downwards. Sizes shrink through scriptSize only for scripts, radical indices and
 * big-operator limits, and all spacing is a Metrics factor times the em of the current size. paint
 * replays the pieces in the painter's current pen colour.
 */
#include "reports/math_layout.h"

#include "reports/units.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vx::math {
namespace {

// Moves every piece of a box by (dx, dy) and appends it to another.
void place(Box& into, const Box& part, double dx, double dy) {
  // The piece is taken by value so the source box stays unchanged. Text moves through its origin,
  // while Line and Path move through their own geometry, so a piece of any kind shifts whatever it
  // holds.
  for (Piece piece : part.pieces) {
    piece.origin += QPointF(dx, dy);
    piece.line.translate(dx, dy);
    piece.path.translate(dx, dy);
    into.pieces.push_back(std::move(piece));
  }
}

// An upright function name is set off from its argument unless brackets
// follow it.
bool isFunctionName(const Node& node) {
  static const QStringList names{u"exp"_s, u"ln"_s, u"lg"_s, u"sin"_s, u"cos"_s, u"tg"_s};
  // Only upright text nodes match; the parser produces these names as upright text from the
  // function commands.
  return node.kind == NodeKind::Text && node.style == TextStyle::Upright &&
         names.contains(node.text);
}

bool isRelation(const QString& op) {
  return op == u"=" || op == u"⇒" || op == u"≈" || op == u"<" || op == u">" || op == u"≤" ||
         op == u"≥";
}

}  // namespace

Layout::Layout(const QString& family, double basePt, Metrics metrics)
    : family_(family), basePt_(basePt), m_(metrics) {}

Box Layout::layout(const Node& node) const {
  return layoutAt(node, basePt_);
}

QFont Layout::font(TextStyle style, double sizePt) const {
  return reports::documentFont(family_, sizePt, false, style == TextStyle::Italic);
}

double Layout::em(double sizePt) const {
  // One em equals the point size converted to dots, so Metrics factors scale with the font. At 12
  // pt, binarySpace 0.2 gives 2.4 pt on each side.
  return reports::ptToDots(sizePt);
}

double Layout::axis(double sizePt) const {
  // The middle of the minus sign: fraction bars and brackets centre on it.
  const QFontMetricsF fm(font(TextStyle::Upright, sizePt), reports::layoutDevice());
  const QRectF minus = fm.tightBoundingRect(u"−"_s);
  // The value is negated because y grows downwards. If the minus has no ink in this font, half the
  // x-height is used instead.
  return minus.isEmpty() ? fm.xHeight() / 2 : -minus.center().y();
}

double Layout::scriptSize(double sizePt) const {
  // A script shrinks by scriptScale but never below minScriptPt, unless the size is already
  // smaller. For example, 12 pt gives max(8.4, 6) = 8.4; 7 pt gives max(4.9, 6) = 6; 5 pt gives
  // max(3.5, 5) = 5.
  return std::max(sizePt * m_.scriptScale, std::min(sizePt, m_.minScriptPt));
}

Box Layout::layoutAt(const Node& node, double sizePt) const {
  switch (node.kind) {
    case NodeKind::Row:
      return row(node, sizePt);
    case NodeKind::Text:
      return textBox(node.text, node.style, sizePt);
    case NodeKind::Operator:
      return textBox(node.text, TextStyle::Upright, sizePt);
    case NodeKind::Fraction:
      return fraction(node, sizePt);
    case NodeKind::Radical:
      return radical(node, sizePt);
    case NodeKind::Scripts:
      return scripts(node, sizePt);
    case NodeKind::Fence:
      return fence(node, sizePt);
    case NodeKind::BigOperator:
      return bigOperator(node, sizePt);
    case NodeKind::Lines:
      return lines(node, sizePt);
    case NodeKind::Space: {
      Box b;
      b.width = node.em * em(sizePt);
      return b;
    }
  }
  return {};
}

Box Layout::textBox(const QString& text, TextStyle style, double sizePt) const {
  const QFont f = font(style, sizePt);
  const QFontMetricsF fm(f, reports::layoutDevice());
  const QRectF ink = fm.tightBoundingRect(text);
  Box b;
  // An italic letter leans out of its advance; the next item must not touch it.
  b.width = std::max(fm.horizontalAdvance(text), ink.right());
  // Both are clamped at zero, so a glyph lying wholly above or below the baseline never yields a
  // negative extent.
  b.ascent = std::max(-ink.top(), 0.0);
  b.descent = std::max(ink.bottom(), 0.0);
  Piece piece;
  piece.kind = Piece::Kind::Text;
  piece.text = text;
  piece.font = f;
  b.pieces.push_back(std::move(piece));
  return b;
}

Box Layout::row(const Node& node, double sizePt) const {
  Box b;
  // Operators are spaced at full size; in scripts more tightly.
  const double scale = sizePt < basePt_ ? 0.5 : 1.0;
  bool afterOperand = false;
  for (size_t i = 0; i < node.children.size(); ++i) {
    const Node& child = node.children[i];
    double before = 0, after = 0;
    // The gap is added only when another item follows. A following Fence means brackets, so no gap
    // is needed there. The 0.17 em matches the parser's \, space.
    if (isFunctionName(child) && i + 1 < node.children.size() &&
        node.children[i + 1].kind != NodeKind::Fence)
      after = 0.17 * em(sizePt);
    if (child.kind == NodeKind::Operator) {
      // A relation is always spaced. Any other operator is spaced only after an operand, so the
      // leading sign in "−x" or "= −x" stays tight.
      const bool binary = afterOperand || isRelation(child.text);
      const double space = (isRelation(child.text) ? m_.relationSpace : m_.binarySpace) * scale;
      if (binary) before = after = space * em(sizePt);
    }
    const Box part = layoutAt(child, sizePt);
    b.width += before;
    place(b, part, b.width, 0);
    b.width += part.width + after;
    b.ascent = std::max(b.ascent, part.ascent);
    b.descent = std::max(b.descent, part.descent);
    // Operators and spaces both leave afterOperand false, so a minus right after "=" or "\," is
    // treated as a sign.
    afterOperand = child.kind != NodeKind::Operator && child.kind != NodeKind::Space;
  }
  return b;
}

Box Layout::fraction(const Node& node, double sizePt) const {
  const Box num = layoutAt(node.children.at(0), sizePt);
  const Box den = layoutAt(node.children.at(1), sizePt);
  const double e = em(sizePt);
  const double a = axis(sizePt);
  // The rule is never thinner than 0.4 pt, however small the size.
  const double t = std::max(m_.ruleThickness * e, reports::ptToDots(0.4));
  const double gap = m_.fractionGap * e;
  const double pad = m_.fractionPad * e;
  Box b;
  b.width = std::max(num.width, den.width) + 2 * pad;
  // The numerator's baseline is raised so that its descent clears the bar's upper edge by gap. The
  // denominator mirrors this below the bar, and both are measured from the axis height a.
  const double numBaseline = -a - t / 2 - gap - num.descent;
  const double denBaseline = -a + t / 2 + gap + den.ascent;
  place(b, num, (b.width - num.width) / 2, numBaseline);
  place(b, den, (b.width - den.width) / 2, denBaseline);
  Piece bar;
  bar.kind = Piece::Kind::Line;
  bar.line = QLineF(0, -a, b.width, -a);
  bar.penWidth = t;
  b.pieces.push_back(std::move(bar));
  b.ascent = -numBaseline + num.ascent;
  b.descent = denBaseline + den.descent;
  return b;
}

Box Layout::radical(const Node& node, double sizePt) const {
  const Box body = layoutAt(node.children.at(0), sizePt);
  const Node& indexNode = node.children.at(1);
  const double e = em(sizePt);
  const double t = std::max(m_.ruleThickness * e, reports::ptToDots(0.4));
  const double gap = m_.radicalGap * e;
  // The sign spans the radicand and the gap above it, at least a letter's height.
  const double top = -std::max(body.ascent, 0.6 * e) - gap - t / 2;
  const double bottom = std::max(body.descent, 0.05 * e);
  const double H = bottom - top;
  const double signWidth = 0.55 * e;

  Box index;
  // The index is two script steps down: at 12 pt, first 8.4 and then 6 pt.
  if (!indexNode.isEmptyRow()) index = layoutAt(indexNode, scriptSize(scriptSize(sizePt)));
  // The index sits above the short up-stroke; the sign moves right to make room.
  const double shift = std::max(0.0, index.width - 0.3 * e);

  Box b;
  QPainterPath sign;
  // The stroke runs from a short tick on the left, down to the bottom vertex, up to the top, and
  // then along the overline past the radicand. Fractions of H keep the shape in proportion to the
  // radicand's height.
  sign.moveTo(shift + 0.02 * e, bottom - 0.42 * H);
  sign.lineTo(shift + 0.12 * e, bottom - 0.48 * H);
  sign.lineTo(shift + 0.3 * e, bottom);
  sign.lineTo(shift + signWidth, top);
  sign.lineTo(shift + signWidth + body.width + 0.08 * e, top);
  Piece stroke;
  stroke.kind = Piece::Kind::Path;
  stroke.path = sign;
  stroke.penWidth = t;
  b.pieces.push_back(std::move(stroke));
  place(b, body, shift + signWidth + 0.04 * e, 0);
  // The index's baseline sits at bottom − 0.52 H, just above the tick's top at 0.48 H, raised by
  // its own descent.
  if (!index.pieces.empty()) place(b, index, 0, bottom - 0.52 * H - index.descent);
  b.width = shift + signWidth + body.width + 0.12 * e;
  // The ascent takes whichever reaches higher: the overline plus half its thickness, or the top of
  // the index.
  b.ascent =
      std::max(-top + t / 2, index.pieces.empty() ? 0.0 : -(bottom - 0.52 * H) + index.height());
  b.descent = bottom + t / 2;
  return b;
}

Box Layout::scripts(const Node& node, double sizePt) const {
  const Box base = layoutAt(node.children.at(0), sizePt);
  const double small = scriptSize(sizePt);
  const bool hasSub = !node.children.at(1).isEmptyRow();
  const bool hasSup = !node.children.at(2).isEmptyRow();
  const Box sub = hasSub ? layoutAt(node.children.at(1), small) : Box{};
  const Box sup = hasSup ? layoutAt(node.children.at(2), small) : Box{};
  const double e = em(sizePt);

  // The superscript rises at least 0.36 em, and higher so its baseline sits near the base's top.
  // The subscript drops further when a superscript is also present.
  double supShift = std::max(0.36 * e, base.ascent - 0.4 * sup.ascent);
  double subShift = std::max(hasSup ? 0.22 * e : 0.16 * e, base.descent + 0.1 * e);
  if (hasSub && hasSup) {
    // This is the gap between the subscript's top and the superscript's bottom; if it is below 0.1
    // em the subscript is pushed down. For example, subShift 0.22, sub.ascent 0.5, supShift 0.36
    // and sup.descent 0.1 (all in em) give gap −0.28 − (−0.26) = −0.02, so subShift grows by 0.12
    // to 0.34.
    const double gap = (subShift - sub.ascent) - (-supShift + sup.descent);
    if (gap < 0.1 * e) subShift += 0.1 * e - gap;
  }
  Box b;
  place(b, base, 0, 0);
  const double x = base.width + 0.02 * e;
  if (hasSup) place(b, sup, x + 0.03 * e, -supShift);
  if (hasSub) place(b, sub, x, subShift);
  // The width includes the superscript's 0.03 em nudge, so whichever script ends further right
  // sets the box's width.
  b.width = x + std::max(hasSub ? sub.width : 0.0, hasSup ? sup.width + 0.03 * e : 0.0);
  b.ascent = std::max(base.ascent, hasSup ? supShift + sup.ascent : 0.0);
  b.descent = std::max(base.descent, hasSub ? subShift + sub.descent : 0.0);
  return b;
}

Box Layout::fence(const Node& node, double sizePt) const {
  const Box body = layoutAt(node.children.at(0), sizePt);
  const double e = em(sizePt);
  const double a = axis(sizePt);
  const Box glyph = textBox(QString(node.open), TextStyle::Upright, sizePt);
  // The font's bracket while the content fits it; otherwise one drawn
  // around the axis as far as the content reaches.
  const double bodyReach = std::max(body.ascent - a, body.descent + a);
  const double glyphReach = std::max(glyph.ascent - a, glyph.descent + a);
  // A script or a subscript in the content still fits the font's bracket.
  const bool tall = bodyReach > 1.3 * glyphReach;
  const double reach = bodyReach + 0.08 * e;
  const double t = std::max(m_.ruleThickness * e * 1.1, reports::ptToDots(0.5));

  Box b;
  const auto bracket = [&](QChar c, bool opening) {
    if (!tall) {
      const Box g = textBox(QString(c), TextStyle::Upright, sizePt);
      place(b, g, b.width, 0);
      b.width += g.width;
      return;
    }
    // A drawn parenthesis is 0.38 em wide and a square bracket 0.3 em. Any character other than
    // '(' or ')' is drawn with the square shape.
    const double w = (c == u'(' || c == u')' ? 0.38 : 0.3) * e;
    const double top = -a - reach, bottom = -a + reach;
    QPainterPath p;
    // inner is the end next to the content and outer is the side facing away from it; for the
    // closing bracket the two roles are mirrored.
    const double inner = opening ? b.width + w * 0.9 : b.width + w * 0.1;
    const double outer = opening ? b.width + w * 0.25 : b.width + w * 0.75;
    if (c == u'(' || c == u')') {
      p.moveTo(inner, top);
      p.cubicTo(outer, top + (bottom - top) * 0.2, outer, bottom - (bottom - top) * 0.2, inner,
                bottom);
    } else {
      p.moveTo(inner, top);
      p.lineTo(outer, top);
      p.lineTo(outer, bottom);
      p.lineTo(inner, bottom);
    }
    Piece piece;
    piece.kind = Piece::Kind::Path;
    piece.path = p;
    piece.penWidth = t;
    b.pieces.push_back(std::move(piece));
    b.width += w;
  };
  bracket(node.open, true);
  b.width += 0.04 * e;
  place(b, body, b.width, 0);
  b.width += body.width + 0.04 * e;
  bracket(node.close, false);
  // A drawn bracket extends reach above and below the axis plus half the pen width; a font glyph
  // keeps its own extent.
  b.ascent = std::max(body.ascent, tall ? a + reach + t / 2 : glyph.ascent);
  b.descent = std::max(body.descent, tall ? reach - a + t / 2 : glyph.descent);
  return b;
}

Box Layout::bigOperator(const Node& node, double sizePt) const {
  const double e = em(sizePt);
  const double a = axis(sizePt);
  // The symbol is set at 1.4 times the size, while its limits use the script size.
  Box symbol = textBox(node.text, TextStyle::Upright, sizePt * 1.4);
  // The symbol is centred on the axis.
  const double centre = (symbol.descent - symbol.ascent) / 2;
  const double dy = -a - centre;
  const double small = scriptSize(sizePt);
  const bool hasLower = node.children.size() > 0 && !node.children[0].isEmptyRow();
  const bool hasUpper = node.children.size() > 1 && !node.children[1].isEmptyRow();
  const Box lower = hasLower ? layoutAt(node.children[0], small) : Box{};
  const Box upper = hasUpper ? layoutAt(node.children[1], small) : Box{};
  const double gap = 0.1 * e;

  Box b;
  b.width = std::max({symbol.width, lower.width, upper.width});
  place(b, symbol, (b.width - symbol.width) / 2, dy);
  const double symbolTop = dy - symbol.ascent;
  const double symbolBottom = dy + symbol.descent;
  b.ascent = -symbolTop;
  b.descent = symbolBottom;
  if (hasUpper) {
    const double baseline = symbolTop - gap - upper.descent;
    place(b, upper, (b.width - upper.width) / 2, baseline);
    // Each limit extends the ascent or descent beyond the symbol, stacked with a 0.1 em gap.
    b.ascent = -(baseline - upper.ascent);
  }
  if (hasLower) {
    const double baseline = symbolBottom + gap + lower.ascent;
    place(b, lower, (b.width - lower.width) / 2, baseline);
    b.descent = baseline + lower.descent;
  }
  // The box is the width of the widest of the symbol and its limits, plus 0.1 em of space on the
  // right.
  b.width += 0.1 * e;
  return b;
}

Box Layout::lines(const Node& node, double sizePt) const {
  const double e = em(sizePt);
  Box b;
  double baseline = 0;
  bool first = true;
  for (const Node& line : node.children) {
    const Box part = row(line, sizePt);
    if (first) {
      b.ascent = part.ascent;
    } else {
      // This sets the baseline to the previous line's bottom plus lineGap em plus this line's
      // ascent, so lines never overlap whatever their heights.
      baseline += b.descent - baseline + m_.lineGap * e + part.ascent;
    }
    // Lines after the first are indented by lineIndent em.
    const double x = first ? 0 : m_.lineIndent * e;
    place(b, part, x, baseline);
    b.width = std::max(b.width, x + part.width);
    b.descent = baseline + part.descent;
    first = false;
  }
  return b;
}

Box layoutMarkup(const QString& markup, const QString& family, double basePt) {
  // Errors from parse propagate unchanged to the caller.
  return Layout(family, basePt).layout(parse(markup));
}

void paint(QPainter& painter, const Box& box, QPointF origin) {
  // save and restore keep the caller's pen, font and render hints unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  for (const Piece& piece : box.pieces) {
    switch (piece.kind) {
      case Piece::Kind::Text:
        painter.setFont(piece.font);
        painter.drawText(origin + piece.origin, piece.text);
        break;
      case Piece::Kind::Line:
        // Pens keep the painter's current colour. Lines get flat caps so a fraction bar ends
        // exactly at the box's width, while paths get round caps and joins for radicals and
        // brackets.
        painter.setPen(QPen(painter.pen().color(), piece.penWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(piece.line.translated(origin));
        break;
      case Piece::Kind::Path:
        painter.setPen(QPen(painter.pen().color(), piece.penWidth, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(piece.path.translated(origin));
        break;
    }
  }
  painter.restore();
}

}  // namespace vx::math
