/*
 * Implements the curve list, the axis limits and the XML form of a fan kept in a working.
 * CoolAngleList keeps curves sorted through addAngle, which assign and readCharacter both use to
 * rebuild a family. saveToXml writes a root with the name, the file identifier and both families.
 * loadFromXml reads them back through readCharacter, taking numbers via real and integer and
 * raising every problem through fail as ECharacteristicXml.
 */
#include "ductfan/fan_store.h"

#include "ductfan/characteristic_texts.h"
#include "model/xml_out.h"
#include "model/xml_values.h"

#include <QXmlStreamReader>

#include <cmath>

namespace vx {

// Inserts before the first larger angle, so equal angles keep their adding order; e.g. adding 20
// to angles 10, 20, 20, 30 returns index 3.
int CoolAngleList::addAngle(int angle) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const CoolAngle& a) { return a.Angle > angle; });
  const auto index = it - items_.begin();
  items_.insert(it, CoolAngle(angle));
  return static_cast<int>(index);
}

int CoolAngleList::findAngle(int angle, int rotSpeed) const {
  for (int i = 0; i < count(); ++i)
    if (items_[i].Angle == angle && items_[i].RotSpeed == rotSpeed) return i;
  return -1;
}

// Step clamps use the current axis values, so the axes must be set before dq or dh. Example: MinQ
// 0, MaxQ 500, value 800 gives dq 500; value 0.5 gives 1.
void CoolerCharacter::setLimit(int index, double value) {
  switch (index) {
    case 1:
      MinQ = std::max(value, 0.0);
      break;
    case 2:
      MaxQ = value < 1 ? 1 : value;
      break;
    case 3:
      if (value < 1) value = 1;
      if (std::abs(MaxQ - MinQ) < value) value = MaxQ - MinQ;
      dq = value;
      break;
    case 4:
      MinH = std::max(value, 0.0);
      break;
    case 5:
      MaxH = value < 1 ? 1 : value;
      break;
    case 6:
      if (value < 1) value = 1;
      if (std::abs(MaxH - MinH) < value) value = MaxH - MinH;
      dh = value;
      break;
    default:
      break;
  }
}

// The target's curves are cleared and rebuilt through addAngle, so the copy is sorted and each
// spline is built.
void CoolerCharacter::assign(const CoolerCharacter& source) {
  MinQ = source.MinQ;
  MaxQ = source.MaxQ;
  MinH = source.MinH;
  MaxH = source.MaxH;
  dq = source.dq;
  dh = source.dh;
  Angles.clear();
  for (int i = 0; i < source.Angles.count(); ++i) {
    const CoolAngle& from = source.Angles[i];
    CoolAngle& to = Angles[Angles.addAngle(from.Angle)];
    to.RotSpeed = from.RotSpeed;
    to.Spline.assign(&from.Spline);
    to.Spline.build();
  }
}

void CoolerStore::assignCharacter(int kind, const CoolerCharacter& source) {
  (kind == 1 ? NormalCharacter : ReversCharacter).assign(source);
}

