/*
 * Runs the calculation's steps on a fresh record, with the protocol and fan database supplied by
 * the caller. trialRecord posts pending edits and runs only checkParams. The first linked protocol
 * line becomes an exception; otherwise the record is filled from the current row.
 */
#include "calc/working_trial.h"

#include "calc/analysis_texts.h"
#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "model/doc_row.h"
#include "model/errors.h"
#include "model/finite.h"

namespace vx {

Doc trialRecord(Project& project, const CalcSettings& settings) {
  // Pending edits are posted first so that the checks see the row as it is shown.
  project.table().postPending();
  if (!project.currentIsWorking())
    throw ECalcException(texts::kNoWorkingFocused.toString(), QString());
  Protocol errors;
  Doc d;
  runTrial(project, d, nullptr, settings, errors, checkParams);
  for (const ProtocolEntry& e : errors.entries()) {
    if (!e.link) continue;
    throw ECalcException(
        texts::kWorkingDataErrors.toString().arg(project.text(Field::shtrek), e.text), e.link->row);
  }
  rowToDoc(project, d);
  return d;
}

void runTrial(Project& project, Doc& d, const FanDatabase* fans, const CalcSettings& settings,
              Protocol& errors, const std::function<void(CalcContext&)>& steps) {
  CalcContext ctx(project, errors, d);
  ctx.fans = fans;
  ctx.settings = settings;
  ctx.storeSeamResults = false;
  steps(ctx);
  // A value that is no number would pass every comparison with the duty: the
  // trial fails as the run does on it.
  try {
    ensureRecordFinite(d);
  } catch (const ENonFiniteValue&) {
    throw ECalcException(texts::kUnknownError.toString(), texts::kFanRow.toString());
  }
}

QString firstError(const Protocol& errors) {
  // Lines without a link are information lines and are passed over.
  for (const ProtocolEntry& e : errors.entries())
    if (e.link) return e.text;
  return QString();
}

}  // namespace vx
