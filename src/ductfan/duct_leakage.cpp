#include "ductfan/duct_leakage.h"

#include "ductfan/duct_tables.h"
#include "ductfan/duct_texts.h"
#include "model/formula.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

[[noreturn]] void fail(QStringView text, QStringView field) {
  throw ECalcException(text.toString(), gridRow(field));
}

bool near(double a, double b) {
  return std::abs(a - b) < 1e-5;
}

// Specific resistance of a flexible duct by its diameter.
double specificResistance(double d) {
  if (near(d, 0.5)) return 0.177;
  if (near(d, 0.6)) return 0.071;
  if (near(d, 0.8)) return 0.0161;
  if (near(d, 1.0)) return 0.0053;
  fail(texts::kSpecificResistanceDiameters, u"DIAMETRTRUB");
}

// Length of a duct with its bends: 20 diameters per bend over 90°, 10 per
// bend over 45°.
double equivalentLength(double L, double d, int b90, int b45) {
  return L + 20 * d * b90 + 10 * d * b45;
}

void rigidDuct(Doc& r, ErrorSink& errors) {
  const double d = r.DIAMETRTRUB;
  const double L = r.DLINATRUB;
  const double l = r.DLINAZVENA;

  const QString& sealing = r.SPOSOBUPLOTN;
  if (sealing == u"Резиновыми прокладками с синтетической мастикой")
    r.Kudst = 0.0002;
  else if (sealing == u"Прокладками из пенькового каната и промасленного картона")
    r.Kudst = 0.0003;
  else if (sealing == u"Резиновыми прокладками с дополнительным уплотнением пеньковым жгутом")
    r.Kudst = 0.0004;
  else if (sealing == u"Резиновыми прокладками")
    r.Kudst = 0.0006;
  else
    fail(texts::kNoJointSealing, u"SPOSOBUPLOTN");

  if (r.SOSTTRUB.isEmpty()) fail(texts::kNoPipeState, u"SOSTTRUB");
  checkInRange(errors, false, true, u"DIAMETRTRUB", d, 0, 1.2);

  // Friction coefficient ×10⁻⁴ by the first diameter band that holds d.
  struct Band {
    double upTo, fresh, used;
  };
  static constexpr Band kBands[] = {{0.3, 3.7, 4.6}, {0.4, 3.6, 4.5}, {0.5, 3.5, 4.4},
                                    {0.6, 3.5, 4.4}, {0.7, 3.1, 3.9}, {0.8, 2.9, 3.6},
                                    {0.9, 2.7, 3.4}, {1.0, 2.5, 3.1}, {1.2, 2.3, 2.9}};
  const bool fresh = r.SOSTTRUB == u"новые";
  // Wider than 1.2 m the range check has spoken; the widest band is used.
  const Band* band = &kBands[std::size(kBands) - 1];
  for (const Band& b : kBands) {
    if (d <= b.upTo) {
      band = &b;
      break;
    }
  }
  r.alpha = (fresh ? band->fresh : band->used) * 0.0001;

  r.Rtr = round4(6.5 * r.alpha * L / std::pow(d, 5));
  checkInRange(errors, false, false, u"DLINAZVENA", l, 0, std::numeric_limits<double>::infinity());
  r.Kuttr = round4(std::pow(std::sqrt(r.Rtr) * r.Kudst * d * L / (3 * l) + 1, 2));
  r.Rtrh = round4(1.2 * r.Rtr + r.Rm);
}

void flexibleDuct(Doc& r) {
  const double d = r.DIAMETRTRUB;
  const double L = r.DLINATRUB;
  const double Q = r.Kprov * r.Qzp;

  if (d <= 0.5) {
    r.Kuttr = round4(1 + 1.78e-6 * std::pow(d * L, 2) * Q / 60);
  } else if (d <= 1.0) {
    try {
      r.Kuttr = table719Kuttr(d, L, Q);
    } catch (const ETableRange&) {
      throw EDuctTableError(texts::kNot719.toString(), gridRow(u"DIAMETRTRUB"));
    }
  } else {
    fail(texts::kLeakageNotComputable, u"DIAMETRTRUB");
  }
  r.ud_rtr = specificResistance(d);
  r.Rtr = round4(equivalentLength(L, d, r.CHISLOPOVORTRUB90, r.CHISLOPOVORTRUB45) * r.ud_rtr);
}

