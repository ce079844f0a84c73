#pragma once

#include "model/doc.h"
#include "reports/report_template.h"

#include <QHash>

namespace vx::reports {

// The start-of-report rules of the project document: from the working's
// record, which pages and bands print, and the variables its texts read.
// Written out in the order the document's conditions are listed.
void applyProjectScript(ReportTemplate& report, const Doc& d, QHash<QString, QString>& variables);

}  // namespace vx::reports
