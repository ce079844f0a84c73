#include "model/project_rules.h"

#include "model/project.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A working that changes its group starts over with the way of driving that
// every group offers. A row being appended has no group to leave.
void onGroupChange(Project& p, const QVariant& oldValue) {
  ProjectTable& t = p.table();
  if (t.state() != EditState::Edit) return;
  if (variantToInt(t.value(Field::PARENT_ID)) == variantToInt(oldValue)) return;
  t.setValue(Field::SPOSOBPROVED, texts::kDrivingInCoal.toString());
}

// An undercut drive is computed from the natural methane content, and its
// district scheme must fit the layer.
void onWayOfDrivingChange(Project& p, const QVariant&) {
  ProjectTable& t = p.table();
  const QString way = p.text(Field::SPOSOBPROVED);
  if (!way.contains(texts::kUndercutMarker)) return;
  t.setValue(Field::PRRASCHFAKTGAZ, texts::kNaturalContent.toString());
  const QString scheme = p.text(Field::PRISECH_SCHEME_CODE);
  if (way == texts::kUndercutOneLayer && scheme.startsWith(u'2'))
    t.setValue(Field::PRISECH_SCHEME_CODE, u"1а"_s);
  else if (way == texts::kUndercutSecondLayer && (scheme.isEmpty() || scheme.startsWith(u'1')))
    t.setValue(Field::PRISECH_SCHEME_CODE, u"2а"_s);
}

// A fan on the surface takes in air without methane.
void onFanOnSurfaceChange(Project& p, const QVariant&) {
  if (p.integer(Field::VMP_ON_SURFACE) == 1) p.table().setValue(Field::KONCVSVEZHSTRUEMETAN, 0.0);
}

// Flexible and combined ducts come in links of 20 m.
void onDuctKindChange(Project& p, const QVariant&) {
  const QString kind = p.text(Field::TIPTRUB);
  if (kind == texts::kFlexibleDuct || kind == texts::kCombinedDuct)
    p.table().setValue(Field::DLINAZVENA, 20.0);
}

}  // namespace

void installProjectTableRules(Project& project) {
  project.addFieldRule(Field::PARENT_ID, /*alsoWhileLoading=*/true, onGroupChange);
  project.addFieldRule(Field::SPOSOBPROVED, /*alsoWhileLoading=*/true, onWayOfDrivingChange);
  project.addFieldRule(Field::VMP_ON_SURFACE, /*alsoWhileLoading=*/false, onFanOnSurfaceChange);
  project.addFieldRule(Field::TIPTRUB, /*alsoWhileLoading=*/true, onDuctKindChange);
}

}  // namespace vx
