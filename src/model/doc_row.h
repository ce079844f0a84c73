#pragma once

#include "model/doc.h"
#include "model/project.h"

namespace vx {

// Copies the current row of the project into the record. A pending edit is
// posted first; Loading is set while copying. An empty column gives 0 or the
// empty text. Lu is not copied: the record keeps the value it had.
void rowToDoc(Project& project, Doc& doc);

// Writes the record into the current row and posts it, with Loading set.
// The fields go in by name, letter case ignored (so the change reactions that
// run while loading see them in that order), the pictures last.
void docToRow(const Doc& doc, Project& project);

}  // namespace vx
