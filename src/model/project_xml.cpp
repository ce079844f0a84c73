/*
 * Writes a project's rows and seams as project XML, reads such XML into a ProjectFileContent, and
 * loads that content into a project. The writer makes each table row current in turn and copies it
 * into a Doc. A group writes only its four tree fields. A working writes every field by name, its
 * two pictures as upper-case hex, and its two characteristics copied as embedded XML. The reader
 * checks size, structure, counts, nesting and numbers as it goes, and raises EProjectFile through
 * Place, which adds the line and the working being read. Loading then mends identifiers and
 * repeated names and returns a note for each mend.
 */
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
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// These four fields are the ones a group keeps, and every Cooler element writes them first.
bool isTreeField(Field f) {
  return f == Field::ID || f == Field::PARENT_ID || f == Field::IS_GROUP || f == Field::shtrek;
}

// These fields have their own encoding in writeCooler and are left out of the by-name loop.
bool isWrittenApart(Field f) {
  return f == Field::SHTREKPIC || f == Field::COOLCHARPIC || f == Field::CoolerStore ||
         f == Field::PIPE_CHAR;
}

// Integers are written as decimal numbers, Double and Date alike as XML reals, and every other
// type as its text.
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
  // Only the first start element is copied. A reader error while copying it, or a text with no
  // element at all, raises EProjectFile with the reader's error or "нет данных".
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      try {
        out.copyElement(reader);
      } catch (const XmlOut::ReaderError&) {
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
    // The remaining fields are written in the order fieldsByName gives.
    for (Field f : fieldsByName()) {
      if (isTreeField(f) || isWrittenApart(f)) continue;
      out.element(fieldName(f), encode(d.value(f), fieldInfo(f).type));
    }
    out.element(u"SHTREKPIC", QString::fromLatin1(d.SHTREKPIC.bytes().toHex().toUpper()));
    out.element(u"COOLCHARPIC", QString::fromLatin1(d.COOLCHARPIC.bytes().toHex().toUpper()));
    // An empty characteristic writes no element. CoolerStore is copied as its own element, while
    // PIPE_CHAR is wrapped in a PIPE_CHAR element, which the reader expects to hold a Spline.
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
  // Built once: every seam field plus Name and Tag, sorted by upper-cased name, so the Bed
  // elements always come out in that case-insensitive order.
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
      // Name is written with empty text and Tag as 0.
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

// Where the reader stands, for the reason a file is refused: the line, and
// the working being read.
class Place {
 public:
  explicit Place(const QXmlStreamReader& reader) : reader_(reader) {}
  void enterCooler(int number) {
    // Entering a Cooler forgets the last working's name, so an error that comes before shtrek is
    // read names the element's number instead.
    cooler_ = number;
    name_.reset();
  }
  void setName(const QString& name) { name_ = name; }
  void leaveCooler() { cooler_ = 0; }

  [[noreturn]] void broken(const QString& why) const {
    QString where = u"строка "_s + QString::number(reader_.lineNumber());
    // Once the working's name is read, it takes the place of the element number; the line number
    // is always given.
    if (name_)
      where += u", выработка \""_s + *name_ + u'"';
    else if (cooler_ > 0)
      where += u", элемент Cooler № "_s + QString::number(cooler_);
    throw EProjectFile(where + u": "_s + why);
  }
  // The reader's own error, in words.
  [[noreturn]] void readerFailed() const {
    // Every case ends in broken, which never returns, so no case falls through.
    switch (reader_.error()) {
      case QXmlStreamReader::PrematureEndOfDocumentError:
        broken(u"файл неожиданно закончился"_s);
      case QXmlStreamReader::UnexpectedElementError:
        broken(u"в элементе простого значения вложен другой элемент"_s);
      case QXmlStreamReader::CustomError:
        broken(reader_.errorString());
      default:
        broken(u"нарушена структура XML (позиция "_s + QString::number(reader_.columnNumber()) +
               u')');
    }
  }

 private:
  const QXmlStreamReader& reader_;
  int cooler_ = 0;
  std::optional<QString> name_;
};

QString readSimpleText(QXmlStreamReader& reader, const Place& place) {
  // ErrorOnUnexpectedElement makes a child element inside a simple value a reader error, which
  // readerFailed reports in words.
  const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  if (reader.hasError()) place.readerFailed();
  return text;
}

// The numbers of the embedded characteristics (a fan's curves, a duct's
// curve): a file must not carry one that is not a finite number into a
// working, nor back out when it is saved.
const QSet<QString>& embeddedRealAttributes() {
  static const QSet<QString> names{u"X"_s,    u"Y"_s,    u"MinQ"_s, u"MaxQ"_s,
                                   u"MinH"_s, u"MaxH"_s, u"dq"_s,   u"dh"_s};
  return names;
}
const QSet<QString>& embeddedIntegerAttributes() {
  static const QSet<QString> names{u"Value"_s, u"RotSpeed"_s};
  return names;
}

// Deeper than a fan's curves nest (CoolerStore, family, curve, spline,
// point), with room to spare; a deeper element is no characteristic.
constexpr int kMaxEmbeddedDepth = 16;
// A curve's points or a family's curves (see the fan files' limits).
constexpr int kMaxEmbeddedChildren = 100000;

// Copies an embedded characteristic (the element the reader stands on) as
// compact XML text, refusing what no characteristic holds.
QString embeddedText(QXmlStreamReader& reader, const Place& place, QStringView element) {
  const auto refuse = [&](const QString& why) {
    place.broken(u"элемент "_s + element + u": "_s + why);
  };
  // children[i] counts the children met so far under the open element at depth i + 1. Resizing on
  // each element drops the counters of deeper elements that have already closed.
  std::vector<int> children;  // per open element
  XmlOut out(/*indent=*/false);
  try {
    // Depth 1 is the copied element itself. Example trace: the root gives [0]; its first child
    // gives [1, 0]; that child's first child gives [1, 1, 0]; the root's second child resizes back
    // and gives [2, 0].
    out.copyElement(reader, [&](int depth, const QXmlStreamReader& r) {
      if (depth > kMaxEmbeddedDepth)
        refuse(u"вложенность элементов глубже "_s + QString::number(kMaxEmbeddedDepth));
      children.resize(static_cast<size_t>(depth));
      children.back() = 0;
      if (depth > 1 && ++children[static_cast<size_t>(depth - 2)] > kMaxEmbeddedChildren)
        refuse(u"больше "_s + QString::number(kMaxEmbeddedChildren) + u" вложенных элементов"_s);
      for (const QXmlStreamAttribute& a : r.attributes()) {
        const QString name = a.qualifiedName().toString();
        const QString text = a.value().toString();
        // Blank text is refused before parsing. Attributes with names outside the two sets are
        // copied unchecked.
        if (embeddedRealAttributes().contains(name) &&
            (text.trimmed().isEmpty() || !parseXmlReal(text)))
          refuse(u"атрибут "_s + name + u" не является конечным числом: \""_s + text + u'"');
        if (embeddedIntegerAttributes().contains(name) &&
            (text.trimmed().isEmpty() || !parseXmlInt(text)))
          refuse(u"атрибут "_s + name + u" не является целым числом: \""_s + text + u'"');
      }
    });
  } catch (const XmlOut::ReaderError&) {
    // A reader error during the copy is reported as the reader's own error, in words.
    place.readerFailed();
  }
  return out.text();
}

QByteArray fromHex(const QString& text, QStringView element, const Place& place) {
  // Every character must be a hex digit and the count must be even, because QByteArray::fromHex
  // would otherwise skip bad characters silently. For example, "A1F" is refused for its odd
  // length.
  const QByteArray latin = text.trimmed().toLatin1();
  const auto bad = [&] { place.broken(u"неверные данные в элементе "_s + element); };
  for (char c : latin)
    if (!std::isxdigit(static_cast<unsigned char>(c))) bad();
  if (latin.size() % 2 != 0) bad();
  return QByteArray::fromHex(latin);
}

void setFromText(Doc& d, Field f, const QString& text, const Place& place) {
  const QStringView name = fieldName(f);
  switch (fieldInfo(f).type) {
    case FieldType::Integer: {
      const auto v = parseXmlInt(text);
      // broken never returns, so *v is reached only when the parse succeeded.
      if (!v) place.broken(u"неверное целое число в элементе "_s + name + u": "_s + text);
      d.setValue(f, *v);
      break;
    }
    case FieldType::Double:
    case FieldType::Date: {
      const auto v = parseXmlReal(text);
      if (!v) place.broken(u"неверное число в элементе "_s + name + u": "_s + text);
      d.setValue(f, *v);
      break;
    }
    case FieldType::String:
      d.setValue(f, text);
      break;
    case FieldType::Picture:
      d.setValue(f, fromHex(text, name, place));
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

Doc readCooler(QXmlStreamReader& reader, Place& place) {
  Doc d;
  QSet<QString> seen;  // the first element of a name counts
  bool group = false;
  // Simple values are collected first and converted only after the whole Cooler is read, because
  // IS_GROUP may come after fields that a group must drop.
  std::vector<std::pair<Field, QString>> values;
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    if (seen.contains(name)) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(name);
    if (name == u"CoolerStore") {
      // CoolerStore is checked and kept as compact XML text.
      d.CoolerStore = embeddedText(reader, place, name);
      continue;
    }
    if (name == u"PIPE_CHAR") {
      bool spline = false;
      // Only the first Spline inside PIPE_CHAR is kept, and it becomes the whole PIPE_CHAR value;
      // every other child is skipped.
      while (reader.readNextStartElement()) {
        if (!spline && reader.name() == u"Spline") {
          d.PIPE_CHAR = embeddedText(reader, place, name);
          spline = true;
        } else {
          reader.skipCurrentElement();
        }
      }
      if (reader.hasError()) place.readerFailed();
      if (!spline) place.broken(u"элемент PIPE_CHAR без характеристики Spline"_s);
      continue;
    }
    // An element counts only if its name matches a field name exactly; unknown elements are
    // skipped.
    const auto field = exactFieldNames().constFind(name);
    if (field == exactFieldNames().constEnd()) {
      reader.skipCurrentElement();
      continue;
    }
    values.emplace_back(*field, readSimpleText(reader, place));
    // The name goes to Place as soon as it is read, so later errors in this Cooler name the
    // working.
    if (*field == Field::shtrek) place.setName(values.back().second);
    // An IS_GROUP text that does not parse counts here as "not a group".
    if (*field == Field::IS_GROUP) group = parseXmlInt(values.back().second).value_or(0) == 1;
  }
  if (reader.hasError()) place.readerFailed();
  for (const auto& [field, text] : values) {
    // A group carries only its place in the tree.
    if (group && !isTreeField(field)) continue;
    setFromText(d, field, text, place);
  }
  if (group) {
    // A group drops its characteristics even when the file carried them.
    d.CoolerStore.clear();
    d.PIPE_CHAR.clear();
  }
  return d;
}

Bed readBed(QXmlStreamReader& reader, const Place& place) {
  Bed bed;
  QSet<QString> seen;
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    const auto field = bedFieldByName(name);
    // An element is used only once, and only when its name equals the field's own name exactly;
    // anything else is skipped unread.
    if (seen.contains(name) || !field || bedFieldInfo(*field).name != name) {
      reader.skipCurrentElement();
      continue;
    }
    seen.insert(name);
    const QString text = readSimpleText(reader, place);
    switch (bedFieldInfo(*field).type) {
      case BedFieldType::Integer: {
        const auto v = parseXmlInt(text);
        if (!v) place.broken(u"неверное целое число в элементе "_s + name + u": "_s + text);
        bed.setValue(*field, *v);
        break;
      }
      case BedFieldType::Double: {
        const auto v = parseXmlReal(text);
        if (!v) place.broken(u"неверное число в элементе "_s + name + u": "_s + text);
        bed.setValue(*field, *v);
        break;
      }
      case BedFieldType::String:
        bed.setValue(*field, text);
        break;
    }
  }
  if (reader.hasError()) place.readerFailed();
  return bed;
}

}  // namespace

