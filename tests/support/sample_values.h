#pragma once

#include "model/doc.h"

namespace vx::test {

// A value for every field that differs from field to field and survives the
// table's column types (whole numbers where a column holds integers or days,
// short texts within every width).
QVariant sampleValue(Field field);

// A record filled with sampleValue() in every field (pictures: a small JPEG).
Doc sampleDoc();

// The bytes of a small JPEG image of the given colour.
QByteArray sampleJpeg(Qt::GlobalColor color);

}  // namespace vx::test
