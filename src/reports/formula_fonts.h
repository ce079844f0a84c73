#pragma once

#include <QString>
#include <QStringView>

namespace vx::reports {

// The start-up check of the documents' renderer, as the program's first
// step: the family of the documents and their formulas must be there, with
// its Cyrillic letters and its italic. The program ends with the message when
// it is not.
bool formulaRendererAvailable(const QString& family = QStringLiteral("Liberation Serif"));

inline constexpr QStringView kFormulaRendererFailed =
    u"Ошибка инициализации MathType! Для работы требуется MathType 6.5 или выше.";

}  // namespace vx::reports
