#pragma once

#include "model/field.h"
#include "model/jpeg_picture.h"

#include <QString>
#include <QVariant>

namespace vx {

// The parameter record of one working: every input and every result. The
// members are generated from the field list and keep the field names, so the
// calculation reads like the regulation's formulas (doc.Qzp, doc.Kuttr).
//
// Copying a record (copy construction or assignment) copies every field; the
// pictures are values, so a copy never shares an image with its source.
struct Doc {
#define VX_TYPE_String QString
#define VX_TYPE_Integer qint32
#define VX_TYPE_Double double
#define VX_TYPE_Date double
#define VX_TYPE_Picture JpegPicture
#define VX_FIELD(name, type, column, width, unit) VX_TYPE_##type name{};
#include "model/doc_fields.def"
#undef VX_FIELD
#undef VX_TYPE_String
#undef VX_TYPE_Integer
#undef VX_TYPE_Double
#undef VX_TYPE_Date
#undef VX_TYPE_Picture

  // Name-based access for everything that walks the fields. Values are
  // QString, qint32, double (also for dates) or JpegPicture.
  QVariant value(Field field) const;
  // Converts the value to the field's type; an invalid (null) value sets the
  // field to 0, the empty text or the empty picture.
  void setValue(Field field, const QVariant& value);

  friend bool operator==(const Doc&, const Doc&) = default;
};

}  // namespace vx
