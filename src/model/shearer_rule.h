#pragma once

namespace vx {

class Project;
class ShearerTable;

// A shearer chosen for a working brings its productivity along: when
// TIPKOMBAYNA of the current row changes (not while Loading), PROIZVODKOMB
// becomes the reference's upper productivity of the new code (0 when the
// reference has none). The table is read at each change, so it may be
// reloaded freely, but it must outlive the project.
void installShearerRule(Project& project, const ShearerTable& shearers);

}  // namespace vx
