/*
 * Reads a report template from XML into a tree of pages, bands and objects, and lets callers look
 * up, hide and clone its parts by name. Reader walks the XML with one QXmlStreamReader, with one
 * method per element level, each consuming its element up to its end tag; every error goes through
 * fail, which raises ETemplate naming the origin and current line. Once everything is read, the
 * names of pages, bands and named objects must all differ. The lookups search pages, bands and
 * objects in document order and take the first match, throwing ETemplate when there is none,
 * except findObject, which returns null.
 */
#include "reports/report_template.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

Page& ReportTemplate::page(const QString& name) {
  for (Page& p : pages)
    if (p.name == name) return p;
  throw ETemplate(u"В шаблоне нет страницы "_s + name);
}

Band& ReportTemplate::band(const QString& name) {
  for (Page& p : pages)
    for (Band& b : p.bands)
      if (b.name == name) return b;
  throw ETemplate(u"В шаблоне нет бэнда "_s + name);
}

Object& ReportTemplate::object(const QString& name) {
  for (Page& p : pages)
    for (Band& b : p.bands)
      for (Object& o : b.objects)
        if (o.name == name) return o;
  throw ETemplate(u"В шаблоне нет объекта "_s + name);
}

const Object* ReportTemplate::findObject(const QString& name) const {
  for (const Page& p : pages)
    for (const Band& b : p.bands)
      for (const Object& o : b.objects)
        if (o.name == name) return &o;
  return nullptr;
}

// Checks all three levels, so uniqueName avoids a clash with any page, band or object.
bool ReportTemplate::hasName(const QString& name) const {
  for (const Page& p : pages) {
    if (p.name == name) return true;
    for (const Band& b : p.bands) {
      if (b.name == name) return true;
      for (const Object& o : b.objects)
        if (o.name == name) return true;
    }
  }
  return false;
}

// The first element of that name in document order is changed; hiding a page or band leaves its
// children's flags as they are.
void ReportTemplate::setVisible(const QString& name, bool visible) {
  for (Page& p : pages) {
    if (p.name == name) {
      p.visible = visible;
      return;
    }
    for (Band& b : p.bands) {
      if (b.name == name) {
        b.visible = visible;
        return;
      }
      for (Object& o : b.objects)
        if (o.name == name) {
          o.visible = visible;
          return;
        }
    }
  }
  throw ETemplate(u"В шаблоне нет элемента "_s + name);
}

// Tries base1, base2 and so on: "Child" gives Child1 unless taken, then Child2.
QString ReportTemplate::uniqueName(const QString& base) const {
  for (int n = 1;; ++n) {
    const QString candidate = base + QString::number(n);
    if (!hasName(candidate)) return candidate;
  }
}

Band& ReportTemplate::cloneBandAfter(const QString& source, const QString& after) {
  // A copy by value, taken before the insert below, which may move the bands and invalidate the
  // reference band() returned. Its names are cleared so they do not count as taken while new ones
  // are chosen, and it is shown even if the source is hidden.
  Band copy = band(source);
  copy.name.clear();
  copy.visible = true;
  for (Object& o : copy.objects) o.name.clear();
  for (Page& p : pages) {
    for (size_t i = 0; i < p.bands.size(); ++i) {
      if (p.bands[i].name != after) continue;
      Band& inserted =
          *p.bands.insert(p.bands.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(copy));
      // Named one by one, so that each name is checked against the ones before.
      inserted.name = uniqueName(u"Child"_s);
      for (Object& o : inserted.objects)
        o.name = uniqueName(o.kind == ObjectKind::Equation ? u"OLE"_s : u"Memo"_s);
      // The returned reference stays valid only until that page's bands change again.
      return inserted;
    }
  }
  throw ETemplate(u"В шаблоне нет бэнда "_s + after);
}

namespace {

class Reader {
 public:
  Reader(const QByteArray& xml, const QString& origin) : reader_(xml), origin_(origin) {}

