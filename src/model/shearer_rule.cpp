#include "model/shearer_rule.h"

#include "model/project.h"
#include "model/shearer_table.h"

namespace vx {

void installShearerRule(Project& project, const ShearerTable& shearers) {
  // A project read from a file keeps the productivity it was saved with,
  // whatever the reference says now.
  project.addFieldRule(Field::tipkombayna, /*alsoWhileLoading=*/false,
                       [&shearers](Project& p, const QVariant&) {
                         p.table().setValue(Field::proizvodkomb,
                                            shearers.upperProductivity(p.text(Field::tipkombayna)));
                       });
}

}  // namespace vx
