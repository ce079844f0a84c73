/*
 * Converts fan curves between text and a family's splines: CSV files one way and the other, and
 * the tab-separated points a spreadsheet copies and pastes. Reading goes line by line through
 * splitLines and splitCells, then through per-cell number parsing, into SourcePoints that keep
 * their line numbers, so every refusal is an ECurveText with a line and a column. curvePoints then
 * sorts each curve and refuses it when it has too few points or two equal flows. Numbers in the
 * text are in shown units: reading divides them by the CurveUnits factors and writing multiplies
 * by them. applyImportedCurves merges the curves on a copy of the family and sorts the result.
 */
#include "ductfan/fan_curve_csv.h"

#include "ductfan/fan_editing.h"
#include "model/file_io.h"
#include "model/number_format.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vx {

// The full message is formatted once for Error, while line, column and reason are also kept
// separately so callers can point at the place.
ECurveText::ECurveText(int line, int column, const QString& reason)
    : Error(texts::kCurveTextAt.toString().arg(line).arg(column).arg(reason)),
      line_(line),
      column_(column),
      reason_(reason) {}

namespace {

// A point with the line it came from, for the messages about it.
struct SourcePoint {
  double q = 0;
  double h = 0;
  int line = 0;
};

// The text's lines, CR LF taken as LF. Refuses a text too large to be
// split at all, before the bounds on points and curves can tell.
QStringList splitLines(const QString& text) {
  if (text.size() > kMaxCurveCsvBytes) throw ECurveText(1, 1, texts::kCurveTextTooLarge.toString());
  // Only LF splits, so a text with bare CR line ends stays a single line.
  QStringList lines = text.split(u'\n');
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

bool blank(const QString& line) {
  return line.trimmed().isEmpty();
}

// A line's cells; a cell in double quotes may hold the separator, and ""
// inside it is one quote (spreadsheets quote text cells so).
QStringList splitCells(const QString& line, QChar separator) {
  QStringList cells;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote adds one quote and skips the second one. A single quote
      // ends the quoting, but any characters after it still join the same cell.
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        cell += c;
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == u'"' && cell.trimmed().isEmpty()) {
      cell.clear();
      quoted = true;
    } else if (c == separator) {
      cells << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The last cell is always added, so "1,2," gives three cells and an empty line gives one empty
  // cell.
  cells << cell;
  return cells;
}

// A number of a file: "." always, "," too when the cells are not
// comma-separated. Group separators never: "1,500" is not fifteen hundred.
std::optional<double> fileNumber(const QString& cell, bool decimalComma) {
  QString text = cell.trimmed();
  // With decimalComma, "1,5" becomes "1.5" before parsing.
  if (decimalComma) text.replace(u',', u'.');
  QLocale c = QLocale::c();
  // With group separators rejected, "1,500" (quoted in a comma file, or read with decimalComma) is
  // never taken as 1500.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = c.toDouble(text, &ok);
  // A value that parses but is not finite is refused as not a number.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A number as a spreadsheet copies it: either decimal separator, spaces
// (plain, no-break, thin) between digit groups.
std::optional<double> pastedNumber(const QString& cell) {
  QString text;
  // Removing the blanks turns "1 500,25" into "1500,25", which becomes 1500.25.
  for (const QChar c : cell.trimmed())
    if (c != u' ' && c != u'\u00A0' && c != u'\u202F' && c != u'\u2009') text += c;
  // One separator at most: "1.500,25" is ambiguous and refused.
  if (text.count(u',') + text.count(u'.') > 1) return std::nullopt;
  // The comma counts as decimal here because pasted cells are separated by tabs.
  return fileNumber(text, true);
}

double cellValue(const std::optional<double>& v, const QString& cell, int line, int column) {
  // A missing number is reported before the sign check. Zero passes.
  if (!v) throw ECurveText(line, column, texts::kCurveNotANumber.toString().arg(cell.trimmed()));
  if (*v < 0) throw ECurveText(line, column, texts::kCurveNegative.toString());
  return *v;
}

void checkColumnCount(int found, int expected, int line, const QString& reason) {
  // The column reported is the first missing or first extra cell. For example, expecting 3 and
  // finding 2 gives column 3, and finding 5 gives column 4.
  if (found != expected) throw ECurveText(line, std::min(found, expected) + 1, reason);
}

// Two points at least, ascending flows, none equal (as the spline sees them);
// an equal flow is told in the flows' column.
std::vector<std::pair<double, double>> curvePoints(std::vector<SourcePoint> points, int qColumn) {
  if (points.size() < 2)
    throw ECurveText(points.empty() ? 1 : points.front().line, 1,
                     texts::kCurveTooFewPoints.toString());
  // Sorting puts equal flows next to each other, so comparing neighbours finds every clash. The
  // error goes on the later of the two lines and names the earlier one.
  std::stable_sort(points.begin(), points.end(),
                   [](const SourcePoint& a, const SourcePoint& b) { return a.q < b.q; });
  std::vector<std::pair<double, double>> result;
  result.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && CubeSpline::sameX(points[i - 1].q, points[i].q)) {
      const int first = std::min(points[i - 1].line, points[i].line);
      const int second = std::max(points[i - 1].line, points[i].line);
      throw ECurveText(second, qColumn, texts::kCurveEqualFlows.toString().arg(first));
    }
    result.emplace_back(points[i].q, points[i].h);
  }
  return result;
}

// The text between the parentheses of a header cell, spaces dropped.
QString unitOf(const QString& cell) {
  // This uses the first "(" and the last ")", so "H (mm (w.c.))" gives "mm (w.c.)".
  const qsizetype open = cell.indexOf(u'('), close = cell.lastIndexOf(u')');
  if (open < 0 || close <= open) return {};
  return cell.mid(open + 1, close - open - 1).trimmed();
}

QString withoutSpaces(QString text) {
  text.remove(u' ');
  return text;
}

void checkUnit(const QString& cell, const QString& expected, int line, int column) {
  const QString unit = unitOf(cell);
  // A header without a unit, or a window unit without a name, is not checked.
  if (unit.isEmpty() || expected.isEmpty()) return;
  // Spaces and letter case are ignored, so "M3 / S" matches "m3/s".
  if (withoutSpaces(unit).compare(withoutSpaces(expected), Qt::CaseInsensitive) != 0)
    throw ECurveText(line, column, texts::kCurveUnitMismatch.toString().arg(unit, expected));
}

}  // namespace

