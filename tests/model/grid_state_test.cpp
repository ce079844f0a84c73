/*
 * Drives gridStateOf and the per-row grid helpers over a test project with the table rules
 * installed. Each case builds one working, posts its values, then reads the GridState: which rows
 * are visible, read-only, blue or bold, and which choice lists they offer. Posting a choice can
 * rewrite other fields, and those rewritten values are read straight from the table. Helpers that
 * need no project are also covered: display text under a Russian locale, the editor kind of a row,
 * whether it commits at once, and how typed numbers are parsed and refused.
 */
#include "model/grid_state.h"

#include "model/errors.h"
#include "model/project_rules.h"
#include "support/locale_guard.h"
#include "support/project_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class GridStateTest : public test::ProjectFixture {
 protected:
  // The rules go in before any row is added, so every post in these tests goes through them.
  GridStateTest() { installProjectTableRules(project); }

  // A working of the given values, posted.
  void working(std::initializer_list<std::pair<Field, QVariant>> values, bool paired = false) {
    // A paired working needs a focused group, so the group is added first and the paired working
    // lands inside it.
    if (paired) {
      addNamed(NewRowKind::Group, u"Группа"_s);
      addNamed(NewRowKind::PairedWorking, u"Спаренная"_s);
    } else {
      addNamed(NewRowKind::Working, u"Выработка"_s);
    }
    // All values are set inside one edit and posted together, so the rules that react to a post
    // see the whole set at once.
    project.table().edit();
    for (const auto& [field, value] : values) project.table().setValue(field, value);
    project.table().post();
  }

  // The rows that are not as wanted, for the failure message.
  static std::string missing(const GridState& state, std::initializer_list<QStringView> rows,
                             bool wantVisible) {
    // Collects each named row that is absent from the state or has the other visibility; an empty
    // result means all are as wanted, and a misspelt row name also shows up here.
    QStringList wrong;
    for (QStringView name : rows) {
      const GridRowState* row = state.find(name);
      if (!row || row->visible != wantVisible) wrong << name.toString();
    }
    return wrong.join(u", "_s).toStdString();
  }
};

// One case: the values posted on a new working, whether it is a paired one, and the rows that must
// show and must be hidden; rows named in neither list are not checked.
struct VisibilityCase {
  const char* what;
  std::initializer_list<std::pair<Field, QVariant>> values;
  bool paired;
  std::initializer_list<QStringView> shown, hidden;
};

