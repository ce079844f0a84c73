/*
 * Tests copying between a Doc record and the project's current table row. rowToDoc posts any
 * pending edit, then fills the Doc from the row but leaves Doc.Lu unchanged. docToRow writes every
 * field, Lu included, while the project is marked as loading: non-picture fields go in name order,
 * the two pictures last, then the row is posted. Columns keep their own storage types, so values
 * are rounded, cut or truncated to a date on the way in.
 */
#include "model/doc_row.h"

#include "support/project_fixture.h"
#include "support/sample_values.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

class DocRowTest : public test::ProjectFixture {
 protected:
  // A stored row whose every column is empty.
  void addEmptyRow() {
    // The row is appended and posted under LoadingScope, so the project counts as loading while it
    // is created.
    LoadingScope loading(project);
    project.table().append();
    project.table().post();
  }
};

TEST_F(DocRowTest, EmptyColumnsBecomeZeroAndEmptyTextAndAreWrittenBackFilled) {
  addEmptyRow();
  Doc doc = test::sampleDoc();
  rowToDoc(project, doc);
  for (Field f : allFields()) {
    // Lu is skipped because rowToDoc never overwrites it, so sampleDoc's Lu remains.
    if (f == Field::Lu) continue;
    SCOPED_TRACE(fieldName(f).toString().toStdString());
    EXPECT_EQ(doc.value(f), Doc().value(f));
  }

  // Writing the emptied Doc back must store 0 or an empty text in every non-picture column. An
  // empty picture leaves its column empty.
  docToRow(doc, project);
  const RowKey row = project.table().current();
  for (Field f : allFields()) {
    SCOPED_TRACE(fieldName(f).toString().toStdString());
    const QVariant stored = project.table().storedValue(row, f);
    if (fieldInfo(f).type == FieldType::Picture) {
      EXPECT_FALSE(stored.isValid()) << "an empty picture leaves its column empty";
    } else {
      EXPECT_TRUE(stored.isValid()) << "0 or the empty text, not an empty column";
    }
  }
}

TEST_F(DocRowTest, RowToDocKeepsLuAndDocToRowWritesIt) {
  addEmptyRow();
  Doc doc;
  doc.Lu = 12.5;
  docToRow(doc, project);
  EXPECT_EQ(project.table().value(Field::Lu).toDouble(), 12.5);

  Doc other;
  other.Lu = 3.0;
  rowToDoc(project, other);
  EXPECT_EQ(other.Lu, 3.0);
}

TEST_F(DocRowTest, EveryFieldSurvivesTheRoundTrip) {
  addEmptyRow();
  const Doc original = test::sampleDoc();
  docToRow(original, project);
  Doc back;
  // Lu is copied by hand because rowToDoc does not read it from the row.
  back.Lu = original.Lu;
  rowToDoc(project, back);
  for (Field f : allFields()) {
    SCOPED_TRACE(fieldName(f).toString().toStdString());
    EXPECT_EQ(back.value(f), original.value(f));
  }
}

struct ColumnStoreCase {
  Field field;
  QVariant written;
  QVariant stored;
};

TEST_F(DocRowTest, ColumnsStoreTheirOwnType) {
  const QString longName(300, u'щ');
  // Integer columns round halves to even (12.5 gives 12, 13.5 gives 14) and round 0.6 up to 1. A
  // date column drops the time of day. Text columns are cut to their width (255 for shtrek, 2 for
  // the scheme code), while long-text columns keep everything.
  const ColumnStoreCase cases[] = {
      {Field::UGOLPADENIA, 12.5, 12},  // integer column: halves to even
      {Field::UGOLPADENIA, 13.5, 14},
      {Field::VALIDKONCCO2, 0.6, 1},
      {Field::data, 45000.75, 45000.0},  // a date without the time of day
      {Field::shtrek, longName, longName.left(255)},
      {Field::PRISECH_SCHEME_CODE, u"1аб"_s, u"1а"_s},
      {Field::CoolerStore, longName, longName},  // long texts are not cut
  };
  addEmptyRow();
  for (const ColumnStoreCase& c : cases) {
    SCOPED_TRACE(fieldName(c.field).toString().toStdString());
    Doc doc;
    doc.setValue(c.field, c.written);
    docToRow(doc, project);
    EXPECT_EQ(project.table().value(c.field), c.stored);
  }
}

TEST_F(DocRowTest, WritesFieldsByNameWithLoadingSetAndPicturesLast) {
  addEmptyRow();
  std::vector<Field> order;
  bool loadingSeen = true;
  bool quietRuleRan = false;
  for (Field f : allFields()) {
    // One rule per field records the order of calls and whether the project was loading during
    // each. The true flag makes these rules run during loading; the false-flagged POOL rule must
    // stay silent.
    project.addFieldRule(f, true, [&order, &loadingSeen, f](Project& p, const QVariant&) {
      order.push_back(f);
      loadingSeen = loadingSeen && p.isLoading();
    });
  }
  project.addFieldRule(Field::POOL, false, [&](Project&, const QVariant&) { quietRuleRan = true; });

  Doc doc = test::sampleDoc();
  doc.PARENT_ID = 0;  // no change of group, whose reaction would write one more column
  docToRow(doc, project);

  // The size check proves each field fired exactly once. The expected order is the name order
  // without pictures, followed by SHTREKPIC and then COOLCHARPIC.
  ASSERT_EQ(order.size(), size_t(kFieldCount));
  std::vector<Field> expected;
  for (Field f : fieldsByName())
    if (fieldInfo(f).type != FieldType::Picture) expected.push_back(f);
  expected.push_back(Field::SHTREKPIC);
  expected.push_back(Field::COOLCHARPIC);
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(loadingSeen);
  EXPECT_FALSE(quietRuleRan) << "reactions to user edits do not run while loading";
  EXPECT_FALSE(project.isLoading()) << "Loading is restored";
  EXPECT_EQ(project.table().state(), EditState::Browse) << "the row is posted";
}

// The edited value is still pending when rowToDoc runs. It must reach both the Doc and the stored
// row, and the table must end in Browse state.
TEST_F(DocRowTest, RowToDocPostsThePendingEditFirst) {
  const RowKey key = addNamed(NewRowKind::Working, u"Штрек"_s);
  project.table().edit();
  project.table().setValue(Field::Qzp, 250.0);
  Doc doc;
  rowToDoc(project, doc);
  EXPECT_EQ(doc.Qzp, 250.0);
  EXPECT_EQ(project.table().state(), EditState::Browse);
  EXPECT_EQ(project.table().storedValue(key, Field::Qzp).toDouble(), 250.0);
  EXPECT_FALSE(project.isLoading());
}

}  // namespace
}  // namespace vx
