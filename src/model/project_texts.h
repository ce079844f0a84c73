#pragma once

#include <QStringView>

// The texts of the project table and its commands, as the user sees them.
namespace vx::texts {

inline constexpr QStringView kDuplicateName = u"Название выработки должно быть уникальным!";

// The table's refusals.
inline constexpr QStringView kNoCurrentRow =
    u"Операция невозможна: в проекте нет текущей выработки.";
inline constexpr QStringView kNotEditing =
    u"Операция невозможна: текущая выработка не находится в режиме редактирования.";
inline constexpr QStringView kNoSuchSeam = u"Операция невозможна: такого пласта нет.";
inline constexpr QStringView kNotANumber = u"Значение \"%1\" не является числом.";
inline constexpr QStringView kNotAnInteger =
    u"Значение \"%1\" не является целым числом от -2147483648 до 2147483647.";

inline constexpr QStringView kNewWorking = u"Новая выработка";
inline constexpr QStringView kNewPairedWorking = u"Новая спаренная выработка";
inline constexpr QStringView kNewGroup = u"Новая группа";
inline constexpr QStringView kCopyPrefix = u"Копия ";

inline constexpr QStringView kNothingToCopy = u"Нет данных для копирования";
inline constexpr QStringView kAskCopy = u"Вставить копию текущей ";
inline constexpr QStringView kAskCopyWorking = u"выработки?";
inline constexpr QStringView kAskCopyGroup = u"группы?";

inline constexpr QStringView kNothingToDelete = u"Проект не содержит данных";
inline constexpr QStringView kAskDelete = u"Удалить текущую ";
inline constexpr QStringView kAskDeleteWorking = u"выработку?";
inline constexpr QStringView kAskDeleteGroup =
    u"группу? Внимание, все вложенные выработки будут удалены!";

// Ways of driving.
inline constexpr QStringView kDrivingInCoal = u"По углю";
inline constexpr QStringView kDrivingInRock = u"По породе";
inline constexpr QStringView kCrossCut = u"Квершлаг";
inline constexpr QStringView kUndercutMarker = u"Вприсечку";
inline constexpr QStringView kUndercutOneLayer =
    u"Вприсечку без разделения на слои (1 слой при разделении на слои)";
inline constexpr QStringView kUndercutSecondLayer = u"Вприсечку с разделением на слои (2 слой)";

// Kinds of duct.
inline constexpr QStringView kRigidDuct = u"жесткий";
inline constexpr QStringView kFlexibleDuct = u"гибкий";
inline constexpr QStringView kNewFlexibleDuct = u"новый гибкий";
inline constexpr QStringView kCombinedDuct = u"комбинированный";

// Methods of the methane content.
inline constexpr QStringView kNaturalContent = u"по природной метаноносности";
inline constexpr QStringView kActualContent = u"по фактической метаноносности";

// The title of a new project document: two lines joined by a line feed and a
// carriage return, in that order.
inline constexpr QStringView kDefaultDocName = u"П Р О Е К Т\n\rУСТАНОВКИ ВМП ДЛЯ ПРОВЕТРИВАНИЯ";

}  // namespace vx::texts
