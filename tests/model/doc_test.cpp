/*
 * Tests the Doc record. A new Doc holds an empty value of each field's type. value and setValue
 * reach each named member through Field. setValue converts between column and field types, treats
 * a null QVariant as empty, rounds halves to even, and throws ETableError on a non-number or an
 * out-of-range integer. Copies compare equal but hold their own pictures. JpegPicture decodes only
 * real JPEG bytes.
 */
#include "model/doc.h"
#include "model/errors.h"

#include "support/sample_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

TEST(Doc, NewRecordIsEmpty) {
  const Doc doc;
  for (Field f : allFields()) {
    SCOPED_TRACE(fieldName(f).toString().toStdString());
    const QVariant v = doc.value(f);
    // The switch covers all five field types; a date is held as a day count, so it compares as a
    // double.
    switch (fieldInfo(f).type) {
      case FieldType::String:
        EXPECT_TRUE(v.toString().isEmpty());
        break;
      case FieldType::Integer:
        EXPECT_EQ(v.toInt(), 0);
        break;
      case FieldType::Double:
      case FieldType::Date:
        EXPECT_EQ(v.toDouble(), 0.0);
        break;
      case FieldType::Picture:
        EXPECT_TRUE(v.value<JpegPicture>().isEmpty());
        break;
    }
  }
}

TEST(Doc, ValueAndSetValueReachEveryMember) {
  const Doc doc = test::sampleDoc();
  for (Field f : allFields()) {
    SCOPED_TRACE(fieldName(f).toString().toStdString());
    EXPECT_EQ(doc.value(f), test::sampleValue(f));
  }
  // The generated accessors and the named members are the same storage.
  EXPECT_EQ(doc.Qzp, test::sampleValue(Field::Qzp).toDouble());
  EXPECT_EQ(doc.shtrek, test::sampleValue(Field::shtrek).toString());
  EXPECT_EQ(doc.ID, test::sampleValue(Field::ID).toInt());
}

TEST(Doc, SetValueConvertsAndTreatsNullAsEmpty) {
  Doc doc = test::sampleDoc();
  doc.setValue(Field::Qzp, QVariant());
  doc.setValue(Field::shtrek, QVariant());
  doc.setValue(Field::KOLLUDEY, QVariant());
  doc.setValue(Field::SHTREKPIC, QVariant());
  EXPECT_EQ(doc.Qzp, 0.0);
  EXPECT_TRUE(doc.shtrek.isEmpty());
  EXPECT_EQ(doc.KOLLUDEY, 0);
  EXPECT_TRUE(doc.SHTREKPIC.isEmpty());

  doc.setValue(Field::VALIDKONCMETAN, 2.5);  // a real column feeding an integer field
  // 2.5 gives 2 and 3.5 gives 4, which is round-half-to-even rather than rounding halves up.
  EXPECT_EQ(doc.VALIDKONCMETAN, 2) << "halves go to the even integer";
  doc.setValue(Field::VALIDKONCMETAN, 3.5);
  EXPECT_EQ(doc.VALIDKONCMETAN, 4);
  doc.setValue(Field::UGOLPADENIA, 17);  // an integer column feeding a real field
  EXPECT_EQ(doc.UGOLPADENIA, 17.0);
  doc.setValue(Field::SHTREKPIC, test::sampleJpeg(Qt::green));  // column bytes
  EXPECT_EQ(doc.SHTREKPIC.bytes(), test::sampleJpeg(Qt::green));

  EXPECT_THROW(doc.setValue(Field::Qzp, u"много"_s), ETableError);
  // 1e12 is far beyond the range of a 32-bit integer, so the conversion is refused instead of
  // wrapping.
  EXPECT_THROW(doc.setValue(Field::KOLLUDEY, 1e12), ETableError);
}

TEST(Doc, CopyHasEqualValuesAndItsOwnPictures) {
  Doc original = test::sampleDoc();
  Doc copy;
  copy = original;
  EXPECT_EQ(copy, original);

  // sampleDoc's pictures are red and blue. Replacing or clearing the copy's pictures must leave
  // the original's bytes unchanged.
  copy.SHTREKPIC = JpegPicture::fromBytes(test::sampleJpeg(Qt::green));
  copy.COOLCHARPIC = JpegPicture();
  EXPECT_EQ(original.SHTREKPIC.bytes(), test::sampleJpeg(Qt::red));
  EXPECT_EQ(original.COOLCHARPIC.bytes(), test::sampleJpeg(Qt::blue));
}

TEST(JpegPicture, DecodesOnlyRealJpegBytes) {
  const JpegPicture picture = JpegPicture::fromBytes(test::sampleJpeg(Qt::red));
  const QImage image = picture.toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(8, 6));

  EXPECT_TRUE(JpegPicture().toImage().isNull());
  EXPECT_TRUE(JpegPicture::fromBytes(QByteArray("not a picture")).toImage().isNull());
  // A null image gives an empty picture instead of encoding nothing.
  EXPECT_TRUE(JpegPicture::fromImage(QImage()).isEmpty());
}

}  // namespace
}  // namespace vx
