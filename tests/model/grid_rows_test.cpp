/*
 * Checks the table of grid rows from gridRows: each row has a caption and a unique name, each row
 * but BEDS maps to a record field, categories run in one block each in display order, and
 * findGridRow finds a row by its own name or by its field name with a vgParams prefix, in any
 * letter case.
 */
#include "model/grid_rows.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

TEST(GridRows, EveryRowButTheSeamsButtonIsBoundToAField) {
  QSet<QString> names;
  for (const GridRow& row : gridRows()) {
    SCOPED_TRACE(row.name.toString().toStdString());
    EXPECT_FALSE(row.caption.isEmpty());
    names.insert(row.name.toString().toUpper());
    // BEDS opens the seams data and holds no value of its own, so it is the one row whose
    // gridRowField is empty.
    EXPECT_EQ(gridRowField(row).has_value(), row.name != u"BEDS");
  }
  // Names are compared upper-cased, so two names that differ only in case would count as
  // duplicates.
  EXPECT_EQ(names.size(), qsizetype(gridRows().size())) << "row names are unique";
}

TEST(GridRows, CategoriesInDisplayOrderWithTheFanLast) {
  QStringList categories;
  for (const GridRow& row : gridRows())
    if (categories.isEmpty() || categories.back() != row.category)
      categories << row.category.toString();
  EXPECT_EQ(categories,
            (QStringList{u"Общие"_s, u"Технологические"_s, u"Дизель"_s, u"Геология"_s,
                         u"Присечная выработка"_s, u"Дополнительные"_s, u"Трубопровод"_s,
                         u"Квершлаг"_s, u"Аналог"_s, u"СО2"_s, QString()}));
  EXPECT_EQ(gridRows().back().name, u"FAN");
  EXPECT_EQ(gridRows().front().name, u"SHTREK");
}

TEST(GridRows, FoundByFieldOrRowNameInAnyLetterCase) {
  struct Case {
    QString lookup;
    QString caption;
    QString subcategory;
  };
  const Case cases[] = {
      {u"shtrek"_s, u"Выработка"_s, {}},
      {u"vgParamsSHTREK"_s, u"Выработка"_s, {}},
      {u"VGPARAMSfan"_s, u"Вентилятор"_s, {}},
      {u"dlinatupika"_s, u"Длина тупика (от сбойки)"_s, {}},
      {u"DIAMETRTRUB_BEZ_RUK"_s, u"Диаметр трубопровода"_s, u"Участок без рукава"_s},
      {u"CHISLOPOVORTRUB45_BEZ_RUK"_s, u"Число поворотов труб > 45°"_s, u"Участок без рукава"_s},
      {u"depr_v"_s, u"в устье, даПа"_s, u"Депрессия (компрессия)"_s},
      {u"DLINAUCH2"_s, u"Длина уч. 2, м"_s, {}},
      {u"ANALOGDLINAVIRAB"_s, u"Длина выработки, м"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup.toStdString());
    const GridRow* row = findGridRow(c.lookup);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->caption, c.caption);
    EXPECT_EQ(row->subcategory, c.subcategory);
  }
  // gridRowName gives the full field name, the row name with the vgParams prefix.
  EXPECT_EQ(gridRowName(*findGridRow(u"fan")), u"vgParamsFAN"_s);
  // Field names that have no row, and the empty name, give nullptr rather than some near match.
  for (QStringView none : {u"Cmax", u"lztr", u"STEPENOPASNPOMETANU", u"Qzp", u""})
    EXPECT_EQ(findGridRow(none), nullptr) << none.toString().toStdString();
}

}  // namespace
}  // namespace vx
