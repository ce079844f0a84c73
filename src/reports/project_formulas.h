#pragma once

#include "model/bed.h"
#include "model/doc.h"
#include "reports/formula_service.h"
#include "reports/report_template.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace vx::reports {

// Substitutes one value for one placeholder of one equation object of the
// report: the object found by name (EMathType -11 when there is none, -7
// when it is no equation), the substitution registered alone and applied
// (EMathType with the service's code on a failure).
void setFormulaValue(ReportTemplate& report, FormulaService& service, const QString& object,
                     const QString& placeholder, const FormulaValue& value);

// The formula pass of the project document: the working's values into every
// equation of the page of its way of driving, and for a cross-cut one copy
// of the seam band per crossed seam (in the order given, which is the order
// of the seam names), each filled with its seam's values. `seams` are the
// working's seams.
void fillProjectFormulas(ReportTemplate& report, const Doc& d, const std::vector<Bed>& seams);

}  // namespace vx::reports
