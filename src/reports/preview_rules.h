#pragma once

#include "model/errors.h"

#include <QLocale>
#include <QString>

// The rules of the document previews' zoom box and page number, without the
// widgets: what the box shows, what a typed text does, where the page
// number goes.
namespace vx::reports {

enum class ZoomMode { Free, WholePage, PageWidth, SeveralPages };

struct ZoomState {
  ZoomMode mode = ZoomMode::PageWidth;
  double factor = 1.0;  // 1.0 = 100 %; in the fitting modes the factor they give
};

// A zoom or page text that is not a number; the state stays as it was.
class EConversion : public Error {
 public:
  using Error::Error;
};

inline constexpr double kMinZoom = 0.25;

// The items of the zoom box, in order.
QStringList zoomBoxItems();

// What the box shows for a preview: "страница", "по ширине", "2 страницы",
// else the factor × 100 in the general number format followed by "%".
QString zoomBoxText(const ZoomState& zoom, const QLocale& locale = QLocale());

// "Увеличить" and "Уменьшить": the percentage 25 above or below the
// preview's factor, rounded to a whole number (halves to even), with "%".
QString zoomInText(double factor);
QString zoomOutText(double factor);

// Applies the box's text: one of the fitting items, or a percentage ("%"
// appended when missing: `shownText` is what the box shows then). Raises
// EConversion when the text without "%" is not a number. A factor below
// 0.25 becomes 0.25.
ZoomState applyZoomText(const QString& text, const ZoomState& current, QString* shownText,
                        const QLocale& locale = QLocale());

// The page a typed page number goes to, within 1 … pageCount. Raises
// EConversion for an empty or non-numeric text.
int pageFromText(const QString& text, int pageCount);

}  // namespace vx::reports
