#include "PrinterSeam.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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
    QPrintDialog dialog(&printer, parent);
    // Sheets and copies are chosen in "Drucken"; here only the printer and its paper.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    return dialog.exec() == QDialog::Accepted;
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

}  // namespace label
