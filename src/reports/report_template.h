#pragma once

#include "model/errors.h"

#include <QMarginsF>
#include <QString>

#include <memory>
#include <vector>

// A document template: pages of bands, each band a column of objects that
// flow down the page. Templates are data files of the program (Qt
// resources); the start-of-report rules of a document (C++) set which pages
// and bands print, and the formula pass fills the equations.
namespace vx::reports {

// A template that cannot be read or an object that does not exist.
class ETemplate : public Error {
 public:
  using Error::Error;
};

enum class ObjectKind {
  Text,      // a paragraph: markup (<b>, <i>, <sub>, <sup>, <br/>) and [field] expressions
  Row,       // table cells side by side, framed
  Equation,  // formula markup (math_markup.h)
  Picture,   // source "field:NAME" (a picture of the record) or "scheme:NAME"
  Space,     // vertical space
  Table,     // one framed row per row of a data source, under a header
};

enum class Align { Left, Center, Right, Justify };

struct Cell {
  double widthMm = 0;  // 0: what the other cells leave
  QString markup;
  Align align = Align::Left;
  bool bold = false;
};

// A column of a table: its title (and the title of the column group above
// it, for a two-level header), its width and what a row shows in it.
struct Column {
  QString group;
  QString title;
  double widthMm = 10;
  Align align = Align::Center;
  QString markup;         // the row's text ([FIELD], [$variable])
  QString picture;        // or a picture ("scheme:COOLING_SCHEME_CODE")
  double pictureMm = 12;  // the picture's height
  // One cell per group of rows, showing the group's first row.
  bool merged = false;
  // The totals row shows the sum of this number over all rows.
  QString sum;
};

// A line printed below a row when its condition holds: the number `field`
// of the row is (or is not) `value`.
struct Note {
  QString field;
  double value = 0;
  bool unequal = true;
  QString markup;
};

struct Table {
  QString source;  // the data's row source
  std::vector<Column> columns;
  std::vector<Note> notes;
  // Rows in a run with the same non-zero group key form a group: their
  // merged cells are one, and the group is kept on one sheet where it fits.
  bool grouped = false;
  QString totalsLabel;  // non-empty: a totals row, the label over the first columns
  int totalsSpan = 1;
  double headerPt = 0;  // 0: the table's size
};

struct Object {
  ObjectKind kind = ObjectKind::Text;
  QString name;  // unique in the report; formulas are addressed by it
  QString tag;   // kept by clones: the seam band's objects are told apart by it
  QString content;
  Align align = Align::Left;
  double indentMm = 0;
  double widthMm = 0;        // 0: to the right edge
  double heightMm = 0;       // Picture: the height to fit into; Space: the height
  double spaceBeforeMm = 0;  // above the object
  double fontPt = 0;         // 0: the report's size
  bool bold = false;
  bool italic = false;
  bool visible = true;
  // Goes on the line of the object before it, to its right (a text after
  // an equation of one symbol).
  bool sameLine = false;
  std::vector<Cell> cells;             // Row
  std::shared_ptr<const Table> table;  // Table
};

struct Band {
  QString name;
  bool visible = true;
  // When hidden, whether the bands after it in the chain still print.
  bool printNextIfHidden = true;
  // A band outside the chain never prints.
  bool linked = true;
  // Kept whole on one sheet where it fits.
  bool keepTogether = true;
  std::vector<Object> objects;
};

struct Page {
  QString name;
  bool visible = true;
  bool landscape = false;
  QMarginsF marginsMm{25, 10, 15, 10};  // left, top, right, bottom
  bool footer = true;
  // Prints on the sheet where the previous page's content ended.
  bool continuesPrevious = false;
  std::vector<Band> bands;  // the data band, then its chain of child bands
};

struct ReportTemplate {
  QString title;
  QString fontFamily = QStringLiteral("Liberation Serif");
  double fontPt = 12;
  std::vector<Page> pages;

  Page& page(const QString& name);
  Band& band(const QString& name);
  Object& object(const QString& name);
  const Object* findObject(const QString& name) const;
  bool hasName(const QString& name) const;

  // Shows or hides a page, a band or an object by its name.
  void setVisible(const QString& name, bool visible);

  // Inserts after the band `after` a copy of the band `source` (and of its
  // objects, every property but the name) with report-wide unique names;
  // returns it. The chain goes on after the copy.
  Band& cloneBandAfter(const QString& source, const QString& after);

  // A name no page, band or object has, made from the base.
  QString uniqueName(const QString& base) const;
};

// Reads a template file (a resource path or a file path).
ReportTemplate loadTemplate(const QString& path);
// Reads a template from its text; `origin` names it in errors.
ReportTemplate parseTemplate(const QByteArray& xml, const QString& origin);

}  // namespace vx::reports
