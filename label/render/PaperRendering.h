#pragma once
// Labels on paper, for the printer, the PDF file, the print preview and
// `tavik render`. The painter works in 0.1 mm from the corner of the
// physical sheet with y pointing down (PaperPainter sets that up); the
// rectangles of LabelToPaper keep the paper mapping's y pointing up, so a
// label reaches from (0, 0) to (W, -H) there.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "Archive.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace label {

class CEtikette;
class CTavikObj;
class CPrintRun;
struct CDruckBereich;

// A field rectangle in label units as 0.1 mm on a label `label` (W x H) in
// size, y pointing up; every product truncated toward zero.
CRect LabelToPaper(const CRect& rect, CSize label);

// Makes the painter draw in 0.1 mm from the sheet's corner, whatever the
// device's resolution.
void PaperPainter(QPainter& painter);

// Draws one label with its top-left corner at the painter's origin, clipped
// to the label when a field reaches past its edge. Default
// texts and "kein Symbol" are not printed; a barcode field prints its
// barcode (nothing when its text cannot be one); a null label draws nothing.
// A text field prints in its character format at a cell height of
// m_nSchriftgroesse x 1.175 thousandths of the label height, wrapped,
// aligned and clipped to its rectangle.
void DrawLabel(QPainter& painter, const CEtikette* label, CSize labelSize);

// The font a field's text prints in on `device` (its cell height as
// DrawLabel takes it); nullopt when that is no height at all.
std::optional<QFont> FieldPrintFont(const CTavikObj& field, CSize labelSize, const QPaintDevice& device);
// A field's text as it prints: paragraphs as line breaks.
QString PrintedText(const CTavikObj& field);

// Draws sheet `sheet` of a run onto a page of `paper` (0.1 mm): every label
// at its place; the preview also frames every place, empty ones too, and
// greys the places before the run's start place.
void PrintSheet(QPainter& painter, const CPrintRun& run, int64_t sheet, bool preview, QSizeF paper);

// Told after each page with the pages done and the pages of the run; false
// cancels the run.
using PrintProgress = std::function<bool(int64_t done, int64_t total)>;

// The page loop: sheets "von" to "bis", as often as the copies say, each
// time complete and in order, one page per sheet. False when the device
// fails or the run is cancelled.
bool PrintSheets(QPagedPaintDevice& device, const CPrintRun& run, const CDruckBereich& range,
                 const PrintProgress& progress = {});
// The same on any device whose pages are `paper` (0.1 mm) in size and that
// starts its next page with `nextPage` (false when it cannot).
bool PrintSheets(QPaintDevice& device, QSizeF paper, const std::function<bool()>& nextPage, const CPrintRun& run,
                 const CDruckBereich& range, const PrintProgress& progress = {});

}  // namespace label
