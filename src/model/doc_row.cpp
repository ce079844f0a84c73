/*
 * Moves a working between the project table's current row and a Doc, field by field, under a
 * LoadingScope.
 */
#include "model/doc_row.h"

namespace vx {

void rowToDoc(Project& project, Doc& doc) {
  ProjectTable& table = project.table();
  // Posting first makes the values read include the pending edit.
  table.postPending();
  LoadingScope loading(project);
  for (Field field : allFields()) {
    if (field == Field::Lu) continue;
    doc.setValue(field, table.value(field));
  }
}

void docToRow(const Doc& doc, Project& project) {
  ProjectTable& table = project.table();
  // Values can be set only during an edit, so a table that is browsing is put into one.
  if (table.state() == EditState::Browse) table.edit();
  LoadingScope loading(project);
  for (Field field : fieldsByName()) {
    if (fieldInfo(field).type == FieldType::Picture) continue;
    table.setValue(field, doc.value(field));
  }
  // These two pictures go in after every other field.
  table.setValue(Field::SHTREKPIC, doc.value(Field::SHTREKPIC));
  table.setValue(Field::COOLCHARPIC, doc.value(Field::COOLCHARPIC));
  table.post();
}

}  // namespace vx
