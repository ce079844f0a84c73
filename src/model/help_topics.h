#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace vx {

struct GridRow;

// The help pages are numbered; every control and grid row names its page
// by number, and F1 opens the page of the focused one.
enum HelpTopic : int {
  kHelpNone = 0,
  kHelpMainWindow = 121,
  kHelpTree = 165,
  kHelpGrid = 179,
  kHelpProtocol = 107,
  kHelpPreviews = 169,
  kHelpOpenDialog = 155,
  kHelpSaveDialog = 171,
  kHelpOptions = 159,
  kHelpFanDatabase = 1257,
  // Fan suggestions, the stability of working points, the reach of a fan.
  kHelpFanAnalysis = 1258,
};

// The page of a grid row; kHelpNone for a row without its own page.
int gridRowHelpTopic(const GridRow& row);

// The page of a grid category or subcategory; kHelpNone when it has none.
int gridCategoryHelpTopic(QStringView category);

// The page F1 shows for a grid row clicked in the grid: the row's own, else
// the main window's.
int gridHelpTopicOnClick(const GridRow& row);

// Every page a control, a row or a category refers to, each once, ascending.
std::vector<int> allHelpTopics();

// "topic-121.html"; the help folder also holds "index.html".
QString helpTopicFileName(int topic);
inline constexpr QStringView kHelpContentsFileName = u"index.html";

}  // namespace vx
