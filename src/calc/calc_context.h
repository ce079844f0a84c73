#pragma once

#include "calc/calc_settings.h"
#include "calc/protocol.h"
#include "model/doc.h"
#include "model/project.h"
#include "model/range_check.h"

#include <set>
#include <utility>

namespace vx {

class FanDatabase;

// What the calculation of one working works on: the project (whose current
// row is the working), the record copied from that row, and the protocol.
class CalcContext : public ErrorSink {
 public:
  CalcContext(Project& project, Protocol& protocol, Doc& doc)
      : project(project), protocol(protocol), doc(doc) {}

  // Records an error linked to the current row of the project and the grid
  // row ("vgParams" + field name); an empty row links to none. The duct is
  // computed many times per working, so a line already recorded for this
  // working is not repeated.
  void addError(const QString& text, const QString& row) override;
  // Starts the lines of the next working.
  void beginWorking() { recorded_.clear(); }

  Project& project;
  Protocol& protocol;
  Doc& doc;
  // The fan database as read at the start of the run, and the settings.
  const FanDatabase* fans = nullptr;
  CalcSettings settings;
  // The results of each crossed seam go into the seams table; a trial on a
  // copy of the record (how far a fan reaches) leaves the project alone.
  bool storeSeamResults = true;

 private:
  std::set<std::pair<QString, QString>> recorded_;
};

}  // namespace vx
