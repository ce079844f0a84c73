/*
 * Tests locale-independent XML number text, the recent-files list and its settings text, and
 * XmlOut's escaping. formatXmlReal writes the shortest text with a point, and parseXmlReal reads
 * it back to exactly the value std::from_chars gives for the same text.
 */
#include "model/xml_values.h"
#include "model/recent_files.h"
#include "model/xml_out.h"

#include "support/locale_guard.h"

#include <gtest/gtest.h>

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

TEST(XmlReal, ShortestTextWithAPointAlways) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  // 0.1 + 0.2 prints as 0.3 and 1/3 as fifteen threes, so output stops at 15 significant digits.
  // 0.0001 stays plain but 0.00001 becomes 1E-5, and 1e15 takes an exponent while 123456789012345
  // does not.
  const std::pair<double, QString> cases[] = {
      {0, u"0"_s},
      {-0.0, u"0"_s},
      {0.95, u"0.95"_s},
      {1, u"1"_s},
      {-3, u"-3"_s},
      {45000, u"45000"_s},
      {623.33, u"623.33"_s},
      {0.1 + 0.2, u"0.3"_s},
      {1.0 / 3, u"0.333333333333333"_s},
      {0.0001, u"0.0001"_s},
      {0.00001, u"1E-5"_s},
      {1e-6, u"1E-6"_s},
      {2.5e-7, u"2.5E-7"_s},
      {1e15, u"1E15"_s},
      {123456789012345.0, u"123456789012345"_s},
      {-1.5e20, u"-1.5E20"_s},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(formatXmlReal(value), text) << value;
    const std::string digits = text.toStdString();
    double expected = 0;
    // from_chars ignores the locale, which gives the reference value to compare the parse against.
    std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    EXPECT_EQ(parseXmlReal(text), expected) << digits;
  }
}

TEST(XmlReal, ReadsEveryNumberAndRefusesTheRest) {
  test::LocaleGuard russian(QLocale(QLocale::Russian));
  EXPECT_EQ(parseXmlReal(u"0.95"_s), 0.95) << "the user's comma does not matter";
  EXPECT_EQ(parseXmlReal(u""_s), 0.0) << "an empty element reads as 0";
  EXPECT_EQ(parseXmlReal(u" 12 "_s), 12.0);
  EXPECT_EQ(parseXmlReal(u"1e-6"_s), 1e-6);
  for (const QString& bad : {u"0,95"_s, u"abc"_s, u"1.2.3"_s, u"inf"_s, u"nan"_s})
    EXPECT_FALSE(parseXmlReal(bad).has_value()) << bad.toStdString();
  EXPECT_EQ(parseXmlInt(u"-12"_s), -12);
  EXPECT_EQ(parseXmlInt(u""_s), 0);
  EXPECT_FALSE(parseXmlInt(u"1.5"_s).has_value());
  // 99999999999 does not fit an int, so it is refused rather than wrapped.
  EXPECT_FALSE(parseXmlInt(u"99999999999"_s).has_value());
}

TEST(RecentFiles, NewestFirstAtMostTenWithoutDuplicates) {
  QStringList list;
  // Eleven additions keep the newest ten. Re-adding 5 moves it to the front without growing the
  // list.
  for (int i = 1; i <= 11; ++i) list = addRecentFile(list, u"/p/%1.vnx"_s.arg(i));
  ASSERT_EQ(list.size(), 10);
  EXPECT_EQ(list.front(), u"/p/11.vnx"_s);
  EXPECT_EQ(list.back(), u"/p/2.vnx"_s) << "the oldest is dropped";
  list = addRecentFile(list, u"/p/5.vnx"_s);
  EXPECT_EQ(list.size(), 10);
  EXPECT_EQ(list.front(), u"/p/5.vnx"_s);
  EXPECT_EQ(list.count(u"/p/5.vnx"_s), 1);
  // Empty entries already in the list are dropped.
  EXPECT_EQ(addRecentFile({u""_s, u"/a"_s}, u"/b"_s), (QStringList{u"/b"_s, u"/a"_s}));
}

TEST(RecentFiles, SettingsTextQuotesWhatNeedsIt) {
  const QStringList list{u"/home/a/проект.vnx"_s, u"/home/b/мой проект.vnx"_s, u"/c/x,y.vnx"_s,
                         u"/d/\"q\".vnx"_s};
  // Entries containing a space, comma or quote are quoted, with inner quotes doubled. On reading,
  // the space after a separator is trimmed.
  const QString text = recentFilesToText(list);
  EXPECT_EQ(text,
            u"/home/a/проект.vnx,\"/home/b/мой проект.vnx\",\"/c/x,y.vnx\",\"/d/\"\"q\"\".vnx\""_s);
  EXPECT_EQ(recentFilesFromText(text), list);
  EXPECT_EQ(recentFilesFromText(QString()), QStringList());
  EXPECT_EQ(recentFilesFromText(u"a, b"_s), (QStringList{u"a"_s, u"b"_s}));
}

TEST(XmlOut, LeavesOutWhatXmlCannotCarryAndKeepsTheRest) {
  XmlOut out(false);
  // 0x01 and the lone surrogate are dropped. In element text a carriage return becomes &#13;,
  // while in attributes line feed and tab become references too and quotes become &quot;.
  const QString text = u"a\u0001b\U0001F600c"_s + QChar(0xD800) + u"d\r\n\t<&>\""_s;
  out.element(u"T", text);
  EXPECT_EQ(out.text(), u"<T>ab\U0001F600cd&#13;\n\t&lt;&amp;&gt;\"</T>"_s);
  XmlOut attr(false);
  attr.start(u"A");
  attr.attribute(u"v", u"\"x\"\n\t"_s);
  attr.end();
  EXPECT_EQ(attr.text(), u"<A v=\"&quot;x&quot;&#10;&#9;\"/>"_s);
}

}  // namespace
}  // namespace vx
