#include "model/project_xml.h"

#include "model/doc_row.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"
#include "model/xml_out.h"
#include "model/xml_values.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

bool isTreeField(Field f) {
  return f == Field::ID || f == Field::PARENT_ID || f == Field::IS_GROUP || f == Field::shtrek;
}

bool isWrittenApart(Field f) {
  return f == Field::SHTREKPIC || f == Field::COOLCHARPIC || f == Field::CoolerStore ||
         f == Field::PIPE_CHAR;
}

QString encode(const QVariant& value, FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return QString::number(variantToInt(value));
    case FieldType::Double:
    case FieldType::Date:
      return formatXmlReal(variantToDouble(value));
    default:
      return variantToString(value);
  }
}

// Parses an embedded XML text and copies its document element.
void copyEmbedded(XmlOut& out, const QString& xml, QStringView what) {
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      try {
        out.copyElement(reader);
      } catch (const std::runtime_error&) {
        break;
      }
      return;
    }
  }
  throw EProjectFile(u"Не удалось записать "_s + what + u": "_s +
                     (reader.hasError() ? reader.errorString() : u"нет данных"_s));
}

void writeCooler(XmlOut& out, const Doc& d) {
  out.start(u"Cooler");
  out.element(u"ID", QString::number(d.ID));
  out.element(u"PARENT_ID", QString::number(d.PARENT_ID));
  out.element(u"IS_GROUP", QString::number(d.IS_GROUP));
  out.element(u"shtrek", d.shtrek);
  if (d.IS_GROUP != 1) {
    for (Field f : fieldsByName()) {
      if (isTreeField(f) || isWrittenApart(f)) continue;
      out.element(fieldName(f), encode(d.value(f), fieldInfo(f).type));
    }
    out.element(u"SHTREKPIC", QString::fromLatin1(d.SHTREKPIC.bytes().toHex().toUpper()));
    out.element(u"COOLCHARPIC", QString::fromLatin1(d.COOLCHARPIC.bytes().toHex().toUpper()));
    if (!d.CoolerStore.isEmpty()) copyEmbedded(out, d.CoolerStore, u"CoolerStore");
    if (!d.PIPE_CHAR.isEmpty()) {
      out.start(u"PIPE_CHAR");
      copyEmbedded(out, d.PIPE_CHAR, u"PIPE_CHAR");
      out.end();
    }
  }
  out.end();
}

// The seam's elements, with the two that carry nothing, by name.
struct BedElement {
  QString name;
  std::optional<BedField> field;  // none for Name and Tag
};

const std::vector<BedElement>& bedElements() {
  static const std::vector<BedElement> elements = [] {
    std::vector<BedElement> list;
    for (BedField f : allBedFields()) list.push_back({bedFieldInfo(f).name.toString(), f});
    list.push_back({u"Name"_s, std::nullopt});
    list.push_back({u"Tag"_s, std::nullopt});
    std::sort(list.begin(), list.end(), [](const BedElement& a, const BedElement& b) {
      return a.name.toUpper() < b.name.toUpper();
    });
    return list;
  }();
  return elements;
}

void writeBed(XmlOut& out, const Bed& bed) {
  out.start(u"Bed");
  for (const BedElement& e : bedElements()) {
    if (!e.field) {
      out.element(e.name, e.name == u"Tag" ? u"0"_s : QString());
      continue;
    }
    const QVariant v = bed.value(*e.field);
    switch (bedFieldInfo(*e.field).type) {
      case BedFieldType::Integer:
        out.element(e.name, QString::number(variantToInt(v)));
        break;
      case BedFieldType::Double:
        out.element(e.name, formatXmlReal(variantToDouble(v)));
        break;
      case BedFieldType::String:
        out.element(e.name, variantToString(v));
        break;
    }
  }
  out.end();
}

[[noreturn]] void broken(const QString& why) {
  throw EProjectFile(why);
}

QString readSimpleText(QXmlStreamReader& reader) {
  const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  if (reader.hasError()) broken(reader.errorString());
  return text;
}

// Serializes the element the reader stands on as compact XML text.
QString elementText(QXmlStreamReader& reader) {
  XmlOut out(/*indent=*/false);
  try {
    out.copyElement(reader);
  } catch (const std::runtime_error&) {
    broken(reader.errorString());
  }
  return out.text();
}

QByteArray fromHex(const QString& text, QStringView element) {
  const QByteArray latin = text.trimmed().toLatin1();
  for (char c : latin)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      broken(u"Неверные данные в элементе "_s + element);
  if (latin.size() % 2 != 0) broken(u"Неверные данные в элементе "_s + element);
  return QByteArray::fromHex(latin);
}

// The number of a simple element; a text that is not one breaks the file.
qint32 intOf(const QString& text, QStringView element) {
  const auto v = parseXmlInt(text);
  if (!v) broken(u"Неверное целое число в элементе "_s + element + u": "_s + text);
  return *v;
}

double realOf(const QString& text, QStringView element) {
  const auto v = parseXmlReal(text);
  if (!v) broken(u"Неверное число в элементе "_s + element + u": "_s + text);
  return *v;
}

void setFromText(Doc& d, Field f, const QString& text) {
  switch (fieldInfo(f).type) {
    case FieldType::Integer:
      d.setValue(f, intOf(text, fieldName(f)));
      break;
    case FieldType::Double:
    case FieldType::Date:
      d.setValue(f, realOf(text, fieldName(f)));
      break;
    case FieldType::String:
      d.setValue(f, text);
      break;
    case FieldType::Picture:
      d.setValue(f, fromHex(text, fieldName(f)));
      break;
  }
}

