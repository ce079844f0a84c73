#pragma once

#include <QStringView>

// The texts of the calculation run, as the user sees them.
namespace vx::texts {

inline constexpr QStringView kWaitCalculating = u"Пожалуйста подождите. Идет расчет проекта.";
inline constexpr QStringView kCheckingPrefix = u"Проверка параметров (";
inline constexpr QStringView kCalculatingPrefix = u"Расчет (";
inline constexpr QStringView kLineSuffix = u")...";

inline constexpr QStringView kNoWorkings = u"Проект не содержит ни одной выработки.";
inline constexpr QStringView kNoFanChosen = u"Не выбран ВМП.";
inline constexpr QStringView kNoIntersection =
    u"Нет точек пересечения характеристик трубопровода и ВМП.";
inline constexpr QStringView kFanNotInDatabase = u"Указанный ВМП отсутствует в локальной БД.";
inline constexpr QStringView kUnknownError = u"Неизвестная ошибка расчета.";

inline constexpr QStringView kAskPrepareDocument =
    u"Расчет проведен успешно. Подготовить проект текущей выработки?";
inline constexpr QStringView kSuccess = u"Расчет проведен успешно";
inline constexpr QStringView kFinishedWithErrors = u"Расчет проведен с ошибками";

// Parameter checks.
inline constexpr QStringView kNotFilledPrefix = u"Не заполнено \"";
inline constexpr QStringView kCheckFailedPrefix = u"Ошибка проверки параметра \"";
inline constexpr QStringView kCheckFailedSuffix =
    u"\". Параметр не найден среди строк исходных данных или его значение не является числом.";

// Methane emission.
inline constexpr QStringView kZeroDipAngle = u"Угол падения пласта не может быть равным 0!";
inline constexpr QStringView kUndercutNotBuilt =
    u"Расчет метановыделения присечной выработки в этой версии программы не выполняется.";

// The grid row of the fan, where the run's own errors point.
inline constexpr QStringView kFanRow = u"vgParamsFAN";

}  // namespace vx::texts
