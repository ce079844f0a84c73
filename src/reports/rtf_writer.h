#pragma once

#include "reports/prepared_document.h"

#include <QByteArray>

namespace vx::reports {

// The document as RTF for word processors: its paper and margins, the page
// footer with page fields, each page's paragraphs and tables where they lie
// on the page (rows at least as tall as there, merged cells merged),
// equations and pictures as PNG, a page break between the pages.
QByteArray writeRtf(const PreparedDocument& document);

}  // namespace vx::reports
