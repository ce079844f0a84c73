/*
 * Prepares the project document of a working. prepareProjectDocument runs the formula pass, the
 * page and band rules and the layout on a fresh copy of the stored template. ProjectDocument wraps
 * that with the user's questions and keeps the last prepared document together with the reader's
 * position. clear drops both, so the next prepare starts again at page 1.
 */
#include "reports/project_document.h"

#include "model/doc_row.h"
#include "reports/doc_report_data.h"
#include "reports/project_formulas.h"
#include "reports/project_script.h"
#include "reports/report_layout.h"

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// Shown when the project's table has no rows; prepare then returns false without preparing.
constexpr QStringView kNoWorkings = u"Проект не содержит выработок";
constexpr QStringView kAskNotCalculated =
    u"Не был проведен расчет либо данные изменены с момента последнего расчета. Подготовить "
    u"проект?";
constexpr QStringView kWaitPreparing = u"Пожалуйста, подождите. Идет подготовка документа.";

}  // namespace

ReportTemplate loadProjectTemplate() {
  return loadTemplate(u":/templates/project.xml"_s);
}

ProjectDocument::ProjectDocument(ReportTemplate stored) : stored_(std::move(stored)) {}

void ProjectDocument::clear() {
  prepared_ = {};
  position = {};
}

PreparedDocument prepareProjectDocument(const ReportTemplate& stored, const Doc& record,
                                        const SeamTable& seams) {
  // Every preparation starts from the template as stored: the seam bands of
  // the one before are not in it.
  ReportTemplate report = stored;
  // Seams are loaded in the order rowsOf gives them, and that order becomes the order of the
  // cloned seam bands.
  std::vector<Bed> crossed;
  for (SeamKey seam : seams.rowsOf(record.ID)) crossed.push_back(seams.load(seam));
  fillProjectFormulas(report, record, crossed);
  DocReportData data(record);
  applyProjectScript(report, record, data.variables);
  return prepareReport(report, data, FooterText{u"Код документа: "_s + record.GUID});
}

bool ProjectDocument::prepare(Project& project, Doc& record, UserPrompts& prompts) {
  ProjectTable& table = project.table();
  if (table.isEmpty()) {
    prompts.showMessage(MessageKind::Warning, kNoWorkings.toString());
    return false;
  }
  if (!project.isCalculated() &&
      prompts.askYesNo(MessageKind::Warning, kAskNotCalculated.toString()) == Answer::No)
    return false;
  // The old position counts only when a document was prepared before. On the first call, or after
  // clear, it is page 1 with offset 0.
  const DocumentPosition remembered = prepared_.isEmpty() ? DocumentPosition{} : position;
  // The panel object lives until prepare returns, so it covers both the row copy and the
  // preparation.
  WaitPanel wait(prompts, kWaitPreparing.toString());
  rowToDoc(project, record);
  prepared_ = prepareProjectDocument(stored_, record, project.seams());
  const int pages = static_cast<int>(prepared_.pages.size());
  // The page is clamped to the new page count. A remembered page 7 with 5 pages now gives 5; with
  // no pages at all, max keeps it at 1.
  position.page = std::max(1, std::min(remembered.page, pages));
  position.top = remembered.top;
  return true;
}

}  // namespace vx::reports