namespace {

void writeCharacter(XmlOut& out, QStringView name, const CoolerCharacter& c) {
  out.start(name);
  out.attribute(u"MinQ", formatXmlReal(c.MinQ));
  out.attribute(u"MaxQ", formatXmlReal(c.MaxQ));
  out.attribute(u"MinH", formatXmlReal(c.MinH));
  out.attribute(u"MaxH", formatXmlReal(c.MaxH));
  out.attribute(u"dq", formatXmlReal(c.dq));
  out.attribute(u"dh", formatXmlReal(c.dh));
  for (int i = 0; i < c.Angles.count(); ++i) {
    const CoolAngle& a = c.Angles[i];
    out.start(u"Angle");
    out.attribute(u"Value", QString::number(a.Angle));
    out.attribute(u"RotSpeed", QString::number(a.RotSpeed));
    a.Spline.writeXml(out);
    out.end();
  }
  out.end();
}

[[noreturn]] void fail(const QString& why) {
  throw ECharacteristicXml(u"CoolerStore: " + why);
}

// A missing number reads as 0, the form's own rule; one that is there must
// be a number.
double real(const QXmlStreamAttributes& a, QStringView name) {
  if (!a.hasAttribute(name.toString())) return 0;
  const QString text = a.value(name.toString()).toString();
  // A blank value is refused rather than read as 0.
  const auto value = text.trimmed().isEmpty() ? std::nullopt : parseXmlReal(text);
  if (!value) fail(texts::kAttributeNotANumber.toString().arg(name, text));
  return *value;
}

int integer(const QXmlStreamAttributes& a, QStringView name) {
  if (!a.hasAttribute(name.toString())) return 0;
  const QString text = a.value(name.toString()).toString();
  const auto value = text.trimmed().isEmpty() ? std::nullopt : parseXmlInt(text);
  if (!value) fail(texts::kAttributeNotAWholeNumber.toString().arg(name, text));
  return *value;
}

void readCharacter(QXmlStreamReader& reader, CoolerCharacter& c) {
  const QXmlStreamAttributes a = reader.attributes();
  c.MinQ = real(a, u"MinQ");
  c.MaxQ = real(a, u"MaxQ");
  c.MinH = real(a, u"MinH");
  c.MaxH = real(a, u"MaxH");
  // Steps come after the four axis values because setLimit clamps them to the axis length just
  // read.
  c.setLimit(6, real(a, u"dh"));
  c.setLimit(3, real(a, u"dq"));
  int curves = 0;
  // Unknown children are skipped; the count check precedes the insert, so reading stops at curve
  // kMaxFamilyCurves + 1.
  while (reader.readNextStartElement()) {
    if (reader.name() != u"Angle") {
      reader.skipCurrentElement();
      continue;
    }
    if (++curves > kMaxFamilyCurves) fail(texts::kTooManyCurves.toString());
    const QXmlStreamAttributes angle = reader.attributes();
    CoolAngle& curve = c.Angles[c.Angles.addAngle(integer(angle, u"Value"))];
    curve.RotSpeed = integer(angle, u"RotSpeed");
    curve.Spline.setAutoBuild(false);
    bool spline = false;
    std::vector<std::pair<double, double>> points;
    while (reader.readNextStartElement()) {
      // Only the first Spline of a curve is read; later ones are skipped.
      if (spline || reader.name() != u"Spline") {
        reader.skipCurrentElement();
        continue;
      }
      spline = true;
      while (reader.readNextStartElement()) {
        if (reader.name() == u"Point") {
          // Checked before adding, so the error fires on the point after the kMaxCurvePoints-th.
          if (points.size() == kMaxCurvePoints) fail(texts::kTooManyPoints.toString());
          const QXmlStreamAttributes p = reader.attributes();
          const double x = real(p, u"X");
          points.emplace_back(x, real(p, u"Y"));
        }
        // Also runs for Point elements, moving past the end of the element whose attributes were
        // just read.
        reader.skipCurrentElement();
      }
    }
    curve.Spline.addPoints(points);
    // When the reader has an error, the missing spline is left for loadFromXml to report as
    // malformed XML.
    if (!spline && !reader.hasError()) fail(texts::kCurveWithoutSpline.toString());
  }
}

}  // namespace

QString CoolerStore::saveToXml() const {
  XmlOut out(/*indent=*/false);
  out.start(u"CoolerStore");
  out.attribute(u"Name", Name);
  out.element(u"COOLER_FILE_ID", kCoolerFileId);
  writeCharacter(out, u"NormalCharacter", NormalCharacter);
  writeCharacter(out, u"ReversCharacter", ReversCharacter);
  out.end();
  return out.text();
}

void CoolerStore::loadFromXml(const QString& xml) {
  if (xml.isEmpty()) return;
  QXmlStreamReader reader(xml);
  bool normal = false, reverse = false;
  bool root = false;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    // A DTD is refused outright, and a second top-level element is an error rather than being
    // ignored.
    if (token == QXmlStreamReader::DTD) fail(texts::kDocumentTypeRefused.toString());
    if (token != QXmlStreamReader::StartElement) continue;
    if (root) fail(texts::kSeveralRoots.toString());
    root = true;
    Name = reader.attributes().value(QStringLiteral("Name")).toString();
    while (reader.readNextStartElement()) {
      // A repeated family element is skipped, so the first one wins.
      if (reader.name() == u"NormalCharacter" && !normal) {
        normal = true;
        readCharacter(reader, NormalCharacter);
      } else if (reader.name() == u"ReversCharacter" && !reverse) {
        reverse = true;
        readCharacter(reader, ReversCharacter);
      } else {
        reader.skipCurrentElement();
      }
    }
  }
  if (reader.hasError()) fail(texts::kNotWellFormedXml.toString());
  // Both families must be present, even when empty.
  if (!normal || !reverse) fail(texts::kFamilyMissing.toString());
}

}  // namespace vx
