#pragma once

#include "model/doc.h"
#include "model/errors.h"
#include "model/range_check.h"

#include <optional>

namespace vx {

// A duct the regulation tables do not cover, with the caller's message.
class EDuctTableError : public ECalcException {
 public:
  using ECalcException::ECalcException;
};

// Kprov and the leakage coefficient and resistance of the working's duct at
// its face air quantity Qzp.
void calcDuctLeakage(Doc& d, ErrorSink& errors);

// The fan delivery Qv and pressure hv the duct needs for Qzp and, with the
// mouth requirement, for Qp through the duct up to the mouth.
void calcFanDuty(Doc& d, ErrorSink& errors, bool checkMouthQuantity);

// The face air quantity (rounded to 2 decimals) for which the duct needs the
// fan delivery x, and the leakage coefficient there.
struct FaceAir {
  double Qzp;
  double Kuttr;
};
FaceAir findFaceAir(Doc copy, ErrorSink& errors, double x);

// The message for a duct diameter the grid refuses; none for a valid one.
std::optional<QString> refuseDuctDiameter(double d);

}  // namespace vx
