/*
 * Implements Doc's name-based access. A switch generated from doc_fields.def routes each Field to
 * its member, and the local overloads box or unbox the member by its C++ type. Unboxing for the
 * non-picture types comes from variant_convert.
 */
#include "model/doc.h"

#include "model/variant_convert.h"

namespace vx {
namespace {

QVariant toVariant(const QString& v) {
  return v;
}
QVariant toVariant(qint32 v) {
  return v;
}
QVariant toVariant(double v) {
  return v;
}
// Keeps the picture as a JpegPicture value inside the QVariant.
QVariant toVariant(const JpegPicture& v) {
  return QVariant::fromValue(v);
}

void assignFromVariant(const QVariant& v, JpegPicture& out) {
  // A variant that holds a JpegPicture is taken as is; anything else is read as raw bytes and
  // decoded.
  if (v.canConvert<JpegPicture>() && v.typeId() == qMetaTypeId<JpegPicture>())
    out = v.value<JpegPicture>();
  else
    out = JpegPicture::fromBytes(v.toByteArray());
}

}  // namespace

QVariant Doc::value(Field field) const {
  switch (field) {
#define VX_FIELD(name, type, column, width, unit) \
  case Field::name:                               \
    return toVariant(name);
#include "model/doc_fields.def"
#undef VX_FIELD
  }
  return {};
}

void Doc::setValue(Field field, const QVariant& value) {
  switch (field) {
#define VX_FIELD(name, type, column, width, unit) \
  case Field::name:                               \
    assignFromVariant(value, name);               \
    return;
#include "model/doc_fields.def"
#undef VX_FIELD
  }
}

}  // namespace vx
