#pragma once

#include "calc/calc_steps.h"
#include "ductfan/fan_folder_cache.h"
#include "model/user_prompts.h"

#include <functional>

namespace vx {

// The parts of the run that can be exchanged (the tests put their own steps
// in); by default the program's own steps.
struct CalcPipeline {
  std::function<void(CalcContext&)> checkParams = vx::checkParams;
  std::function<void(CalcContext&)> calcWorking = vx::calcWorking;
  std::function<void(CalcContext&)> calcGroups = vx::calcGroups;
};

// What the run hands over to the documents once it has finished.
struct CalcRunHooks {
  // Prepare and show the two summary reports of the project's workings.
  std::function<void()> prepareSummaries;
  // Empty the previews of the summary reports after a run with errors.
  std::function<void()> clearSummaries;
  // Prepare the project document of the current working.
  std::function<void()> prepareProjectDocument;
  // A fan file of the database could not be read (it is skipped); by
  // default the error is shown.
  std::function<void(const QString&)> fanFileError;
  // The program's fan folder kept between runs (read again only when its
  // files changed); none: the run reads the folder itself.
  FanFolderCache* fanCache = nullptr;
};

// An error caught while a working was computed, as the run lists it: the
// message and the grid row it points to.
struct CaughtError {
  QString message;
  QString row;
};
CaughtError describeCaught(std::exception_ptr error);

struct CalcRunResult {
  bool success = false;
  int errorCount = 0;
};

// Computes every working of the project in table order, recording every
// problem in the protocol, then (when no working failed) the groups. The
// record is the caller's working copy, reused for every working. The row
// that was current before is current again afterwards.
// The fan database is read once, at the start of the run.
CalcRunResult runCalculation(Project& project, Protocol& protocol, Doc& doc, UserPrompts& prompts,
                             const CalcRunHooks& hooks = {}, const CalcPipeline& pipeline = {},
                             const CalcSettings& settings = {});

}  // namespace vx
