#include "calc/fan_reach.h"

#include "calc/analysis_texts.h"
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "calc/calculation_run.h"
#include "calc/working_trial.h"
#include "ductfan/duct_leakage.h"
#include "ductfan/fan_database.h"
#include "ductfan/working_point.h"
#include "model/errors.h"
#include "model/number_format.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vx {
namespace {

// Coarse lengths for the picture; the limit is then narrowed between two of
// them.
constexpr int kCoarseSamples = 60;

// One working computed again and again with another duct length, each time
// on a fresh copy of its record; the fan, scaled to the working's scheme,
// is looked up once.
class ReachTrial {
 public:
  ReachTrial(Project& project, const FanDatabase& database, const CalcSettings& settings,
             const Doc& base)
      : project_(project), database_(database), settings_(settings), base_(base) {
    try {
      fan_ = selectCoolerForCalculation(database, keptFanName(base), base.COOLING_SCHEME_CODE);
    } catch (const ENoVMPInDB&) {
      // Said at every length, where the run would say it.
    }
  }

  ReachSample at(double length);

 private:
  void computeAt(CalcContext& ctx, ReachSample& sample);

  Project& project_;
  const FanDatabase& database_;
  const CalcSettings& settings_;
  const Doc& base_;
  std::optional<CoolerStore> fan_;
};

// The face advances by `delta`: the duct and every length measured to the
// face grow with it; the fan and the mouth stay where they are.
void advanceFace(Doc& d, double delta) {
  d.DLINATRUB += delta;
  d.dlinatupika += delta;
  if (d.DLINATRUB_OT_UST > 0) d.DLINATRUB_OT_UST += delta;
  if (d.DLINAVIRAB > 0) d.DLINAVIRAB += delta;
  if (d.DlinaVirabOtMestaUst > 0) d.DlinaVirabOtMestaUst += delta;
}

ReachSample ReachTrial::at(double length) {
  ReachSample sample;
  sample.length = length;
  Doc d = base_;
  advanceFace(d, length - base_.DLINATRUB);
  d.DLINATRUB = length;
  d.Qzpr = 0;
  Protocol errors;
  try {
    runTrial(project_, d, &database_, settings_, errors,
             [&](CalcContext& ctx) { computeAt(ctx, sample); });
  } catch (const EDuctTableError& e) {
    sample.failure = e.message();
    sample.tablesEnd = true;
  } catch (...) {
    sample.failure = describeCaught(std::current_exception()).message;
  }
  sample.Qzpr = d.Qzpr;
  if (sample.failure.isEmpty()) sample.failure = firstError(errors);
  if (sample.failure.isEmpty() && sample.Qzpr < sample.Qzp)
    sample.failure = texts::kReachShortOfAir.toString().arg(formatFixed(sample.Qzpr, 2),
                                                            formatFixed(sample.Qzp, 2));
  sample.meets = sample.failure.isEmpty();
  return sample;
}

// The run's own steps for one working, with the fan the working has chosen.
void ReachTrial::computeAt(CalcContext& ctx, ReachSample& sample) {
  Doc& d = ctx.doc;
  calcWorkingQuantities(ctx);
  sample.Qzp = d.Qzp;
  CubeSpline duct;
  buildDuctCharacteristic(d, ctx, duct, 3600);
  if (!fan_) throw ENoVMPInDB(texts::kFanNotInDatabase.toString());
  storeWorkingPoint(d, *fan_, duct);
  checkVelocities(ctx);
}

}  // namespace

std::optional<double> FanReach::days() const {
  if (!limit || rate <= 0) return std::nullopt;
  return advance() / rate;
}

QStringList FanReach::summary() const {
  QStringList lines;
  const QString current = formatShortest(currentLength, QLocale());
  if (!limit) {
    lines << texts::kReachFailsNow.toString().arg(current);
  } else {
    const bool fanLimit = firstFailure && !firstFailure->tablesEnd;
    lines << (fanLimit ? texts::kReachLimit : texts::kReachWholeRange)
                 .toString()
                 .arg(formatShortest(*limit, QLocale()), formatShortest(advance(), QLocale()),
                      current);
    if (fanLimit && days())
      lines << texts::kReachDays.toString().arg(formatShortest(rate, QLocale()),
                                                formatFixed(*days(), 1));
  }
  if (firstFailure)
    lines << texts::kReachWhy.toString().arg(firstFailure->tablesEnd && limit
                                                 ? texts::kReachTablesEnd.toString()
                                                 : firstFailure->failure);
  return lines;
}

FanReach computeReach(Project& project, const FanDatabase& database, const CalcSettings& settings) {
  const Doc base = trialRecord(project, settings);
  if (base.Fan.isEmpty())
    throw ECalcException(texts::kNoFanChosen.toString(), texts::kFanRow.toString());
  ReachTrial trial(project, database, settings, base);

  FanReach reach;
  reach.working = base.shtrek;
  reach.currentLength = base.DLINATRUB;
  reach.step = base.DLINAZVENA > 0 ? base.DLINAZVENA : 10;
  reach.rate = base.SKOROSTPROVED;

  const double L0 = reach.currentLength;
  const double s = reach.step;
  const long links = std::max(0L, std::lround(std::floor((kLongestReachDuct - L0) / s + 1e-9)));
  const long stride = std::max(1L, (links + kCoarseSamples - 1) / kCoarseSamples);

  // The coarse sweep, up to where the tables end; the last whole link is
  // always among the samples, whatever the stride.
  std::vector<long> at;  // links of each coarse sample
  for (long n = 0;; n = std::min(n + stride, links)) {
    reach.samples.push_back(trial.at(L0 + n * s));
    at.push_back(n);
    if (reach.samples.back().tablesEnd || n == links) break;
  }

  const auto firstFail = std::find_if(reach.samples.begin(), reach.samples.end(),
                                      [](const ReachSample& x) { return !x.meets; });
  if (firstFail == reach.samples.begin()) {
    reach.firstFailure = *firstFail;
    return reach;
  }
  if (firstFail == reach.samples.end()) {
    reach.limit = reach.samples.back().length;
    return reach;
  }
  // Narrowed to one step between the last coarse length that meets and the
  // first that does not.
  const size_t f = static_cast<size_t>(firstFail - reach.samples.begin());
  long lo = at[f - 1], hi = at[f];
  ReachSample failing = *firstFail;
  std::vector<ReachSample> narrowed;
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    ReachSample sample = trial.at(L0 + mid * s);
    if (sample.meets) {
      lo = mid;
    } else {
      hi = mid;
      failing = sample;
    }
    narrowed.push_back(std::move(sample));
  }
  reach.limit = L0 + lo * s;
  reach.firstFailure = failing;
  reach.samples.insert(reach.samples.end(), narrowed.begin(), narrowed.end());
  std::stable_sort(reach.samples.begin(), reach.samples.end(),
                   [](const ReachSample& a, const ReachSample& b) { return a.length < b.length; });
  return reach;
}

}  // namespace vx