void newFlexibleDuct(Doc& r) {
  const double d = r.DIAMETRTRUB;
  const double L = r.DLINATRUB;
  const double l = r.DLINAZVENA;
  const double Q = r.Kprov * r.Qzp;

  if (r.Hud_pr == 0) fail(texts::kPermeabilityPressureZero, u"Hud_pr");
  r.Qud_priv = round4(std::sqrt(r.Hmax_vent * std::pow(r.Qud_pr, 2) / r.Hud_pr));
  r.Qtr = round4(60 * r.Qud_priv * L / 1000);
  r.Kut_st = 0.0006;
  r.Qst = round4((std::trunc(fin(L / l)) + 1) * Q * r.Kut_st);
  r.Kuttr = round4((Q + r.Qtr + r.Qst) / Q);
  r.Rtr = round4(equivalentLength(L, d, r.CHISLOPOVORTRUB90, r.CHISLOPOVORTRUB45) * r.ud_rtr);
}

void combinedDuct(Doc& r) {
  const double d = r.DIAMETRTRUB;
  const double L = r.DLINATRUB;
  const double d1 = r.DIAMETRTRUB_BEZ_RUK;
  const double L1 = r.DLINATRUB_BEZ_RUK;
  const double Q = r.Kprov * r.Qzp;

  if (L1 <= 0) {
    r.Kuttr1 = 1.0;
  } else if (d1 <= 0.5) {
    r.Kuttr1 = round4(1 + 1.78e-6 * std::pow(d1 * L1 * Q / 60, 2));
  } else {
    try {
      r.Kuttr1 = table719Kuttr(d1, L1, Q);
    } catch (const ETableRange&) {
      throw EDuctTableError(texts::kFinalSectionNot719.toString(), gridRow(u"DIAMETRTRUB_BEZ_RUK"));
    }
  }
  try {
    r.Kuttr2 = table721Kuttr(d, L - L1, r.Kuttr1 * Q);
  } catch (const ETableRange&) {
    throw EDuctTableError(texts::kSleeveNot721.toString(), gridRow(u"DIAMETRTRUB"));
  }
  r.Kuttr = round4(r.Kuttr1 * r.Kuttr2);

  r.ud_rtr = specificResistance(d);
  if (near(d, 0.6))
    r.ud_rtrk = 0.0194;
  else if (near(d, 0.8))
    r.ud_rtrk = 0.0046;
  else if (near(d, 1.0))
    r.ud_rtrk = 0.00153;
  else
    fail(texts::kSleeveResistanceDiameters, u"DIAMETRTRUB");

  // As the regulation states it: ud_rtr looked up by d, charged to the
  // section without sleeve.
  r.Rtr =
      round4(equivalentLength(L1, d1, r.CHISLOPOVORTRUB90_BEZ_RUK, r.CHISLOPOVORTRUB45_BEZ_RUK) *
                 r.ud_rtr +
             equivalentLength(L - L1, d, r.CHISLOPOVORTRUB90, r.CHISLOPOVORTRUB45) * r.ud_rtrk);
}

}  // namespace

void calcDuctLeakage(Doc& d, ErrorSink& errors) {
  d.Kprov = d.COOLING_SCHEME_CODE > 4 ? 0.5 : 1.0;
  if (d.TIPTRUB == texts::kRigidDuct)
    rigidDuct(d, errors);
  else if (d.TIPTRUB == texts::kFlexibleDuct)
    flexibleDuct(d);
  else if (d.TIPTRUB == texts::kNewFlexibleDuct)
    newFlexibleDuct(d);
  else if (d.TIPTRUB == texts::kCombinedDuct)
    combinedDuct(d);
}

