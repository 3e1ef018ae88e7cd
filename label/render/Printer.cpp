/*
 * Prints a run either on a system printer or into a PDF file, and answers questions about the
 * printer's paper in 0.1 mm units. PrintOnPrinter sends printers set to PDF output to PrintToPdf.
 * Otherwise it checks that the queue still exists, makes the page full and without margins, and
 * hands the sheets to PrintSheets. Both paths wrap the caller's progress callback so that a false
 * answer sets `cancelled`, which tells a cancelled run apart from a failed one.
 */
#include "Printer.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "Katalog.h"
#include "PdfPageDevice.h"
#include "PrintRun.h"
#include "SafeSave.h"

namespace label {

void PrepareLabelPrinter(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool UsePrinterNamed(QPrinter& printer, const QString& name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return false;
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(info.printerName());
  // Qt keeps the printer it had (the default one) when the name is unknown.
  return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == info.printerName();
}

QString PrinterDeviceName(const QPrinter& printer) {
  // For PDF output only the file's name is shown, without its folder.
  if (printer.outputFormat() == QPrinter::PdfFormat) return QFileInfo(printer.outputFileName()).fileName();
  return printer.printerName();
}

QSizeF PrinterPaper(const QPrinter& printer) {
  // The full rectangle in millimetres times 10 gives 0.1 mm, so an A4 page gives 2100 x 2970.
  return printer.pageLayout().fullRect(QPageLayout::Millimeter).size() * 10;
}

std::optional<QPageSize> KatalogSeite(const CPapierFormat& format) {
  // Read once: the catalogue does not change while the program runs.
  static const CKatalog katalog = [] {
    CKatalog k;
    k.Load();
    return k;
  }();
  const QSizeF page = KatalogPapier(katalog, format);
  // An empty size means the format is not in the catalogue. Otherwise the size is divided by 10
  // into millimetres, and FuzzyMatch lets a size close to a standard page take that page's id.
  if (page.isEmpty()) return std::nullopt;
  // A4, US Letter and the other standard pages by their names.
  return QPageSize(page / 10, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool PaperFits(QSizeF paper, QSizeF required) {
  // Each side is compared as given, with no rotation, so a 2970 x 2100 sheet does not fit paper of
  // 2100 x 2970.
  return paper.width() >= required.width() && paper.height() >= required.height();
}

QString PaperWarning() {
  return QStringLiteral(
      "Das Papierformat des Drucker entspricht ggf.\nnicht dem gewählten Papierformat.\nStellen Sie "
      "sicher,\ndas "
      "Papierformat korrekt eingestellt ist!");
}

PrintResult PrintOnPrinter(QPrinter& printer, const CPrintRun& run, const CDruckBereich& range,
                           const PrintProgress& progress, QString* why) {
  if (printer.outputFormat() == QPrinter::PdfFormat)
    return PrintToPdf(printer.outputFileName(), printer.pageLayout().pageSize(), run, range, progress, why);
  // The platform does not report a job for a printer that has gone since it was chosen.
  if (QPrinterInfo::printerInfo(printer.printerName()).isNull()) return PrintResult::failed;
  PrepareLabelPrinter(printer);
  bool cancelled = false;
  const bool ok = PrintSheets(printer, run, range, [&](int64_t done, int64_t total) {
    // Without a callback `progress` is empty, so the run is never counted as cancelled.
    cancelled = progress && !progress(done, total);
    return !cancelled;
  });
  if (ok) return PrintResult::printed;
  return cancelled ? PrintResult::cancelled : PrintResult::failed;
}

QString PrintFailure(const QPrinter& printer, const QString& why) {
  if (printer.outputFormat() != QPrinter::PdfFormat)
    return QStringLiteral("Der Druckauftrag konnte nicht gestartet werden.");
  // The reason goes on its own line only when there is one.
  return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(printer.outputFileName()) +
         (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

PrintResult PrintToPdf(const QString& path, const QPageSize& page, const CPrintRun& run,
                       const CDruckBereich& range, const PrintProgress& progress, QString* why) {
  bool cancelled = false;
  const SaveResult saved = SaveFileSafely(
      path,
      [&](QIODevice& file) {
        CPdfPageDevice pages(file, page, {});
        // Because of the &&, Finish runs only after PrintSheets succeeded, and a false result from
        // either makes SaveFileSafely report that nothing was saved.
        return PrintSheets(pages, pages.Paper(), [&] { return pages.NewPage(); }, run, range,
                           [&](int64_t done, int64_t total) {
                             cancelled = progress && !progress(done, total);
                             return !cancelled;
                           }) &&
               pages.Finish();
      },
      why);
  if (saved == SaveResult::saved) return PrintResult::printed;
  return cancelled ? PrintResult::cancelled : PrintResult::failed;
}

}  // namespace label
