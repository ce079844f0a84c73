#pragma once

#include "ductfan/fan_store.h"
#include "model/errors.h"

#include <QByteArray>
#include <QDir>

namespace vx {

// A fan file that cannot be read or written; the text says which and why.
class EFanFile : public Error {
 public:
  using Error::Error;
};

// A real of a ".cl2" file: 23 characters, " 5.00000000000000E+0002".
QByteArray formatCl2Real(double value);

// The ".cl2" form of a fan (CR LF lines, Windows-1251). A name the code page
// cannot carry raises EFanFile "Ошибка при записи файла " + FileName.
QByteArray writeCl2(const CoolerStore& fan);

// Reads the bytes of a ".cl2" or an old ".clr" file (told apart by the first
// line). Raises EFanFile for anything it cannot read; the splines are not
// built.
CoolerStore parseFanFile(const QByteArray& bytes, const QString& fileName);

// The largest fan file the reader accepts.
inline constexpr qint64 kMaxFanFileBytes = 64LL * 1024 * 1024;

// Reads a fan file: "Отсутствует файл " + path when there is none; a file
// larger than kMaxFanFileBytes or not a regular file is refused unread.
CoolerStore loadFanFile(const QString& path);

// A fan without a file name gets a free one in the folder: Name + ".cl2",
// else Name + " [n].cl2" for the first n = 0, 1, … not taken.
void ensureFileName(CoolerStore& fan, const QDir& folder);

// Writes the fan (after ensureFileName) to the path, or with an empty path
// to its file in the folder with the extension ".cl2"; the old file is
// replaced only when the new one is complete.
void saveFanFile(CoolerStore& fan, const QDir& folder, const QString& path = QString());

// Moves every ".clr" file of the folder into its subfolder "OLD"; returns
// how many moved (a file already there stays where it is).
int moveLegacyFiles(const QDir& folder);
// The information shown when moveLegacyFiles moved any.
QString legacyFilesMessage(int moved, const QDir& folder);

}  // namespace vx
