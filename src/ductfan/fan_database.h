#pragma once

#include "ductfan/fan_store.h"

#include <QDir>
#include <QStringList>

#include <functional>
#include <vector>

namespace vx {

// The fan database: the fans of one folder, and the fans deleted from it
// since the last save.
class FanDatabase {
 public:
  explicit FanDatabase(QString folder = defaultFolder()) : folder_(std::move(folder)) {}

  // "DB" beside the program.
  static QString defaultFolder();
  // The folder a setting names; the default one for an empty setting.
  static QString folderOrDefault(const QString& setting);

  const QString& folder() const { return folder_; }
  void setFolder(const QString& folder) { folder_ = folder; }

  // Reads every ".clr" then every ".cl2" file of the folder and sorts the
  // fans by name (code units, case-sensitive). A file that cannot be read is
  // reported and skipped.
  void reload(const std::function<void(const QString&)>& reportError);

  // Deletes the files of the deleted fans, then writes every fan. A write
  // error stops the save at that fan (EFanFile). A fan whose file would
  // replace a file that could not be read at the last reload is given a
  // free file name instead, so the unread fan is never overwritten.
  void saveAll();

  // The files of the folder that could not be read at the last reload.
  const QStringList& unreadableFiles() const { return unreadable_; }

  // The first fan whose name equals the given one, letter case ignored; -1.
  int indexOfName(const QString& name) const;
  QStringList names() const;
  int add(CoolerStore fan);
  // The fan leaves the list; its file goes at the next save.
  void moveToDeleted(int index);

  std::vector<CoolerStore>& fans() { return fans_; }
  const std::vector<CoolerStore>& fans() const { return fans_; }
  const std::vector<CoolerStore>& deleted() const { return deleted_; }

 private:
  QString folder_;
  std::vector<CoolerStore> fans_;
  std::vector<CoolerStore> deleted_;
  QStringList unreadable_;
};

}  // namespace vx
