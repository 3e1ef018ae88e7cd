#include "PrinterSeam.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

#include "MessageSeam.h"
#include "PrintRun.h"
#include "Printer.h"
#include "TavikSorviaDoc.h"

namespace label {

namespace {

class CSystemPrinters : public CPrinterSeam {
 public:
  bool UseDefaultPrinter(QPrinter& printer) override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(info.printerName());
    return true;
  }

  bool SetupPrinter(QPrinter& printer, QWidget* parent) override {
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

bool PrintStackFile(CTavikSorviaApp& app, const QString& path) {
  CTavikSorviaDoc doc(app);
  // A stack without labels has been reported ("Fehler in internen Strukturen").
  if (!doc.OnOpenDocument(path) || doc.Labels().empty()) return false;
  std::optional<CPrintRun> run = CPrintRun::Prepare(doc);
  if (!run) return false;
  if (run->Sheets() == 0) return true;  // no label has a copy to print
  QPrinter printer(QPrinter::HighResolution);
  if (!Printers().UseDefaultPrinter(printer)) {
    messages::inform(QStringLiteral("Kein Drucker gefunden!"));
    return false;
  }
  PrepareLabelPrinter(printer);
  if (!PaperFits(PrinterPaper(printer), run->RequiredPaper())) messages::inform(PaperWarning());
  // As "Drucken" opens: every sheet of the run once, as many as one run takes.
  CDruckBereich range;
  range.m_nBis = int32_t(std::min<int64_t>(run->Sheets(), kMaxBogen));
  QString why;
  if (PrintOnPrinter(printer, *run, range, {}, &why) == PrintResult::printed) return true;
  messages::inform(PrintFailure(printer, why));
  return false;
}

}  // namespace label