const QHash<QString, Field>& exactFieldNames() {
  static const QHash<QString, Field> names = [] {
    QHash<QString, Field> map;
    for (Field f : allFields()) map.insert(fieldName(f).toString(), f);
    return map;
  }();
  return names;
}

Doc readCooler(QXmlStreamReader& reader) {
  Doc d;
  QSet<QString> seen;  // the first element of a name counts
  bool group = false;
  std::vector<std::pair<Field, QString>> values;
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    if (seen.contains(name)) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(name);
    if (name == u"CoolerStore") {
      d.CoolerStore = elementText(reader);
      continue;
    }
    if (name == u"PIPE_CHAR") {
      bool spline = false;
      while (reader.readNextStartElement()) {
        if (!spline && reader.name() == u"Spline") {
          d.PIPE_CHAR = elementText(reader);
          spline = true;
        } else {
          reader.skipCurrentElement();
        }
      }
      if (reader.hasError()) broken(reader.errorString());
      if (!spline) broken(u"Элемент PIPE_CHAR без характеристики Spline"_s);
      continue;
    }
    const auto field = exactFieldNames().constFind(name);
    if (field == exactFieldNames().constEnd()) {
      reader.skipCurrentElement();
      continue;
    }
    values.emplace_back(*field, readSimpleText(reader));
    if (*field == Field::IS_GROUP) group = parseXmlInt(values.back().second).value_or(0) == 1;
  }
  if (reader.hasError()) broken(reader.errorString());
  for (const auto& [field, text] : values) {
    // A group carries only its place in the tree.
    if (group && !isTreeField(field)) continue;
    setFromText(d, field, text);
  }
  if (group) {
    d.CoolerStore.clear();
    d.PIPE_CHAR.clear();
  }
  return d;
}

Bed readBed(QXmlStreamReader& reader) {
  Bed bed;
  QSet<QString> seen;
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    const auto field = bedFieldByName(name);
    if (seen.contains(name) || !field || bedFieldInfo(*field).name != name) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(name);
    const QString text = readSimpleText(reader);
    switch (bedFieldInfo(*field).type) {
      case BedFieldType::Integer:
        bed.setValue(*field, intOf(text, name));
        break;
      case BedFieldType::Double:
        bed.setValue(*field, realOf(text, name));
        break;
      case BedFieldType::String:
        bed.setValue(*field, text);
        break;
    }
  }
  if (reader.hasError()) broken(reader.errorString());
  return bed;
}

}  // namespace

QByteArray writeProjectXml(Project& project) {
  ProjectTable& table = project.table();
  table.postPending();
  const RowKey remembered = table.current();
  XmlOut out;
  out.declaration();
  out.start(u"Project");
  QSet<int> ids;
  Doc d;
  for (RowKey key : table.rowsInOrder()) {
    table.setCurrent(key);
    rowToDoc(project, d);
    ids.insert(d.ID);
    writeCooler(out, d);
  }
  const SeamTable& seams = project.seams();
  for (SeamKey seam : seams.rowsInOrder()) {
    const Bed bed = seams.load(seam);
    if (ids.contains(bed.PARENT_ID)) writeBed(out, bed);
  }
  out.end();
  if (remembered != 0 && table.contains(remembered)) table.setCurrent(remembered);
  QByteArray bytes = out.bytes();
  bytes += '\n';
  return bytes;
}

ProjectFileContent readProjectXml(const QByteArray& xml) {
  if (xml.size() > kMaxProjectFileBytes) broken(u"Файл слишком велик"_s);
  QXmlStreamReader reader(xml);
  ProjectFileContent content;
  bool root = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        // A project file has no document type; one could declare entities.
        broken(u"Файл содержит объявление типа документа"_s);
      case QXmlStreamReader::StartElement:
        if (root || reader.name() != u"Project") broken(u"Файл не является проектом"_s);
        root = true;
        while (reader.readNextStartElement()) {
          if (reader.name() == u"Cooler")
            content.coolers.push_back(readCooler(reader));
          else if (reader.name() == u"Bed")
            content.beds.push_back(readBed(reader));
          else
            reader.skipCurrentElement();
        }
        break;
      default:
        break;
    }
  }
  if (reader.hasError()) broken(reader.errorString());
  if (!root) broken(u"Файл не является проектом"_s);
  return content;
}

void loadProjectContent(Project& project, ProjectFileContent content) {
  ProjectTable& table = project.table();
  LoadingScope loading(project);
  table.cancel();
  table.clear();
  project.names().clear();
  project.seams().clear();

  // Rows keep their identifiers; a row without one, or repeating one taken
  // by an earlier row, gets a new one above every identifier of the file.
  int maxId = 0;
  for (const Doc& d : content.coolers) maxId = std::max(maxId, d.ID);
  int nextId = maxId + 1;
  QSet<int> taken;
  for (Doc& d : content.coolers) {
    if (d.ID <= 0 || taken.contains(d.ID)) d.ID = nextId++;
    taken.insert(d.ID);
    if (d.SPOSOBPROVED == u"Одиночные") d.SPOSOBPROVED = texts::kDrivingInCoal.toString();
    if (d.GUID.isEmpty()) d.GUID = project.projectGuid();
    table.append();
    docToRow(d, project);
  }
  project.raiseNextId(nextId);

  for (const Bed& bed : content.beds)
    project.seams().save(project.seams().append(bed.PARENT_ID), bed);

  const std::vector<RowKey> rows = table.rowsInOrder();
  if (!rows.empty()) {
    table.setCurrent(rows.front());
    project.setProjectGuid(project.text(Field::GUID));
  }
}

}  // namespace vx
