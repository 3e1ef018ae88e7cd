#pragma once
// Printing without windows: a print run sent to a printer (CUPS) or written
// as PDF, and what the printer's paper allows.
// Pages are whole sheets: one unit is 0.1 mm from the corner of the physical
// sheet, whatever the printer's printable area.

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>

#include "PaperRendering.h"

class QPrinter;

namespace label {

class CPapierFormat;
class CPrintRun;
struct CDruckBereich;

// Whole sheets: full page, no margins.
void PrepareLabelPrinter(QPrinter& printer);
// Points the printer at the system printer `name`; false when there is none.
bool UsePrinterNamed(QPrinter& printer, const QString& name);
// The name shown for the printer: the queue's name, or the PDF file's.
QString PrinterDeviceName(const QPrinter& printer);
// The physical size of the printer's paper in 0.1 mm.
QSizeF PrinterPaper(const QPrinter& printer);
// The page of a paper format that came from the catalogue of label sheets
// (its maker's page: A4, US Letter, ...); nullopt for other formats or
// without the catalogue.
std::optional<QPageSize> KatalogSeite(const CPapierFormat& format);
// True when a sheet of `required` (0.1 mm) fits onto `paper`.
bool PaperFits(QSizeF paper, QSizeF required);
// "Das Papierformat des Drucker entspricht ggf. ...": the sheet needs more
// paper than the printer has.
QString PaperWarning();

enum class PrintResult { printed, cancelled, failed };

// Sends the run to the printer. A printer set to PDF output writes its file
// through a temporary file in the same folder, so that a failed or
// cancelled run leaves no half-written file.
PrintResult PrintOnPrinter(QPrinter& printer, const CPrintRun& run, const CDruckBereich& range,
                           const PrintProgress& progress = {}, QString* why = nullptr);
// What the user hears when PrintOnPrinter failed: the PDF file that could
// not be written (and why), or the print job that could not be started.
QString PrintFailure(const QPrinter& printer, const QString& why);

// Writes the run as a PDF file with pages of `page` size; when the file
// cannot be written, `why` (if given) says why.
PrintResult PrintToPdf(const QString& path, const QPageSize& page, const CPrintRun& run,
                       const CDruckBereich& range, const PrintProgress& progress = {}, QString* why = nullptr);

}  // namespace label
