#pragma once

#include <QStringList>

#include <algorithm>

namespace vx {

// The recent-projects list: newest first, at most ten, no empty entries and
// no duplicates (exact comparison).
QStringList addRecentFile(const QStringList& list, const QString& fileName);

// The list as the settings keep it: comma-separated, an entry with a space,
// comma, double quote or control character in double quotes with inner
// quotes doubled; and back.
QString recentFilesToText(const QStringList& list);
QStringList recentFilesFromText(const QString& text);

}  // namespace vx
