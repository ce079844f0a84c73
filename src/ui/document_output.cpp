/*
 * Takes the document shown in the panel's active preview out of the program in three ways: export
 * to a chosen file, printing, and handing the page in front to the desktop's RTF editor. The
 * constructor subscribes to the panel's export and print requests; editPage has no connection here
 * and is called directly. Each path first refuses an empty preview with the kEmptyDocument message
 * through failed, and editPage and print report their other failures the same way instead of
 * throwing.
 */
#include "ui/document_output.h"

#include "model/errors.h"
#include "reports/export_formats.h"
#include "reports/prepared_document.h"
#include "ui/documents_panel.h"
#include "ui/file_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

DocumentOutput::DocumentOutput(QWidget& window, DocumentsPanel& documents)
    : QObject(&window), window_(window), documents_(documents) {
  connect(&documents_, &DocumentsPanel::exportRequested, this, &DocumentOutput::exportDocument);
  connect(&documents_, &DocumentsPanel::printRequested, this, &DocumentOutput::print);
}

void DocumentOutput::exportDocument(int format) {
  const auto& formats = reports::exportFormats();
  // An index outside the export list is ignored without any message.
  if (format < 0 || format >= static_cast<int>(formats.size())) return;
  if (documents_.activePreview().pageCount() == 0) {
    Q_EMIT failed(reports::kEmptyDocument.toString());
    return;
  }
  const reports::ExportFormat& f = formats[static_cast<size_t>(format)];
  // An empty name leaves without exporting anything.
  const QString name = chooseExportFile(&window_, f.description, f.filter, f.extension);
  // The export itself is done by the panel on its active preview, by the same index.
  if (!name.isEmpty()) documents_.exportActive(format, name);
}

// The engine has no page designer: the page in front goes to the desktop's
// word processor as RTF, where the engineer can adjust its wording.
void DocumentOutput::editPage() {
  const DocumentPreview& preview = documents_.activePreview();
  if (preview.pageCount() == 0) {
    Q_EMIT failed(reports::kEmptyDocument.toString());
    return;
  }
  // A one-page document with the same title, so the RTF export sees only the page in front.
  reports::PreparedDocument page;
  page.title = preview.document().title;
  // currentPage counts from 1, so page 3 is pages[2].
  page.pages.push_back(preview.document().pages[static_cast<size_t>(preview.currentPage() - 1)]);
  // The file name carries the page number, so the same page always goes to the same file, e.g.
  // ventorix-page-3.rtf in the temp folder.
  const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                           .filePath(u"ventorix-page-%1.rtf"_s.arg(preview.currentPage()));
  try {
    reports::exportDocumentToFile(page, reports::ExportKind::Rtf, file);
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
    return;
  }
  // A false result means the desktop found no program for the file; the path is shown in native
  // form so the user can find it.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    Q_EMIT failed(u"Не удалось открыть страницу в текстовом редакторе: "_s +
                  QDir::toNativeSeparators(file));
}

// Each page keeps its orientation and is scaled to the paper.
void DocumentOutput::print() {
  const reports::PreparedDocument& doc = documents_.activePreview().document();
  if (doc.isEmpty()) {
    Q_EMIT failed(reports::kEmptyDocument.toString());
    return;
  }
  // With high resolution the page rect below is in the device's own pixels, and the scale is
  // computed in them.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(doc.title);
  QPrintDialog dialog(&printer, &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    const reports::PreparedPage& page = doc.pages[i];
    // The orientation is set before the page is opened, before begin for the first page and before
    // newPage for the others, so each wide page prints landscape.
    printer.setPageOrientation(page.size.width() > page.size.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    // The painter begins on the first page and newPage opens each next one; a failure of either
    // stops the loop with one message, leaving the pages already sent.
    if (i == 0 ? !painter.begin(&printer) : !printer.newPage()) {
      Q_EMIT failed(u"Не удалось напечатать документ: принтер не принимает страницы."_s);
      break;
    }
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    // The smaller ratio fits the whole page to the paper with its aspect kept; e.g. a 1000×1400
    // page on 4800×6600 paper gives min(4.8, 4.71) = 4.71.
    const double scale =
        std::min(paper.width() / page.size.width(), paper.height() / page.size.height());
    // Saving and restoring keeps the scale from compounding from one page to the next.
    painter.save();
    painter.scale(scale, scale);
    reports::paintPage(painter, page);
    painter.restore();
  }
  // The painter is active only if begin succeeded; ending it finishes the print job.
  if (painter.isActive()) painter.end();
}

}  // namespace vx::ui