QString formatCurvesCsv(const CoolAngleList& curves, int only, const CurveUnits& units) {
  QString out = u"Угол (°),Q (%1),H (%2),Обороты (об/мин)\n"_s.arg(units.qName, units.hName);
  for (int i = 0; i < curves.count(); ++i) {
    // With only at -1, every curve is written. An index that matches no curve leaves the header
    // alone.
    if (only >= 0 && i != only) continue;
    const CoolAngle& curve = curves[i];
    const QString angle = QString::number(curve.Angle), speed = QString::number(curve.RotSpeed);
    for (int p = 0; p < curve.Spline.count(); ++p)
      out += angle + u',' + formatShortest(curve.Spline.getX(p) * units.qFactor) + u',' +
             formatShortest(curve.Spline.getY(p) * units.hFactor) + u',' + speed + u'\n';
  }
  return out;
}

std::vector<ImportedCurve> parseCurvesCsv(const QString& text, const CurveUnits& units) {
  const QStringList lines = splitLines(text);
  QChar separator = u',';
  // columns stays 0 until the first non-blank line fixes both the separator and the column count.
  int columns = 0;
  // Curves in the order of their first rows, found by (angle, speed or -1).
  std::vector<ImportedCurve> curves;
  std::vector<std::vector<SourcePoint>> points;
  std::map<std::pair<int, int>, size_t> index;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (blank(line)) continue;
    if (columns == 0) {
      // The first non-blank line decides the separator: a tab wins over ";", and ";" wins over
      // ",".
      separator = line.contains(u'\t') ? u'\t' : (line.contains(u';') ? u';' : u',');
    }
    const bool decimalComma = separator != u',';
    const QStringList cells = splitCells(line, separator);
    const int found = static_cast<int>(cells.size());
    if (columns == 0) {
      // A wrong count on the first line is placed just past the last usable column, at most column
      // 5.
      if (found != 3 && found != 4)
        throw ECurveText(number, std::min(found, 4) + 1,
                         texts::kCurveCsvColumns.toString().arg(found));
      columns = found;
      // A title row has no number at all: a first row with one bad cell is
      // data, refused as such.
      const bool titles = std::none_of(cells.begin(), cells.end(), [&](const QString& c) {
        return fileNumber(c, decimalComma).has_value();
      });
      if (titles) {
        checkUnit(cells[1], units.qName, number, 2);
        checkUnit(cells[2], units.hName, number, 3);
        continue;
      }
    }
    // Every data line must have the same number of columns as the first line.
    checkColumnCount(found, columns, number,
                     texts::kCurveColumnCount.toString().arg(columns).arg(found));
    const auto angle = parseBladeAngle(cells[0]);
    if (!angle) throw ECurveText(number, 1, texts::kCurveBadAngle.toString());
    const double q = cellValue(fileNumber(cells[1], decimalComma), cells[1], number, 2);
    const double h = cellValue(fileNumber(cells[2], decimalComma), cells[2], number, 3);
    std::optional<int> speed;
    if (columns == 4) {
      speed = parseRotSpeed(cells[3]);
      if (!speed) throw ECurveText(number, 4, texts::kCurveBadRotSpeed.toString());
    }
    // Without a speed column the key's speed is -1, so each angle forms one curve.
    const auto key = std::make_pair(*angle, speed.value_or(-1));
    auto it = index.find(key);
    if (it == index.end()) {
      // The limit counts distinct curves and is checked before a new one is added.
      if (curves.size() >= static_cast<size_t>(kMaxFamilyCurves))
        throw ECurveText(number, 1, texts::kCurveTooManyCurves.toString().arg(kMaxFamilyCurves));
      it = index.emplace(key, curves.size()).first;
      curves.push_back({*angle, speed, {}, number});
      points.emplace_back();
    }
    std::vector<SourcePoint>& curve = points[it->second];
    if (curve.size() >= static_cast<size_t>(kMaxCurvePoints))
      throw ECurveText(number, 1, texts::kCurveTooManyPoints.toString().arg(kMaxCurvePoints));
    // Values are divided into stored units. For example, with qFactor 60, a cell of 120 becomes 2.
    curve.push_back({q / units.qFactor, h / units.hFactor, number});
  }
  // This covers a text of blank lines only, or of only a header.
  if (curves.empty()) throw ECurveText(1, 1, texts::kCurveNoPoints.toString());
  for (size_t c = 0; c < curves.size(); ++c)
    curves[c].points = curvePoints(std::move(points[c]), 2);
  return curves;
}

