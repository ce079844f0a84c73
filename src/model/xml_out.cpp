#include "model/xml_out.h"

#include <QXmlStreamReader>

#include <stdexcept>

namespace vx {
namespace {

// The characters XML 1.0 can carry.
bool xmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

void XmlOut::declaration() {
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void XmlOut::newline() {
  if (!indent_) return;
  out_ += '\n';
  out_ += QByteArray(2 * depth_, ' ');
}

void XmlOut::closeStartTag() {
  if (startOpen_) {
    out_ += '>';
    startOpen_ = false;
  }
}

void XmlOut::start(QStringView name) {
  closeStartTag();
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
  hadChildren_ = false;
  end();
}

void XmlOut::escaped(QStringView text, bool inAttribute) {
  buffer_.clear();
  for (char32_t c : text.toUcs4()) {
    if (!xmlChar(c)) continue;
    switch (c) {
      case '&':
        buffer_ += QLatin1StringView("&amp;");
        break;
      case '<':
        buffer_ += QLatin1StringView("&lt;");
        break;
      case '>':
        buffer_ += QLatin1StringView("&gt;");
        break;
      // A reader turns a bare carriage return (and, in an attribute, any
      // line break or tab) into something else: keep them as references.
      case '\r':
        buffer_ += QLatin1StringView("&#13;");
        break;
      case '"':
        buffer_ += inAttribute ? QLatin1StringView("&quot;") : QLatin1StringView("\"");
        break;
      case '\n':
        buffer_ += inAttribute ? QLatin1StringView("&#10;") : QLatin1StringView("\n");
        break;
      case '\t':
        buffer_ += inAttribute ? QLatin1StringView("&#9;") : QLatin1StringView("\t");
        break;
      default:
        buffer_ += QString::fromUcs4(&c, 1);
    }
  }
  out_ += buffer_.toUtf8();
}

void XmlOut::copyElement(QXmlStreamReader& reader) {
  start(reader.name());
  for (const QXmlStreamAttribute& a : reader.attributes()) attribute(a.qualifiedName(), a.value());
  int open = 1;
  while (open > 0) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        ++open;
        start(reader.name());
        for (const QXmlStreamAttribute& a : reader.attributes())
          attribute(a.qualifiedName(), a.value());
        break;
      case QXmlStreamReader::EndElement:
        --open;
        end();
        break;
      case QXmlStreamReader::Characters:
        if (!reader.isWhitespace()) {
          closeStartTag();
          escaped(reader.text(), false);
        }
        break;
      case QXmlStreamReader::Invalid:
        throw std::runtime_error(reader.errorString().toStdString());
      default:
        break;
    }
  }
}

}  // namespace vx
