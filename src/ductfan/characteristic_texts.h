#pragma once

#include <QStringView>

// Why a characteristic (a fan's curves, a duct's curve) could not be read, in
// any of its stored forms, as the user sees it.
namespace vx::texts {

inline constexpr QStringView kNotWellFormedXml = u"текст не является правильным XML";
inline constexpr QStringView kDocumentTypeRefused = u"объявление типа документа не допускается";
inline constexpr QStringView kSeveralRoots = u"больше одного корневого элемента";
inline constexpr QStringView kNoSplineElement = u"нет элемента Spline";
inline constexpr QStringView kPointWithoutXY = u"точка без атрибута X или Y";
// %1 the attribute, %2 its text.
inline constexpr QStringView kAttributeNotANumber = u"атрибут %1 не является числом: \"%2\"";
inline constexpr QStringView kAttributeNotAWholeNumber =
    u"атрибут %1 не является целым числом: \"%2\"";
inline constexpr QStringView kFamilyMissing =
    u"нет семейства кривых NormalCharacter или ReversCharacter";
inline constexpr QStringView kCurveWithoutSpline = u"кривая Angle без элемента Spline";
inline constexpr QStringView kTooManyPoints = u"в кривой больше 100000 точек";
inline constexpr QStringView kTooManyCurves = u"в семействе больше 10000 кривых";

// The fan files.
inline constexpr QStringView kFanFileUnreadable = u"Ошибка чтения файла ";
inline constexpr QStringView kUnexpectedEnd = u"неожиданный конец файла";
inline constexpr QStringView kBadReal = u"неверное число \"";
inline constexpr QStringView kBadInteger = u"неверное целое число \"";
inline constexpr QStringView kNotCp1251 = u"байт вне кодовой страницы Windows-1251";
inline constexpr QStringView kFanFileTooLarge = u"файл слишком велик";
inline constexpr QStringView kNotARegularFile = u"не является обычным файлом";

}  // namespace vx::texts