std::vector<ImportedCurve> readCurvesCsv(const QString& path, const CurveUnits& units) {
  // readFileLimited raises EFileIo for a file past the limit.
  QByteArray bytes = readFileLimited(path, kMaxCurveCsvBytes);
  // A UTF-8 byte order mark is removed so that it does not join the first cell.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  // Any invalid UTF-8 sequence refuses the whole file.
  if (decoder.hasError()) throw EFileIo(texts::kCurveNotUtf8.toString().arg(path));
  return parseCurvesCsv(text, units);
}

int applyImportedCurves(CoolAngleList& curves, const std::vector<ImportedCurve>& imported) {
  // Worked on a copy, so that a refusal halfway leaves the family whole.
  CoolAngleList result = curves;
  for (const ImportedCurve& curve : imported) {
    int at = -1;
    // With a speed, the curve must match both angle and speed.
    if (curve.rotSpeed) {
      at = result.findAngle(curve.angle, *curve.rotSpeed);
    } else {
      // Without a speed, a second curve of the same angle makes the match ambiguous and refuses
      // the import.
      for (int i = 0; i < result.count(); ++i) {
        if (result[i].Angle != curve.angle) continue;
        if (at >= 0)
          throw ECurveText(curve.line, 1, texts::kCurveAmbiguousAngle.toString().arg(curve.angle));
        at = i;
      }
    }
    if (at < 0) {
      // The limit is checked on the copy, so a refusal leaves the caller's curves untouched.
      if (result.count() >= kMaxFamilyCurves)
        throw ECurveText(curve.line, 1,
                         texts::kCurveTooManyCurves.toString().arg(kMaxFamilyCurves));
      at = result.addAngle(curve.angle);
      // A new curve from a text without speeds gets speed 0.
      result[at].RotSpeed = curve.rotSpeed.value_or(0);
    }
    replacePoints(result[at].Spline, curve.points);
  }
  if (imported.empty()) {
    // For an empty import, the unchanged copy is stored and -1 is returned.
    curves = std::move(result);
    return -1;
  }
  // The first curve of the text is found again after sorting by its angle
  // and speed; without a speed column its angle is its family's only one.
  const ImportedCurve& first = imported.front();
  // Without a speed, this takes the speed of the family's curve with that angle, so findAngle can
  // locate it after sorting.
  int speed = first.rotSpeed.value_or(0);
  if (!first.rotSpeed)
    for (int i = 0; i < result.count(); ++i)
      if (result[i].Angle == first.angle) speed = result[i].RotSpeed;
  sortCurves(result);
  curves = std::move(result);
  // The index is looked up after sorting because sorting moves the curves.
  return curves.findAngle(first.angle, speed);
}

