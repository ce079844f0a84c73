#pragma once

#include "reports/prepared_document.h"
#include "reports/units.h"

namespace vx::test {

// A document of A4 sheets, each with one frame near its top to see.
inline reports::PreparedDocument framedPages(int count) {
  reports::PreparedDocument doc;
  for (int i = 0; i < count; ++i) {
    reports::PreparedPage page;
    page.size = QSizeF(reports::mmToDots(210), reports::mmToDots(297));
    reports::PreparedItem frame;
    frame.kind = reports::PreparedItem::Kind::Frame;
    frame.rect = QRectF(reports::mmToDots(20), reports::mmToDots(20), reports::mmToDots(170),
                        reports::mmToDots(40));
    frame.penWidth = reports::ptToDots(1);
    page.items.push_back(frame);
    doc.pages.push_back(page);
  }
  return doc;
}

}  // namespace vx::test
