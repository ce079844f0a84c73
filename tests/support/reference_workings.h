#pragma once

#include "model/project.h"

// Workings whose methane emission was worked out by hand, step by step from
// the regulation's formulas, with every rounding checked to be away from a
// half. Each function enters the inputs into the current row being edited,
// as a user would in the grid (the derived-input reactions run).
namespace vx::test {

// The duct and the other inputs every working needs to pass the checks.
void enterCommonInputs(ProjectTable& t);

// A: Kuzbass, roadheader, in coal, natural content entered per combustible
// mass. Expected: beta 0.95, a3 0.41, Tpr 60, Tu 11.57, kTU 0.2121, X 16,
// Xo 2, Xog 2.5, x_x0 14, kT 7.75, Ipov 9.47, Ioup 4.16, kT20 1.19,
// Ist20 1.45, Izp 5.61, Ip 13.63.
void enterKuzbassRoadheaderDrive(ProjectTable& t);

// B: Donbass, drilling and blasting, a cross-cut (the seams are added by the
// caller: enterCrossedSeams). Expected for the working: Tpr 4.49, Kv 0.7,
// Xog 2.75, Xg 21.18, Xo 2.34, x_x0 15.66, kT 0.68, Ipov 0.07,
// Ipovper 0.16, kTvirab 6.4, Ioup 0.77, kT20 0.35, Ist20 0.04, Izp 2.35,
// Ip 1.00, Izp_bez_degaz 3.36, Ip_bez_degaz 1.43.
void enterDonbassCrossCut(ProjectTable& t);
// Seam "k5": Tpr 4.24, kT 1.02, x_x0 15.66, Ipov 0.08.
// Seam "k6": Tpr 5.05, kT 0.86, x_x0 12.02, Ipov 0.08.
void enterCrossedSeams(Project& p, int workingId);

// D: Donbass, roadheader, in coal, actual content from an analogue, the
// air-supplying working of a group. Expected: Tpr 62.5, Tu 6.3, kTU 0.1822,
// Tprf 60, ANALOGKt 8.33, Ipovf 2, kgr 0.72, x_x0 9.22, kT 8.47, Ipov 2.34,
// kTvirab 10.16, kTvmp 6.61, Ipar 0.98, Ioup 3.36, kT20 1.33, Ist20 0.37,
// Izp 3.73, Ip 5.70, Ippoln 6.17.
void enterDonbassAnalogueDrive(ProjectTable& t);

// A Kuzbass roadheader drive with a 1.0 m flexible duct whose duty fits the
// sample fans "Демо-8" and "Демо-10"; the fan is chosen by name (the kept
// fan's XML names it) and blade-angle position.
void enterFittingDrive(ProjectTable& t, const QString& fan, int anglePosition);

}  // namespace vx::test
