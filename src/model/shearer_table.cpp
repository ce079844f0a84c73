/*
 * Reads and writes the shearer reference as an XML rowset: a schema part that declares the
 * columns, and a data part with one attribute-only row per shearer. ShearerReader walks the
 * document with a pull parser and maps declared column names to CODE, PERF_FROM and PERF_TO. It
 * turns every problem into EShearerFile with the title and line number. writeShearerXml builds the
 * same layout by hand. shearerFilePlaces chooses between a file beside the program and one in the
 * user's data folder, and reading prefers the user's copy when it exists.
 */
#include "model/shearer_table.h"

#include "model/file_io.h"
#include "model/number_format.h"
#include "model/program_files.h"
#include "model/xml_values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {

// The first shearer with exactly this code wins. An unknown code or an empty upper bound gives 0.
double ShearerTable::upperProductivity(QStringView code) const {
  for (const Shearer& s : rows_)
    if (s.code == code) return s.perfTo.value_or(0.0);
  return 0.0;
}

namespace {

// These strings must match exactly, because the reader compares element namespaces against them
// and the writer declares them on the root.
constexpr QStringView kSchemaNamespace = u"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr QStringView kTypesNamespace = u"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr QStringView kRowsetNamespace = u"urn:schemas-microsoft-com:rowset";
constexpr QStringView kRowNamespace = u"#RowsetSchema";

constexpr QStringView kCode = u"CODE";
constexpr QStringView kPerfFrom = u"PERF_FROM";
constexpr QStringView kPerfTo = u"PERF_TO";

const QString kTitle = u"Справочник комбайнов"_s;

// Characters as the user counts them: a pair of surrogates is one.
qsizetype characterCount(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())) ++count;
  return count;
}

// A text inside a single-quoted attribute value.
void appendEscaped(QByteArray& out, QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    switch (c) {
      case u'&':
        out += "&amp;";
        continue;
      case u'<':
        out += "&lt;";
        continue;
      case u'>':
        out += "&gt;";
        continue;
      case u'\'':
        out += "&apos;";
        continue;
      // A reader turns line breaks and tabs in a value into spaces: they
      // stay what they are only as references.
      case u'\t':
        out += "&#9;";
        continue;
      case u'\n':
        out += "&#10;";
        continue;
      case u'\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    // Other control characters and the two noncharacters are dropped rather than referenced,
    // because a reference to them is not allowed either.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) continue;  // XML cannot carry it
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        // A valid pair is encoded together, because neither half alone converts to the character's
        // UTF-8.
        out += text.mid(i, 2).toUtf8();
        ++i;
      }
      continue;  // a lone half is no character
    }
    if (QChar::isLowSurrogate(c)) continue;
    out += QStringView(text.data() + i, 1).toUtf8();
  }
}

void appendAttribute(QByteArray& out, const char* name, QStringView value) {
  out += ' ';
  out += name;
  out += "='";
  appendEscaped(out, value);
  out += '\'';
}

void appendColumn(QByteArray& out, QStringView name, int number, const char* datatype) {
  out += "      <s:AttributeType";
  appendAttribute(out, "name", name);
  appendAttribute(out, "rs:number", QString::number(number));
  out += " rs:nullable='true' rs:writeunknown='true'>\n        <s:datatype ";
  out += datatype;
  out += "/>\n      </s:AttributeType>\n";
}

// NaN and infinities are refused with an error that names the shearer and the column.
QString numberText(double value, QStringView column, QStringView code) {
  if (!std::isfinite(value))
    throw EShearerFile(kTitle + u": у комбайна \""_s + code + u"\" значение "_s + column +
                       u" не является числом"_s);
  return formatXmlReal(value);
}

enum class Column { Code, PerfFrom, PerfTo };

class ShearerReader {
 public:
  ShearerReader(const QByteArray& xml, QString title)
      : reader_(xml), title_(std::move(title)), blank_(xml.trimmed().isEmpty()) {}

