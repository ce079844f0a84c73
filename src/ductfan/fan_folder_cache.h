#pragma once

#include "ductfan/fan_database.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace vx {

// The fan database of a folder as the calculation runs read it: the files
// are read again only when the folder's fan files changed since the last
// read (a file added, removed, rewritten), so that a run reads the current
// files without parsing an unchanged folder every time. The warnings of the
// unreadable files are given again on every load, as a fresh read would.
class FanFolderCache {
 public:
  const FanDatabase& load(const QString& folder,
                          const std::function<void(const QString&)>& reportError);

  // How many times the files were actually read.
  int reads() const { return reads_; }

 private:
  struct FileStamp {
    QString name;
    qint64 size = 0;
    QDateTime modified, changed;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  static std::vector<FileStamp> stampsOf(const QString& folder);

  bool loaded_ = false;
  QString folder_;
  std::vector<FileStamp> stamps_;
  QStringList errors_;
  FanDatabase database_{QString{}};
  int reads_ = 0;
};

}  // namespace vx
