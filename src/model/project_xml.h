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

// The largest project file the reader accepts.
inline constexpr qint64 kMaxProjectFileBytes = 512LL * 1024 * 1024;

// Reads a project file. Missing elements read as 0, empty text or empty;
// a malformed file, a number that does not convert, a PIPE_CHAR without its
// Spline or a document type declaration raise EProjectFile.
ProjectFileContent readProjectXml(const QByteArray& xml);

// Replaces the project's rows and seams with the content (as the reader of
// the file does: unique identifiers, "Одиночные" read as "По углю", the
// project's identifier for an empty GUID), with Loading set.
void loadProjectContent(Project& project, ProjectFileContent content);

}  // namespace vx
