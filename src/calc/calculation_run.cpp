#include "calc/calculation_run.h"

#include "calc/calc_texts.h"
#include "ductfan/fan_database.h"
#include "model/doc_row.h"
#include "model/errors.h"
#include "model/finite.h"

namespace vx {
namespace {

// Records a caught error of one working as the run lists it.
void recordCaught(CalcContext& ctx, std::exception_ptr error) {
  const CaughtError caught = describeCaught(error);
  ctx.addError(caught.message, caught.row);
}

void calcOneWorking(CalcContext& ctx, const CalcPipeline& pipeline) {
  ctx.beginWorking();
  const QString name = ctx.project.text(Field::shtrek);
  ctx.protocol.addInfo(texts::kCheckingPrefix + name + texts::kLineSuffix);
  const int errorsBefore = ctx.protocol.errorCount();
  try {
    pipeline.checkParams(ctx);
  } catch (...) {
    recordCaught(ctx, std::current_exception());
  }
  // A working whose parameters fail keeps the results of its previous run.
  if (ctx.protocol.errorCount() > errorsBefore) return;

  std::exception_ptr failure;
  Doc before;
  try {
    rowToDoc(ctx.project, ctx.doc);
    before = ctx.doc;
    ctx.protocol.addInfo(texts::kCalculatingPrefix + name + texts::kLineSuffix);
    pipeline.calcWorking(ctx);
    ensureRecordFinite(ctx.doc);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    recordCaught(ctx, failure);
    // The row receives what was computed up to the error, never a value
    // that is not a number.
    restoreNonFinite(ctx.doc, before);
  }
  try {
    docToRow(ctx.doc, ctx.project);
  } catch (...) {
    ctx.project.table().cancel();
    if (!failure) recordCaught(ctx, std::current_exception());
  }
}

}  // namespace

CaughtError describeCaught(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ECalcException& e) {
    return {e.message(), e.row()};
  } catch (const ENoVMPInDB&) {
    return {texts::kFanNotInDatabase.toString(), texts::kFanRow.toString()};
  } catch (...) {
    return {texts::kUnknownError.toString(), texts::kFanRow.toString()};
  }
}

CalcRunResult runCalculation(Project& project, Protocol& protocol, Doc& doc, UserPrompts& prompts,
                             const CalcRunHooks& hooks, const CalcPipeline& pipeline,
                             const CalcSettings& settings) {
  ProjectTable& table = project.table();
  table.postPending();
  protocol.clear();
  const RowKey remembered = table.current();
  CalcContext ctx{project, protocol, doc};
  ctx.settings = settings;
  // Read once per run; a change made in the folder counts from the next run.
  FanFolderCache ownCache;
  FanFolderCache& cache = hooks.fanCache ? *hooks.fanCache : ownCache;
  ctx.fans = &cache.load(FanDatabase::folderOrDefault(settings.fanDatabaseFolder),
                         [&](const QString& error) {
                           if (hooks.fanFileError)
                             hooks.fanFileError(error);
                           else
                             prompts.showMessage(MessageKind::Error, error);
                         });
  auto returnToRemembered = [&] {
    if (remembered != 0 && table.contains(remembered)) table.setCurrent(remembered);
  };

  bool prepareDocument = false;
  {
    BulkUpdate bulk(project);
    {
      WaitPanel wait(prompts, texts::kWaitCalculating.toString());
      if (table.isEmpty()) ctx.addError(texts::kNoWorkings.toString(), QString());
      for (RowKey key : table.rowsInOrder()) {
        table.setCurrent(key);
        if (project.currentIsGroup()) continue;
        calcOneWorking(ctx, pipeline);
      }
    }

    const bool workingsFailed = protocol.errorCount() > 0;
    if (!workingsFailed) {
      try {
        pipeline.calcGroups(ctx);
      } catch (const ECalcException& e) {
        ctx.addError(e.message(), e.row());
      } catch (...) {
        ctx.addError(texts::kUnknownError.toString(), texts::kFanRow.toString());
      }
      // A row the phase left in edit would be posted by the next move.
      table.cancel();
    }

    const bool success = protocol.errorCount() == 0;
    project.setCalculated(success);
    if (success) {
      if (hooks.prepareSummaries) hooks.prepareSummaries();
      returnToRemembered();
      if (table.contains(remembered)) {
        if (!project.currentIsGroup()) {
          prepareDocument = prompts.askYesNo(MessageKind::Information,
                                             texts::kAskPrepareDocument.toString()) == Answer::Yes;
        } else {
          prompts.showMessage(MessageKind::Information, texts::kSuccess.toString());
        }
      }
    } else {
      if (hooks.clearSummaries) hooks.clearSummaries();
      prompts.showMessage(MessageKind::Error, texts::kFinishedWithErrors.toString());
    }
    returnToRemembered();
  }
  Q_EMIT project.gridRowsRefreshRequested();
  // The document is prepared with the views attached again and the working
  // that was current in front, as the user left it.
  if (prepareDocument && hooks.prepareProjectDocument) hooks.prepareProjectDocument();
  return {protocol.errorCount() == 0, protocol.errorCount()};
}

}  // namespace vx
