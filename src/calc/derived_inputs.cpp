/*
 * Installs reactions that recompute the forms of the methane content whenever one of their inputs
 * changes, on the current project row and on a seam row. Each reaction first marks which form was
 * entered (USE_Xg, USE_Xog) and copies the inputs into a throwaway Doc. It then runs
 * calcMethaneContent on that Doc and writes the four contents back. The working rule guards itself
 * against its own writes with a shared flag. The seam rule returns while the project is loading
 * and writes inside a loading scope. A further rule sets both entered-form flags when the content
 * method equals the actual-content text.
 */
#include "calc/derived_inputs.h"

#include "calc/methane.h"
#include "model/doc.h"
#include "model/project.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// The fields whose change triggers a recompute and which are copied into the conversion record;
// the seam rule filters seam fields by the same list.
constexpr Field kContentInputs[] = {
    Field::POOL,
    Field::VIHODLETUCHIH,
    Field::VLAZHNOSTUGLA,
    Field::ZOLNOSTUGLA,
    Field::METANONOSNOST,
    Field::OSTMETANONOSNOST,
    Field::METANONOSNOST_G,
    Field::OSTMETANONOSNOST_G,
};

constexpr Field kContents[] = {Field::METANONOSNOST, Field::OSTMETANONOSNOST,
                               Field::METANONOSNOST_G, Field::OSTMETANONOSNOST_G};

// The entered form of a content is the one kept; the other is derived.
void markEnteredForm(QStringView changed, auto setFlag) {
  // Names match exactly, ignoring case, so METANONOSNOST sets only USE_Xg=0; any other field name
  // sets no flag.
  if (changed.compare(u"METANONOSNOST", Qt::CaseInsensitive) == 0) setFlag(u"USE_Xg", 0);
  if (changed.compare(u"METANONOSNOST_G", Qt::CaseInsensitive) == 0) setFlag(u"USE_Xg", 1);
  if (changed.compare(u"OSTMETANONOSNOST", Qt::CaseInsensitive) == 0) setFlag(u"USE_Xog", 0);
  if (changed.compare(u"OSTMETANONOSNOST_G", Qt::CaseInsensitive) == 0) setFlag(u"USE_Xog", 1);
}

// The inputs of the conversion taken into a record; empty columns give 0.
template <typename Read>
Doc contentRecord(Read read) {
  Doc d;
  for (Field f : kContentInputs) d.setValue(f, read(f));
  d.USE_Xg = variantToInt(read(Field::USE_Xg));
  d.USE_Xog = variantToInt(read(Field::USE_Xog));
  return d;
}

void installWorkingRule(Project& project) {
  // The writes of the rule itself must not run it again.
  auto running = std::make_shared<bool>(false);
  auto rule = [running](Field changed) {
    return [running, changed](Project& p, const QVariant&) {
      if (*running) return;
      *running = true;
      // Reset clears the flag on every exit, also when calcMethaneContent or a table write throws.
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{*running};
      ProjectTable& t = p.table();
      markEnteredForm(fieldName(changed),
                      [&](QStringView flag, int value) { t.setValue(*fieldByName(flag), value); });
      // Read after markEnteredForm wrote the flag, so the conversion sees the form just entered.
      Doc d = contentRecord([&](Field f) { return t.value(f); });
      calcMethaneContent(d);
      // Only USE_Xog is written back; USE_Xg stays as marked.
      t.setValue(Field::USE_Xog, d.USE_Xog);
      for (Field f : kContents) t.setValue(f, d.value(f));
      // Any positive derived METANONOSNOST gives the first text, zero or negative the second.
      t.setValue(Field::STEPENOPASNPOMETANU, d.METANONOSNOST > 0 ? u"опасная"_s : u"неопасная"_s);
    };
  };
  // One rule per input, each capturing its field, so markEnteredForm can tell which form changed.
  for (Field f : kContentInputs) project.addFieldRule(f, /*alsoWhileLoading=*/false, rule(f));

  project.addFieldRule(Field::PRRASCHFAKTGAZ, /*alsoWhileLoading=*/false,
                       [](Project& p, const QVariant&) {
                         // Other content methods leave the flags as they are; this rule does not
                         // run the conversion.
                         if (p.text(Field::PRRASCHFAKTGAZ) != texts::kActualContent) return;
                         p.table().setValue(Field::USE_Xg, 1);
                         p.table().setValue(Field::USE_Xog, 1);
                       });
}

void installSeamRule(Project& project) {
  project.seams().addRule([](SeamTable& seams, SeamKey key, BedField changed) {
    const QStringView name = bedFieldInfo(changed).name;
    const std::optional<Field> field = fieldByName(name);
    // A seam field maps to a working field by name; seam fields with no such field or outside the
    // inputs are ignored.
    if (!field || std::find(std::begin(kContentInputs), std::end(kContentInputs), *field) ==
                      std::end(kContentInputs))
      return;
    Project& p = seams.project();
    if (p.isLoading()) return;
    // Writes inside this scope reach the check above and return at once.
    LoadingScope loading(p);
    markEnteredForm(name, [&](QStringView flag, int value) {
      seams.setValue(key, *bedFieldByName(flag), value);
    });
    // The basin of a seam is its working's.
    const RowKey working = p.table().findById(variantToInt(seams.value(key, BedField::PARENT_ID)));
    Doc d = contentRecord([&](Field f) {
      // POOL comes from the parent working's stored row, every other input from the seam's own
      // columns.
      if (f == Field::POOL) return p.table().storedValue(working, Field::POOL);
      return seams.value(key, *bedFieldByName(fieldName(f)));
    });
    calcMethaneContent(d);
    seams.setValue(key, BedField::USE_Xog, d.USE_Xog);
    // Unlike the working rule, no hazard field is set here.
    for (Field f : kContents) seams.setValue(key, *bedFieldByName(fieldName(f)), d.value(f));
  });
}

}  // namespace

void installCalculationRules(Project& project) {
  installWorkingRule(project);
  installSeamRule(project);
}

}  // namespace vx
