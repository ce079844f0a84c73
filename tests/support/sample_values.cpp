/*
 * Derives one value per field from the field's index and declared type, and fills a Doc with them;
 * sampleJpeg supplies the bytes for picture fields.
 */
#include "support/sample_values.h"

#include <QImage>

namespace vx::test {

QByteArray sampleJpeg(Qt::GlobalColor color) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(color);
  return JpegPicture::fromImage(image).bytes();
}

QVariant sampleValue(Field field) {
  const int i = static_cast<int>(field);
  const FieldInfo& info = fieldInfo(field);
  switch (info.type) {
    case FieldType::String:
      // The letter followed by the index, cut to the field's width, or to 100 when the width is
      // zero or less; field 12 gives "т12".
      return QString(u"т" + QString::number(i)).left(info.width > 0 ? info.width : 100);
    case FieldType::Integer:
      return 1000 + i;
    case FieldType::Double:
      // Float columns get a .25 fraction, so field 7 gives 7.25; other double columns get whole
      // numbers.
      return info.column == ColumnType::Float ? i + 0.25 : double(i);
    case FieldType::Date:
      return 40000.0 + i;
    case FieldType::Picture:
      // SHTREKPIC gets a red image and every other picture field a blue one, so the two can be
      // told apart.
      return QVariant::fromValue(
          JpegPicture::fromBytes(sampleJpeg(field == Field::SHTREKPIC ? Qt::red : Qt::blue)));
  }
  return {};
}

Doc sampleDoc() {
  Doc doc;
  for (Field f : allFields()) doc.setValue(f, sampleValue(f));
  return doc;
}

}  // namespace vx::test
