#pragma once

#include "model/errors.h"

#include <QByteArray>
#include <QString>

namespace vx {

// A file that could not be read or written; the text names the file and says
// why, in Russian.
class EFileIo : public Error {
 public:
  using Error::Error;
};

// Why a system call failed, as the user reads it (errno).
QString systemErrorText(int error);

// The bytes of a regular file, at most maxBytes of them: a larger file, or a
// device or pipe whose size nobody knows, is refused without reading more.
// Raises EFileIo: missing, not a regular file, unreadable, too large.
QByteArray readFileLimited(const QString& path, qint64 maxBytes);

// Replaces the file with the bytes: written beside it, flushed to the disk,
// then renamed over it, so that a failure at any point leaves the old file
// as it was. A symbolic link is followed and its target replaced. Raises
// EFileIo naming the file and the reason (a full disk, no access, …).
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace vx
