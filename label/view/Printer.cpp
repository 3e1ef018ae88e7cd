/*
 * Connects print runs to output devices. It provides a replaceable printer seam (the system's
 * printers by default), the setup dialog, and helpers that set a QPrinter up for edge-to-edge
 * label sheets. PrintOnPrinter sends a run to a native printer, or hands PDF output to PrintToPdf,
 * which writes through SaveFileSafely. Both turn the PrintSheets outcome and the progress callback
 * into printed, cancelled or failed. PrintStackFile chains these for the shell without any dialog,
 * reporting problems through messages::inform.
 */
#include "Printer.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "Katalog.h"
#include "MessageSeam.h"
#include "PrintRun.h"
#include "SafeSave.h"
#include "TavikSorviaDoc.h"

namespace label {

namespace {

class CSystemPrinters : public CPrinterSeam {
 public:
  bool UseDefaultPrinter(QPrinter& printer) override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer this returns false and leaves the QPrinter untouched.
    if (info.isNull()) return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(info.printerName());
    return true;
  }

  bool SetupPrinter(QPrinter& printer, QWidget* parent) override {
    // The dialog belongs to the returned unique_ptr and is destroyed as soon as exec returns.
    return PrinterSetupDialog(printer, parent)->exec() == QDialog::Accepted;
  }
};

CPrinterSeam* g_pPrinters = nullptr;

}  // namespace

CPrinterSeam& Printers() {
  static CSystemPrinters system;
  return g_pPrinters ? *g_pPrinters : system;
}

CPrinterSeam* InstallPrinterSeam(CPrinterSeam* seam) {
  CPrinterSeam* previous = g_pPrinters;
  g_pPrinters = seam;
  return previous;
}

std::unique_ptr<QPrintDialog> PrinterSetupDialog(QPrinter& printer, QWidget* parent) {
  auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
  // Sheets and copies are chosen in "Drucken"; here only the printer and its
  // paper, and nothing is printed yet.
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog->setOption(QAbstractPrintDialog::PrintCollateCopies, false);
  dialog->setOption(QAbstractPrintDialog::PrintShowPageSize, true);
  dialog->setWindowTitle(QStringLiteral("Drucker einrichten"));
  if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  return dialog;
}

void PrepareLabelPrinter(QPrinter& printer) {
  // Full page with zero margins puts the drawing origin at the paper's corner, so positions
  // measured from the sheet edge land there on paper.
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
  // For PDF output only the file name, without its folder, is shown.
  if (printer.outputFormat() == QPrinter::PdfFormat) return QFileInfo(printer.outputFileName()).fileName();
  return printer.printerName();
}

QSizeF PrinterPaper(const QPrinter& printer) {
  // Converts millimetres to 0.1 mm units: A4, 210 x 297 mm, gives 2100 x 2970.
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
  // An empty size means the catalogue has no paper for this format.
  if (page.isEmpty()) return std::nullopt;
  // A4, US Letter and the other standard pages by their names.
  return QPageSize(page / 10, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool PaperFits(QSizeF paper, QSizeF required) {
  // Both sides must be at least as large, with no rotation allowed: paper of 2100 x 2970 does not
  // fit a requirement of 2970 x 2100.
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
  // PrintSheets stops when the callback returns false; cancelled records that the stop came from
  // progress, so an empty progress never cancels.
  const bool ok = PrintSheets(printer, run, range, [&](int64_t done, int64_t total) {
    cancelled = progress && !progress(done, total);
    return !cancelled;
  });
  if (ok) return PrintResult::printed;
  // A false result from PrintSheets counts as a cancel only when progress asked for it; anything
  // else is a failure.
  return cancelled ? PrintResult::cancelled : PrintResult::failed;
}

QString PrintFailure(const QPrinter& printer, const QString& why) {
  // Native printers get a fixed text; only the PDF message names the file and adds why on a new
  // line when it is not empty.
  if (printer.outputFormat() != QPrinter::PdfFormat)
    return QStringLiteral("Der Druckauftrag konnte nicht gestartet werden.");
  return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(printer.outputFileName()) +
         (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

bool PrintStackFile(CTavikSorviaApp& app, const QString& path) {
  CTavikSorviaDoc doc(app);
  // A stack without labels has been reported ("Fehler in internen Strukturen").
  if (!doc.OnOpenDocument(path) || doc.m_Etiketten.empty()) return false;
  std::optional<CPrintRun> run = CPrintRun::Prepare(doc);
  if (!run) return false;
  if (run->Sheets() == 0) return true;  // no label has a copy to print
  QPrinter printer(QPrinter::HighResolution);
  if (!Printers().UseDefaultPrinter(printer)) {
    messages::inform(QStringLiteral("Kein Drucker gefunden!"));
    return false;
  }
  PrepareLabelPrinter(printer);
  // A paper mismatch only warns; printing goes on with the printer's paper.
  if (!PaperFits(PrinterPaper(printer), run->RequiredPaper())) messages::inform(PaperWarning());
  // As "Drucken" opens: every sheet of the run once, as many as one run takes.
  CDruckBereich range;
  // The range end is capped at kMaxBogen and narrowed to int32_t.
  range.m_nBis = int32_t(std::min<int64_t>(run->Sheets(), kMaxBogen));
  QString why;
  // With an empty progress function this job cannot be cancelled.
  if (PrintOnPrinter(printer, *run, range, {}, &why) == PrintResult::printed) return true;
  messages::inform(PrintFailure(printer, why));
  return false;
}

PrintResult PrintToPdf(const QString& path, const QPageSize& page, const CPrintRun& run,
                       const CDruckBereich& range, const PrintProgress& progress, QString* why) {
  bool cancelled = false;
  const SaveResult saved = SaveFileSafely(
      path,
      [&](QIODevice& file) {
        // The writer draws into the device that SaveFileSafely hands over rather than opening the
        // path itself.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tavik Sorvia"));
        writer.setPageSize(page);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        return PrintSheets(writer, run, range, [&](int64_t done, int64_t total) {
          cancelled = progress && !progress(done, total);
          return !cancelled;
        });
      },
      why);
  // Any other save result is reported as cancelled or failed, told apart by the flag the progress
  // callback set.
  if (saved == SaveResult::saved) return PrintResult::printed;
  return cancelled ? PrintResult::cancelled : PrintResult::failed;
}

}  // namespace label
