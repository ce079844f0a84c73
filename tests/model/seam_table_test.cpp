/*
 * Tests the project's seams table through the shared project fixture. Seams are appended under a
 * working's integer ID and read back per working in name order. Appending, editing or removing a
 * seam marks the project modified and clears its calculated flag. A Bed record round-trips through
 * load and save, with text columns cut to their width and empty numeric columns read as zero.
 * Resetting the project empties the table.
 */
#include "model/seam_table.h"

#include "support/project_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

using SeamTableTest = test::ProjectFixture;

TEST_F(SeamTableTest, SeamsBelongToTheirWorkingByIdAndKeepNameOrder) {
  const RowKey cut = addNamed(NewRowKind::Working, u"Квершлаг 1"_s);
  const int id = intOf(cut, Field::ID);
  SeamTable& seams = project.seams();
  for (const QString& name : {u"k7"_s, u"k5"_s, u"k6"_s}) {
    const SeamKey key = seams.append(id);
    seams.setValue(key, BedField::BED_NAME, name);
  }
  // This seam belongs to a different working, so rowsOf(id) has to filter by parent ID rather than
  // return every row.
  seams.setValue(seams.append(id + 1), BedField::BED_NAME, u"a1"_s);

  // The working is renamed here to show that its seams stay with it, since they are keyed by ID
  // and not by name.
  commands.rename(cut, u"Квершлаг главный"_s);
  QStringList names;
  for (SeamKey key : seams.rowsOf(id)) names << seams.value(key, BedField::BED_NAME).toString();
  // The seams were appended as k7, k5, k6 and come back as k5, k6, k7, so rowsOf orders them by
  // name, not by insertion.
  EXPECT_EQ(names, (QStringList{u"k5"_s, u"k6"_s, u"k7"_s}));
  EXPECT_TRUE(seams.rowsOf(id + 2).empty()) << "a working without seams";
  EXPECT_EQ(seams.rowsInOrder().size(), 4u);
}

TEST_F(SeamTableTest, EveryChangeIsAChangeOfTheProject) {
  SeamTable& seams = project.seams();
  const SeamKey key = seams.append(1);
  EXPECT_TRUE(project.isModified());
  project.setModified(false);
  project.setCalculated(true);
  // The flags were reset after the append, so this checks that a plain edit outdates the results
  // on its own.
  seams.setValue(key, BedField::Lu, 12.0);
  EXPECT_TRUE(project.isModified());
  EXPECT_FALSE(project.isCalculated());
  project.setModified(false);
  seams.remove(key);
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(seams.rowCount(), 0);
}

TEST_F(SeamTableTest, RecordRoundTripAndColumnTypes) {
  SeamTable& seams = project.seams();
  const SeamKey key = seams.append(3);
  Bed bed = seams.load(key);
  EXPECT_EQ(bed.PARENT_ID, 3);
  EXPECT_EQ(bed.MOSHNPLASTA, 0.0) << "an empty column reads as 0";
  EXPECT_TRUE(bed.BED_NAME.isEmpty());

  // Writing 120 and 60 characters shows, on read-back, that the columns keep 100 and 50.
  bed.BED_NAME = QString(120, u'п');
  bed.POOL = QString(60, u'д');
  bed.UGOLPADENIA = 12.5;  // a real number in the seams table
  bed.USE_Xg = 1;
  bed.x_x0 = 3.25;
  seams.save(key, bed);
  const Bed back = seams.load(key);
  EXPECT_EQ(back.BED_NAME.size(), 100);
  EXPECT_EQ(back.POOL.size(), 50);
  EXPECT_EQ(back.UGOLPADENIA, 12.5);
  EXPECT_EQ(back.USE_Xg, 1);
  EXPECT_EQ(back.x_x0, 3.25);
  EXPECT_EQ(bedFieldByName(u"bed_name"), BedField::BED_NAME);
  EXPECT_EQ(kBedFieldCount, 29);
}

TEST_F(SeamTableTest, NewProjectHasNoSeams) {
  project.seams().append(1);
  project.reset();
  EXPECT_EQ(project.seams().rowCount(), 0);
}

}  // namespace
}  // namespace vx
