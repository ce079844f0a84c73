/*
 * Maps grid rows, grid categories and application controls to numbered help pages and names the
 * page files. Rows are looked up by name in one table, with the diesel category as a fallback;
 * categories have their own table. allHelpTopics merges the control, row and category numbers into
 * one ascending list without repeats.
 */
#include "model/help_topics.h"

#include "model/grid_rows.h"

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

struct NamedTopic {
  QStringView name;
  int topic;
};

// Rows that share a page (the coal's analysis, the CO2 constants) name the
// same number; rows not listed have no page of their own.
constexpr NamedTopic kRowTopics[] = {
    {u"SHTREK", 175},
    {u"DOC_NAME", 122},
    {u"OBJED", 190},
    {u"SHAHTA", 823},
    {u"PRINT_SCHEME", 12413},
    {u"SHTREKPIC", 173},
    {u"SREDSTVAPROVED", 182},
    {u"SPOSOBPROVED", 180},
    {u"VOZDUHOPODACHA", 193},
    {u"TIPKOMBAYNA", 184},
    {u"PROIZVODKOMB", 164},
    {u"USE_DISEL", 189},
    {u"CALC_CO2", 105},
    {u"DLINAVIRAB", 120},
    {u"DlinaVirabOtMestaUst", 121},
    {u"Nper", 137},
    {u"PODVIGKOMBAYNA", 156},
    {u"MASSAVVPOUGLU", 144},
    {u"MASSAVVPOPORODE", 143},
    {u"PODVIGZAVZRIV", 157},
    {u"VREMAPROVETR", 195},
    {u"COOLING_SCHEME_CODE", 174},
    {u"VMP_ON_SURFACE", 191},
    {u"CALC_DISEL", 106},
    {u"RashodDisel", 167},
    {u"sila_tyagi_calc", 108},
    {u"sila_tyagi", 118},
    {u"PRRASCHFAKTGAZ", 162},
    {u"POOL", 158},
    {u"VIHODLETUCHIH", 139},
    {u"VLAZHNOSTUGLA", 139},
    {u"ZOLNOSTUGLA", 139},
    {u"METANONOSNOST_G", 148},
    {u"OSTMETANONOSNOST_G", 150},
    {u"METANONOSNOST", 147},
    {u"OSTMETANONOSNOST", 149},
    {u"KOEFOBVODN", 136},
    {u"PRISECH_SCHEME_CODE", 161},
    {u"Mn", 151},
    {u"Tn", 194},
    {u"KONCVSVEZHSTRUEMETAN", 138},
    {u"DLINAUCH2", 119},
    {u"DLINAUCH3", 119},
    {u"SECHENIEUCH2", 172},
    {u"SECHENIEUCH3", 172},
    {u"TIPTRUB", 185},
    {u"DIAMETRTRUB", 115},
    {u"SPOSOBUPLOTN", 181},
    {u"SOSTTRUB", 178},
    {u"CHISLOPOVORTRUB90", 110},
    {u"CHISLOPOVORTRUB45", 109},
    {u"Rm", 177},
    {u"Qud_pr", 188},
    {u"Hmax_vent", 145},
    {u"Hud_pr", 112},
    {u"ud_rtr", 101},
    {u"Mvpr", 176},
    {u"UGOLPADENIA", 197},
    {u"BEDS", 132},
    {u"PRIZNAKRASHCO2", 163},
    {u"TIPUGLA", 186},
    {u"GORIZONT", 131},
    {u"KONSTF1", 134},
    {u"KONSTU25", 134},
    {u"TEMPPOROD", 134},
    {u"Mv", 190},
    {u"OBVIHODLETUCHIH", 103},
    {u"Lpsr", 126},
    {u"Ipugf", 126},
    {u"FAN", 127},
};

// The diesel rows without a page of their own share the category's.
constexpr int kOtherDieselRows = 117;
// Compared exactly, so only rows whose category is this literal get the shared diesel page.
constexpr QStringView kDieselCategory = u"Дизель";

// Category names must match exactly, letter case included, unlike row names.
constexpr NamedTopic kCategoryTopics[] = {
    {u"Присечная выработка", 160},
    {u"Участок без рукава", 170},
    {u"Квершлаг", 168},
    {u"Аналог", 102},
    {u"СО2", 111},
};

// Listed so that allHelpTopics also includes the pages no row or category names.
constexpr HelpTopic kControlTopics[] = {
    kHelpMainWindow, kHelpTree,       kHelpGrid,    kHelpProtocol,    kHelpPreviews,
    kHelpOpenDialog, kHelpSaveDialog, kHelpOptions, kHelpFanDatabase, kHelpFanAnalysis};

}  // namespace

int gridRowHelpTopic(const GridRow& row) {
  for (const NamedTopic& t : kRowTopics)
    if (t.name.compare(row.name, Qt::CaseInsensitive) == 0) return t.topic;
  // A row found above keeps its own page even in the diesel category; only unlisted diesel rows
  // share this one.
  if (row.category == kDieselCategory) return kOtherDieselRows;
  return kHelpNone;
}

int gridCategoryHelpTopic(QStringView category) {
  for (const NamedTopic& t : kCategoryTopics)
    if (t.name == category) return t.topic;
  return kHelpNone;
}

int gridHelpTopicOnClick(const GridRow& row) {
  const int own = gridRowHelpTopic(row);
  // kHelpNone is 0, so a row without a page opens page 121, the main window's.
  return own != kHelpNone ? own : kHelpMainWindow;
}

std::vector<int> allHelpTopics() {
  // The set drops repeats and sorts: the three rows naming 139 add it once.
  std::set<int> topics(std::begin(kControlTopics), std::end(kControlTopics));
  for (const GridRow& row : gridRows())
    if (const int t = gridRowHelpTopic(row); t != kHelpNone) topics.insert(t);
  for (const NamedTopic& t : kCategoryTopics) topics.insert(t.topic);
  return {topics.begin(), topics.end()};
}

QString helpTopicFileName(int topic) {
  // 1257 gives "topic-1257.html".
  return u"topic-%1.html"_s.arg(topic);
}

}  // namespace vx
