/*
 * Reports whether a font family can render formulas. The family must be installed, cover Cyrillic
 * and have an Italic style. A sample fraction with a Cyrillic subscript must also lay out to a
 * positive width, and any exception thrown there counts as failure.
 */
#include "reports/formula_fonts.h"

#include "reports/math_layout.h"

#include <QFontDatabase>

namespace vx::reports {

bool formulaRendererAvailable(const QString& family) {
  if (!QFontDatabase::families().contains(family)) return false;
  if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)) return false;
  if (!QFontDatabase::italic(family, QStringLiteral("Italic"))) return false;
  // And the renderer lays a formula out with it.
  try {
    return math::layoutMarkup(QStringLiteral("I_{пов} = \\frac{1}{2}"), family, 12).width > 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vx::reports
