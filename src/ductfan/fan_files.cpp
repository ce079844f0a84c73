/*
 * Reads and writes fan files in their text forms. parseFanFile decodes Windows-1251 bytes and
 * walks them with Tokens, a cursor that yields blank-separated numbers and can jump to the next
 * line; the first line tells the two forms apart. The ".cl2" form holds a name line and both
 * families, while the old form holds only the normal family, without rotation speeds. writeCl2
 * emits the layout the reader expects, with formatCl2Real fixing the number form. The load and
 * save wrappers turn EFileIo into EFanFile.
 */
#include "ductfan/fan_files.h"

#include "ductfan/characteristic_texts.h"
#include "ductfan/cp1251.h"
#include "model/file_io.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Every read failure goes through here, so the message always carries the unreadable-file text and
// the file name.
[[noreturn]] void unreadable(const QString& fileName, const QString& why) {
  throw EFanFile(texts::kFanFileUnreadable + fileName + u": "_s + why);
}

// Blank-separated numbers over the lines of a text, read the way the old
// text files were: a number skips blanks and line ends before it, "rest of
// line" moves to the start of the next line.
class Tokens {
 public:
  // Lines are split on LF and a trailing CR is dropped, so CR LF and LF files read alike.
  Tokens(const QString& text, const QString& fileName) : fileName_(fileName) {
    lines_ = text.split(u'\n');
    for (QString& line : lines_)
      if (line.endsWith(u'\r')) line.chop(1);
  }
  // Returns the current line from col_ onward and moves to the next line; past the last line the
  // file is refused as ending early.
  QString line() {
    if (row_ >= lines_.size()) unreadable(fileName_, texts::kUnexpectedEnd.toString());
    const QString text = lines_[row_].mid(col_);
    ++row_;
    col_ = 0;
    return text;
  }
  void restOfLine() {
    if (row_ < lines_.size()) {
      ++row_;
      col_ = 0;
    }
  }
  bool atEnd() {
    // Blank lines at the end are the end of the file.
    for (qsizetype r = row_, c = col_; r < lines_.size(); ++r, c = 0)
      if (!lines_[r].mid(c).trimmed().isEmpty()) return false;
    return true;
  }
  double real() {
    const QString t = token();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) unreadable(fileName_, texts::kBadReal + t + u'"');
    return v;
  }
  // Both bounds are inclusive, e.g. a point count above kMaxCurvePoints is refused before anything
  // is allocated for it.
  int integer(int low, int high) {
    const QString t = token();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < low || v > high) unreadable(fileName_, texts::kBadInteger + t + u'"');
    return v;
  }

 private:
  // Skips spaces and tabs across empty lines, then takes characters up to the next blank; any
  // other separator, such as a comma, stays in the token and makes the number unreadable.
  QString token() {
    while (row_ < lines_.size()) {
      const QString& l = lines_[row_];
      while (col_ < l.size() && (l[col_] == u' ' || l[col_] == u'\t')) ++col_;
      if (col_ < l.size()) break;
      ++row_;
      col_ = 0;
    }
    if (row_ >= lines_.size()) unreadable(fileName_, texts::kUnexpectedEnd.toString());
    const QString& l = lines_[row_];
    const qsizetype start = col_;
    while (col_ < l.size() && l[col_] != u' ' && l[col_] != u'\t') ++col_;
    return l.mid(start, col_ - start);
  }

  QString fileName_;
  QStringList lines_;
  qsizetype row_ = 0;
  qsizetype col_ = 0;
};

void readLimits(Tokens& in, CoolerCharacter& c) {
  c.MinQ = in.real();
  c.MaxQ = in.real();
  c.MinH = in.real();
  c.MaxH = in.real();
  c.dq = in.real();
  c.dh = in.real();
  in.restOfLine();
}

// Values come as a line of pressures, then a line of flows, each with exactly `points` numbers.
// addAngle keeps the family sorted, so the new curve may land before earlier ones. With auto-build
// off, the spline stays unbuilt.
void readCurve(Tokens& in, CoolerCharacter& c, int angle, int rotSpeed, int points) {
  CoolAngle& curve = c.Angles[c.Angles.addAngle(angle)];
  curve.RotSpeed = rotSpeed;
  std::vector<std::pair<double, double>> qh(static_cast<size_t>(points));
  for (auto& point : qh) point.second = in.real();
  in.restOfLine();
  for (auto& point : qh) point.first = in.real();
  in.restOfLine();
  curve.Spline.setAutoBuild(false);
  curve.Spline.addPoints(qh);
}

// Layout: the limits line, a curve count line, then per curve a line of angle, speed and point
// count followed by its two value lines.
void readCl2Character(Tokens& in, CoolerCharacter& c) {
  readLimits(in, c);
  const int curves = in.integer(0, kMaxFamilyCurves);
  in.restOfLine();
  for (int k = 0; k < curves; ++k) {
    const int angle = in.integer(INT_MIN, INT_MAX);
    const int rotSpeed = in.integer(INT_MIN, INT_MAX);
    const int points = in.integer(0, kMaxCurvePoints);
    in.restOfLine();
    readCurve(in, c, angle, rotSpeed, points);
  }
}

void writeCharacter(QByteArray& out, const CoolerCharacter& c) {
  const char* crlf = "\r\n";
  out += formatCl2Real(c.MinQ) + ' ' + formatCl2Real(c.MaxQ) + ' ' + formatCl2Real(c.MinH) + ' ' +
         formatCl2Real(c.MaxH) + ' ' + formatCl2Real(c.dq) + ' ' + formatCl2Real(c.dh) + crlf;
  out += QByteArray::number(c.Angles.count()) + crlf;
  for (int i = 0; i < c.Angles.count(); ++i) {
    const CoolAngle& a = c.Angles[i];
    out += QByteArray::number(a.Angle) + ' ' + QByteArray::number(a.RotSpeed) + ' ' +
           QByteArray::number(a.Spline.count()) + crlf;
    for (int p = 0; p < a.Spline.count(); ++p) out += formatCl2Real(a.Spline.getY(p)) + ' ';
    out += crlf;
    for (int p = 0; p < a.Spline.count(); ++p) out += formatCl2Real(a.Spline.getX(p)) + ' ';
    out += crlf;
  }
}

}  // namespace

