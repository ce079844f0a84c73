/*
 * User-facing texts of the run, grouped by the step that raises them; prefixes and suffixes are
 * joined around names or values, and %1/%2 are filled with QString::arg.
 */
#pragma once

#include <QStringView>

// The texts of the calculation run, as the user sees them.
namespace vx::texts {

// Shown in the wait panel during the whole loop over workings.
inline constexpr QStringView kWaitCalculating = u"Пожалуйста подождите. Идет расчет проекта.";
// Each working logs kCheckingPrefix + name + kLineSuffix before its checks, then
// kCalculatingPrefix + name + kLineSuffix once they pass.
inline constexpr QStringView kCheckingPrefix = u"Проверка параметров (";
inline constexpr QStringView kCalculatingPrefix = u"Расчет (";
inline constexpr QStringView kLineSuffix = u")...";

// Recorded with an empty grid row when the project table has no rows.
inline constexpr QStringView kNoWorkings = u"Проект не содержит ни одной выработки.";
// Raised before the fan lookup, both by a run and by the reach computation, pointing at kFanRow.
inline constexpr QStringView kNoFanChosen = u"Не выбран ВМП.";
inline constexpr QStringView kNoIntersection =
    u"Нет точек пересечения характеристик трубопровода и ВМП.";
inline constexpr QStringView kFanNotInDatabase = u"Указанный ВМП отсутствует в локальной БД.";
// Used for any exception that is neither ECalcException nor ENoVMPInDB, in a working and in the
// group phase.
inline constexpr QStringView kUnknownError = u"Неизвестная ошибка расчета.";
// %1 the working, %2 the element and why.
inline constexpr QStringView kKeptFanUnreadable =
    u"Характеристика ВМП выработки \"%1\", сохраненная в проекте, не читается: %2";

// Asked only after a run without errors, when the row current before still exists and is not a
// group; a yes prepares the project document.
inline constexpr QStringView kAskPrepareDocument =
    u"Расчет проведен успешно. Подготовить проект текущей выработки?";
// Shown instead of the question when that row is a group.
inline constexpr QStringView kSuccess = u"Расчет проведен успешно";
// Shown whenever the protocol holds at least one error, group errors included.
inline constexpr QStringView kFinishedWithErrors = u"Расчет проведен с ошибками";

// Parameter checks.
inline constexpr QStringView kNotFilledPrefix = u"Не заполнено \"";
// The parameter name goes between this prefix and kCheckFailedSuffix, which closes its quote.
inline constexpr QStringView kCheckFailedPrefix = u"Ошибка проверки параметра \"";
inline constexpr QStringView kCheckFailedSuffix =
    u"\". Параметр не найден среди строк исходных данных или его значение не является числом.";

// Methane emission.
inline constexpr QStringView kZeroDipAngle = u"Угол падения пласта не может быть равным 0!";

// CO2 emission.
inline constexpr QStringView kAnalogueLengthZero = u"Средняя длина выработки должна быть больше 0.";

// Diesel equipment.
inline constexpr QStringView kNO2LimitZero =
    u"Деление на ноль! Предельно допустимая концентрация оксидов азота равна 0!";
// Each divisor check of the diesel step points at its own field's grid row.
inline constexpr QStringView kCylindersZero = u"Деление на ноль! Количество цилиндров равно 0!";
inline constexpr QStringView kPumpEfficiencyZero = u"Деление на ноль! КПД гидронасоса равно 0!";
inline constexpr QStringView kMotorEfficiencyZero = u"Деление на ноль! КПД гидродвигателя равно 0!";
inline constexpr QStringView kGearEfficiencyZero =
    u"Деление на ноль! КПД осевых редукторов равно 0!";
inline constexpr QStringView kExhaustEfficiencyZero =
    u"Деление на ноль! КПД системы очистки выхлопных газов равно 0!";
inline constexpr QStringView kNO2OutOfRange =
    u"Максимальная концентрация оксидов азота должна быть в пределах от 0 до 0.07!";
// Checked against the closed range 0 to 1.
inline constexpr QStringView kSimultaneityOutOfRange =
    u"Коэф. одновременности работы должен быть в пределах от 0 до 1!";

// Air requirement.
inline constexpr QStringView kIntakeMethaneTooLow =
    u"Концентрация метана в свежей струе должна быть более 0.05!";
inline constexpr QStringView kMethaneLimitEqualsIntake =
    u"Деление на ноль! Допустимая концентрация метана и концентрация в свежей струе совпадают!";
inline constexpr QStringView kCheckParameter = u"Деление на ноль! Проверьте параметр: \"";
// kCheckSum, the first parameter's name and kCheckSumRest form one message naming three lengths
// whose sum is a divisor.
inline constexpr QStringView kCheckSum =
    u"Деление на ноль! Проверьте сумму следующих параметров: \"";
inline constexpr QStringView kCheckSumRest = u"\", \"Длина уч.2, м\", \"Длина уч.3, м\"";
inline constexpr QStringView kIntakeCO2OutOfRange =
    u"Концентрация СО2 в свежей струе должна быть в интервале от 0.03% до 100%!";
inline constexpr QStringView kCO2LimitEqualsIntake =
    u"Деление на ноль! Допустимая концентрация CO2 и концентрация в свежей струе совпадают!";

// Actual air and velocities.
inline constexpr QStringView kFaceVelocityPrefix =
    u"Согласно п. 235 ПБ  (стр. 75) максимальная скорость воздуха в призабойном пространстве "
    u"тупиковых выработок (";
inline constexpr QStringView kFaceVelocitySuffix = u") не должна превышать 4 м/с!";
// Built as prefix, air velocity, kDieselMiddle, vehicle velocity, kDieselSuffix; the face and
// mouth forms differ only in the prefix.
inline constexpr QStringView kFaceDieselPrefix =
    u"Разница скоростей потока воздуха в призабойном пространстве (";
inline constexpr QStringView kMouthDieselPrefix =
    u"Разница скоростей потока воздуха в устье выработки (";
inline constexpr QStringView kDieselMiddle = u" м/сек) и дизелевоза (";
inline constexpr QStringView kDieselSuffix = u" м/сек) менее 0.5 м/сек!";

// Groups of workings.
inline constexpr QStringView kSeveralSuppliers =
    u"В группе \"%1\" имеется несколько воздухоподающих выработок, что недопустимо.";
// %1 is the group's name, as in kSeveralSuppliers.
inline constexpr QStringView kNoSupplier =
    u"В группе \"%1\" нет воздухоподающих выработок, что недопустимо.";

// Undercut drives.
inline constexpr QStringView kUndercutA3Undefined =
    u"Расчет коэффициента a3 при расстоянии от ранее обнаженной стенки (%1) большем ширины пояса "
    u"газового дренирования (%2) не определен!";
inline constexpr QStringView kUndercutBlastingUndefined =
    u"Расчет метановыделения из отбитого угля при буровзрывной выработке в присечку не определен!";

// The grid row of the fan, where the run's own errors point.
inline constexpr QStringView kFanRow = u"vgParamsFAN";

}  // namespace vx::texts
