#pragma once

#include "model/errors.h"

#include <QString>

#include <vector>

// The markup of the document's equations: a small subset of LaTeX, enough
// for the regulation's formulas, read into a tree that math_layout lays out.
//
//   formula  := item*
//   item     := atom scripts
//   scripts  := [ "_" arg ] [ "^" arg ]        (in either order)
//   arg      := "{" formula "}" | atom
//   atom     := number                         digits with inner "." (upright)
//             | letter                         one Latin letter (italic)
//             | word                           a run of Cyrillic letters (upright)
//             | symbol                         + - = / , ; : . ! ' < > |   ("-" is a minus)
//             | "(" formula ")" | "[" formula "]"   brackets that grow with their content
//             | "{" formula "}"
//             | "\" command
//   commands := \frac{a}{b}   \sqrt{a}   \sqrt[n]{a}   \sum (limits from its scripts)
//             | \cdot \times \Rightarrow \approx \le \ge \pm     operators
//             | \exp \ln \lg \sin \cos \tg                      upright function names
//             | \alpha \beta \gamma \delta \Delta \varepsilon \eta \lambda \mu \pi
//               \rho \sigma \Sigma \tau \varphi \omega          Greek letters
//             | \text{…}                      upright text, spaces kept
//             | \, \; \quad                    thin, wide and em spaces
//             | \{ \} \%                       the characters themselves
//   "\\" at the outermost level breaks a long formula into lines.
//
// White space outside \text is ignored. The placeholders v1 … v15 are plain
// text until values replace them.
namespace vx::math {

// Markup the reader does not understand; the text says what and where.
class EMathMarkup : public Error {
 public:
  using Error::Error;
};

enum class NodeKind {
  Row,          // children side by side
  Text,         // text in one style
  Operator,     // a binary operator or relation, spaced
  Fraction,     // children: numerator, denominator
  Radical,      // children: radicand; index (empty for a square root)
  Scripts,      // children: base, subscript, superscript (empty rows when absent)
  Fence,        // children: content; open and close are the brackets
  BigOperator,  // text: the symbol; children: lower limit, upper limit
  Space,        // width in em
  Lines,        // children: the rows of a formula broken into lines
};

enum class TextStyle { Italic, Upright };

struct Node {
  NodeKind kind = NodeKind::Row;
  QString text;
  TextStyle style = TextStyle::Upright;
  QChar open, close;  // Fence
  double em = 0;      // Space
  std::vector<Node> children;

  bool isEmptyRow() const { return kind == NodeKind::Row && children.empty(); }
};

// Reads the markup; raises EMathMarkup for an unknown command, an unclosed
// group or a bracket without its partner.
Node parse(const QString& markup);

}  // namespace vx::math
