/*
 * Checks the rules that derive one input from another as fields of the current working, or of its
 * seam rows, are edited. Each set() opens an edit, changes one field and posts, so the rules fire
 * as a user edit would; num() and text() read the current row back. Tests cover both directions of
 * each derived pair and the USE_ flags recording which form was entered. They also cover basins
 * whose value comes from a table, rules held off by LoadingScope, and how column order decides
 * which rule has the last word when a whole Doc is written back.
 */
#include "calc/derived_inputs.h"

#include "model/doc_row.h"
#include "model/errors.h"
#include "support/calc_fixture.h"
#include "support/reference_workings.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class DerivedInputsTest : public test::CalcFixture {
 protected:
  // Every test starts from one fresh working named Штрек, which stays the current row.
  void SetUp() override { key = addNamed(NewRowKind::Working, u"Штрек"_s); }
  void set(Field field, const QVariant& value) {
    project.table().edit();
    project.table().setValue(field, value);
    project.table().post();
  }
  double num(Field f) const { return project.table().value(f).toDouble(); }
  QString text(Field f) const { return project.text(f); }

  RowKey key = 0;
};

TEST_F(DerivedInputsTest, NewWorkingStartsWithItsHazardFilledIn) {
  EXPECT_EQ(text(Field::STEPENOPASNPOMETANU), u"неопасная"_s);
}

// The numbers fit a factor of (100 − moisture − ash)/100. Moisture 5 and ash 15 give 0.8, so Xг 20
// gives X 16, and X 12 gives Xг 12 / 0.8 = 15. With ash 25 the factor is 0.7 and Xг becomes 12 /
// 0.7 = 17.14. The USE_ flag follows whichever form was entered last. The residual pair behaves
// the same way: 2.1 / 0.7 = 3.0 and 4.0 × 0.7 = 2.8.
TEST_F(DerivedInputsTest, EnteredFormIsKeptAndTheOtherDerivedBothWays) {
  set(Field::VLAZHNOSTUGLA, 5.0);
  set(Field::ZOLNOSTUGLA, 15.0);  // Kwa 0.8
  set(Field::METANONOSNOST_G, 20.0);
  EXPECT_EQ(project.integer(Field::USE_Xg), 1);
  EXPECT_EQ(num(Field::METANONOSNOST), 16.0);
  EXPECT_EQ(text(Field::STEPENOPASNPOMETANU), u"опасная"_s);

  set(Field::METANONOSNOST, 12.0);
  EXPECT_EQ(project.integer(Field::USE_Xg), 0);
  EXPECT_EQ(num(Field::METANONOSNOST_G), 15.0);

  set(Field::ZOLNOSTUGLA, 25.0);  // Kwa 0.7: the entered X stays, Xг follows
  EXPECT_EQ(num(Field::METANONOSNOST), 12.0);
  EXPECT_DOUBLE_EQ(num(Field::METANONOSNOST_G), 17.14);

  set(Field::OSTMETANONOSNOST, 2.1);
  EXPECT_EQ(project.integer(Field::USE_Xog), 0);
  EXPECT_DOUBLE_EQ(num(Field::OSTMETANONOSNOST_G), 3.0);
  set(Field::OSTMETANONOSNOST_G, 4.0);
  EXPECT_EQ(project.integer(Field::USE_Xog), 1);
  EXPECT_DOUBLE_EQ(num(Field::OSTMETANONOSNOST), 2.8);

  set(Field::METANONOSNOST, 0.0);
  EXPECT_EQ(text(Field::STEPENOPASNPOMETANU), u"неопасная"_s);
}

// For Кузнецкий the residual content is looked up by volatile yield. The combustible form becomes
// the entered one, and the Xo typed earlier is overwritten. Typing Xo again is overridden at once.
TEST_F(DerivedInputsTest, TabulatedBasinTakesTheResidualContentFromTheTable) {
  set(Field::OSTMETANONOSNOST, 1.0);
  set(Field::VIHODLETUCHIH, 30.0);
  set(Field::POOL, u"Кузнецкий"_s);
  EXPECT_EQ(project.integer(Field::USE_Xog), 1);
  EXPECT_EQ(num(Field::OSTMETANONOSNOST_G), 2.5);
  EXPECT_EQ(num(Field::OSTMETANONOSNOST), 2.5) << "the entered Xo is replaced";
  set(Field::OSTMETANONOSNOST, 1.0);  // entering it again changes nothing
  EXPECT_EQ(num(Field::OSTMETANONOSNOST), 2.5);
}

// Inside LoadingScope the edit is stored but no rule runs, so neither the flag nor the other form
// changes.
TEST_F(DerivedInputsTest, NothingIsDerivedWhileLoading) {
  {
    LoadingScope loading(project);
    set(Field::METANONOSNOST_G, 20.0);
  }
  EXPECT_EQ(project.integer(Field::USE_Xg), 0);
  EXPECT_EQ(num(Field::METANONOSNOST), 0.0);
}

// Moisture 60 plus ash 40 leaves a factor of 0, so the derived value is not finite and setValue
// throws inside the open edit. After cancel, the earlier X and a finite Xг remain.
TEST_F(DerivedInputsTest, NoCombustibleMassFailsTheEditAndStoresNothingBroken) {
  set(Field::METANONOSNOST, 12.0);
  project.table().edit();
  project.table().setValue(Field::VLAZHNOSTUGLA, 60.0);
  EXPECT_THROW(project.table().setValue(Field::ZOLNOSTUGLA, 40.0), ENonFiniteValue);
  project.table().cancel();
  EXPECT_EQ(num(Field::METANONOSNOST), 12.0);
  EXPECT_TRUE(std::isfinite(num(Field::METANONOSNOST_G)));
}