QByteArray writeProjectXml(Project& project) {
  ProjectTable& table = project.table();
  table.postPending();
  // Each row is made current so it can be read, and the row that was current before is restored
  // afterwards if it still exists.
  const RowKey remembered = table.current();
  XmlOut out;
  out.declaration();
  out.start(u"Project");
  QSet<int> ids;
  Doc d;
  for (RowKey key : table.rowsInOrder()) {
    table.setCurrent(key);
    rowToDoc(project, d);
    // The row copy leaves Lu alone; the row holds what the file or the last
    // calculation gave it.
    d.Lu = variantToDouble(table.value(Field::Lu));
    ids.insert(d.ID);
    writeCooler(out, d);
  }
  const SeamTable& seams = project.seams();
  for (SeamKey seam : seams.rowsInOrder()) {
    const Bed bed = seams.load(seam);
    // A seam whose PARENT_ID is not the identifier of any written row is left out of the file.
    if (ids.contains(bed.PARENT_ID)) writeBed(out, bed);
  }
  out.end();
  if (remembered != 0 && table.contains(remembered)) table.setCurrent(remembered);
  QByteArray bytes = out.bytes();
  // A final line feed follows the document element.
  bytes += '\n';
  return bytes;
}

ProjectFileContent readProjectXml(const QByteArray& xml, const ProjectFileLimits& limits) {
  QXmlStreamReader reader(xml);
  Place place(reader);
  // The size is checked before any parsing.
  if (xml.size() > kMaxProjectFileBytes) place.broken(u"файл слишком велик"_s);
  ProjectFileContent content;
  bool root = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        // A project file has no document type; one could declare entities.
        place.broken(u"файл содержит объявление типа документа"_s);
      case QXmlStreamReader::StartElement:
        // A second root element, or a root not named Project, is refused.
        if (root || reader.name() != u"Project") place.broken(u"файл не является проектом"_s);
        root = true;
        while (reader.readNextStartElement()) {
          if (reader.name() == u"Cooler") {
            // Refused before it is built: every row costs memory.
            if (content.coolers.size() == limits.rows)
              place.broken(u"в файле больше "_s + QString::number(limits.rows) +
                           u" выработок и групп"_s);
            // Coolers are numbered from 1 for the messages.
            place.enterCooler(static_cast<int>(content.coolers.size()) + 1);
            content.coolers.push_back(readCooler(reader, place));
            place.leaveCooler();
          } else if (reader.name() == u"Bed") {
            if (content.beds.size() == limits.seams)
              place.broken(u"в файле больше "_s + QString::number(limits.seams) + u" пластов"_s);
            content.beds.push_back(readBed(reader, place));
          } else {
            // Other elements under Project are skipped.
            reader.skipCurrentElement();
          }
        }
        break;
      default:
        break;
    }
  }
  if (reader.hasError()) place.readerFailed();
  // A document with no root element, such as an empty one, is refused too.
  if (!root) place.broken(u"файл не является проектом"_s);
  return content;
}

