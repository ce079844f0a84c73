#pragma once

#include "calc/protocol.h"
#include "model/doc.h"
#include "model/project.h"

namespace vx {

// What the calculation of one working works on: the project (whose current
// row is the working), the record copied from that row, and the protocol.
struct CalcContext {
  Project& project;
  Protocol& protocol;
  Doc& doc;

  // Records an error linked to the current row of the project and the grid
  // row of the given field ("vgParams" + name); an empty row links to none.
  void addError(const QString& text, const QString& row);
};

}  // namespace vx
