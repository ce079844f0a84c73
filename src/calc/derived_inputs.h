#pragma once

namespace vx {

class Project;

// The reactions of the project table and the seams table that keep the two
// forms of the methane content consistent while the user edits (and set the
// methane hazard of the seam), and the switch of the content method. Every
// program that edits a project installs them once, after creating it.
void installCalculationRules(Project& project);

}  // namespace vx