TEST_F(GridStateTest, RowsShowAndHideAsTheChoicesOfTheWorkingSay) {
  // Each case lists only the values it changes on a new working; for example the roadheader case
  // sets only SREDSTVAPROVED and expects the shearer rows shown and the blasting rows hidden.
  const VisibilityCase cases[] = {
      {"drilling and blasting",
       {{Field::SREDSTVAPROVED, u"Буровзрывной"_s}},
       false,
       {u"MASSAVVPOUGLU", u"MASSAVVPOPORODE", u"PODVIGZAVZRIV", u"VREMAPROVETR", u"DLINAUCH2",
        u"SECHENIEUCH3", u"KOEFOBVODN"},
       {u"TIPKOMBAYNA", u"PROIZVODKOMB", u"PODVIGKOMBAYNA"}},
      {"roadheader",
       {{Field::SREDSTVAPROVED, u"Комбайн"_s}},
       false,
       {u"TIPKOMBAYNA", u"PROIZVODKOMB", u"PODVIGKOMBAYNA"},
       {u"MASSAVVPOUGLU", u"VREMAPROVETR", u"DLINAUCH2", u"SECHENIEUCH2", u"KOEFOBVODN"}},
      {"roadheader with the diesel calculated: the water inflow shows in a hidden category",
       {{Field::SREDSTVAPROVED, u"Комбайн"_s}, {Field::CALC_DISEL, 1}, {Field::USE_DISEL, 0}},
       false,
       {u"KOEFOBVODN"},
       {u"CALC_DISEL", u"CNO2"}},
      {"diesel by the method, traction calculated",
       {{Field::USE_DISEL, 1}, {Field::CALC_DISEL, 1}, {Field::sila_tyagi_calc, 1}},
       false,
       {u"CALC_DISEL", u"CNO2", u"aNO2", u"nomin_power", u"sila_tyagi_calc", u"massa_disel",
        u"dob_sopr_dvizh"},
       {u"RashodDisel", u"sila_tyagi"}},
      {"diesel by the method, traction given",
       {{Field::USE_DISEL, 1}, {Field::CALC_DISEL, 1}},
       false,
       {u"sila_tyagi", u"kpd_vihlop"},
       {u"massa_disel", u"uklon", u"RashodDisel"}},
      {"diesel by its flow",
       {{Field::USE_DISEL, 1}},
       false,
       {u"CALC_DISEL", u"RashodDisel"},
       {u"CNO2", u"sila_tyagi_calc", u"sila_tyagi"}},
      {"rigid duct",
       {{Field::TIPTRUB, u"жесткий"_s}},
       false,
       {u"SPOSOBUPLOTN", u"SOSTTRUB", u"Rm", u"DLINAZVENA"},
       {u"CHISLOPOVORTRUB90", u"Qud_pr", u"DLINATRUB_BEZ_RUK"}},
      {"new flexible duct",
       {{Field::TIPTRUB, u"новый гибкий"_s}},
       false,
       {u"Qud_pr", u"Hmax_vent", u"Hud_pr", u"ud_rtr", u"CHISLOPOVORTRUB45"},
       {u"SPOSOBUPLOTN", u"Rm", u"DIAMETRTRUB_BEZ_RUK"}},
      {"combined duct",
       {{Field::TIPTRUB, u"комбинированный"_s}},
       false,
       {u"DLINATRUB_BEZ_RUK", u"CHISLOPOVORTRUB45_BEZ_RUK", u"CHISLOPOVORTRUB90"},
       {u"SOSTTRUB", u"ud_rtr"}},
      {"actual methane content",
       {{Field::PRRASCHFAKTGAZ, u"по фактической метаноносности"_s}},
       false,
       {u"ANALOGDLINAVIRAB", u"Xr", u"METANONOSNOST_G"},
       {u"METANONOSNOST", u"OSTMETANONOSNOST"}},
      {"in rock: no geology at all",
       {{Field::SPOSOBPROVED, u"По породе"_s}},
       false,
       {u"SECHVSVETU"},
       {u"PRRASCHFAKTGAZ", u"POOL", u"METANONOSNOST_G", u"DATAVIRABOTKI", u"Mvpr",
        u"PRISECH_SCHEME_CODE"}},
      {"cross-cut",
       {{Field::SPOSOBPROVED, u"Квершлаг"_s}},
       false,
       {u"Mvpr", u"UGOLPADENIA", u"BEDS", u"POOL"},
       {u"Lst"}},
      {"undercut, second layer",
       {{Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s}},
       false,
       {u"PRISECH_SCHEME_CODE", u"Mn", u"Tn", u"Lst"},
       {u"PRRASCHFAKTGAZ", u"Mvpr"}},
      {"undercut, scheme 1г: only the pressure drop of the depression rows",
       {{Field::SPOSOBPROVED,
         u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s},
        {Field::PRISECH_SCHEME_CODE, u"1г"_s}},
       false,
       {u"delta_P", u"T1", u"Auch"},
       {u"VID_PEREPADA", u"depr_v", u"l3", u"Mn", u"Tn"}},
      {"undercut, scheme 1а: no depression rows",
       {{Field::SPOSOBPROVED,
         u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s},
        {Field::PRISECH_SCHEME_CODE, u"1а"_s}},
       false,
       {u"Lst", u"Tobnazh"},
       {u"delta_P", u"T1", u"Auch", u"Qsp", u"Qpor", u"Kep"}},
      {"undercut in the Donetsk basin",
       {{Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s},
        {Field::POOL, u"Донецкий"_s}},
       false,
       {u"Tnov"},
       {}},
      {"undercut in another basin",
       {{Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s},
        {Field::POOL, u"Кузнецкий"_s}},
       false,
       {u"Lst"},
       {u"Tnov"}},
      {"scheme picture wanted", {{Field::PRINT_SCHEME, 1}}, false, {u"SHTREKPIC"}, {}},
      {"no scheme picture", {{Field::PRINT_SCHEME, 0}}, false, {}, {u"SHTREKPIC"}},
      {"top-level working",
       {},
       false,
       {u"VMP_ON_SURFACE"},
       {u"VOZDUHOPODACHA", u"DLINAVIRAB", u"Nper", u"DlinaVirabOtMestaUst"}},
      {"paired working",
       {},
       true,
       {u"VOZDUHOPODACHA", u"DLINAVIRAB"},
       {u"VMP_ON_SURFACE", u"Nper", u"DlinaVirabOtMestaUst"}},
      {"paired working that takes the air",
       {{Field::VOZDUHOPODACHA, 1}},
       true,
       {u"Nper", u"DlinaVirabOtMestaUst"},
       {}},
      {"CO2 natural, hard coal",
       {{Field::CALC_CO2, 1}},
       false,
       {u"PRIZNAKRASHCO2", u"TIPUGLA", u"Mv", u"KONSTF1", u"KONSTU25", u"TEMPPOROD",
        u"DOPUSTKONCCO2"},
       {u"GORIZONT", u"OBVIHODLETUCHIH", u"Lpsr", u"Ipugf"}},
      {"CO2 natural, anthracite",
       {{Field::CALC_CO2, 1}, {Field::TIPUGLA, u"антрацитовый"_s}},
       false,
       {u"GORIZONT", u"OBVIHODLETUCHIH"},
       {u"KONSTF1", u"TEMPPOROD"}},
      {"CO2 actual",
       {{Field::CALC_CO2, 1}, {Field::PRIZNAKRASHCO2, u"по фактической углекислотообильности"_s}},
       false,
       {u"Lpsr", u"Ipugf"},
       {u"TIPUGLA", u"Mv", u"GORIZONT", u"KONSTF1"}},
      {"no CO2", {}, false, {u"FAN", u"TIPTRUB"}, {u"PRIZNAKRASHCO2", u"Ipugf"}},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The project is cleared for each case, so rows and values from an earlier case cannot carry
    // into the next.
    project.reset();
    working(c.values, c.paired);
    const GridState state = gridStateOf(project);
    // An ASSERT failure returns from the whole test, so the cases after one that shows no grid are
    // not run.
    ASSERT_TRUE(state.visible);
    EXPECT_EQ(missing(state, c.shown, true), "") << "should show";
    EXPECT_EQ(missing(state, c.hidden, false), "") << "should be hidden";
  }
}

