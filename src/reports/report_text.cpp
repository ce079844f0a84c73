/*
 * Lays out report paragraphs and turns them into the items placed on a prepared page. hyphenate
 * adds soft hyphens to long Russian words that would not fit a line of the given width. layoutText
 * lays the markup out in a shared QTextDocument, which textItem wraps with its rect and its plain
 * words. Both measure on layoutDevice, so a width judged in one agrees with the other.
 * attachNumber gives an item whose markup is a single field a numeric value and format,
 * naturalSize gives picture proportions, and frameItem makes a Frame item with a 0.6 pt pen.
 */
#include "reports/report_text.h"

#include "reports/report_layout.h"
#include "reports/units.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

// The value of the align attribute of the paragraph layoutText writes; Left and any unlisted value
// give "left".
QString alignName(Align a) {
  switch (a) {
    case Align::Center:
      return u"center"_s;
    case Align::Right:
      return u"right"_s;
    case Align::Justify:
      return u"justify"_s;
    case Align::Left:
      break;
  }
  return u"left"_s;
}

constexpr QChar kSoftHyphen(0x00AD);

// Compared in lower case, so capitals count too; Russian and Latin vowels, with y counted as one.
bool isVowel(QChar c) {
  return QStringView(u"аеёиоуыэюяaeiouy").contains(c.toLower());
}

// A division of a word: between syllables, never before ь, ъ or й, never
// leaving fewer than two letters or a part without a vowel.
QString hyphenateWord(const QString& word) {
  const auto hasVowel = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i)
      if (isVowel(word[i])) return true;
    return false;
  };
  QString out;
  qsizetype last = 0;
  // i is where a new part would begin: from 2 to size-2, so the first and last parts keep at least
  // two letters, and word[i + 1] is always inside the word.
  for (qsizetype i = 2; i + 2 <= word.size(); ++i) {
    // No part may start with ь, ъ or й.
    if (QStringView(u"ьъйЬЪЙ").contains(word[i])) continue;
    if (!hasVowel(last, i) || !hasVowel(i, word.size())) continue;
    // Vowel, consonant, vowel: split before the consonant. "молоко" splits at i=2 and i=4, giving
    // мо-ло-ко.
    const bool vowelThenSyllable =
        isVowel(word[i - 1]) && !isVowel(word[i]) && isVowel(word[i + 1]);
    // Two consonants before a vowel: split between them, when the part before the first of them
    // still holds a vowel.
    const bool betweenConsonants =
        !isVowel(word[i - 1]) && !isVowel(word[i]) && isVowel(word[i + 1]) && hasVowel(last, i - 1);
    if (!vowelThenSyllable && !betweenConsonants) continue;
    out += word.mid(last, i - last) + kSoftHyphen;
    last = i;
  }
  return out + word.mid(last);
}

}  // namespace

QString hyphenate(const QString& html, const QFont& font, double width) {
  // A word with the marks that stick to it: they must fit on its line too.
  static const QRegularExpression longWord(u"([А-Яа-яЁё]{5,})([,.;:)»]*)"_s);
  const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(layoutDevice()));
  QString out;
  qsizetype last = 0;
  auto it = longWord.globalMatch(html);
  while (it.hasNext()) {
    const auto match = it.next();
    const QString word = match.captured(1);
    // Measured with its trailing marks; only a word wider than the width on its own gets soft
    // hyphens, others pass unchanged.
    out += html.mid(last, match.capturedStart() - last) +
           (metrics.horizontalAdvance(match.captured()) > width ? hyphenateWord(word) : word) +
           match.captured(2);
    last = match.capturedEnd();
  }
  return out + html.mid(last);
}

std::shared_ptr<QTextDocument> layoutText(const QString& html, const QFont& font, Align align,
                                          double width, Wrap wrap) {
  auto doc = std::make_shared<QTextDocument>();
  // Line breaks are measured with the layout device's metrics, the same ones hyphenate uses.
  doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(layoutDevice()));
  // Without the default margin the text fills exactly the given width from its left edge.
  doc->setDocumentMargin(0);
  doc->setDefaultFont(font);
  QTextOption option;
  option.setWrapMode(wrap == Wrap::Anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                            : QTextOption::WordWrap);
  doc->setDefaultTextOption(option);
  doc->setHtml(u"<p align=\""_s + alignName(align) + u"\" style=\"margin:0\">"_s + html +
               u"</p>"_s);
  doc->setTextWidth(width);
  return doc;
}

PreparedItem textItem(const std::shared_ptr<QTextDocument>& doc, const QString& html,
                      const QRectF& rect, const QString& objectName) {
  PreparedItem item;
  item.kind = PreparedItem::Kind::Text;
  item.rect = rect;
  item.objectName = objectName;
  item.text = doc;
  item.html = html;
  // The words as written: soft hyphens are for the layout only.
  item.plainText = doc->toPlainText().remove(kSoftHyphen);
  return item;
}

void attachNumber(PreparedItem& item, const QString& markup, const ReportData& data) {
  // The whole markup must be one bracketed name, optionally starting with $, with an optional
  // format after a colon.
  static const QRegularExpression single(
      u"^\\s*\\[([A-Za-z_$][A-Za-z0-9_]*)(?::([^\\]]*))?\\]\\s*$"_s);
  const auto match = single.match(markup);
  if (!match.hasMatch()) return;
  const QString format = match.captured(2);
  item.number = data.number(match.captured(1), format);
  if (!item.number) return;
  // Only the part before '/' is shown: "[Qzp:0.00/60]" gives "0.00"; a format not starting with 0,
  // or none, gives "General".
  const QString display = format.section(u'/', 0, 0);
  item.numberFormat = display.startsWith(u"0"_s) ? display : u"General"_s;
}

QSizeF naturalSize(const PictureSource& source) {
  if (source.svg.isEmpty()) return QSizeF(source.image.size());
  // The third and fourth numbers of the view box are its width and height; without a view box the
  // picture is taken as 4:3.
  static const QRegularExpression viewBox(u"viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9.]+) ([0-9.]+)\""_s);
  const auto match = viewBox.match(QString::fromUtf8(source.svg));
  if (!match.hasMatch()) return QSizeF(4, 3);
  return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

PreparedItem frameItem(const QRectF& rect, const QString& objectName) {
  PreparedItem frame;
  frame.kind = PreparedItem::Kind::Frame;
  frame.rect = rect;
  // A 0.6 pt pen, converted to layout dots.
  frame.penWidth = ptToDots(0.6);
  frame.objectName = objectName;
  return frame;
}

}  // namespace vx::reports