  ReportTemplate read() {
    ReportTemplate t;
    // The root must be Report; title, font and size are optional.
    if (!reader_.readNextStartElement() || reader_.name() != u"Report")
      fail(u"корневой элемент не Report"_s);
    const auto a = reader_.attributes();
    t.title = a.value(u"title"_s).toString();
    if (a.hasAttribute(u"font"_s)) t.fontFamily = a.value(u"font"_s).toString();
    if (a.hasAttribute(u"size"_s)) t.fontPt = number(a, u"size"_s);
    while (reader_.readNextStartElement()) {
      if (reader_.name() != u"Page") fail(u"ожидался элемент Page"_s);
      t.pages.push_back(page());
    }
    // Checked after the loop, because readNextStartElement also returns false on a read error.
    if (reader_.hasError()) fail(reader_.errorString());
    // Names address objects: each must be unique in the report.
    QSet<QString> names;
    for (const Page& p : t.pages) {
      // Pages and bands must be named; only objects may be unnamed.
      claim(names, p.name);
      for (const Band& b : p.bands) {
        claim(names, b.name);
        for (const Object& o : b.objects)
          if (!o.name.isEmpty()) claim(names, o.name);
      }
    }
    return t;
  }

 private:
  [[noreturn]] void fail(const QString& why) const {
    throw ETemplate(u"Шаблон "_s + origin_ + u", строка "_s +
                    QString::number(reader_.lineNumber()) + u": "_s + why);
  }

  void claim(QSet<QString>& names, const QString& name) const {
    if (name.isEmpty()) fail(u"элемент без имени"_s);
    if (names.contains(name)) fail(u"имя "_s + name + u" встречается дважды"_s);
    names.insert(name);
  }

  // A missing attribute reads as empty and fails too, so callers check hasAttribute first where
  // the attribute is optional.
  double number(const QXmlStreamAttributes& a, const QString& name) const {
    bool ok = false;
    const double v = a.value(name).toDouble(&ok);
    if (!ok) fail(u"атрибут "_s + name + u" не является числом"_s);
    return v;
  }

  // Only the exact words true and false are accepted; an absent attribute gives the fallback.
  bool flag(const QXmlStreamAttributes& a, const QString& name, bool fallback) const {
    if (!a.hasAttribute(name)) return fallback;
    const auto v = a.value(name);
    if (v == u"true") return true;
    if (v == u"false") return false;
    fail(u"атрибут "_s + name + u" должен быть true или false"_s);
  }

  Align align(const QXmlStreamAttributes& a) const {
    const auto v = a.value(u"align"_s);
    // A missing align means left; table columns default to center by checking presence first.
    if (v.isEmpty() || v == u"left") return Align::Left;
    if (v == u"center") return Align::Center;
    if (v == u"right") return Align::Right;
    if (v == u"justify") return Align::Justify;
    fail(u"неизвестное выравнивание "_s + v.toString());
  }

  Page page() {
    Page p;
    const auto a = reader_.attributes();
    p.name = a.value(u"name"_s).toString();
    p.footer = flag(a, u"footer"_s, true);
    p.continuesPrevious = flag(a, u"continues"_s, false);
    p.landscape = flag(a, u"landscape"_s, false);
    if (a.hasAttribute(u"margins"_s)) {
      // Four numbers in millimetres, in the order left, top, right, bottom, separated by spaces.
      const QStringList parts = a.value(u"margins"_s).toString().split(u' ', Qt::SkipEmptyParts);
      if (parts.size() != 4) fail(u"поля страницы: четыре числа (слева, сверху, справа, снизу)"_s);
      p.marginsMm = QMarginsF(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(),
                              parts[3].toDouble());
    }
    // Reads Band children until the Page end tag.
    while (reader_.readNextStartElement()) {
      if (reader_.name() != u"Band") fail(u"ожидался элемент Band"_s);
      p.bands.push_back(band());
    }
    return p;
  }

