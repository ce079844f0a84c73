#pragma once

#include "calc/calc_settings.h"

#include <QString>

#include <optional>
#include <vector>

namespace vx {

class FanDatabase;
class Project;

// The air the chosen fan brings to the face as the heading, and its duct
// with it, grows longer.
struct ReachSample {
  double length = 0;  // duct length, m
  double Qzp = 0;     // the face needs, m³/min
  double Qzpr = 0;    // the fan brings, m³/min (0 when it could not be found)
  bool meets = false;
  QString failure;         // why not, when it does not
  bool tablesEnd = false;  // the duct tables end before this length
};

struct FanReach {
  QString working;
  double currentLength = 0;  // m
  double step = 10;          // one duct link, or 10 m
  double rate = 0;           // SKOROSTPROVED, m/day
  // Every length computed, in ascending order: the plot's points.
  std::vector<ReachSample> samples;
  // The longest duct that still gets its air, found to one step; none when
  // the fan fails already at the current length.
  std::optional<double> limit;
  // The first length past the limit and why it fails there; none when the
  // fan meets every length checked.
  std::optional<ReachSample> firstFailure;

  double advance() const { return limit ? *limit - currentLength : 0; }
  // Days of driving until the limit, at the designed rate of advance.
  std::optional<double> days() const;
  // What the engineer reads: the limit, and when it is reached.
  QStringList summary() const;
};

// The longest length computed when no table ends the duct earlier, m.
inline constexpr double kLongestReachDuct = 2000;

// Computes the project's current working on copies of its record with the
// duct (and the heading) longer by whole steps, from its length up to
// kLongestReachDuct or until the regulation's tables end, with its chosen fan
// and blade angle, and narrows the last length that still meets Qzp (and the
// velocity checks) to one step. The project is left as it was. Raises
// ECalcException when no working is current, its data has errors or it has
// no fan.
FanReach computeReach(Project& project, const FanDatabase& database,
                      const CalcSettings& settings = {});

}  // namespace vx
