#pragma once

#include "model/errors.h"
#include "reports/prepared_document.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The formats a prepared document is saved in: one list for the menus, the
// file dialogs and the command line.
namespace vx::reports {

// A document that could not be written in a format; the text says why.
class EExport : public Error {
 public:
  using Error::Error;
};

enum class ExportKind { Pdf, Excel, Rtf };

// Why a document without pages is not written.
inline constexpr QStringView kEmptyDocument =
    u"Документ пуст: в нём нет ни одной страницы, сохранять нечего.";

struct ExportFormat {
  ExportKind kind;
  QString description;  // for menus: "Файл PDF"
  QString extension;    // without the dot: "pdf"
  QString filter;       // for file dialogs: "Файл PDF (*.pdf)"
};

// PDF, Excel, RTF: the order of the menus.
const std::vector<ExportFormat>& exportFormats();
const ExportFormat& exportFormat(ExportKind kind);

// The format of a file extension ("xlsx", ".XLSX"); none for one we do not
// write.
std::optional<ExportKind> exportKindByExtension(QString extension);

// The document's bytes in the format. Raises EExport: an empty document, a
// writer's failure.
QByteArray exportDocument(const PreparedDocument& document, ExportKind kind);

// Writes the document to the file in one step: a failure leaves the old file
// as it was. Raises EExport, or vx::EFileIo naming the file.
void exportDocumentToFile(const PreparedDocument& document, ExportKind kind, const QString& path);

}  // namespace vx::reports
