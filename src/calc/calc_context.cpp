#include "calc/calc_context.h"

namespace vx {

void CalcContext::addError(const QString& text, const QString& row) {
  protocol.addError(text, row, project.text(Field::shtrek));
}

}  // namespace vx