// The values that follow a choice, posted at once, as the grid then shows them.
TEST_F(GridStateTest, ValuesFollowTheChoicesThatSetThem) {
  // before is posted when the working is created and change in a second edit, so the follower is
  // rewritten by the rule reacting to that change rather than by the first post.
  struct Case {
    const char* what;
    std::initializer_list<std::pair<Field, QVariant>> before, change;
    Field follower;
    QVariant expected;
  } cases[] = {
      {"second layer takes a second-layer scheme",
       {{Field::PRISECH_SCHEME_CODE, u"1б"_s}},
       {{Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s}},
       Field::PRISECH_SCHEME_CODE,
       u"2а"_s},
      {"first layer takes a first-layer scheme",
       {{Field::PRISECH_SCHEME_CODE, u"2б"_s}},
       {{Field::SPOSOBPROVED,
         u"Вприсечку без разделения на слои (1 слой при разделении на слои)"_s}},
       Field::PRISECH_SCHEME_CODE,
       u"1а"_s},
      {"an undercut drive counts by the natural content",
       {{Field::PRRASCHFAKTGAZ, u"по фактической метаноносности"_s}},
       {{Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s}},
       Field::PRRASCHFAKTGAZ,
       u"по природной метаноносности"_s},
      {"a fan on the surface takes clean air",
       {{Field::KONCVSVEZHSTRUEMETAN, 0.3}},
       {{Field::VMP_ON_SURFACE, 1}},
       Field::KONCVSVEZHSTRUEMETAN,
       0.0},
      {"unticked, the clean air stays",
       {{Field::VMP_ON_SURFACE, 1}},
       {{Field::VMP_ON_SURFACE, 0}},
       Field::KONCVSVEZHSTRUEMETAN,
       0.0},
      {"a flexible duct comes in links of 20 m",
       {{Field::DLINAZVENA, 4.0}},
       {{Field::TIPTRUB, u"гибкий"_s}},
       Field::DLINAZVENA,
       20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    working(c.before);
    project.table().edit();
    for (const auto& [field, value] : c.change) project.table().setValue(field, value);
    project.table().post();
    // The follower is read back from the table after the post: with TIPTRUB set to гибкий a
    // DLINAZVENA of 4.0 reads 20.0, and unticking VMP_ON_SURFACE keeps the 0.0 written when it was
    // ticked.
    EXPECT_EQ(project.table().value(c.follower), c.expected);
  }
}

// An empty project and a focused group both give visible false; the group's state still holds the
// rows, all hidden, because missing counts an absent row as wrong.
TEST_F(GridStateTest, AGroupOrAnEmptyProjectShowsNoGrid) {
  EXPECT_FALSE(gridStateOf(project).visible);
  addNamed(NewRowKind::Group, u"Группа"_s);
  const GridState group = gridStateOf(project);
  EXPECT_FALSE(group.visible);
  EXPECT_EQ(missing(group, {u"SHTREK", u"FAN"}, false), "");
}

// The three flags are set separately: aNO2 and FAN are read-only without a blue caption, rows
// filled from a reference or a rule such as PROIZVODKOMB are read-only and blue, and a value the
// user must enter, such as OSTMETANONOSNOST for the basin Другой, is editable and bold.
TEST_F(GridStateTest, ReadOnlyRowsAndBoldValuesFollowTheirRules) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<Field, QVariant>> values;
    QStringView row;
    bool readOnly, blue, bold;
  } cases[] = {
      {"productivity comes from the reference", {}, u"PROIZVODKOMB", true, true, false},
      {"aNO2 is never typed, in the normal colour", {}, u"aNO2", true, false, false},
      {"the fan is chosen, not typed", {}, u"FAN", true, false, false},
      {"flexible duct fixes the link",
       {{Field::TIPTRUB, u"гибкий"_s}},
       u"DLINAZVENA",
       true,
       true,
       false},
      {"rigid duct lets it be typed",
       {{Field::TIPTRUB, u"жесткий"_s}},
       u"DLINAZVENA",
       false,
       false,
       false},
      {"a known basin gives the residual content",
       {{Field::POOL, u"Кузнецкий"_s}},
       u"OSTMETANONOSNOST_G",
       true,
       true,
       false},
      {"the other basin lets it be typed",
       {{Field::POOL, u"Другой"_s}},
       u"OSTMETANONOSNOST",
       false,
       false,
       true},
      {"a fan on the surface breathes clean air",
       {{Field::VMP_ON_SURFACE, 1}},
       u"KONCVSVEZHSTRUEMETAN",
       true,
       true,
       false},
      {"the entered content is bold", {{Field::USE_Xg, 1}}, u"METANONOSNOST_G", false, false, true},
      {"the derived one is not", {{Field::USE_Xg, 1}}, u"METANONOSNOST", false, false, false},
      {"an ordinary row", {}, u"SECHVSVETU", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.reset();
    working(c.values);
    const GridState state = gridStateOf(project);
    // An unknown row name gives nullptr, and the ASSERT then ends the test.
    const GridRowState* row = state.find(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->readOnly, c.readOnly);
    EXPECT_EQ(row->blueCaption, c.blue);
    EXPECT_EQ(row->bold, c.bold);
  }
}