namespace {

// Identifiers 1, 2, … in the file's order, with the references to them
// (a working's group, a seam's working) following; a reference to none
// becomes 0, so that it cannot meet a new identifier by chance.
void renumber(ProjectFileContent& content) {
  QHash<int, int> newIds;
  int next = 1;
  for (Doc& d : content.coolers) {
    const int id = next++;
    // Only the first row with a given identifier maps it. For example, file IDs 7, 7, 0 become 1,
    // 2, 3. A reference to 7 then becomes 1, while a reference to 0 or to an unknown identifier
    // becomes 0.
    if (d.ID > 0 && !newIds.contains(d.ID)) newIds.insert(d.ID, id);
    d.ID = id;
  }
  for (Doc& d : content.coolers) d.PARENT_ID = newIds.value(d.PARENT_ID, 0);
  for (Bed& bed : content.beds) bed.PARENT_ID = newIds.value(bed.PARENT_ID, 0);
}

// The name with a suffix " (n)" that no row has yet, cut to the column's
// width before the suffix so that the suffix stays.
QString uniqueName(const QString& name, const NameIndex& taken) {
  const int width = fieldInfo(Field::shtrek).width;
  for (int n = 2;; ++n) {
    const QString suffix = u" ("_s + QString::number(n) + u')';
    // The suffix starts at " (2)". For example, with width 10 and "Shaft-East" taken, the first
    // candidate is "Shaft-" + " (2)" = "Shaft- (2)".
    const QString candidate = name.left(width - suffix.size()) + suffix;
    if (!taken.contains(candidate)) return candidate;
  }
}

}  // namespace

