#pragma once

#include <QStringView>

// What the fan suggestions, the stability of working points and the reach
// of a fan say: beside the calculation, never in its protocol.
namespace vx::texts {

inline constexpr QStringView kNoWorkingFocused = u"Выберите выработку (не группу).";
// %1 the working, %2 the first error of its data.
inline constexpr QStringView kWorkingDataErrors =
    u"Исходные данные выработки \"%1\" содержат ошибки: %2";
inline constexpr QStringView kNoSuggestions =
    u"Ни один вентилятор базы данных не обеспечивает требуемую подачу на этом трубопроводе.";

inline constexpr QStringView kStabilityColumn = u"Устойчивость";
// Beside an unstable working point on the fan chart.
inline constexpr QStringView kUnstableMark = u"неустойчиво";
// Under the suggestions when the chosen one changes the working's scheme.
inline constexpr QStringView kSchemeWillChange =
    u"Схема соединения ВМП изменится: %1 вместо %2 (будет записана при вставке).";
inline constexpr QStringView kYes = u"да";
inline constexpr QStringView kNo = u"нет";
// The note under the protocol: its heading, then one line per working:
// %1 the working, %2 Qvr, %3 the flow of the pressure maximum (m³/min).
inline constexpr QStringView kUnstableHeading =
    u"Рабочая точка в зоне неустойчивой работы вентилятора (левее максимума давления):";
inline constexpr QStringView kUnstableLine =
    u"\"%1\": подача %2 м³/мин, максимум давления при %3 м³/мин";

// The reach of a fan. %1 lengths in m, %2 the days.
inline constexpr QStringView kReachFailsNow =
    u"Вентилятор не обеспечивает выработку воздухом уже при текущей длине трубопровода "
    u"(%1 м).";
inline constexpr QStringView kReachLimit =
    u"Вентилятор обеспечивает выработку воздухом до длины трубопровода %1 м "
    u"(ещё %2 м от текущей длины %3 м).";
inline constexpr QStringView kReachWholeRange =
    u"Вентилятор обеспечивает выработку воздухом на всей проверенной длине трубопровода, "
    u"до %1 м (ещё %2 м от текущей длины %3 м).";
inline constexpr QStringView kReachDays =
    u"При скорости проведения %1 м/сут предел будет достигнут через %2 сут.";
inline constexpr QStringView kReachWhy = u"Дальше: %1";
inline constexpr QStringView kReachShortOfAir =
    u"расход воздуха в призабойном пространстве %1 м³/мин меньше требуемого %2 м³/мин.";
inline constexpr QStringView kReachTablesEnd =
    u"нормативные таблицы не позволяют рассчитать трубопровод большей длины.";

// The plot of the reach.
inline constexpr QStringView kReachPlotTitle = u"Расход воздуха в призабойном пространстве";
inline constexpr QStringView kReachAxisLength = u"Длина трубопровода, м";
inline constexpr QStringView kReachAxisAir = u"Q, м³/мин";
inline constexpr QStringView kReachActual = u"Qзп.ф — подаёт вентилятор";
inline constexpr QStringView kReachRequired = u"Qзп — требуется";
inline constexpr QStringView kReachLimitMark = u"предел %1 м";

}  // namespace vx::texts
