/*
 * Keeps the recent-projects list and converts it to and from one settings text. addRecentFile puts
 * the new name first and drops blanks and earlier copies of it. recentFilesToText quotes only the
 * entries that need quoting, and recentFilesFromText undoes that, so a list written by the one
 * reads back the same.
 */
#include "model/recent_files.h"

namespace vx {

QStringList addRecentFile(const QStringList& list, const QString& fileName) {
  QStringList result{fileName};
  for (const QString& entry : list)
    if (!entry.isEmpty() && entry != fileName) result << entry;
  while (result.size() > 10) result.removeLast();
  return result;
}

QString recentFilesToText(const QStringList& list) {
  QStringList parts;
  for (const QString& entry : list) {
    // An empty entry is quoted too, so that an empty entry that is last or alone still reads back
    // instead of vanishing after the final comma.
    const bool quote = entry.isEmpty() || std::any_of(entry.begin(), entry.end(), [](QChar c) {
                         return c == u' ' || c == u',' || c == u'"' || c.unicode() < 0x20;
                       });
    if (!quote) {
      parts << entry;
      continue;
    }
    QString quoted = entry;
    quoted.replace(u'"', QStringLiteral("\"\""));
    parts << u'"' + quoted + u'"';
  }
  return parts.join(u',');
}

QStringList recentFilesFromText(const QString& text) {
  QStringList list;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto isSeparator = [](QChar c) { return c == u',' || c.unicode() <= 0x20; };
  while (i < n) {
    while (i < n && text[i].unicode() <= 0x20) ++i;  // blanks between entries
    if (i >= n) break;
    QString entry;
    if (text[i] == u'"') {
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          // Inside quotes a doubled quote is one literal quote and a single one closes the entry,
          // so "a""b" reads as a"b.
          if (i + 1 < n && text[i + 1] == u'"') {
            entry += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        entry += text[i++];
      }
    } else {
      while (i < n && !isSeparator(text[i])) entry += text[i++];
    }
    list << entry;
    while (i < n && text[i].unicode() <= 0x20) ++i;
    // Any character other than a comma after an entry starts the next entry directly, so "a"b
    // reads as a and b.
    if (i < n && text[i] == u',') ++i;
  }
  return list;
}

}  // namespace vx
