#pragma once

#include "ductfan/fan_chart.h"
#include "ductfan/fan_database.h"
#include "model/doc.h"
#include "model/jpeg_picture.h"

#include <QString>

#include <optional>

namespace vx {

class Project;

// The rules of the fan database window that do not need a window: names,
// curves, the operating points' parabola and the choice written back into
// a working.

// What the window says when an input is refused.
namespace texts {
inline constexpr QStringView kFanNameBadCharacters =
    u"Название модели не может содержать символы \":\", \"/\", \"\\\", \";\"";
inline constexpr QStringView kFanNameTaken =
    u"Вентилятор с указанным названием уже существует!\r\n"
    u"Для ввода нового вентилятора требуется ввести оригинальное название.";
inline constexpr QStringView kBadAngle =
    u"Укажите целое число для значения угла в пределах от -90 до 90";
inline constexpr QStringView kBadRotSpeed =
    u"Укажите целое положительное число для значения скорости вращения";
// %1 angle, %2 speed.
inline constexpr QStringView kCurveExists =
    u"Пара \"Угол/Обороты\" со значениями %1°/%2 об/мин уже существует. Укажите новые величины.";
inline constexpr QStringView kBadNumber = u"Неверно указано число";
// %1, %2: the bounds with two decimals.
inline constexpr QStringView kValueOutOfRange =
    u"Величина расхода должна лежать в пределах от %1 до %2";
inline constexpr QStringView kDeleteAngle = u"Удалить угол в %1°?";
inline constexpr QStringView kDeletePoint = u"Удалить указанную точку ?";
inline constexpr QStringView kDeleteFan = u"Удалить вентилятор %1?";
inline constexpr QStringView kNoCrossing = u"Нет точек пересечения!";
}  // namespace texts

// A name the window refuses for a new or renamed fan (":", "/", "\" or ";"
// in it): the message, or an empty text when the name is fine.
QString fanNameCharacterError(const QString& name);
// A name another fan of the database already has (letter case ignored).
QString fanNameTakenError(const FanDatabase& database, const QString& name);

// A blade angle: a whole number from −90 to 90; a rotation speed: a whole
// number of at least 0. Nothing for any other text.
std::optional<int> parseBladeAngle(const QString& text);
std::optional<int> parseRotSpeed(const QString& text);

// "%d°, %d об/мин": a curve in the list of curves.
QString curveCaption(const CoolAngle& curve);

// Orders the curves by blade angle and, for equal angles, by rotation
// speed; curves equal in both keep their order.
void sortCurves(CoolAngleList& curves);

// H = A − B·Q² through two operating points. Nothing when the flows are
// equal (no parabola passes through both).
struct Parabola {
  double A = 0;
  double B = 0;
};
std::optional<Parabola> fitParabola(double Q1, double H1, double Q2, double H2);

// Scales every fan of the list in memory to the connection scheme; the
// list must never be saved afterwards.
void scaleDatabaseToScheme(FanDatabase& database, int schemeCode);

// A fan and blade angle chosen for a working, as the working keeps them.
struct FanChoice {
  QString Fan;
  int ActiveCoolerAngle = 0;
  int CoolerAngle = 0;
  QString CoolerStore;
  JpegPicture COOLCHARPIC;
};

// The choice of the curve at `curve` of the fan's normal family, with the
// report picture of the chart (the chart's duct, required point, units,
// colour and only-selected flag; the fan's name and the curve are set
// here). A curve index outside the family raises std::out_of_range.
FanChoice makeFanChoice(const CoolerStore& fan, int curve, FanChart chart);

// Writes Fan, ActiveCoolerAngle, CoolerAngle, CoolerStore and COOLCHARPIC.
void writeFanChoice(Doc& d, const FanChoice& choice);
// The same into the project's current row, which is put into edit state if
// it is not already (the caller posts it, as after any grid edit).
void writeFanChoice(Project& project, const FanChoice& choice);

}  // namespace vx
