#pragma once

#include "calc/calc_settings.h"
#include "ductfan/cube_spline.h"
#include "ductfan/fan_database.h"

#include <QString>

#include <vector>

namespace vx {

class Project;

// A fan, blade angle and connection scheme that delivers what a working's
// duct needs.
struct FanSuggestion {
  QString fan;
  int curve = 0;  // position in the fan's normal family
  int angle = 0;
  int rotSpeed = 0;
  int scheme = 1;
  int fans = 1;       // fans the scheme puts to work
  double Qvr = 0;     // m³/min
  double Hvr = 0;     // daPa
  double margin = 0;  // delivery over the required Qv, %
  bool stable = true;
};

// The connection schemes a working may change to without another duct:
// those with as many ducts as its own (codes 1–4: one, 5–8: two).
std::vector<int> schemesLike(int schemeCode);

// Every fan of the database at every blade angle and scheme like the given
// one whose working point on the duct characteristic (m³/s, mm w.c.; built)
// delivers at least Qv (m³/min). Best first: stable points, then the
// smallest margin, then fewer fans; the rest by name, angle and scheme.
std::vector<FanSuggestion> suggestFans(const FanDatabase& database, const CubeSpline& duct,
                                       double Qv, int schemeCode);

// What the project's current working needs, computed afresh with the run's
// steps on a copy of its record (the project is left as it was).
struct FanDuty {
  double Qv = 0;  // m³/min
  double hv = 0;  // daPa
  int scheme = 1;
  CubeSpline duct;  // built
};
// Raises ECalcException when no working is current or its data or duct
// fails, with the run's message.
FanDuty dutyOfWorking(Project& project, const CalcSettings& settings = {});

// The suggestions for the project's current working.
std::vector<FanSuggestion> suggestFansForWorking(Project& project, const FanDatabase& database,
                                                 const CalcSettings& settings = {});

}  // namespace vx
