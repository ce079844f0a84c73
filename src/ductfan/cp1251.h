#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vx {

// The Cyrillic 8-bit code page of the fan files (Windows-1251).
// None when a byte is undefined in the code page, or a character has no byte.
std::optional<QString> decodeCp1251(const QByteArray& bytes);
std::optional<QByteArray> encodeCp1251(QStringView text);

}  // namespace vx