QStringList loadProjectContent(Project& project, ProjectFileContent content, Doc* record) {
  ProjectTable& table = project.table();
  // LoadingScope holds for the whole load, clearing included.
  LoadingScope loading(project);
  // A pending edit is cancelled, not posted, before the table is cleared.
  table.cancel();
  table.clear();
  project.names().clear();
  project.seams().clear();
  QStringList notes;

  int maxId = 0;
  for (const Doc& d : content.coolers) maxId = std::max(maxId, d.ID);
  // After renumbering, the identifiers are exactly 1 to the number of rows, so the largest is the
  // row count.
  if (maxId > kMaxFileRowId) {
    notes << u"Идентификаторы выработок в файле слишком велики (до "_s + QString::number(maxId) +
                 u"): выработки перенумерованы."_s;
    renumber(content);
    maxId = static_cast<int>(content.coolers.size());
  }
  // Rows keep their identifiers; a row without one, or repeating one taken
  // by an earlier row, gets a new one above every identifier of the file.
  int nextId = maxId + 1;
  QSet<int> taken;
  NameIndex names;
  for (Doc& d : content.coolers) {
    // Example: IDs 5, 5, 0 with maxId 5 become 5, 6, 7.
    if (d.ID <= 0 || taken.contains(d.ID)) d.ID = nextId++;
    taken.insert(d.ID);
    // A hand-edited or merged file may repeat a name; every row is kept.
    d.shtrek = ProjectTable::toColumnValue(Field::shtrek, d.shtrek).toString();
    if (names.contains(d.shtrek)) {
      const QString renamed = uniqueName(d.shtrek, names);
      notes << u"Название \""_s + d.shtrek + u"\" в файле повторяется: "_s +
                   (d.IS_GROUP == 1 ? u"группа"_s : u"выработка"_s) + u" переименована в \""_s +
                   renamed + u"\"."_s;
      d.shtrek = renamed;
    }
    names.insert(d.shtrek, d.ID);
    if (d.SPOSOBPROVED == u"Одиночные") d.SPOSOBPROVED = texts::kDrivingInCoal.toString();
    if (d.GUID.isEmpty()) d.GUID = project.projectGuid();
    // append adds an empty row, and docToRow fills it from d.
    table.append();
    docToRow(d, project);
  }
  // nextId is one more than every identifier given to a row.
  project.raiseNextId(nextId);
  if (record)
    for (auto d = content.coolers.rbegin(); d != content.coolers.rend(); ++d)
      if (d->IS_GROUP != 1) {
        *record = *d;
        break;
      }

  for (const Bed& bed : content.beds)
    project.seams().save(project.seams().append(bed.PARENT_ID), bed);

  const std::vector<RowKey> rows = table.rowsInOrder();
  if (!rows.empty()) {
    // The first row becomes current, and its GUID becomes the project's identifier. An empty file
    // leaves the project's identifier unchanged.
    table.setCurrent(rows.front());
    project.setProjectGuid(project.text(Field::GUID));
  }
  return notes;
}

}  // namespace vx