// The second argument to gridStateOf supplies the shearer names, which become the TIPKOMBAYNA list
// unchanged.
TEST_F(GridStateTest, ListsDependOnTheWorking) {
  working({});
  GridState state = gridStateOf(project, {u"ПКД-1"_s, u"ПКД-2"_s});
  // A top-level working offers five driving methods; a paired one, checked below, offers only two.
  EXPECT_EQ(state.find(u"SPOSOBPROVED")->list.size(), 5);
  EXPECT_EQ(state.find(u"PRISECH_SCHEME_CODE")->list,
            (QStringList{u"1а"_s, u"1б"_s, u"1в"_s, u"1г"_s}));
  EXPECT_EQ(state.find(u"TIPKOMBAYNA")->list, (QStringList{u"ПКД-1"_s, u"ПКД-2"_s}));
  EXPECT_EQ(state.find(u"COOLING_SCHEME_CODE")->list.size(), 8);

  // Switching to a second-layer drive swaps the scheme list from the four 1-codes to the three
  // 2-codes once the state is rebuilt after the post.
  project.table().edit();
  project.table().setValue(Field::SPOSOBPROVED, u"Вприсечку с разделением на слои (2 слой)"_s);
  project.table().post();
  // Called without shearer names, since only the scheme list is checked here.
  state = gridStateOf(project);
  EXPECT_EQ(state.find(u"PRISECH_SCHEME_CODE")->list, (QStringList{u"2а"_s, u"2б"_s, u"2в"_s}));

  project.reset();
  working({}, true);
  EXPECT_EQ(gridStateOf(project).find(u"SPOSOBPROVED")->list,
            (QStringList{u"По углю"_s, u"По породе"_s}));
}

