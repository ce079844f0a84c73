/*
 * Checks the air speed of a working twice by running findFaceAir on a copy of the record. The
 * first check is at the face with the full duct. The second is at the duct's mouth, with the
 * length past the mouth removed and no sleeveless section. Both flows and their factors are stored
 * in the record. A face speed above 4, or a speed within 0.5 of the diesel vehicle's, stops the
 * working.
 */
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "ductfan/duct_leakage.h"
#include "model/errors.h"
#include "model/number_format.h"

#include <cmath>

namespace vx {

void checkVelocities(CalcContext& ctx) {
  Doc& d = ctx.doc;
  const double S = d.sechvsvetu;
  // For example, 18 becomes 18·1000/3600 = 5.
  const double vehicle = d.v_disel * 1000 / 3600;  // m/s

  Doc copy = d;
  const FaceAir face = findFaceAir(copy, ctx, d.Qvr);
  d.Qzpr = face.Qzp;
  d.Kuttrz = face.Kuttr;
  // The flow is divided by 60: 600 through a section of 2.5 gives exactly 4, which passes.
  const double vFace = d.Qzpr / S / 60;
  if (vFace > 4.00001)
    throw ECalcException(
        texts::kFaceVelocityPrefix + formatFixed(vFace, 2) + texts::kFaceVelocitySuffix,
        texts::kFanRow.toString());
  if (d.USE_DISEL > 0 && std::abs(vFace - vehicle) < 0.5)
    throw ECalcException(texts::kFaceDieselPrefix + formatFixed(vFace, 2) + texts::kDieselMiddle +
                             formatFixed(vehicle, 2) + texts::kDieselSuffix,
                         gridRow(u"v_disel"));

  // The duct from the fan to the mouth, without a sleeveless section.
  copy.DLINATRUB_BEZ_RUK = 0;
  copy.DLINATRUB = d.DLINATRUB - d.DLINATRUB_OT_UST;
  const FaceAir mouth = findFaceAir(copy, ctx, d.Qvr);
  d.Qpr = mouth.Qzp;
  d.Kuttr_do_ust = mouth.Kuttr;
  const double vMouth = d.Qpr / S / 60;
  if (d.USE_DISEL > 0 && std::abs(vMouth - vehicle) < 0.5)
    throw ECalcException(texts::kMouthDieselPrefix + formatFixed(vMouth, 2) + texts::kDieselMiddle +
                             formatFixed(vehicle, 2) + texts::kDieselSuffix,
                         gridRow(u"v_disel"));
}

}  // namespace vx
