/*
 * Reads a whole file up to a size limit, and writes a file by replacing it in one step, both
 * through POSIX calls. Failures throw EFileIo with a Russian message that names the path and the
 * system's reason, taken from systemErrorText. Descriptor closes a descriptor on scope exit, so
 * every early throw still releases it.
 */
#include "model/file_io.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// The path is shown with native separators, followed by the text for the error number.
[[noreturn]] void fail(const QString& what, const QString& path, int error) {
  throw EFileIo(what + QDir::toNativeSeparators(path) + u": "_s + systemErrorText(error));
}

[[noreturn]] void failReading(const QString& path, const QString& why) {
  throw EFileIo(u"Не удалось прочитать файл "_s + QDir::toNativeSeparators(path) + u": "_s + why);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  // Takes ownership of fd; a negative value is never closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the close's own error (a network file system
  // may report a full disk only here).
  int close() {
    const int result = ::close(fd_);
    // Marked as closed so that the destructor does not close it a second time.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

QString systemErrorText(int error) {
  struct Text {
    int error;
    QStringView text;
  };
  static constexpr Text kTexts[] = {
      {ENOENT, u"файл или папка не существует"},
      {EACCES, u"нет доступа"},
      {EPERM, u"нет доступа"},
      {ENOSPC, u"недостаточно места на диске"},
      {EDQUOT, u"превышена дисковая квота"},
      {EROFS, u"файловая система доступна только для чтения"},
      {EISDIR, u"это папка, а не файл"},
      {ENOTDIR, u"часть пути не является папкой"},
      {ENAMETOOLONG, u"слишком длинное имя файла"},
      {EIO, u"ошибка ввода-вывода"},
      {EFBIG, u"файл превышает допустимый размер"},
      {EMFILE, u"открыто слишком много файлов"},
      {ENFILE, u"открыто слишком много файлов"},
      {ELOOP, u"слишком много символических ссылок"},
      {EBUSY, u"файл занят"},
      {ETXTBSY, u"файл занят"},
      {EXDEV, u"перенос между файловыми системами невозможен"},
      {ENOMEM, u"недостаточно памяти"},
  };
  // A linear search; an unlisted code gives a generic text followed by the number.
  for (const Text& t : kTexts)
    if (t.error == error) return t.text.toString();
  return u"системная ошибка "_s + QString::number(error);
}

QByteArray readFileLimited(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer, and O_CLOEXEC keeps the
  // descriptor out of child processes.
  Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) fail(u"Не удалось открыть файл "_s, path, errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) fail(u"Не удалось прочитать файл "_s, path, errno);
  // A device or a pipe has no size to check and may never end.
  if (!S_ISREG(status.st_mode)) failReading(path, u"не является обычным файлом"_s);
  // Checked before any allocation, so an oversized file costs no memory.
  if (status.st_size > maxBytes) failReading(path, u"файл слишком велик"_s);
  QByteArray bytes;
  bytes.resize(static_cast<qsizetype>(status.st_size));
  qint64 filled = 0;
  // The file may grow while it is read: never past the limit.
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > maxBytes) failReading(path, u"файл слишком велик"_s);
      // Grows by 64 KiB but never past maxBytes + 1, so one extra byte shows the limit was passed.
      // Example with maxBytes 100 and a 100-byte file: the buffer grows from 100 to 101, and a
      // read of 0 ends the loop with 100 bytes. If the file has grown, a byte lands at index 100,
      // the buffer is full at 101, and 101 > 100 fails.
      bytes.resize(static_cast<qsizetype>(std::min<qint64>(filled + 65536, maxBytes + 1)));
    }
    const ssize_t got =
        ::read(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
    if (got < 0) {
      // An interrupted read is retried.
      if (errno == EINTR) continue;
      fail(u"Не удалось прочитать файл "_s, path, errno);
    }
    if (got == 0) break;
    filled += got;
  }
  if (filled > maxBytes) failReading(path, u"файл слишком велик"_s);
  // Drops the unfilled tail.
  bytes.resize(static_cast<qsizetype>(filled));
  return bytes;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  const QString what = u"Не удалось записать файл "_s;
  // A link stays a link: its target is what is replaced.
  QFileInfo info(path);
  // A broken link has no canonical path, so the link itself is replaced.
  const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                             ? info.canonicalFilePath()
                             : info.absoluteFilePath();
  const QFileInfo targetInfo(target);
  // The temporary lives next to the target, so the final rename stays on one file system; mkostemp
  // replaces the six X's with a unique suffix.
  QByteArray temporary =
      QFile::encodeName(targetInfo.absolutePath() + u"/."_s + targetInfo.fileName() + u".XXXXXX"_s);
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) fail(what, path, errno);
  bool keep = false;
  // Removes the temporary on any throw; keep is set only after the rename succeeds.
  struct Cleanup {
    const QByteArray& name;
    const bool& keep;
    ~Cleanup() {
      if (!keep) ::unlink(name.constData());
    }
  } cleanup{temporary, keep};

  // The new file gets the old one's permissions, or the usual ones.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) fail(what, path, errno);

  qint64 written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        ::write(fd.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(what, path, errno);
    }
    written += n;
  }
  // The data reach the disk before the rename makes them visible under the target's name.
  if (::fsync(fd.get()) != 0) fail(what, path, errno);
  if (fd.close() != 0) fail(what, path, errno);
  // rename replaces the target in one step, so readers see either the old file or the new one.
  if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
    fail(what, path, errno);
  // After the rename the temporary name no longer exists, so it must not be unlinked.
  keep = true;
}

}  // namespace vx