TEST(GridRowDisplay, ValuesShowInTheRowsFormatWithTheUsersSeparator) {
  // The guard holds the Russian locale for the scope of the test, so decimals print with a comma.
  test::LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
  struct Case {
    QStringView row;
    QVariant value;
    const char16_t* shown;
  } cases[] = {
      {u"SECHVSVETU", 12.5, u"12,50"},
      {u"SECHVSVETU", QVariant(), u"0,00"},
      {u"KOEFNERAVNOMERGAZ", QVariant(), u"1,00"},
      {u"KOLLUDEY", 7.0, u"7"},
      {u"Nper", 3, u"03"},
      {u"Nper", 12, u"12"},
      {u"VIHODLETUCHIH", 24.25, u"24,3%"},
      {u"KONCVSVEZHSTRUEMETAN", QVariant(), u"0,00%"},
      {u"CNO2", 0.0008, u"0,00080%"},
      {u"DOPUSTKONCCO2", 0.5, u"0,5000%"},
      {u"q_vihlop", 0.01, u"0,01000"},
      {u"Rm", 0.0123, u"0,0123"},
      {u"depr_v", -12345.5, u"-12 345,50"},
      {u"KOEFREGUL", 1.1, u"1,1"},
      {u"KOEFOBVODN", 0.15, u"0,15"},
      {u"SHTREKPIC", QVariant(), u"пусто"},
      {u"BEDS", QVariant(), u"(Данные по пластам)"},
      {u"USE_DISEL", 1, u"да"},
      {u"USE_DISEL", QVariant(), u"нет"},
      {u"DATA", 46000.0, u"09.12.2025"},
      {u"DATA", QVariant(), u""},
      {u"DOC_NAME", u"П Р О Е К Т\n\rУСТАНОВКИ"_s, u"П Р О Е К Т УСТАНОВКИ"},
      {u"TIPTRUB", u"жесткий"_s, u"жесткий"},
  };
  // Each row has its own format: SECHVSVETU takes two decimals (12.5 shows 12,50), Nper pads to
  // two digits (3 shows 03), VIHODLETUCHIH takes one decimal and a percent sign (24.25 shows
  // 24,3%), and an empty value shows the row's default, such as 0,00, 1,00 or нет for a check.
  for (const Case& c : cases) {
    const GridRow* row = findGridRow(c.row);
    ASSERT_NE(row, nullptr);
    // For DOC_NAME the line break pair \n\r becomes one space, and an empty DATA shows as empty
    // text.
    QString shown = gridDisplayText(*row, c.value);
    // The Russian locale may group thousands with either a no-break or a narrow no-break space, so
    // both become a plain space before comparing: -12345.5 then reads -12 345,50.
    shown.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    EXPECT_EQ(shown.toStdString(), QString::fromUtf16(c.shown).toStdString())
        << c.row.toString().toStdString();
  }
}

