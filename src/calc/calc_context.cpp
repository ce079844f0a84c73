/*
 * Records each distinct error of a working once, with the working's name.
 */
#include "calc/calc_context.h"

namespace vx {

void CalcContext::addError(const QString& text, const QString& row) {
  if (!recorded_.emplace(text, row).second) return;
  protocol.addError(text, row, project.text(Field::shtrek));
}

}  // namespace vx