  Band band() {
    Band b;
    const auto a = reader_.attributes();
    b.name = a.value(u"name"_s).toString();
    b.visible = flag(a, u"visible"_s, true);
    b.printNextIfHidden = flag(a, u"printNextIfHidden"_s, true);
    b.linked = flag(a, u"linked"_s, true);
    // All four band flags default to true.
    b.keepTogether = flag(a, u"keepTogether"_s, true);
    while (reader_.readNextStartElement()) b.objects.push_back(object());
    return b;
  }

  Object object() {
    Object o;
    // Attributes are copied up front, since reading the content moves the reader past this start
    // element.
    const auto a = reader_.attributes();
    o.name = a.value(u"name"_s).toString();
    o.tag = a.value(u"tag"_s).toString();
    o.align = align(a);
    if (a.hasAttribute(u"indent"_s)) o.indentMm = number(a, u"indent"_s);
    if (a.hasAttribute(u"width"_s)) o.widthMm = number(a, u"width"_s);
    if (a.hasAttribute(u"height"_s)) o.heightMm = number(a, u"height"_s);
    if (a.hasAttribute(u"before"_s)) o.spaceBeforeMm = number(a, u"before"_s);
    if (a.hasAttribute(u"size"_s)) o.fontPt = number(a, u"size"_s);
    o.bold = flag(a, u"bold"_s, false);
    o.italic = flag(a, u"italic"_s, false);
    o.visible = flag(a, u"visible"_s, true);
    o.sameLine = flag(a, u"sameLine"_s, false);
    const auto kind = reader_.name();
    if (kind == u"Text") {
      o.kind = ObjectKind::Text;
      o.content = markup();
    } else if (kind == u"Equation") {
      o.kind = ObjectKind::Equation;
      // The element's text with its white space folded.
      o.content = reader_.readElementText().simplified();
    } else if (kind == u"Picture") {
      o.kind = ObjectKind::Picture;
      o.content = a.value(u"source"_s).toString();
      // Picture and Space have no content; skipping to the end tag lets the caller continue at the
      // next sibling.
      reader_.skipCurrentElement();
    } else if (kind == u"Space") {
      o.kind = ObjectKind::Space;
      reader_.skipCurrentElement();
    } else if (kind == u"Row") {
      o.kind = ObjectKind::Row;
      while (reader_.readNextStartElement()) {
        if (reader_.name() != u"Cell") fail(u"в строке таблицы ожидался элемент Cell"_s);
        const auto c = reader_.attributes();
        Cell cell;
        if (c.hasAttribute(u"width"_s)) cell.widthMm = number(c, u"width"_s);
        cell.align = align(c);
        cell.bold = flag(c, u"bold"_s, false);
        cell.markup = markup();
        o.cells.push_back(std::move(cell));
      }
    } else if (kind == u"Table") {
      o.kind = ObjectKind::Table;
      // Held by a shared pointer to const, so copies of the object, such as those in a cloned
      // band, share one table.
      o.table = std::make_shared<const Table>(table(a));
    } else {
      fail(u"неизвестный объект "_s + kind.toString());
    }
    return o;
  }

