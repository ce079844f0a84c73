#pragma once

namespace vx {

class Project;

// The values of a working that follow a change of another of its columns:
// the change of group, the undercut ways of driving, the fan on the surface
// and the link length of the duct. The calculation adds its own (the derived methane contents).
void installProjectTableRules(Project& project);

}  // namespace vx
