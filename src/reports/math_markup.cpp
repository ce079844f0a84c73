/*
 * Parses a small TeX-like formula markup into the Node tree the layout code consumes. A
 * recursive-descent Parser walks the string with a single position: formula splits it into lines
 * at \\, items collects a row up to a closing character, atom reads one item and withScripts
 * attaches _ and ^. Latin letters become italic one-letter text, while Cyrillic runs and numbers
 * become upright text. Commands map to fractions, radicals, sums, spaces, Greek letters and
 * operators. Every error throws EMathMarkup with a one-based position.
 */
#include "reports/math_markup.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace vx::math {
namespace {

bool isCyrillic(QChar c) {
  // This covers the whole Cyrillic block, so a run like "пов" becomes a single upright word.
  return (c >= u'\u0400' && c <= u'\u04FF');
}

bool isLatin(QChar c) {
  // Only ASCII letters count, and each one becomes its own italic variable, so "ab" gives two
  // nodes.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

Node text(const QString& t, TextStyle style) {
  Node n;
  n.kind = NodeKind::Text;
  n.text = t;
  n.style = style;
  return n;
}

Node op(const QString& t) {
  Node n;
  n.kind = NodeKind::Operator;
  n.text = t;
  return n;
}

Node space(double em) {
  Node n;
  n.kind = NodeKind::Space;
  n.em = em;
  return n;
}

const QHash<QString, QString>& greek() {
  static const QHash<QString, QString> letters{
      {u"alpha"_s, u"α"_s}, {u"beta"_s, u"β"_s},       {u"gamma"_s, u"γ"_s},  {u"delta"_s, u"δ"_s},
      {u"Delta"_s, u"Δ"_s}, {u"varepsilon"_s, u"ε"_s}, {u"eta"_s, u"η"_s},    {u"lambda"_s, u"λ"_s},
      {u"mu"_s, u"μ"_s},    {u"pi"_s, u"π"_s},         {u"rho"_s, u"ρ"_s},    {u"sigma"_s, u"σ"_s},
      {u"Sigma"_s, u"Σ"_s}, {u"tau"_s, u"τ"_s},        {u"varphi"_s, u"φ"_s}, {u"omega"_s, u"ω"_s},
  };
  return letters;
}

const QHash<QString, QString>& operators() {
  static const QHash<QString, QString> symbols{
      {u"cdot"_s, u"·"_s}, {u"times"_s, u"×"_s}, {u"Rightarrow"_s, u"⇒"_s}, {u"approx"_s, u"≈"_s},
      {u"le"_s, u"≤"_s},   {u"ge"_s, u"≥"_s},    {u"pm"_s, u"±"_s},
  };
  return symbols;
}

const QStringList& functions() {
  static const QStringList names{u"exp"_s, u"ln"_s, u"lg"_s, u"sin"_s, u"cos"_s, u"tg"_s};
  return names;
}

class Parser {
 public:
  explicit Parser(const QString& s) : s_(s) {}

  Node formula() {
    Node lines;
    lines.kind = NodeKind::Lines;
    for (;;) {
      lines.children.push_back(items(QChar()));
      // items stops only at the end of the text or at \\, so anything left here is a two-character
      // line break.
      if (pos_ >= s_.size()) break;
      pos_ += 2;  // the line break
    }
    // A single line is returned as its row, not wrapped in Lines.
    if (lines.children.size() == 1) return std::move(lines.children.front());
    return lines;
  }

 private:
  [[noreturn]] void fail(const QString& why) const {
    // pos_ is zero-based, so the message adds 1 to count from one.
    throw EMathMarkup(u"Ошибка в записи формулы (позиция "_s + QString::number(pos_ + 1) +
                      u"): "_s + why);
  }

  void skipBlanks() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }

  bool peek(QChar c) {
    skipBlanks();
    return pos_ < s_.size() && s_[pos_] == c;
  }

  void expect(QChar c) {
    if (!peek(c)) fail(u"ожидался символ \""_s + c + u'"');
    ++pos_;
  }

  // Items up to the closing character (none: the end of the text).
  Node items(QChar closing) {
    Node row;
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) {
        // The text has ended while a closing character is still awaited, so that bracket was never
        // closed.
        if (!closing.isNull()) fail(u"не закрыта скобка \""_s + closing + u'"');
        return row;
      }
      if (s_.mid(pos_, 2) == u"\\\\") {
        // A line break is allowed only at the top level. It fails inside any awaited closer, and
        // depth_ also catches command arguments.
        if (!closing.isNull() || depth_ > 0) fail(u"перенос строки внутри скобок"_s);
        return row;
      }
      if (!closing.isNull() && s_[pos_] == closing) return row;
      // A closer other than the awaited one is an error: for example, ')' inside "{a)".
      if (s_[pos_] == u'}' || s_[pos_] == u')' || s_[pos_] == u']')
        fail(u"лишняя закрывающая скобка"_s);
      Node item = atom();
      row.children.push_back(withScripts(std::move(item)));
    }
  }

  Node withScripts(Node base) {
    Node sub, sup;
    bool any = false;
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) break;
      // Each of _ and ^ is taken once. A second _ after a non-empty subscript ends the loop, and
      // atom then turns it into upright text.
      if (s_[pos_] == u'_' && sub.isEmptyRow()) {
        ++pos_;
        sub = argument();
      } else if (s_[pos_] == u'^' && sup.isEmptyRow()) {
        ++pos_;
        sup = argument();
      } else {
        break;
      }
      any = true;
    }
    if (!any) return base;
    // A \sum keeps its limits as its own children, [lower, upper], instead of being wrapped in a
    // Scripts node.
    if (base.kind == NodeKind::BigOperator) {
      base.children = {std::move(sub), std::move(sup)};
      return base;
    }
    Node n;
    n.kind = NodeKind::Scripts;
    n.children.push_back(std::move(base));
    n.children.push_back(std::move(sub));
    // The children are in the order base, sub, sup. A script that is absent stays an empty row,
    // which the layout checks.
    n.children.push_back(std::move(sup));
    return n;
  }

  // A group in braces is a row; anything else is one atom, as a row.
  Node argument() {
    if (peek(u'{')) {
      ++pos_;
      ++depth_;
      Node row = items(u'}');
      --depth_;
      // Skips the '}' that items stopped on; items would have failed if it were missing.
      ++pos_;
      return row;
    }
    skipBlanks();
    if (pos_ >= s_.size()) fail(u"нет показателя или индекса"_s);
    Node row;
    // Without braces only one atom is taken, so "x^ab" raises only a, while "x^12" raises 12
    // because a number is one atom.
    row.children.push_back(atom());
    return row;
  }

  Node atom() {
    const QChar c = s_[pos_];
    if (c.isDigit()) return number();
    if (isLatin(c)) {
      ++pos_;
      return text(QString(c), TextStyle::Italic);
    }
    if (isCyrillic(c)) {
      const qsizetype start = pos_;
      while (pos_ < s_.size() && isCyrillic(s_[pos_])) ++pos_;
      return text(s_.mid(start, pos_ - start), TextStyle::Upright);
    }
    if (c == u'{') {
      ++pos_;
      Node row = items(u'}');
      ++pos_;
      return row;
    }
    if (c == u'(' || c == u'[') {
      ++pos_;
      const QChar closing = c == u'(' ? u')' : u']';
      Node fence;
      fence.kind = NodeKind::Fence;
      fence.open = c;
      fence.close = closing;
      fence.children.push_back(items(closing));
      ++pos_;
      return fence;
    }
    if (c == u'\\') return command();
    ++pos_;
    switch (c.unicode()) {
      case u'+':
      case u'=':
      case u'<':
      case u'>':
        return op(QString(c));
      case u'-':
        // The ASCII hyphen becomes the minus sign U+2212, the glyph the layout uses to measure its
        // axis.
        return op(u"−"_s);
      case u'·':
      case u'×':
      case u'⇒':
      case u'≈':
      case u'±':
        return op(QString(c));
      default:
        // Any other character, such as ',' or '!', becomes upright text.
        return text(QString(c), TextStyle::Upright);
    }
  }

  // Digits with an inner point, and an exponent as the formatting of a value
  // may write it (1.5E-7).
  Node number() {
    const qsizetype start = pos_;
    const auto digits = [&] {
      while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    };
    digits();
    // A point counts only between digits, so in "2." the point becomes separate text.
    if (pos_ + 1 < s_.size() && s_[pos_] == u'.' && s_[pos_ + 1].isDigit()) {
      ++pos_;
      digits();
    }
    // An exponent needs a capital E followed by a digit, or by '-' and a digit. So "1.5E-7" is one
    // number, while in "2e5" the e becomes an italic letter. pos_ += 2 skips the E and the digit
    // or minus after it.
    if (pos_ + 1 < s_.size() && s_[pos_] == u'E' &&
        (s_[pos_ + 1].isDigit() ||
         (s_[pos_ + 1] == u'-' && pos_ + 2 < s_.size() && s_[pos_ + 2].isDigit()))) {
      pos_ += 2;
      digits();
    }
    return text(s_.mid(start, pos_ - start), TextStyle::Upright);
  }

  Node command() {
    ++pos_;  // the backslash
    if (pos_ >= s_.size()) fail(u"команда без имени"_s);
    const QChar first = s_[pos_];
    // A backslash before a non-letter is a one-character command: a space, a literal brace or a
    // percent sign.
    if (!isLatin(first)) {
      ++pos_;
      switch (first.unicode()) {
        case u',':
          return space(0.17);
        case u';':
          return space(0.28);
        case u'{':
        case u'}':
        case u'%':
          return text(QString(first), TextStyle::Upright);
        default:
          fail(u"неизвестная команда \"\\"_s + first + u'"');
      }
    }
    const qsizetype start = pos_;
    while (pos_ < s_.size() && isLatin(s_[pos_])) ++pos_;
    const QString name = s_.mid(start, pos_ - start);
    if (name == u"frac") {
      Node n;
      n.kind = NodeKind::Fraction;
      // Both arguments must be in braces, so "\frac12" fails in expect.
      n.children.push_back(braced());
      n.children.push_back(braced());
      return n;
    }
    if (name == u"sqrt") {
      Node n;
      n.kind = NodeKind::Radical;
      Node index;
      // The optional index in square brackets is read as a row; without one it stays an empty row.
      if (peek(u'[')) {
        ++pos_;
        index = items(u']');
        ++pos_;
      }
      n.children.push_back(braced());
      n.children.push_back(std::move(index));
      return n;
    }
    if (name == u"sum") {
      Node n;
      n.kind = NodeKind::BigOperator;
      n.text = u"Σ"_s;
      // The lower and upper limits start empty and are filled by withScripts if _ or ^ follows.
      n.children = {Node{}, Node{}};
      return n;
    }
    if (name == u"text") {
      expect(u'{');
      const qsizetype from = pos_;
      while (pos_ < s_.size() && s_[pos_] != u'}') ++pos_;
      if (pos_ >= s_.size()) fail(u"не закрыт текст"_s);
      const QString t = s_.mid(from, pos_ - from);
      ++pos_;
      return text(t, TextStyle::Upright);
    }
    if (name == u"quad") return space(1.0);
    // Names are looked up in the order Greek letters, operators, functions; an unmatched name
    // fails.
    if (const auto g = greek().constFind(name); g != greek().constEnd())
      return text(*g, TextStyle::Upright);
    if (const auto o = operators().constFind(name); o != operators().constEnd()) return op(*o);
    if (functions().contains(name)) return text(name, TextStyle::Upright);
    fail(u"неизвестная команда \"\\"_s + name + u'"');
  }

  Node braced() {
    expect(u'{');
    ++depth_;
    Node row = items(u'}');
    --depth_;
    ++pos_;
    return row;
  }

  const QString& s_;
  qsizetype pos_ = 0;
  int depth_ = 0;  // nesting of arguments, where a line break is no place
};

}  // namespace

Node parse(const QString& markup) {
  return Parser(markup).formula();
}

}  // namespace vx::math