// Worked: −0.25 gives to_chars "2.50000000000000e-01", sign '-', exponent 1, so the result is
// "-2.50000000000000E-0001"; a positive value gets a blank where the minus would be, keeping the
// width fixed.
QByteArray formatCl2Real(double value) {
  // d.dddddddddddddde±xx; to_chars, unlike printf, ignores the C locale.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                     std::chars_format::scientific, 14);
  const QByteArray text(buffer, written.ptr - buffer);
  const qsizetype e = text.indexOf('e');
  const char sign = text.at(e + 1);
  const int exponent = text.mid(e + 2).toInt();
  QByteArray result(value < 0 ? "-" : " ");
  result += text.left(e) + 'E' + sign + QByteArray::number(exponent).rightJustified(4, '0');
  return result;
}

QByteArray writeCl2(const CoolerStore& fan) {
  // The name is encoded first, so a name the code page cannot carry throws before any output is
  // built.
  const std::optional<QByteArray> name = encodeCp1251(fan.Name);
  if (!name) throw EFanFile(u"Ошибка при записи файла "_s + fan.FileName);
  QByteArray out = kCoolerFileId.toLatin1() + "\r\n" + *name + "\r\n";
  writeCharacter(out, fan.NormalCharacter);
  writeCharacter(out, fan.ReversCharacter);
  return out;
}

CoolerStore parseFanFile(const QByteArray& bytes, const QString& fileName) {
  const std::optional<QString> text = decodeCp1251(bytes);
  if (!text) unreadable(fileName, texts::kNotCp1251.toString());
  Tokens in(*text, fileName);
  CoolerStore fan;
  fan.FileName = fileName;
  const QString first = in.line();
  // Only the ".cl2" form starts with the identifier line; any other first line is taken as an
  // old-form fan's name.
  if (first == kCoolerFileId) {
    fan.Name = in.line().trimmed();
    readCl2Character(in, fan.NormalCharacter);
    readCl2Character(in, fan.ReversCharacter);
  } else {
    fan.Name = first.trimmed();
    readLimits(in, fan.NormalCharacter);
    int curves = 0;
    // Old files carry no curve count, so curves are read until only blank lines remain; the limit
    // is checked before each curve.
    while (!in.atEnd()) {
      if (++curves > kMaxFamilyCurves) unreadable(fileName, texts::kTooManyCurves.toString());
      const int angle = in.integer(INT_MIN, INT_MAX);
      const int points = in.integer(0, kMaxCurvePoints);
      in.restOfLine();
      readCurve(in, fan.NormalCharacter, angle, 0, points);
    }
  }
  return fan;
}

CoolerStore loadFanFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) throw EFanFile(u"Отсутствует файл "_s + path);
  QByteArray bytes;
  try {
    bytes = readFileLimited(path, kMaxFanFileBytes);
  } catch (const EFileIo& e) {
    throw EFanFile(e.message());
  }
  return parseFanFile(bytes, info.fileName());
}

void ensureFileName(CoolerStore& fan, const QDir& folder) {
  if (!fan.FileName.isEmpty()) return;
  fan.FileName = fan.Name + u".cl2"_s;
  // Worked: with "A.cl2" and "A [0].cl2" taken, the loop settles on "A [1].cl2".
  for (int n = 0; folder.exists(fan.FileName); ++n)
    fan.FileName = u"%1 [%2].cl2"_s.arg(fan.Name).arg(n);
}

void saveFanFile(CoolerStore& fan, const QDir& folder, const QString& path) {
  ensureFileName(fan, folder);
  QString target = path;
  if (target.isEmpty()) {
    // The text after the last dot is replaced, so a fan read from "X.clr" is written to "X.cl2"; a
    // leading dot is not taken as an extension.
    const qsizetype dot = fan.FileName.lastIndexOf(u'.');
    target = folder.filePath((dot > 0 ? fan.FileName.left(dot) : fan.FileName) + u".cl2"_s);
  }
  const QByteArray bytes = writeCl2(fan);
  try {
    writeFileAtomically(target, bytes);
  } catch (const EFileIo&) {
    throw EFanFile(u"Ошибка при записи файла "_s + fan.FileName);
  }
}

int moveLegacyFiles(const QDir& folder) {
  // QFile::rename does not overwrite, so a name already in OLD fails and is not counted.
  folder.mkpath(u"OLD"_s);
  int moved = 0;
  for (const QString& name : folder.entryList({u"*.clr"_s}, QDir::Files, QDir::Name))
    if (QFile::rename(folder.filePath(name), folder.filePath(u"OLD/"_s + name))) ++moved;
  return moved;
}

QString legacyFilesMessage(int moved, const QDir& folder) {
  return u"Характеристики вентиляторов были записаны в файлы нового формата с расширением .cl2.\r\n"
         u"%1 файлов предыдущего формата (*.clr) были перенесены в следующий каталог:\r\n\r\n   %2"
         u"\r\n\r\nПри добавлении в базу данных файлов предыдущего формата они также будут\r\n"
         u"конвертироваться, а их копии - помещаться в указанный каталог."_s.arg(moved)
             .arg(QDir::toNativeSeparators(folder.filePath(u"OLD"_s)));
}

}  // namespace vx