  std::vector<Shearer> read() {
    if (blank_) broken(u"файл пуст"_s);
    bool root = false;
    while (!reader_.atEnd()) {
      // Everything outside the root is passed over, except a document type declaration.
      switch (reader_.readNext()) {
        case QXmlStreamReader::DTD:
          // The format has no document type; one could declare entities.
          broken(u"файл содержит объявление типа документа"_s);
        case QXmlStreamReader::StartElement:
          if (!reader_.namespaceUri().isEmpty() || reader_.name() != u"xml")
            broken(u"файл не является справочником комбайнов (корневой элемент <"_s +
                   reader_.qualifiedName() + u">)"_s);
          root = true;
          readRoot();
          break;
        default:
          break;
      }
    }
    // A reader error that ends the loop is raised after it, with the reader's position.
    if (reader_.hasError()) readerFailed();
    if (!root) broken(u"файл не является справочником комбайнов"_s);
    // A file with a root but no CODE column, for instance one with no schema, is refused.
    if (!codeDeclared_) missingCode();
    return std::move(rows_);
  }

 private:
  // Every message starts with the title, which for a loaded file includes its path, followed by
  // the reader's current line.
  [[noreturn]] void broken(const QString& why) const {
    throw EShearerFile(title_ + u": строка "_s + QString::number(reader_.lineNumber()) + u": "_s +
                       why);
  }
  // A truncated file gets its own message. Other errors report the column where the reader
  // stopped.
  [[noreturn]] void readerFailed() const {
    if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
      broken(u"файл неожиданно закончился"_s);
    broken(u"нарушена структура XML (позиция "_s + QString::number(reader_.columnNumber()) + u')');
  }
  [[noreturn]] void missingCode() const { broken(u"в описании столбцов нет столбца "_s + kCode); }

  // Both the namespace and the local name must match, so the prefix used in the file does not
  // matter.
  bool at(QStringView ns, QStringView name) const {
    return reader_.namespaceUri() == ns && reader_.name() == name;
  }
  // The children of the current element; false at its end. A reader error
  // is raised here, so that no caller can take it for the end.
  bool nextChild() {
    const bool more = reader_.readNextStartElement();
    if (reader_.hasError()) readerFailed();
    return more;
  }
  // Errors here are raised in the same way as in nextChild.
  void skip() {
    reader_.skipCurrentElement();
    if (reader_.hasError()) readerFailed();
  }

  void readRoot() {
    while (nextChild()) {
      // Children other than the schema and the data are skipped whole, in any order. Data that
      // comes before the schema fails in readData.
      if (at(kSchemaNamespace, u"Schema"))
        readSchema();
      else if (at(kRowsetNamespace, u"data"))
        readData();
      else
        skip();
    }
  }

  void readSchema() {
    while (nextChild()) {
      if (!at(kSchemaNamespace, u"ElementType")) {
        skip();
        continue;
      }
      // Each ElementType's children are visited. An AttributeType is declared and then skipped to
      // its end, and any other child is skipped.
      while (nextChild()) {
        if (at(kSchemaNamespace, u"AttributeType")) declareColumn();
        skip();
      }
    }
  }

  // A column is known by its name, or by rs:name when the name had to be
  // made up for XML; the rows' attributes carry the name.
  void declareColumn() {
    const QXmlStreamAttributes a = reader_.attributes();
    const QString attribute = a.value(u"name"_s).toString();
    const QStringView given = a.value(kRowsetNamespace.toString(), u"name"_s);
    const QString column = given.isEmpty() ? attribute : given.toString();
    std::optional<Column> which;
    if (column.compare(kCode, Qt::CaseInsensitive) == 0)
      which = Column::Code;
    else if (column.compare(kPerfFrom, Qt::CaseInsensitive) == 0)
      which = Column::PerfFrom;
    else if (column.compare(kPerfTo, Qt::CaseInsensitive) == 0)
      which = Column::PerfTo;
    // Columns other than the three, and declarations without a name attribute, are ignored. A
    // later declaration with the same attribute name replaces the earlier one.
    if (!which || attribute.isEmpty()) return;
    // Entries are keyed by the attribute name the rows carry. Each entry keeps the matched column
    // name for messages.
    columns_.insert(attribute, {*which, column});
    if (*which == Column::Code) codeDeclared_ = true;
  }

