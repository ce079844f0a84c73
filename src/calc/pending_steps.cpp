// Steps of the calculation whose computations are not written yet. Each is a
// named place in the run's order that does nothing; it never invents a value.
#include "calc/calc_steps.h"

namespace vx {

void buildDuctCharacteristic(CalcContext&) {}
void selectFanAndWorkingPoint(CalcContext&) {}
void checkVelocities(CalcContext&) {}
void calcGroups(CalcContext&) {}

}  // namespace vx