TEST_F(DerivedInputsTest, ActualContentMethodTakesBothCombustibleForms) {
  set(Field::PRRASCHFAKTGAZ, u"по фактической метаноносности"_s);
  EXPECT_EQ(project.integer(Field::USE_Xg), 1);
  EXPECT_EQ(project.integer(Field::USE_Xog), 1);
}

// An undercut way of driving switches the gas method to the natural one and replaces some scheme
// codes: 2б becomes 1а, and 1г or an empty code becomes 2а. Other codes are kept. A way that is
// not undercut leaves both the method and the scheme alone.
TEST_F(DerivedInputsTest, UndercutWayOfDrivingFitsTheMethodAndTheScheme) {
  struct Case {
    QString way, schemeBefore, schemeAfter;
  };
  const QString oneLayer = u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s;
  const QString secondLayer = u"Вприсечку с разделением на слои (2 слой)"_s;
  const Case cases[] = {
      {oneLayer, u"2б"_s, u"1а"_s},      {oneLayer, u"1в"_s, u"1в"_s},
      {oneLayer, QString(), QString()},  {secondLayer, u"1г"_s, u"2а"_s},
      {secondLayer, QString(), u"2а"_s}, {secondLayer, u"2в"_s, u"2в"_s},
      {u"По углю"_s, u"2б"_s, u"2б"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way.toStdString() + " / " + c.schemeBefore.toStdString());
    set(Field::PRRASCHFAKTGAZ, u"по фактической метаноносности"_s);
    set(Field::PRISECH_SCHEME_CODE, c.schemeBefore);
    set(Field::SPOSOBPROVED, c.way);
    EXPECT_EQ(text(Field::PRISECH_SCHEME_CODE), c.schemeAfter);
    EXPECT_EQ(text(Field::PRRASCHFAKTGAZ), c.way.startsWith(u"Вприсечку"_s)
                                               ? u"по природной метаноносности"_s
                                               : u"по фактической метаноносности"_s);
  }
}

TEST_F(DerivedInputsTest, RulesThatRunWhileLoadingActOnlyOnColumnsWrittenBeforeTheirs) {
  // The record goes into the row by field name: PRISECH_SCHEME_CODE and
  // PRRASCHFAKTGAZ come before SPOSOBPROVED, so the reaction to the way of
  // driving has the last word on them.
  Doc d;
  rowToDoc(project, d);
  d.SPOSOBPROVED = u"Вприсечку с разделением на слои (2 слой)"_s;
  d.PRRASCHFAKTGAZ = u"по фактической метаноносности"_s;
  d.PRISECH_SCHEME_CODE = u"1б"_s;
  docToRow(d, project);
  EXPECT_EQ(text(Field::PRRASCHFAKTGAZ), u"по природной метаноносности"_s);
  EXPECT_EQ(text(Field::PRISECH_SCHEME_CODE), u"2а"_s);
}

// The fresh-air methane is zeroed only outside loading, and only when VMP_ON_SURFACE is set to 1.
TEST_F(DerivedInputsTest, FanOnTheSurfaceTakesInAirWithoutMethane) {
  set(Field::KONCVSVEZHSTRUEMETAN, 0.2);
  {
    LoadingScope loading(project);
    set(Field::VMP_ON_SURFACE, 1);
  }
  EXPECT_EQ(num(Field::KONCVSVEZHSTRUEMETAN), 0.2) << "not while loading";
  set(Field::VMP_ON_SURFACE, 0);
  EXPECT_EQ(num(Field::KONCVSVEZHSTRUEMETAN), 0.2);
  set(Field::VMP_ON_SURFACE, 1);
  EXPECT_EQ(num(Field::KONCVSVEZHSTRUEMETAN), 0.0);
}

// A seam row of the working takes the working's basin. Moisture 5 and ash 10 give a factor of
// 0.85, so X 18 gives Xг 21.18, and the looked-up Xог 2.75 gives Xо 2.34. Entering Xг 10 sets
// USE_Xg and gives X 8.5. Loading the seam leaves the project out of the loading state.
TEST_F(DerivedInputsTest, SeamContentsAreDerivedWithTheBasinOfTheirWorking) {
  set(Field::POOL, u"Донецкий"_s);
  const int id = project.integer(Field::ID);
  SeamTable& seams = project.seams();
  const SeamKey seam = seams.append(id);
  seams.setValue(seam, BedField::VIHODLETUCHIH, 24.0);
  seams.setValue(seam, BedField::VLAZHNOSTUGLA, 5.0);
  seams.setValue(seam, BedField::ZOLNOSTUGLA, 10.0);
  seams.setValue(seam, BedField::METANONOSNOST, 18.0);
  const Bed bed = seams.load(seam);
  EXPECT_EQ(bed.USE_Xg, 0);
  EXPECT_EQ(bed.USE_Xog, 1);
  EXPECT_DOUBLE_EQ(bed.OSTMETANONOSNOST_G, 2.75);
  EXPECT_DOUBLE_EQ(bed.OSTMETANONOSNOST, 2.34);
  EXPECT_DOUBLE_EQ(bed.METANONOSNOST_G, 21.18);
  EXPECT_FALSE(project.isLoading());

  seams.setValue(seam, BedField::METANONOSNOST_G, 10.0);
  EXPECT_EQ(seams.load(seam).USE_Xg, 1);
  EXPECT_DOUBLE_EQ(seams.load(seam).METANONOSNOST, 8.5);
}

}  // namespace
}  // namespace vx