void calcFanDuty(Doc& d, ErrorSink& errors, bool checkMouthQuantity) {
  d.Qv1 = round2(d.Qzp * d.Kuttr);
  d.Qv2 = 0;
  if (checkMouthQuantity) {
    Doc mouth = d;
    mouth.Qzp = d.Qp;
    mouth.DLINATRUB_BEZ_RUK = 0;
    mouth.DLINATRUB = d.DLINATRUB - d.DLINATRUB_OT_UST;
    calcDuctLeakage(mouth, errors);
    d.Kuttrp = mouth.Kuttr;
    d.Qv2 = round2(d.Qp * d.Kuttrp);
  }
  d.Qv = d.Qv1 > d.Qv2 ? d.Qv1 : d.Qv2;
  d.Kuttrv = d.Kuttr;
  if (d.Qv != d.Qv1) {
    // Without the mouth requirement that happens only for a negative
    // delivery, and the search would call back here without end.
    if (!checkMouthQuantity) throw std::domain_error("negative fan delivery");
    d.Kuttrv = findFaceAir(d, errors, d.Qv).Kuttr;
  }
  const double Kprov2 = d.Kprov * d.Kprov;
  const double Qv2 = d.Qv * d.Qv;
  if (d.TIPTRUB == texts::kRigidDuct)
    d.hv = round2(Kprov2 * Qv2 * d.Rtrh / d.Kuttrv / 3600);
  else
    d.hv = round2(std::pow(0.59 / d.Kuttrv + 0.41, 2) * Kprov2 * Qv2 * d.Rtr / 3600);
}

FaceAir findFaceAir(Doc copy, ErrorSink& errors, double x) {
  // The search halves its interval some twenty times from 2400 m³/min; it
  // may also move its upper end up by 100 at a time. Past this it does not
  // converge.
  constexpr int kMaxSteps = 400;
  const auto failed = [] {
    return ECalcException(texts::kFaceAirFailed.toString(), gridRow(u"TIPTRUB"));
  };
  // The smallest face quantity found beyond the tables; the upper end never
  // goes past it.
  double ceiling = std::numeric_limits<double>::infinity();

  enum class Outcome { Done, Ignored, BeyondTables };
  const auto evaluate = [&](double q) {
    copy.Qzp = q;
    try {
      calcDuctLeakage(copy, errors);
      calcFanDuty(copy, errors, false);
      return Outcome::Done;
    } catch (const EDuctTableError&) {
      ceiling = std::min(ceiling, q);
      return Outcome::BeyondTables;
    } catch (const ECalcException& e) {
      if (e.message().contains(texts::kVelocityDifference)) return Outcome::Ignored;
      throw failed();
    }
  };

  double hi = 2400;
  double lo = 0, Qlo = 0, Qhi = 0;
  // The upper end comes down, halving towards 1 m³/min, until the tables
  // cover it.
  Outcome top = evaluate(hi);
  while (top == Outcome::BeyondTables) {
    hi = 1 + (hi - 1) / 2;
    if (hi - 1 < 0.001) throw failed();
    top = evaluate(hi);
  }
  if (top == Outcome::Done) {
    Qhi = copy.Qv;
    lo = 1;
    const Outcome bottom = evaluate(lo);
    if (bottom == Outcome::BeyondTables) throw failed();
    if (bottom == Outcome::Done) Qlo = copy.Qv;
  }

  for (int step = 0; hi - lo > 0.001; ++step) {
    if (step == kMaxSteps) throw failed();
    const double mid = (lo + hi) / 2;
    const Outcome outcome = evaluate(mid);
    if (outcome == Outcome::BeyondTables) {
      hi = mid;  // beyond the tables counts as above the target
      continue;
    }
    const double Q = copy.Qv;
    bool narrowed = false;
    if (Qlo < x && x < Q) {
      hi = copy.Qzp;
      Qhi = Q;
      narrowed = true;
    }
    if (Q < x && x < Qhi) {
      lo = copy.Qzp;
      Qlo = Q;
      narrowed = true;
    }
    if (Q == x) break;
    if (x > Qhi) {
      if (hi + 100 > ceiling && hi >= ceiling) throw failed();  // the tables end below x
      hi = std::min(hi + 100, ceiling);
      narrowed = true;
    }
    // A target at or below the delivery at the lower end never narrows.
    if (!narrowed) throw failed();
  }
  return {round2(copy.Qzp), copy.Kuttr};
}

std::optional<QString> refuseDuctDiameter(double d) {
  if (d <= 0.5) return std::nullopt;
  for (double allowed : {0.6, 0.8, 1.0, 1.2, 1.5})
    if (d == allowed) return std::nullopt;
  return texts::kWrongDiameter.toString();
}

}  // namespace vx
