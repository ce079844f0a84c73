/*
 * Tests how program settings are stored in an INI file through QSettings. Fan-editor properties,
 * window placement, recent files and the current version go under fixed key names. A value of the
 * wrong kind or range makes every setting read as its default. A version change clears the saved
 * layouts and window placement but not the fan settings. The record-date helpers convert between a
 * fractional day count and a QDate, dropping the time of day.
 */
#include "model/app_settings.h"

#include "model/record_date.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// A settings file of the test's own, in the format the program uses.
class AppSettingsTest : public ::testing::Test {
 protected:
  // Each call opens a new QSettings object on the same file, so a test can write with one object
  // and read with a fresh one.
  QSettings store() { return QSettings(dir.filePath(u"Ventorixes.ini"_s), QSettings::IniFormat); }
  QTemporaryDir dir;
};

TEST_F(AppSettingsTest, AFirstStartHasTheDefaults) {
  QSettings s = store();
  const AppSettings read = readAppSettings(s);
  EXPECT_EQ(read.coolerEdit, CoolerEditProperties{});
  EXPECT_EQ(read.coolerEdit.pipeCharColour(), QColor(Qt::black));
  EXPECT_TRUE(read.currentVersion.isEmpty());
  EXPECT_EQ(read.window, WindowPlacement{});
  EXPECT_TRUE(read.recentFiles.isEmpty());
}

TEST_F(AppSettingsTest, WhatIsWrittenIsReadBackUnderTheKnownNames) {
  AppSettings written;
  written.coolerEdit = {u"/srv/вентиляторы"_s, 1, 1, 0x0000FF};
  written.window = {1200, 900, 30, 40, 2};
  written.recentFiles = {u"/home/a/участок 5.vnx"_s, u"/home/a/b.vnx"_s};
  {
    // The inner scope destroys the writer before reading; QSettings writes its changes to the file
    // when it is destroyed.
    QSettings s = store();
    writeAppSettings(s, written, u"1.2.0"_s);
  }
  QSettings s = store();
  // The names other programs and older versions read.
  EXPECT_EQ(s.value(u"CoolerEditProps/DBPath"_s).toString(), u"/srv/вентиляторы"_s);
  EXPECT_EQ(s.value(u"CoolerEditProps/HDims"_s).toInt(), 1);
  // The colour is stored as a plain integer, so 0x0000FF is kept as 255.
  EXPECT_EQ(s.value(u"CoolerEditProps/PipeCharColor"_s).toLongLong(), 0xFF);
  EXPECT_EQ(s.value(u"CurrentVersion"_s).toString(), u"1.2.0"_s);
  EXPECT_EQ(s.value(u"Main/WindowState"_s).toInt(), 2);
  // Recent files are stored as one comma-joined string; the entry with a space is quoted.
  EXPECT_EQ(s.value(u"Main/RecentFiles"_s).toString(),
            u"\"/home/a/участок 5.vnx\",/home/a/b.vnx"_s);
  const AppSettings read = readAppSettings(s);
  EXPECT_EQ(read.coolerEdit, written.coolerEdit);
  EXPECT_EQ(read.coolerEdit.pipeCharColour(), QColor(255, 0, 0));  // 0x00BBGGRR
  EXPECT_EQ(read.window, written.window);
  EXPECT_EQ(read.recentFiles, written.recentFiles);
}

TEST_F(AppSettingsTest, ValuesOfTheWrongKindKeepTheirDefaults) {
  struct Case {
    const char* key;
    QVariant value;
  };
  // Each case sets one bad key: an out-of-range HDims, a word for QDims, a negative colour, a
  // colour above 24 bits, a word for a width, a huge Left, and an unknown WindowState. The whole
  // editor and window structures must then equal their defaults, not just the field that was read.
  const Case cases[] = {
      {"CoolerEditProps/HDims", 7},
      {"CoolerEditProps/QDims", u"много"_s},
      {"CoolerEditProps/PipeCharColor", -1},
      {"CoolerEditProps/PipeCharColor", 0x80000005LL},
      {"Main/Width", u"широко"_s},
      {"Main/Left", 10000000},
      {"Main/WindowState", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QSettings s = store();
    s.clear();
    s.setValue(QString::fromLatin1(c.key), c.value);
    const AppSettings read = readAppSettings(s);
    EXPECT_EQ(read.coolerEdit, CoolerEditProperties{});
    EXPECT_EQ(read.window, WindowPlacement{});
  }
}

// For the same version, keepLayoutsOfThisVersion returns true and keeps everything. For another
// version, it returns false and removes the Main/Layout keys and the stored placement. The
// placement already read stays in memory, and the CoolerEditProps keys stay.
TEST_F(AppSettingsTest, AnotherVersionForgetsTheLayoutsButNotThePlacementJustRead) {
  {
    QSettings s = store();
    AppSettings old;
    old.window = {800, 600, 1, 2, 0};
    writeAppSettings(s, old, u"1.0"_s);
    s.setValue(u"Main/Layout/Docks"_s, u"tree,grid"_s);
  }
  QSettings s = store();
  const AppSettings read = readAppSettings(s);
  EXPECT_TRUE(keepLayoutsOfThisVersion(s, read, u"1.0"_s));
  EXPECT_TRUE(s.contains(u"Main/Layout/Docks"_s));
  EXPECT_FALSE(keepLayoutsOfThisVersion(s, read, u"1.1"_s));
  EXPECT_FALSE(s.contains(u"Main/Layout/Docks"_s));
  EXPECT_FALSE(s.contains(u"Main/Width"_s));
  EXPECT_EQ(read.window.width, 800);
  EXPECT_EQ(s.value(u"CoolerEditProps/HDims"_s).toInt(), 0) << "the fan settings stay";
}

TEST(RecordDate, DayCountsAndDates) {
  struct Case {
    double days;
    QDate date;
  };
  // The fractional case shows that the time of day is dropped: dateFromDayCount ignores it, and
  // dayCountFromDate returns the floored count. A negative count is still a valid day before the
  // epoch.
  const Case cases[] = {
      {0, QDate(1899, 12, 30)},    {1, QDate(1899, 12, 31)},       {2, QDate(1900, 1, 1)},
      {46000, QDate(2025, 12, 9)}, {46000.75, QDate(2025, 12, 9)},  // the time of day is dropped
      {-1, QDate(1899, 12, 29)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateFromDayCount(c.days), c.date) << c.days;
    EXPECT_EQ(dayCountFromDate(c.date), std::floor(c.days)) << c.days;
  }
  // NaN and a count too large for a date give an invalid QDate, and an invalid QDate converts back
  // to 0.
  EXPECT_FALSE(dateFromDayCount(std::nan("")).isValid());
  EXPECT_FALSE(dateFromDayCount(1e300).isValid());
  EXPECT_EQ(dayCountFromDate(QDate()), 0.0);
}

}  // namespace
}  // namespace vx
