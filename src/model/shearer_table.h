#pragma once

#include "model/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vx {

// One roadheader of the reference: its code (type designation, the value a
// working stores in TIPKOMBAYNA) and its technical productivity range, t/min.
// An empty column is none (an empty text for the code).
struct Shearer {
  QString code;
  std::optional<double> perfFrom, perfTo;

  friend bool operator==(const Shearer&, const Shearer&) = default;
};

// The longest code, in characters.
inline constexpr int kShearerCodeLength = 20;
// The most rows a reference file may hold: far beyond any real list, and a
// bound on what a hostile file can make the program build.
inline constexpr size_t kMaxShearers = 100000;
// The largest reference file that is read.
inline constexpr qint64 kMaxShearerFileBytes = 16LL * 1024 * 1024;

// The shearer reference the working's drop-down offers: rows in file order,
// no key (a code may repeat; the first row with it counts).
class ShearerTable {
 public:
  const std::vector<Shearer>& rows() const { return rows_; }
  void setRows(std::vector<Shearer> rows) { rows_ = std::move(rows); }
  bool isEmpty() const { return rows_.empty(); }

  // The upper productivity of the first shearer with exactly this code; 0
  // when there is none or its upper productivity is empty.
  double upperProductivity(QStringView code) const;

 private:
  std::vector<Shearer> rows_;
};

// A reference file that cannot be read or written; the text says why.
class EShearerFile : public Error {
 public:
  using Error::Error;
};

// The reference as the rowset XML of "harvesters.xml": UTF-8 without a
// declaration, two spaces per level, attribute values in single quotes, the
// schema of the columns CODE, PERF_FROM, PERF_TO, then one z:row per row with
// an attribute per non-empty column; numbers with "." and at most 15
// significant digits. Characters XML cannot carry are left out. Raises
// EShearerFile for a code longer than kShearerCodeLength or a number that is
// not finite: what the reader would refuse is not written.
QByteArray writeShearerXml(const std::vector<Shearer>& rows);

// Reads the rowset XML: the columns from the schema (a column's name is its
// rs:name when it has one), the rows from rs:data. Columns other than the
// three are ignored, as are elements the format does not know; a file
// without rs:data has no rows. Raises EShearerFile «Справочник комбайнов:
// строка N: …» for anything else: not XML, a document type, another
// document element, no CODE column, a code longer than kShearerCodeLength,
// a number that is not a finite number with ".", more than kMaxShearers rows.
std::vector<Shearer> readShearerXml(const QByteArray& xml);

// The reference file: none when it does not exist (no error). Raises
// EFileIo when it cannot be read, EShearerFile (naming the file) when it is
// not a reference.
std::vector<Shearer> loadShearerFile(const QString& path);
// Replaces the file at once (written beside it, then renamed), creating its
// folder when missing. Raises EFileIo or EShearerFile.
void saveShearerFile(const QString& path, const std::vector<Shearer>& rows);

// Where "harvesters.xml" lives. The shipped file is the program's
// (programFilePath: beside the program, or share/ventorix of an installed
// one). When the program's folder cannot be written, the user's copy in the
// application data folder is written instead; once that copy exists it is
// both read and written, so that what was saved is what is read next.
struct ShearerFilePlaces {
  QString programFile;
  QString userFile;
  bool programFolderWritable = false;

  QString forReading() const;
  QString forWriting() const;
};
// The real places of this program and user.
ShearerFilePlaces shearerFilePlaces();
QString shearerFileForReading();
QString shearerFileForWriting();

}  // namespace vx
