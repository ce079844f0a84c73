#pragma once

#include "reports/prepared_document.h"

#include <QByteArray>

namespace vx::reports {

// The document as an Excel workbook: one sheet, each page a block of rows
// laid out as on the page (tables as framed and merged cells, numbers as
// numbers, equations and pictures as images over the cells), a page break
// between the pages, the page footer as the sheet's footer. Raises EExport
// (export_formats.h) when the workbook cannot be written.
QByteArray writeXlsx(const PreparedDocument& document);

}  // namespace vx::reports