  void readData() {
    if (!codeDeclared_) missingCode();
    while (nextChild()) {
      if (!at(kRowNamespace, u"row")) {
        skip();
        continue;
      }
      // Refused before it is built.
      if (rows_.size() == kMaxShearers)
        broken(u"в справочнике больше "_s + QString::number(kMaxShearers) + u" комбайнов"_s);
      rows_.push_back(readRow());
      // readRow reads attributes only, so the row element is then skipped to its end.
      skip();
    }
  }

  Shearer readRow() const {
    Shearer shearer;
    for (const QXmlStreamAttribute& a : reader_.attributes()) {
      // Namespaced and undeclared attributes are passed over. A row without a CODE attribute keeps
      // an empty code.
      if (!a.namespaceUri().isEmpty()) continue;
      const auto it = columns_.constFind(a.name().toString());
      if (it == columns_.cend()) continue;
      const QStringView value = a.value();
      switch (it->which) {
        case Column::Code:
          // The length is counted in characters rather than UTF-16 units, the same way the writer
          // counts it.
          if (characterCount(value) > kShearerCodeLength)
            broken(u"код комбайна \""_s + shown(value) + u"\" длиннее "_s +
                   QString::number(kShearerCodeLength) + u" знаков"_s);
          shearer.code = value.toString();
          break;
        case Column::PerfFrom:
          shearer.perfFrom = number(value, it->name);
          break;
        case Column::PerfTo:
          shearer.perfTo = number(value, it->name);
          break;
      }
    }
    return shearer;
  }

  // An empty value is an empty column, as when the attribute is left out.
  std::optional<double> number(QStringView value, const QString& column) const {
    // Surrounding whitespace is ignored before parsing.
    const QString text = value.trimmed().toString();
    if (text.isEmpty()) return std::nullopt;
    const std::optional<double> parsed = parseXmlReal(text);
    if (!parsed)
      broken(u"значение "_s + column + u" \""_s + shown(text) +
             u"\" не является числом (разделитель дробной части — точка)"_s);
    return parsed;
  }
  // A value as a message quotes it: a long one would only make the message
  // unreadable.
  static QString shown(QStringView value) {
    constexpr qsizetype kShown = 40;
    // For example, a value of 50 units shows its first 40 followed by an ellipsis.
    return value.size() > kShown ? value.left(kShown) + u'…' : value.toString();
  }

  struct ColumnEntry {
    Column which;
    QString name;
  };

  QXmlStreamReader reader_;
  QString title_;
  bool blank_;
  QHash<QString, ColumnEntry> columns_;  // by the rows' attribute name
  // Set once any CODE declaration has been read. Both the data part and the end of the file
  // require it.
  bool codeDeclared_ = false;
  std::vector<Shearer> rows_;
};

std::vector<Shearer> readShearers(const QByteArray& xml, const QString& title) {
  ShearerReader reader(xml, title);
  return reader.read();
}

}  // namespace

