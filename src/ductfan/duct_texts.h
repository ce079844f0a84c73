/*
 * Holds the user-facing messages of the duct leakage and fan duty computations as compile-time
 * string views; callers turn them into QString with toString when they build an exception or a
 * refusal. Some texts are matched as well as shown, so changing their wording changes behaviour.
 */
#pragma once

#include "model/project_texts.h"

#include <QStringView>

// The texts of the duct computations, as the user sees them.
namespace vx::texts {

inline constexpr QStringView kNoJointSealing = u"Не задан способ уплотнения стыков!";
inline constexpr QStringView kNoPipeState = u"Не указано состояние труб!";
inline constexpr QStringView kNot719 =
    u"Невозможно найти значение коэффициента утечек для указанного трубопровода в таблице 7.19!";
inline constexpr QStringView kLeakageNotComputable =
    u"Невозможно рассчитать значение коэффициента утечек для указанного трубопровода!";
inline constexpr QStringView kSpecificResistanceDiameters =
    u"Удельное аэродинамическое сопротивление только для труб диаметром 0.5, 0.6, 0.8, 1.0!";
// Raised by newFlexibleDuct when Hud_pr is zero, before it divides by it to get Qud_priv.
inline constexpr QStringView kPermeabilityPressureZero =
    u"Деление на ноль! Давление, при котором установлена удельная проницаемость, должно быть > 0!";
inline constexpr QStringView kFinalSectionNot719 =
    u"Не найдено значение коэффициента утечек для конечного участка комбинированного трубопровода "
    u"в таблице 7.19!";
inline constexpr QStringView kSleeveNot721 =
    u"Не найдено значение коэффициента утечек для участка с рукавом!";
inline constexpr QStringView kSleeveResistanceDiameters =
    u"Удельное аэродинамическое сопротивление участка с рукавом только для труб диаметром 0.6, "
    u"0.8, 1.0!";
// findFaceAir raises this, on the TIPTRUB grid row, for every way its search fails.
inline constexpr QStringView kFaceAirFailed = u"Возникла ошибка при вычислении Qзпр.";
// Velocity errors are matched by this part of their text.
inline constexpr QStringView kVelocityDifference = u"Разница скоростей";
inline constexpr QStringView kDuctCharacteristicFailed =
    u"Возникла ошибка при построении сплайна характеристики трубопровода.";
inline constexpr QStringView kFanMissingFromDatabase = u"Указанного ВМП нет в локальной БД!";
// Returned by refuseDuctDiameter for any diameter above 0.5 that is not exactly one of the listed
// values.
inline constexpr QStringView kWrongDiameter =
    u"Диаметр может быть или <=0.5 или равен 0.6, 0.8, 1.0, 1.2, 1.5!";

}  // namespace vx::texts
