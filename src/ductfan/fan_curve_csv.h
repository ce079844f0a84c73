#pragma once

#include "ductfan/fan_store.h"
#include "model/errors.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vx {

// Fan curves as text: CSV files for exchanging a fan's curves and the
// tab-separated cells a spreadsheet copies and pastes. The numbers of the
// text are in the units the window shows; the curves keep m³/s and mm w.c.

// What the transfer of curves says when it refuses an input.
namespace texts {
// %1 line, %2 column, %3 the reason.
inline constexpr QStringView kCurveTextAt = u"Строка %1, столбец %2: %3";
// %1 the cell.
inline constexpr QStringView kCurveNotANumber = u"«%1» не является числом";
inline constexpr QStringView kCurveNegative = u"значение не может быть отрицательным";
inline constexpr QStringView kCurveBadAngle =
    u"угол должен быть целым числом в пределах от -90 до 90";
inline constexpr QStringView kCurveBadRotSpeed =
    u"обороты должны быть целым неотрицательным числом";
// %1 the columns found.
inline constexpr QStringView kCurveCsvColumns =
    u"ожидается 3 или 4 столбца (угол, Q, H и, если нужно, обороты), а их %1";
// %1 expected, %2 found.
inline constexpr QStringView kCurveColumnCount = u"ожидается столбцов: %1, а их %2";
// %1 the unit of the file, %2 the unit of the window.
inline constexpr QStringView kCurveUnitMismatch =
    u"единицы «%1» не совпадают с выбранными в окне «%2»; выберите их на вкладке «Единицы "
    u"измерения» или исправьте файл";
inline constexpr QStringView kCurveTooFewPoints =
    u"в кривой только одна точка; кривой нужно не меньше двух";
// %1 the line of the other point.
inline constexpr QStringView kCurveEqualFlows =
    u"расход совпадает с расходом точки в строке %1; у точек одной кривой расходы разные";
inline constexpr QStringView kCurveTooManyPoints = u"в кривой больше %1 точек";
inline constexpr QStringView kCurveTooManyCurves = u"кривых больше %1";
// %1 the angle.
inline constexpr QStringView kCurveAmbiguousAngle =
    u"у вентилятора несколько кривых с углом %1°; укажите обороты в четвёртом столбце";
inline constexpr QStringView kCurveNoPoints = u"в тексте нет точек";
inline constexpr QStringView kCurveTextTooLarge = u"текст слишком велик для таблицы точек";
// %1 the file.
inline constexpr QStringView kCurveNotUtf8 = u"Файл %1 не в кодировке UTF-8";
// %1 the file, %2 why.
inline constexpr QStringView kCurveImportFailed =
    u"Кривые из файла %1 не загружены, вентилятор не изменён.\n%2";
// %1 why.
inline constexpr QStringView kCurvePasteFailed = u"Точки не вставлены, кривая не изменена.\n%1";
}  // namespace texts

// The units the text is in: shown value = stored value × factor, and the
// units' names for the header of a file.
struct CurveUnits {
  double qFactor = 1;
  double hFactor = 1;
  QString qName;
  QString hName;
};

// A text of curves that cannot be taken, with where: line and column from 1.
class ECurveText : public Error {
 public:
  ECurveText(int line, int column, const QString& reason);
  int line() const { return line_; }
  int column() const { return column_; }
  const QString& reason() const { return reason_; }

 private:
  int line_;
  int column_;
  QString reason_;
};

// One curve read from a text: stored units, ascending flows, no two equal.
struct ImportedCurve {
  int angle = 0;
  std::optional<int> rotSpeed;  // none when the text has no speed column
  std::vector<std::pair<double, double>> points;
  int line = 0;  // the line of its first point
};

// The largest CSV file of curves read, and the most characters of a text
// of curves or of pasted points.
inline constexpr qint64 kMaxCurveCsvBytes = 32LL * 1024 * 1024;

// The CSV of the curve at `only`, or of every curve with -1: a header line,
// then one line per point "angle,Q,H,speed", "." for the decimal point, LF
// line ends. The speed tells apart curves of one angle at different speeds.
QString formatCurvesCsv(const CoolAngleList& curves, int only, const CurveUnits& units);

// Reads such a text. The separator is the first line's tab, ";" or ","; with
// a tab or ";" a decimal comma is taken as well (a Russian spreadsheet's
// CSV). A first line not starting with a number is the header, whose
// "(unit)" of Q and H must be the units'. Three columns (no speed) or four;
// rows of a curve need not be together; blank lines are skipped. Raises
// ECurveText for anything it does not take.
std::vector<ImportedCurve> parseCurvesCsv(const QString& text, const CurveUnits& units);

// Reads a CSV file of curves (UTF-8, a byte order mark allowed). Raises
// EFileIo when it cannot be read or is larger than kMaxCurveCsvBytes,
// ECurveText as parseCurvesCsv.
std::vector<ImportedCurve> readCurvesCsv(const QString& path, const CurveUnits& units);

// Puts the curves into the family: a curve replaces the points of the curve
// of its angle and speed (of its angle, when it has no speed), or is added
// when the family has none. Curves not named keep their points. Returns the
// index, after sorting, of the first curve of the text. Raises ECurveText,
// leaving the curves as they were, when an angle without speed matches
// several curves or the family would pass kMaxFamilyCurves.
int applyImportedCurves(CoolAngleList& curves, const std::vector<ImportedCurve>& imported);

// The points of a curve pasted from a spreadsheet: "Q<tab>H" lines, "," or
// "." as the decimal separator, spaces grouping digits ignored; a first line
// of no number at all (the columns' titles) is skipped. Stored units,
// ascending flows. Raises ECurveText as parseCurvesCsv does.
std::vector<std::pair<double, double>> parsePastedPoints(const QString& text,
                                                         const CurveUnits& units);

// The points for the clipboard: "Q<tab>H" lines with the locale's decimal
// separator, so that a spreadsheet of that language takes them as numbers.
QString formatPointsForClipboard(const CubeSpline& curve, const CurveUnits& units,
                                 const QLocale& locale = QLocale());

// Replaces the points of the curve (keeping its automatic building) and
// builds it.
void replacePoints(CubeSpline& curve, const std::vector<std::pair<double, double>>& points);

}  // namespace vx