// The editor kind and the commit mode are set per row and do not follow each other: TIPTRUB and
// SOSTTRUB both use an editable list but only TIPTRUB commits at once, and of the two Check rows
// only USE_DISEL does.
TEST(GridRowKinds, EditorsAndImmediateCommits) {
  struct Case {
    QStringView row;
    GridEditor editor;
    bool atOnce;
  } cases[] = {
      {u"SHTREK", GridEditor::Text, false},
      {u"DOC_NAME", GridEditor::Memo, false},
      {u"USE_DISEL", GridEditor::Check, true},
      {u"PRINT_HEADER", GridEditor::Check, false},
      {u"DATAVIRABOTKI", GridEditor::Date, false},
      {u"POOL", GridEditor::FixedList, true},
      {u"SOSTTRUB", GridEditor::EditableList, false},
      {u"TIPTRUB", GridEditor::EditableList, true},
      {u"TIPKOMBAYNA", GridEditor::Shearer, true},
      {u"PRISECH_SCHEME_CODE", GridEditor::Scheme, true},
      {u"KOEFOBVODN", GridEditor::WaterInflow, false},
      {u"KOEFREGUL", GridEditor::RadioPair, false},
      {u"SHTREKPIC", GridEditor::Picture, false},
      {u"BEDS", GridEditor::Button, false},
      {u"DIAMETRTRUB", GridEditor::Number, true},
      {u"SECHVSVETU", GridEditor::Number, false},
  };
  for (const Case& c : cases) {
    const GridRow* row = findGridRow(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(gridRowEditor(*row), c.editor) << c.row.toString().toStdString();
    EXPECT_EQ(gridRowCommitsAtOnce(*row), c.atOnce) << c.row.toString().toStdString();
  }
}

// Diameters up to 0.5 are free; above that only 0.6, 0.8, 1.0, 1.2 and 1.5 are taken. The check
// allows a small slack: 0.50004 passes as 0.5, while 0.6001 and 0.55 are refused. gridValueRefusal
// gives the refusal text, or an empty QString when the value is taken.
TEST(GridRowValues, ADuctDiameterAboveHalfAMetreMustBeAStandardOne) {
  const GridRow& diameter = requireGridRow(u"DIAMETRTRUB");
  const QString refusal = u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!"_s;
  const struct {
    double value;
    bool taken;
  } cases[] = {{0.3, true},  {0.5, true},     {0.50004, true}, {0.6, true},
               {0.8, true},  {1.0, true},     {1.2, true},     {1.5, true},
               {0.7, false}, {0.6001, false}, {2.0, false},    {0.55, false}};
  for (const auto& c : cases)
    EXPECT_EQ(gridValueRefusal(diameter, c.value), c.taken ? QString() : refusal) << c.value;
  // The rule belongs to DIAMETRTRUB alone; the section without a hose takes 0.7.
  EXPECT_EQ(gridValueRefusal(requireGridRow(u"DIAMETRTRUB_BEZ_RUK"), 0.7), QString());
}

// gridNumberFromText takes either separator and surrounding spaces, drops the percent sign on a
// percent row, and gives an invalid QVariant for empty text; refusals come as ETableError,
// including the diameter rule, which is checked on the parsed value.
TEST(GridRowValues, TypedNumbersTakeEitherSeparatorAndRefuseTheRest) {
  test::LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
  const GridRow& area = requireGridRow(u"SECHVSVETU");
  const GridRow& share = requireGridRow(u"VIHODLETUCHIH");
  EXPECT_EQ(gridNumberFromText(area, u"12,5"_s).toDouble(), 12.5);
  EXPECT_EQ(gridNumberFromText(area, u" 12.5 "_s).toDouble(), 12.5);
  EXPECT_EQ(gridNumberFromText(share, u"24,3%"_s).toDouble(), 24.3);
  EXPECT_FALSE(gridNumberFromText(area, u""_s).isValid()) << "empty stays empty";
  const struct {
    const GridRow& row;
    QString typed;
    QString message;
  } refused[] = {
      {area, u"abc"_s, u"Значение \"abc\" не является числом."_s},
      {area, u"inf"_s, u"Значение \"inf\" не является числом."_s},
      {requireGridRow(u"DIAMETRTRUB"), u"0,7"_s,
       u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!"_s},
  };
  for (const auto& c : refused) {
    try {
      gridNumberFromText(c.row, c.typed);
      // Reached only when nothing was thrown; a throw jumps to the catch, which checks the message
      // text.
      ADD_FAILURE() << c.typed.toStdString() << " was taken";
    } catch (const ETableError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

}  // namespace
}  // namespace vx
