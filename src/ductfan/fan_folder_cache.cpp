/*
 * Caches one folder's FanDatabase: load compares the name, size and two times of every ".clr" and
 * ".cl2" file with the last read, and rebuilds only when they differ or the folder changes.
 */
#include "ductfan/fan_folder_cache.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace vx {

std::vector<FanFolderCache::FileStamp> FanFolderCache::stampsOf(const QString& folder) {
  std::vector<FileStamp> stamps;
  const QDir dir(folder);
  for (const QFileInfo& f : dir.entryInfoList({u"*.clr"_s, u"*.cl2"_s}, QDir::Files, QDir::Name))
    stamps.push_back({f.fileName(), f.size(), f.lastModified(), f.metadataChangeTime()});
  return stamps;
}

const FanDatabase& FanFolderCache::load(const QString& folder,
                                        const std::function<void(const QString&)>& reportError) {
  std::vector<FileStamp> stamps = stampsOf(folder);
  if (!loaded_ || folder != folder_ || stamps != stamps_) {
    database_ = FanDatabase(folder);
    errors_.clear();
    database_.reload([&](const QString& error) { errors_ << error; });
    folder_ = folder;
    stamps_ = std::move(stamps);
    loaded_ = true;
    ++reads_;
  }
  // Warnings collected at the last real read are replayed on every call.
  if (reportError)
    for (const QString& error : errors_) reportError(error);
  return database_;
}

}  // namespace vx
