#include "ductfan/fan_database.h"

#include "ductfan/fan_files.h"
#include "model/errors.h"
#include "model/program_files.h"

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace vx {

QString FanDatabase::defaultFolder() {
  return programFilePath(u"DB");
}

QString FanDatabase::folderOrDefault(const QString& setting) {
  return setting.isEmpty() ? defaultFolder() : setting;
}

void FanDatabase::reload(const std::function<void(const QString&)>& reportError) {
  fans_.clear();
  unreadable_.clear();
  const QDir dir(folder_);
  for (const QString& pattern : {u"*.clr"_s, u"*.cl2"_s}) {
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
      try {
        fans_.push_back(loadFanFile(dir.filePath(name)));
      } catch (const Error& e) {
        unreadable_ << name;
        if (reportError) reportError(e.message());
      } catch (const std::bad_alloc&) {
        unreadable_ << name;
        // A file within the size limit whose content still takes too much.
        if (reportError) reportError(u"Ошибка чтения файла "_s + name + u": недостаточно памяти"_s);
      }
    }
  }
  // Selection sort by name in code-unit order, as the fan list always was.
  for (size_t i = 0; i + 1 < fans_.size(); ++i) {
    size_t smallest = i;
    for (size_t j = i + 1; j < fans_.size(); ++j)
      if (QString::compare(fans_[j].Name, fans_[smallest].Name, Qt::CaseSensitive) < 0)
        smallest = j;
    if (smallest != i) std::swap(fans_[i], fans_[smallest]);
  }
}

void FanDatabase::saveAll() {
  QDir dir(folder_);
  dir.mkpath(u"."_s);
  for (const CoolerStore& gone : deleted_)
    if (!gone.FileName.isEmpty() && dir.exists(gone.FileName)) dir.remove(gone.FileName);
  deleted_.clear();
  for (CoolerStore& fan : fans_) {
    // A ".clr" fan is written beside its file as ".cl2": that name may be a
    // file nobody could read, which must survive for the user to mend.
    const qsizetype dot = fan.FileName.lastIndexOf(u'.');
    const QString target = (dot > 0 ? fan.FileName.left(dot) : fan.FileName) + u".cl2"_s;
    if (!fan.FileName.isEmpty() && unreadable_.contains(target)) fan.FileName.clear();
    saveFanFile(fan, dir);
  }
}

int FanDatabase::indexOfName(const QString& name) const {
  for (size_t i = 0; i < fans_.size(); ++i)
    if (QString::compare(fans_[i].Name, name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QStringList FanDatabase::names() const {
  QStringList list;
  for (const CoolerStore& fan : fans_) list << fan.Name;
  return list;
}

int FanDatabase::add(CoolerStore fan) {
  fans_.push_back(std::move(fan));
  return static_cast<int>(fans_.size()) - 1;
}

void FanDatabase::moveToDeleted(int index) {
  deleted_.push_back(std::move(fans_.at(static_cast<size_t>(index))));
  fans_.erase(fans_.begin() + index);
}

}  // namespace vx
