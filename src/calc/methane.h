#pragma once

#include "calc/calc_context.h"

namespace vx {

// Donbass: the basin "Донецкий" or "Львовско-Волынский".
bool isDonbass(const QString& pool);

// The coefficients of the drive: β, a3, Tpr, Tu or Kv, a2, b2, n1, kTU, and
// DLINAVIRAB of a working outside a group.
void calcDriftParams(Doc& d);

// Xог from table 3.2 for a tabulated basin, Kwa, and the form of each methane
// content that was not entered, derived from the one that was.
void calcMethaneContent(Doc& d);

// The time coefficient kт of the methane emission from an exposed seam after
// the time T (days) with a stoppage of Tст days.
double timeFactor(const QString& pool, double Tst, double T);

// The emission of a working driven in coal or of a cross-cut (mainWorking),
// or of one seam crossed by a cross-cut, computed on a copy of the working.
void calcCoalMethane(CalcContext& ctx, Doc& d, bool mainWorking);

// A working driven in rock emits no methane.
void clearMethane(Doc& d);

// The emission of an undercut drive ("Вприсечку"), after the drive's
// coefficients.
void calcUndercutMethane(CalcContext& ctx);

// The width (m) of the gas-drainage belt along an old wall by the time from
// the end of preparation to extraction (days) and the volatile yield (%).
double drainageBeltWidth(double Tnov, double V);

}  // namespace vx
