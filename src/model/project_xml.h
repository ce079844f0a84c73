#pragma once

#include "model/bed.h"
#include "model/doc.h"
#include "model/errors.h"
#include "model/project.h"

#include <QByteArray>

#include <vector>

namespace vx {

// A project file that cannot be read or written; the text says why.
class EProjectFile : public Error {
 public:
  using Error::Error;
};

// The ".vnx" project file as XML bytes: one Cooler element per row in table
// order, one Bed element per seam whose working exists. A pending edit is
// posted first (a refused post raises before anything is built).
QByteArray writeProjectXml(Project& project);

// The content of a project file, read but not yet put into a project.
struct ProjectFileContent {
  std::vector<Doc> coolers;  // in document order
  std::vector<Bed> beds;
};

// The largest project file the reader accepts, and the most rows (workings
// and groups) and seams: far beyond any mine's project, and a bound on the
// memory a hostile file can take (every row costs some kilobytes).
inline constexpr qint64 kMaxProjectFileBytes = 512LL * 1024 * 1024;
struct ProjectFileLimits {
  size_t rows = 100000;
  size_t seams = 100000;
};

// Identifiers up to this leave room for every row a user will ever add; a
// file with larger ones is renumbered.
inline constexpr int kMaxFileRowId = 1000000000;

// Reads a project file. Missing elements read as 0, empty text or empty.
// Raises EProjectFile, saying where and what, for a malformed file, a number
// that does not convert, a PIPE_CHAR without its Spline, a document type
// declaration, too many rows or seams, and an embedded characteristic
// (CoolerStore, PIPE_CHAR) that nests too deep, holds too many elements or
// a number that is not a finite one.
ProjectFileContent readProjectXml(const QByteArray& xml, const ProjectFileLimits& limits = {});

// Replaces the project's rows and seams with the content (as the reader of
// the file does: unique identifiers, "Одиночные" read as "По углю", the
// project's identifier for an empty GUID), with Loading set.
//
// What a file may hold but a project may not is mended, and each mend is
// returned as a line for the protocol: a name that an earlier row has (in
// any letter case) gets a suffix " (2)", " (3)", …; identifiers that leave
// no room for new rows are renumbered 1, 2, … in the file's order.
//
// The program's working record, when given, holds afterwards what reading
// the file into it one working after another leaves there: the last
// working's values.
QStringList loadProjectContent(Project& project, ProjectFileContent content, Doc* record = nullptr);

}  // namespace vx
