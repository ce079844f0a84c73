#pragma once

#include "model/doc.h"
#include "model/project.h"
#include "model/user_prompts.h"
#include "reports/prepared_document.h"
#include "reports/report_template.h"

namespace vx::reports {

// Where the reader of a document stands: its page and the offset of the
// view's top; kept when the document is prepared again.
struct DocumentPosition {
  int page = 1;
  double top = 0;
};

// The stored template of the project document, as the program carries it.
ReportTemplate loadProjectTemplate();

// The project document of the fan installation of one working: the stored
// template, and the document last prepared from it.
class ProjectDocument {
 public:
  explicit ProjectDocument(ReportTemplate stored = loadProjectTemplate());

  // Prepares the document of the project's current working (the working
  // copy of its row goes into `record`). An empty project is refused with a
  // warning; a project not calculated since its last change is prepared
  // only when the user agrees. Returns whether a document was prepared; the
  // errors of the formulas and the layout pass through.
  bool prepare(Project& project, Doc& record, UserPrompts& prompts);

  const PreparedDocument& document() const { return prepared_; }
  // The view's position: the caller keeps it up to date; a preparation
  // keeps the page (within the new page count) and the offset.
  DocumentPosition position;

  void clear();

  const ReportTemplate& storedTemplate() const { return stored_; }

 private:
  ReportTemplate stored_;
  PreparedDocument prepared_;
};

// The steps of a preparation without the questions: the formulas, the
// rules and the layout of the record's document.
PreparedDocument prepareProjectDocument(const ReportTemplate& stored, const Doc& record,
                                        const SeamTable& seams);

}  // namespace vx::reports
