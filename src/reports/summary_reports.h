#pragma once

#include "model/project.h"
#include "reports/prepared_document.h"
#include "reports/report_template.h"

namespace vx::reports {

// The two summaries of a project: its input data and its calculation
// results, one row per working.
enum class SummaryKind { Input, Results };

ReportTemplate loadSummaryTemplate(SummaryKind kind);

// The summary of the project's workings (groups left out) in the project's
// order; the rows of one group of paired workings form a group. The
// project's current row is not moved.
PreparedDocument prepareSummary(const ReportTemplate& stored, const Project& project);

// The summaries as the program keeps them: prepared after every calculation
// run that finished without errors, cleared after one with errors and for a
// new project.
class Summaries {
 public:
  Summaries();

  void prepare(const Project& project);
  void clear();

  const PreparedDocument& input() const { return input_; }
  const PreparedDocument& results() const { return results_; }
  const PreparedDocument& document(SummaryKind kind) const {
    return kind == SummaryKind::Input ? input_ : results_;
  }

 private:
  ReportTemplate inputTemplate_, resultsTemplate_;
  PreparedDocument input_, results_;
};

}  // namespace vx::reports
