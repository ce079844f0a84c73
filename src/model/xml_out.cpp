/*
 * Builds XML text into one byte array as the calls arrive. start writes "<name" and leaves the tag
 * open so that attribute can add to it; the first text or child closes it with ">", and end writes
 * "/>" instead when nothing came in between. The stack of names gives end its closing tag, and
 * depth drives the indentation. copyElement replays a reader's element through the same calls, so
 * copied content gets the same layout and escaping.
 */
#include "model/xml_out.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace vx {

void XmlOut::declaration() {
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void XmlOut::newline() {
  if (!indent_) return;
  // Deeper levels are not indented further: a deep nesting must not make
  // the text grow with the square of its depth.
  constexpr int kMaxIndentLevel = 32;
  out_ += '\n';
  out_ += QByteArray(2 * std::min(depth_, kMaxIndentLevel), ' ');
}

void XmlOut::closeStartTag() {
  if (startOpen_) {
    out_ += '>';
    startOpen_ = false;
  }
}

void XmlOut::start(QStringView name) {
  closeStartTag();
  // No line break before the very first output, so the text does not begin with an empty line.
  if (!out_.isEmpty()) newline();
  out_ += '<';
  out_ += name.toUtf8();
  startOpen_ = true;
  hadChildren_ = false;
  names_.push_back(name.toString());
  ++depth_;
}

void XmlOut::attribute(QStringView name, QStringView value) {
  out_ += ' ';
  out_ += name.toUtf8();
  out_ += "=\"";
  escaped(value, true);
  out_ += '"';
}

void XmlOut::end() {
  --depth_;
  const QString name = names_.back();
  names_.pop_back();
  if (startOpen_) {
    out_ += "/>";
    startOpen_ = false;
  } else {
    if (hadChildren_) newline();
    out_ += "</";
    out_ += name.toUtf8();
    out_ += '>';
  }
  hadChildren_ = true;
}

void XmlOut::element(QStringView name, QStringView text) {
  start(name);
  if (!text.isEmpty()) {
    closeStartTag();
    escaped(text, false);
  }
  // Cleared so that the closing tag follows the text on the same line, as in <name>text</name>.
  hadChildren_ = false;
  end();
}

void XmlOut::escaped(QStringView text, bool inAttribute) {
  // Runs of plain characters are copied at once; pictures are long hex texts.
  qsizetype start = 0;
  const auto flush = [&](qsizetype end) {
    if (end > start) out_ += text.mid(start, end - start).toUtf8();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const char* replacement = nullptr;
    bool drop = false;
    switch (c) {
      case u'&':
        replacement = "&amp;";
        break;
      case u'<':
        replacement = "&lt;";
        break;
      case u'>':
        replacement = "&gt;";
        break;
      // A reader turns a bare carriage return (and, in an attribute, any
      // line break or tab) into something else: keep them as references.
      case u'\r':
        replacement = "&#13;";
        break;
      case u'"':
        replacement = inAttribute ? "&quot;" : nullptr;
        break;
      case u'\n':
        replacement = inAttribute ? "&#10;" : nullptr;
        break;
      case u'\t':
        replacement = inAttribute ? "&#9;" : nullptr;
        break;
      default:
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
          drop = true;  // XML cannot carry it
        } else if (QChar::isHighSurrogate(c)) {
          if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
          else
            drop = true;
        } else if (QChar::isLowSurrogate(c)) {
          drop = true;
        }
    }
    if (replacement || drop) {
      flush(i);
      if (replacement) out_ += replacement;
      // The next run of copied characters begins after the replaced or dropped one.
      start = i + 1;
    }
  }
  flush(text.size());
}

void XmlOut::copyElement(QXmlStreamReader& reader, const ElementCheck& check) {
  if (check) check(1, reader);
  start(reader.name());
  for (const QXmlStreamAttribute& a : reader.attributes()) attribute(a.qualifiedName(), a.value());
  // Counts the open elements, so the loop stops at the end tag that matches the element the reader
  // started on; each start and end is mirrored by start() and end().
  int open = 1;
  while (open > 0) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        ++open;
        if (check) check(open, reader);
        start(reader.name());
        for (const QXmlStreamAttribute& a : reader.attributes())
          attribute(a.qualifiedName(), a.value());
        break;
      case QXmlStreamReader::EndElement:
        --open;
        end();
        break;
      case QXmlStreamReader::Characters:
        // Text that is only white space is dropped, so the copy's indentation comes from newline()
        // and not from the source.
        if (!reader.isWhitespace()) {
          closeStartTag();
          escaped(reader.text(), false);
        }
        break;
      case QXmlStreamReader::Invalid:
        // A truncated or malformed input ends the copy here, with the reader's own message,
        // instead of looping on.
        throw ReaderError(reader.errorString().toStdString());
      default:
        break;
    }
  }
}

}  // namespace vx