QByteArray writeShearerXml(const std::vector<Shearer>& rows) {
  QByteArray out;
  // The root carries the four namespace declarations that the reader matches by URI. The schema
  // declares CODE as a string and the two bounds as doubles, and one z:row element follows per
  // shearer.
  out += "<xml";
  appendAttribute(out, "xmlns:s", kSchemaNamespace);
  appendAttribute(out, "xmlns:dt", kTypesNamespace);
  appendAttribute(out, "xmlns:rs", kRowsetNamespace);
  appendAttribute(out, "xmlns:z", kRowNamespace);
  out +=
      ">\n"
      "  <s:Schema id='RowsetSchema'>\n"
      "    <s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
  constexpr const char* kDoubleType =
      "dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'";
  appendColumn(out, kCode, 1, "dt:type='string' dt:maxLength='20' rs:dbtype='str'");
  appendColumn(out, kPerfFrom, 2, kDoubleType);
  appendColumn(out, kPerfTo, 3, kDoubleType);
  out +=
      "      <s:extends type='rs:rowbase'/>\n"
      "    </s:ElementType>\n"
      "  </s:Schema>\n";
  // An empty list writes an empty data element, which readData reads as no rows.
  if (rows.empty()) {
    out += "  <rs:data/>\n";
  } else {
    out += "  <rs:data>\n";
    for (const Shearer& s : rows) {
      // The same character-count limit as the reader's is applied before the row is written.
      if (characterCount(s.code) > kShearerCodeLength)
        throw EShearerFile(kTitle + u": код комбайна \""_s + s.code + u"\" длиннее "_s +
                           QString::number(kShearerCodeLength) + u" знаков"_s);
      out += "    <z:row";
      // An empty code or an absent bound writes no attribute, which reads back as an empty code or
      // no value.
      if (!s.code.isEmpty()) appendAttribute(out, "CODE", s.code);
      if (s.perfFrom) appendAttribute(out, "PERF_FROM", numberText(*s.perfFrom, kPerfFrom, s.code));
      if (s.perfTo) appendAttribute(out, "PERF_TO", numberText(*s.perfTo, kPerfTo, s.code));
      out += "/>\n";
    }
    out += "  </rs:data>\n";
  }
  out += "</xml>\n";
  return out;
}

std::vector<Shearer> readShearerXml(const QByteArray& xml) {
  return readShearers(xml, kTitle);
}

std::vector<Shearer> loadShearerFile(const QString& path) {
  // A missing file gives an empty reference, not an error.
  if (!QFileInfo::exists(path)) return {};
  // The file is read whole, within kMaxShearerFileBytes, before parsing. Messages name it by its
  // native path.
  const QByteArray bytes = readFileLimited(path, kMaxShearerFileBytes);
  return readShearers(bytes, kTitle + u" "_s + QDir::toNativeSeparators(path));
}

void saveShearerFile(const QString& path, const std::vector<Shearer>& rows) {
  const QByteArray bytes = writeShearerXml(rows);
  // The user's data folder may not exist before the first save; a failure
  // here shows up as the write's own error.
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileAtomically(path, bytes);
}

QString ShearerFilePlaces::forReading() const {
  // The user's copy takes precedence once it exists.
  return QFileInfo::exists(userFile) ? userFile : programFile;
}

QString ShearerFilePlaces::forWriting() const {
  // Writes go to the user's file once it exists, or when the program's file cannot be written.
  // Otherwise the program's file is updated in place.
  if (QFileInfo::exists(userFile) || !programFolderWritable) return userFile;
  return programFile;
}

ShearerFilePlaces shearerFilePlaces() {
  ShearerFilePlaces places;
  places.programFile = programFilePath(u"harvesters.xml");
  places.userFile = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                        .filePath(u"harvesters.xml"_s);
  const QFileInfo file(places.programFile);
  // A file the user may not change is not replaced, even where the folder
  // would allow it.
  places.programFolderWritable =
      QFileInfo(file.absolutePath()).isWritable() && (!file.exists() || file.isWritable());
  return places;
}

QString shearerFileForReading() {
  // The places are worked out again on each call, so a user file created since the last call is
  // seen.
  return shearerFilePlaces().forReading();
}

QString shearerFileForWriting() {
  return shearerFilePlaces().forWriting();
}

}  // namespace vx
