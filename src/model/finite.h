#pragma once

#include "model/doc.h"

namespace vx {

// C++ has no floating-point exceptions: every computed value that may not be
// finite passes through here, and one that is not raises ENonFiniteValue,
// which the run reports as an unexpected calculation error.
double ensureFinite(double value);

// Raises ENonFiniteValue when any real field of the record is not finite.
void ensureRecordFinite(const Doc& doc);

// Puts back the value from `before` into every real field of `doc` that is
// not finite, so that a failed working never stores one.
void restoreNonFinite(Doc& doc, const Doc& before);

}  // namespace vx
