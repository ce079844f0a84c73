/*
 * Keeps one fixed table of export formats and turns a prepared document into the bytes of the
 * chosen format, then into a file. Lookups by kind or by extension scan that table. exportDocument
 * refuses an empty document, hands it to the PDF, XLSX or RTF writer, and treats empty output as a
 * failure. exportDocumentToFile builds all the bytes first and then writes them in one atomic
 * step.
 */
#include "reports/export_formats.h"

#include "model/file_io.h"
#include "reports/rtf_writer.h"
#include "reports/xlsx_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {

const std::vector<ExportFormat>& exportFormats() {
  // A function-local static is built once, on the first call, so the references that exportFormat
  // returns stay valid for the rest of the program.
  static const std::vector<ExportFormat> formats = {
      {ExportKind::Pdf, u"Файл PDF"_s, u"pdf"_s, u"Файл PDF (*.pdf)"_s},
      {ExportKind::Excel, u"Таблица Excel"_s, u"xlsx"_s, u"Таблица Excel (*.xlsx)"_s},
      {ExportKind::Rtf, u"Документ RTF"_s, u"rtf"_s, u"Документ RTF (*.rtf)"_s},
  };
  return formats;
}

const ExportFormat& exportFormat(ExportKind kind) {
  for (const ExportFormat& format : exportFormats())
    if (format.kind == kind) return format;
  // A kind missing from the table falls back to the first entry (PDF) instead of failing, so
  // callers always get a usable format.
  return exportFormats().front();
}

std::optional<ExportKind> exportKindByExtension(QString extension) {
  // Only one leading dot is stripped, so ".xlsx" and "xlsx" match but "..xlsx" does not.
  if (extension.startsWith(u'.')) extension.remove(0, 1);
  for (const ExportFormat& format : exportFormats())
    if (extension.compare(format.extension, Qt::CaseInsensitive) == 0) return format.kind;
  return std::nullopt;
}

QByteArray exportDocument(const PreparedDocument& document, ExportKind kind) {
  if (document.isEmpty()) throw EExport(kEmptyDocument.toString());
  QByteArray bytes;
  switch (kind) {
    case ExportKind::Pdf:
      bytes = writePdf(document);
      break;
    case ExportKind::Excel:
      bytes = writeXlsx(document);
      break;
    case ExportKind::Rtf:
      bytes = writeRtf(document);
      break;
  }
  // An empty result from any writer counts as its failure, and the message names the format's menu
  // description.
  if (bytes.isEmpty())
    throw EExport(u"Не удалось записать документ в формате «"_s + exportFormat(kind).description +
                  u"»."_s);
  return bytes;
}

void exportDocumentToFile(const PreparedDocument& document, ExportKind kind, const QString& path) {
  // The whole document is made before the file is touched.
  writeFileAtomically(path, exportDocument(document, kind));
}

}  // namespace vx::reports
