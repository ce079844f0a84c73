#pragma once

#include "reports/math_layout.h"
#include "reports/prepared_document.h"
#include "reports/units.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include <memory>

// Prepared pages built by hand in millimetres, as the report engine would
// place them, and the outside tools that read the written files back.
namespace vx::test {

using namespace Qt::Literals::StringLiterals;

inline QRectF mm(double x, double y, double w, double h) {
  using reports::mmToDots;
  return QRectF(mmToDots(x), mmToDots(y), mmToDots(w), mmToDots(h));
}

class PageBuilder {
 public:
  explicit PageBuilder(bool landscape = false) {
    page_.size = landscape ? QSizeF(reports::mmToDots(297), reports::mmToDots(210))
                           : QSizeF(reports::mmToDots(210), reports::mmToDots(297));
  }

  PageBuilder& frame(QRectF rect) {
    reports::PreparedItem item;
    item.kind = reports::PreparedItem::Kind::Frame;
    item.rect = rect;
    item.penWidth = reports::ptToDots(0.6);
    page_.items.push_back(std::move(item));
    return *this;
  }

  PageBuilder& text(QRectF rect, const QString& html, Qt::Alignment align = Qt::AlignLeft,
                    double pt = 12, bool bold = false, const QString& name = {}) {
    reports::PreparedItem item;
    item.kind = reports::PreparedItem::Kind::Text;
    item.text = std::make_shared<QTextDocument>();
    item.text->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(reports::layoutDevice()));
    item.text->setDocumentMargin(0);
    item.text->setDefaultFont(reports::documentFont(u"Liberation Serif"_s, pt, bold));
    const QString side = align & Qt::AlignHCenter ? u"center"_s
                         : align & Qt::AlignRight ? u"right"_s
                                                  : u"left"_s;
    item.text->setHtml(u"<p align=\""_s + side + u"\" style=\"margin:0\">"_s + html + u"</p>"_s);
    item.text->setTextWidth(rect.width());
    item.rect = QRectF(rect.topLeft(), QSizeF(rect.width(), item.text->size().height()));
    item.html = html;
    item.plainText = item.text->toPlainText();
    item.objectName = name;
    page_.items.push_back(std::move(item));
    return *this;
  }

  // A framed table cell with its text 1.2 mm inside, as the engine sets them.
  PageBuilder& cell(QRectF rect, const QString& html, Qt::Alignment align = Qt::AlignLeft,
                    bool bold = false) {
    frame(rect);
    const double pad = reports::mmToDots(1.2);
    return text(rect.adjusted(pad, pad, -pad, -pad), html, align, 12, bold);
  }

  // A cell that shows one number.
  PageBuilder& number(QRectF rect, double value, const QString& format, const QString& shown) {
    cell(rect, shown, Qt::AlignRight);
    page_.items.back().number = value;
    page_.items.back().numberFormat = format;
    return *this;
  }

  PageBuilder& picture(QRectF rect, QColor colour = Qt::darkGreen) {
    reports::PreparedItem item;
    item.kind = reports::PreparedItem::Kind::Picture;
    item.rect = rect;
    item.image = QImage(40, 30, QImage::Format_RGB32);
    item.image.fill(colour);
    page_.items.push_back(std::move(item));
    return *this;
  }

  PageBuilder& equation(QPointF topLeft, const QString& markup) {
    reports::PreparedItem item;
    item.kind = reports::PreparedItem::Kind::Equation;
    item.equation = math::layoutMarkup(markup, u"Liberation Serif"_s, 12);
    item.rect = QRectF(topLeft, QSizeF(item.equation.width, item.equation.height()));
    item.markup = markup;
    page_.items.push_back(std::move(item));
    return *this;
  }

  // "Стр. N из M" at the left of the footer line and the code at its right.
  PageBuilder& footer(int n, int total, const QString& code) {
    const bool wide = page_.size.width() > page_.size.height();
    const QRectF line = wide ? mm(20, 195, 267, 5) : mm(20, 282, 180, 5);
    text(line, u"Стр. %1 из %2"_s.arg(n).arg(total), Qt::AlignLeft, 10, false, u"PageFooter"_s);
    if (!code.isEmpty())
      text(line, code.toHtmlEscaped(), Qt::AlignRight, 10, false, u"PageFooter"_s);
    return *this;
  }

