#pragma once

#include "calc/calc_context.h"
#include "calc/calc_settings.h"
#include "model/doc.h"

#include <functional>

namespace vx {

class FanDatabase;
class Project;

// Questions asked beside the calculation (which fans would do, how far a fan
// reaches) compute the current working again on copies of its record,
// with the run's own steps, and leave the project as it was.

// The current working's record as the run starts it. Raises ECalcException
// when no working is current or its data fails the run's checks (with the
// first failure).
Doc trialRecord(Project& project, const CalcSettings& settings);

// Runs steps of the calculation on the record. The errors the steps record
// (rather than raise) go to `errors`; the crossed seams' results are not
// stored.
void runTrial(Project& project, Doc& d, const FanDatabase* fans, const CalcSettings& settings,
              Protocol& errors, const std::function<void(CalcContext&)>& steps);

// The first error line of a protocol; empty when there is none.
QString firstError(const Protocol& errors);

}  // namespace vx