std::vector<std::pair<double, double>> parsePastedPoints(const QString& text,
                                                         const CurveUnits& units) {
  const QStringList lines = splitLines(text);
  std::vector<SourcePoint> points;
  bool first = true;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (blank(line)) continue;
    const QStringList cells = splitCells(line, u'\t');
    const int found = static_cast<int>(cells.size());
    // Only the first non-blank line can be a title row.
    const bool titles = first && std::none_of(cells.begin(), cells.end(), [](const QString& c) {
                          return pastedNumber(c).has_value();
                        });
    first = false;
    if (titles) continue;
    // Pasted lines must have exactly two cells, Q and H.
    checkColumnCount(found, 2, number, texts::kCurveColumnCount.toString().arg(2).arg(found));
    if (points.size() >= static_cast<size_t>(kMaxCurvePoints))
      throw ECurveText(number, 1, texts::kCurveTooManyPoints.toString().arg(kMaxCurvePoints));
    const double q = cellValue(pastedNumber(cells[0]), cells[0], number, 1);
    const double h = cellValue(pastedNumber(cells[1]), cells[1], number, 2);
    points.push_back({q / units.qFactor, h / units.hFactor, number});
  }
  if (points.empty()) throw ECurveText(1, 1, texts::kCurveNoPoints.toString());
  // Equal flows are reported in column 1, the Q column of pasted text.
  return curvePoints(std::move(points), 1);
}

QString formatPointsForClipboard(const CubeSpline& curve, const CurveUnits& units,
                                 const QLocale& locale) {
  QString out;
  // Each point ends with LF, including the last one.
  for (int i = 0; i < curve.count(); ++i)
    out += formatShortest(curve.getX(i) * units.qFactor, locale) + u'\t' +
           formatShortest(curve.getY(i) * units.hFactor, locale) + u'\n';
  return out;
}

void replacePoints(CubeSpline& curve, const std::vector<std::pair<double, double>>& points) {
  // The new spline is built from the points and then takes the old curve's autoBuild flag.
  // Assigning it replaces the points and the built state together.
  CubeSpline fresh;
  fresh.addPoints(points);
  fresh.build();
  fresh.setAutoBuild(curve.autoBuild());
  curve = std::move(fresh);
}

}  // namespace vx