  reports::PreparedPage page() const { return page_; }

 private:
  reports::PreparedPage page_;
};

// Two landscape pages like a summary: a title, a header of two levels with
// a picture column, a data row of numbers and a picture; on the second page
// a note and a row of its own.
inline reports::PreparedDocument summaryLikeDocument() {
  reports::PreparedDocument doc;
  doc.title = u"Сводка {1} \\ м³ & вентиляторы"_s;
  doc.pages.push_back(
      PageBuilder(true)
          .text(mm(20, 15, 257, 8), u"Сводка по выработкам"_s, Qt::AlignHCenter, 14, true)
          .cell(mm(20, 30, 60, 16), u"Выработка"_s, Qt::AlignLeft, true)
          .cell(mm(80, 30, 80, 8), u"Расход, м<sup>3</sup>/мин"_s, Qt::AlignHCenter, true)
          .cell(mm(80, 38, 40, 8), u"Q"_s, Qt::AlignHCenter, true)
          .cell(mm(120, 38, 40, 8), u"q"_s, Qt::AlignHCenter, true)
          .cell(mm(160, 30, 117, 16), u"Схема"_s, Qt::AlignHCenter, true)
          .cell(mm(20, 46, 60, 24), u"Штрек 1"_s)
          .number(mm(80, 46, 40, 24), 1.5, u"0.00"_s, u"1,50"_s)
          .number(mm(120, 46, 40, 24), 0.1234, u"0.000"_s, u"0,123"_s)
          .frame(mm(160, 46, 117, 24))
          .picture(mm(170, 48, 30, 20))
          .footer(1, 2, u"Код документа: A&B"_s)
          .page());
  doc.pages.push_back(PageBuilder(true)
                          .text(mm(20, 15, 257, 10), u"Примечание: {скобки} и \\ обратная черта"_s)
                          .cell(mm(20, 28, 257, 10), u"Итого: 2 выработки"_s)
                          .footer(2, 2, u"Код документа: A&B"_s)
                          .page());
  return doc;
}

// A member of a zip file as unzip gives it; empty when there is none.
inline QByteArray unzipMember(const QString& zip, const QString& member) {
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-p"_s, zip, member});
  if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
  return unzip.readAllStandardOutput();
}

inline QStringList zipMembers(const QString& zip) {
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-Z1"_s, zip});
  if (!unzip.waitForFinished(30000)) return {};
  return QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

inline bool saveBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first page of a PDF as a PNG at 60 dpi: the PNG's path, empty when
// pdftoppm is missing or fails.
inline QString renderFirstPage(const QString& pdf, const QString& stem) {
  const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
  if (pdftoppm.isEmpty()) return {};
  QProcess render;
  render.start(pdftoppm, {u"-r"_s, u"60"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, u"1"_s, u"-l"_s,
                          u"1"_s, pdf, stem});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return {};
  return stem + u".png"_s;
}

// A file converted to PDF by LibreOffice into the directory, its first page
// rendered beside it: the PNG's path; empty where LibreOffice is not
// installed, and the picture is simply not made.
inline QString renderWithOffice(const QString& file, const QString& outDir) {
#ifdef VX_SANITIZED
  // The office's long-lived helper processes and the leak checker's tracer
  // at exit do not mix; the plain build renders the pages.
  (void)file;
  (void)outDir;
  return {};
#endif
  const QString office = QStandardPaths::findExecutable(u"soffice"_s);
  if (office.isEmpty()) return {};
  QDir().mkpath(outDir);
  const QString stem = outDir + u'/' + QFileInfo(file).completeBaseName();
  QProcess convert;
  // A profile of its own per file: no clash with an office the user has
  // open, nor with the conversion of a test running beside.
  convert.start(office, {u"-env:UserInstallation=file://"_s + stem + u".profile"_s, u"--headless"_s,
                         u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, outDir, file});
  if (!convert.waitForFinished(180000) || convert.exitCode() != 0) return {};
  return renderFirstPage(stem + u".pdf"_s, stem + u"_office"_s);
}

}  // namespace vx::test