  Table table(const QXmlStreamAttributes& a) {
    Table t;
    t.source = a.value(u"source"_s).toString();
    t.grouped = flag(a, u"grouped"_s, false);
    if (a.hasAttribute(u"headerSize"_s)) t.headerPt = number(a, u"headerSize"_s);
    while (reader_.readNextStartElement()) {
      const auto c = reader_.attributes();
      if (reader_.name() == u"Column") {
        Column column;
        column.group = c.value(u"group"_s).toString();
        column.title = c.value(u"title"_s).toString();
        if (c.hasAttribute(u"width"_s)) column.widthMm = number(c, u"width"_s);
        column.align = c.hasAttribute(u"align"_s) ? align(c) : Align::Center;
        column.picture = c.value(u"picture"_s).toString();
        if (c.hasAttribute(u"pictureHeight"_s)) column.pictureMm = number(c, u"pictureHeight"_s);
        column.merged = flag(c, u"merged"_s, false);
        column.sum = c.value(u"sum"_s).toString();
        column.markup = markup();
        t.columns.push_back(std::move(column));
      } else if (reader_.name() == u"Note") {
        // when="FIELD != 1" or when="FIELD = 1"
        Note note;
        // Exactly three tokens split on spaces, so the operator needs spaces around it: "N != 1"
        // is read, "N!=1" fails.
        const QStringList when = c.value(u"when"_s).toString().split(u' ', Qt::SkipEmptyParts);
        if (when.size() != 3 || (when[1] != u"!=" && when[1] != u"="))
          fail(u"условие строки примечания: \"ПОЛЕ != число\" или \"ПОЛЕ = число\""_s);
        bool ok = false;
        note.field = when[0];
        note.unequal = when[1] == u"!=";
        note.value = when[2].toDouble(&ok);
        if (!ok) fail(u"условие строки примечания: "_s + when[2] + u" не является числом"_s);
        note.markup = markup();
        t.notes.push_back(std::move(note));
      } else if (reader_.name() == u"Totals") {
        // How many columns the totals label covers, 1 by default; checked after the loop to lie
        // between 1 and the column count, so 6 with 5 columns fails.
        t.totalsSpan = c.hasAttribute(u"span"_s) ? static_cast<int>(number(c, u"span"_s)) : 1;
        t.totalsLabel = markup();
        if (t.totalsLabel.isEmpty()) fail(u"строка итогов без надписи"_s);
      } else {
        fail(u"в таблице ожидались элементы Column, Note и Totals"_s);
      }
    }
    if (t.columns.empty()) fail(u"таблица без столбцов"_s);
    if (t.totalsSpan < 1 || t.totalsSpan > static_cast<int>(t.columns.size()))
      fail(u"строка итогов шире таблицы"_s);
    return t;
  }

  // The content of a text element as markup: its text escaped, the tags
  // <b>, <i>, <sub>, <sup> and <br/> kept. White space is folded.
  QString markup() {
    QString out;
    // Depth 1 stands for the enclosing element; the loop ends once its end tag is read, leaving
    // the reader after it.
    int depth = 1;
    while (depth > 0) {
      switch (reader_.readNext()) {
        case QXmlStreamReader::StartElement: {
          const QString tag = reader_.name().toString();
          if (tag == u"br") {
            out += u"<br/>"_s;
          } else if (tag == u"b" || tag == u"i" || tag == u"sub" || tag == u"sup") {
            out += u'<' + tag + u'>';
          } else {
            fail(u"в тексте недопустим элемент "_s + tag);
          }
          ++depth;
          break;
        }
        case QXmlStreamReader::EndElement: {
          --depth;
          const QString tag = reader_.name().toString();
          // The enclosing element's end tag (depth 0) is not written, and neither is a br's, as
          // its self-closing tag was already written.
          if (depth > 0 && tag != u"br") out += u"</"_s + tag + u'>';
          break;
        }
        case QXmlStreamReader::Characters:
          out += reader_.text().toString().toHtmlEscaped();
          break;
        case QXmlStreamReader::Invalid:
          // fail throws, so this case never falls through to the default.
          fail(reader_.errorString());
        default:
          break;
      }
    }
    // Folding trims the ends and turns each run of white space into one space.
    return out.simplified();
  }

  QXmlStreamReader reader_;
  QString origin_;
};

}  // namespace

// origin appears only in error messages.
ReportTemplate parseTemplate(const QByteArray& xml, const QString& origin) {
  return Reader(xml, origin).read();
}

ReportTemplate loadTemplate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ETemplate(u"Не удалось открыть шаблон "_s + path);
  // The path serves as the origin in error messages.
  return parseTemplate(file.readAll(), path);
}

}  // namespace vx::reports
