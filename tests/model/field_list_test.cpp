/*
 * Tests the static field table behind Doc and the project's rows. It holds 275 fields with fixed
 * counts per type, in a declared order, with names that differ even when case is ignored. Lookup
 * by name ignores letter case. Each field's column type and text width may differ from its type in
 * the record. The name-sorted order ignores case, with "_" after the letters, and is the order in
 * which docToRow writes fields.
 */
#include "model/field.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

TEST(FieldList, HasEveryFieldOnceWithItsType) {
  // The type counts below sum to the total: 28 + 29 + 214 + 2 + 2 = 275.
  ASSERT_EQ(kFieldCount, 275);
  std::map<FieldType, int> counts;
  QSet<QString> upperNames;
  for (Field f : allFields()) {
    ++counts[fieldInfo(f).type];
    // Names are upper-cased before going into the set, so two names that differ only in letter
    // case collapse into one and lower the count.
    upperNames.insert(fieldName(f).toString().toUpper());
  }
  EXPECT_EQ(upperNames.size(), 275) << "names must differ also when letter case is ignored";
  EXPECT_EQ(counts[FieldType::String], 28);
  EXPECT_EQ(counts[FieldType::Integer], 29);
  EXPECT_EQ(counts[FieldType::Double], 214);
  EXPECT_EQ(counts[FieldType::Date], 2);
  EXPECT_EQ(counts[FieldType::Picture], 2);
}

TEST(FieldList, KeepsTheDeclaredOrder) {
  EXPECT_EQ(fieldName(allFields().front()), u"objed"_s);
  EXPECT_EQ(fieldName(allFields()[4]), u"shtrek"_s);
  EXPECT_EQ(fieldName(allFields().back()), u"Tnov"_s);
}

TEST(FieldList, FindsColumnsByNameInAnyLetterCase) {
  EXPECT_EQ(fieldByName(u"OBJED"), Field::objed);
  EXPECT_EQ(fieldByName(u"FAN"), Field::Fan);
  EXPECT_EQ(fieldByName(u"data"), Field::data);
  EXPECT_EQ(fieldByName(u"DATA"), Field::data);
  EXPECT_EQ(fieldByName(u"qvr_LIST"), Field::Qvr_list);
  // fieldByName returns an empty optional for an unknown or empty name, so a caller can skip table
  // columns that have no field.
  EXPECT_FALSE(fieldByName(u"GOROD").has_value());  // a legacy column, not a field
  EXPECT_FALSE(fieldByName(u"").has_value());
}

struct ColumnCase {
  Field field;
  FieldType type;
  ColumnType column;
  int width;
};

TEST(FieldList, ColumnsDifferFromTheRecordWhereTheTableSaysSo) {
  // Width is 0 for every non-text column. Two fields have one type in the record and another in
  // the column, such as UGOLPADENIA (real in the record, Int32 in the column) and VALIDKONCMETAN
  // (the reverse), which is why docToRow and setValue round.
  const ColumnCase cases[] = {
      {Field::data, FieldType::Date, ColumnType::DateOnly, 0},
      {Field::DATAVIRABOTKI, FieldType::Date, ColumnType::DateOnly, 0},
      {Field::UGOLPADENIA, FieldType::Double, ColumnType::Int32, 0},
      {Field::VALIDKONCMETAN, FieldType::Integer, ColumnType::Float, 0},
      {Field::VALIDKONCCO2, FieldType::Double, ColumnType::Int32, 0},
      {Field::SHTREKPIC, FieldType::Picture, ColumnType::Jpeg, 0},
      {Field::COOLCHARPIC, FieldType::Picture, ColumnType::Jpeg, 0},
      {Field::CoolerStore, FieldType::String, ColumnType::LongText, 0},
      {Field::PIPE_CHAR, FieldType::String, ColumnType::LongText, 0},
      {Field::objed, FieldType::String, ColumnType::Text, 1000},
      {Field::shtrek, FieldType::String, ColumnType::Text, 255},
      {Field::PRISECH_SCHEME_CODE, FieldType::String, ColumnType::Text, 2},
      {Field::Fan, FieldType::String, ColumnType::Text, 50},
      {Field::ID, FieldType::Integer, ColumnType::Int32, 0},
      {Field::Qzp, FieldType::Double, ColumnType::Float, 0},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(fieldName(c.field).toString().toStdString());
    EXPECT_EQ(fieldInfo(c.field).type, c.type);
    EXPECT_EQ(fieldInfo(c.field).column, c.column);
    EXPECT_EQ(fieldInfo(c.field).width, c.width);
  }
}

// docToRow cuts text to this width, so a zero width would empty every value of that column.
TEST(FieldList, EveryTextColumnHasAWidth) {
  for (Field f : allFields()) {
    if (fieldInfo(f).column == ColumnType::Text) {
      EXPECT_GT(fieldInfo(f).width, 0) << fieldName(f).toString().toStdString();
    }
  }
}

TEST(FieldList, NameOrderIgnoresCaseAndPutsUnderscoreAfterLetters) {
  const auto byName = fieldsByName();
  ASSERT_EQ(byName.size(), allFields().size());
  // Strict less-than between each pair of neighbours proves the list is sorted and also free of
  // duplicates under upper-casing.
  for (size_t i = 1; i < byName.size(); ++i) {
    EXPECT_LT(fieldName(byName[i - 1]).toString().toUpper(),
              fieldName(byName[i]).toString().toUpper());
  }
  auto pos = [&](Field f) { return std::find(byName.begin(), byName.end(), f) - byName.begin(); };
  // "KUTTRV" < "KUTTR_..." because "_" compares after the letters in upper case.
  EXPECT_LT(pos(Field::Kuttrv), pos(Field::Kuttr_do_ust));
  // In upper case "A3" comes before "ACTIVECOOLERANGLE" because '3' (0x33) sorts below 'C' (0x43).
  EXPECT_LT(pos(Field::a3), pos(Field::ActiveCoolerAngle));
}

}  // namespace
}  // namespace vx
